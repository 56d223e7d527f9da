// Checks a grid against its words: placement, order, adjacency and bounds.
#include "board/LayoutCheck.h"

#include <cstdlib>

namespace tavlo {

// Checks a grid in two passes and returns the first problem found. The first pass files each
// occupied cell under its word and letter position; the second walks every word through those
// slots, looking for gaps and for steps between cells that do not touch.
std::string CheckLayoutInvariants(const LetterGrid& grid, int rows, int columns,
                                  const std::vector<std::vector<std::string>>& words, bool allowMissing) {
  std::vector<std::vector<const LetterVertex*>> cells(words.size());
  for (size_t w = 0; w < words.size(); ++w) cells[w].assign(words[w].size(), nullptr);
  for (int r = 0; r < LetterGrid::kRows; ++r) {
    for (int c = 0; c < LetterGrid::kColumns; ++c) {
      const LetterVertex& v = grid[r][c];
      if (!v.occupied()) continue;
      std::string at = " at (" + std::to_string(r) + ", " + std::to_string(c) + ")";
      if (r >= rows || c >= columns) return "a letter outside the used area" + at;
      // Both indexes are range-checked before they are used to reach into the slots and words.
      if (v.belongIndex < 0 || v.belongIndex >= static_cast<int>(words.size()))
        return "an unknown word index" + at;
      auto& slots = cells[static_cast<size_t>(v.belongIndex)];
      if (v.wordIndex < 0 || v.wordIndex >= static_cast<int>(slots.size()))
        return "an unknown letter position" + at;
      if (slots[static_cast<size_t>(v.wordIndex)]) return "a letter placed twice" + at;
      if (v.letter != words[static_cast<size_t>(v.belongIndex)][static_cast<size_t>(v.wordIndex)])
        return "a wrong letter" + at;
      slots[static_cast<size_t>(v.wordIndex)] = &v;
    }
  }
  for (size_t w = 0; w < words.size(); ++w) {
    const auto& slots = cells[w];
    bool none = true;
    for (const LetterVertex* v : slots) none = none && !v;
    // Only a word without a single cell can be skipped; one placed in part still fails at its
    // first gap.
    if (none && (allowMissing || slots.empty())) continue;
    for (size_t k = 0; k < slots.size(); ++k) {
      if (!slots[k]) return "word " + std::to_string(w) + " misses letter " + std::to_string(k);
      if (k == 0) continue;
      int dr = std::abs(slots[k]->heightIndex - slots[k - 1]->heightIndex);
      int dc = std::abs(slots[k]->widthIndex - slots[k - 1]->widthIndex);
      // Exactly one step along one axis: (2, 3) to (2, 4) gives 0 + 1, while a diagonal gives 2
      // and fails.
      if (dr + dc != 1)
        return "word " + std::to_string(w) + ": letters " + std::to_string(k - 1) + " and " +
               std::to_string(k) + " are not neighbours";
    }
  }
  return "";
}

}  // namespace tavlo
