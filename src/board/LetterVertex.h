// The board grid: one cell (LetterVertex), a 13 × 12 grid of linked cells, and the current grid
// (LetterGraph).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace tavlo {

class TavloLetter;

// Directions as the layout numbers them.
enum LetterDirection : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

class LetterVertex {
 public:
  LetterVertex() = default;
  // Cells are linked to their neighbours by address, so a cell never moves or copies.
  LetterVertex(const LetterVertex&) = delete;
  LetterVertex& operator=(const LetterVertex&) = delete;

  std::string letter;  // "" when free
  int belongIndex = -1;
  int wordIndex = 0;
  bool isRechable = true;
  int heightIndex = 0;
  int widthIndex = 0;
  std::vector<LetterVertex*> reachableVertex;
  std::vector<LetterVertex*> connectedVertex;
  // Neighbour per direction number; null where it would lie outside the 13 × 12 grid.
  std::array<LetterVertex*, 4> OrderReachableVertex{nullptr, nullptr, nullptr, nullptr};
  std::vector<int> containDiretions{0, 1, 2, 3};
  WeakRef<TavloLetter> myTavloLetter;

  bool occupied() const { return !isRechable; }
  void Place(const std::string& text, int word, int position);
  void Revert();
  void RevertDiretionList();
  bool CompareLetterVertexPos(const LetterVertex& other) const;
};

// A full 13 × 12 grid; a level uses its top-left curHeight × curWidth cells.
class LetterGrid {
 public:
  static constexpr int kRows = 13;
  static constexpr int kColumns = 12;
  using Row = std::array<LetterVertex, kColumns>;

  LetterGrid();
  LetterGrid(const LetterGrid&) = delete;
  LetterGrid& operator=(const LetterGrid&) = delete;

  Row& operator[](int row) { return rows_[static_cast<size_t>(row)]; }
  const Row& operator[](int row) const { return rows_[static_cast<size_t>(row)]; }
  static bool Inside(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
  }
  int size() const { return kRows; }

 private:
  std::array<Row, kRows> rows_;
};

using LetterMap = std::shared_ptr<LetterGrid>;

class LetterGraph {
 public:
  static inline LetterMap letterMap;
  static LetterMap GetLetterMap();
  static void Init();
  static void Clear(const LetterMap& map);
};

}  // namespace tavlo
