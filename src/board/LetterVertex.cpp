// Cells of the board grid and their neighbour links.
#include "board/LetterVertex.h"

#include "board/TavloLetter.h"

namespace tavlo {

// Builds the linked 13 × 12 grid and returns its cells to the free state. The constructor sets
// positions and neighbour links once; resetting a cell leaves both alone, so a cleared grid can be
// filled again at once.
void LetterVertex::Revert() {
  isRechable = true;
  belongIndex = -1;
  wordIndex = 0;
  myTavloLetter.reset();
  letter.clear();
  RevertDiretionList();
}

// Orders cells by row, then by column.
bool LetterVertex::CompareLetterVertexPos(const LetterVertex& other) const {
  return heightIndex < other.heightIndex ||
         (heightIndex == other.heightIndex && widthIndex < other.widthIndex);
}

LetterGrid::LetterGrid() {
  // Indexed by direction number: left, right, up, down, where up is the smaller row.
  static constexpr int kDeltaRow[4] = {0, 0, -1, 1};
  static constexpr int kDeltaColumn[4] = {-1, 1, 0, 0};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      LetterVertex& cell = (*this)[r][c];
      cell.heightIndex = r;
      cell.widthIndex = c;
    }
  }
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      LetterVertex& cell = (*this)[r][c];
      for (int d = 0; d < 4; ++d) {
        int nr = r + kDeltaRow[d], nc = c + kDeltaColumn[d];
        // A missing neighbour leaves a null in OrderReachableVertex but no entry in
        // reachableVertex, which holds just two cells at a corner.
        if (!Inside(nr, nc)) continue;
        LetterVertex* next = &(*this)[nr][nc];
        cell.OrderReachableVertex[static_cast<size_t>(d)] = next;
        cell.reachableVertex.push_back(next);
        cell.connectedVertex.push_back(next);
      }
    }
  }
}

LetterMap LetterGraph::GetLetterMap() { return std::make_shared<LetterGrid>(); }

void LetterGraph::Init() { letterMap = GetLetterMap(); }

void LetterGraph::Clear(const LetterMap& map) {
  if (!map) return;
  for (int r = 0; r < LetterGrid::kRows; ++r)
    for (int c = 0; c < LetterGrid::kColumns; ++c) (*map)[r][c].Revert();
}

}  // namespace tavlo
