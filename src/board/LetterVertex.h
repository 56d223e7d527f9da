// The board grid: one cell (LetterVertex), a 13 × 12 grid of linked cells, and the current grid
// (LetterGraph).
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace tavlo {

class TavloLetter;

// Directions as the layout numbers them.
enum LetterDirection : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

// The directions not yet tried from a cell, in the order the path builder keeps them. A fixed list of
// at most four: the builder only ever removes a direction or swaps one for another, so it never grows,
// and it is searched and changed on every step of every path.
class DirectionList {
 public:
  static constexpr int kCapacity = 4;
  using value_type = int;
  using const_iterator = const int*;
  using iterator = const int*;

  DirectionList(std::initializer_list<int> items) { *this = items; }
  DirectionList& operator=(std::initializer_list<int> items) {
    size_ = 0;
    for (int d : items) push_back(d);
    return *this;
  }

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int operator[](int i) const { return items_[i]; }
  const int* begin() const { return items_; }
  const int* end() const { return items_ + size_; }
  bool contains(int d) const {
    for (int i = 0; i < size_; ++i)
      if (items_[i] == d) return true;
    return false;
  }
  // Removes the first occurrence of `d`, keeping the order of the rest.
  void remove(int d) {
    for (int i = 0; i < size_; ++i) {
      if (items_[i] != d) continue;
      for (int j = i + 1; j < size_; ++j) items_[j - 1] = items_[j];
      --size_;
      return;
    }
  }
  void push_back(int d) {
    if (size_ < kCapacity) items_[size_++] = d;
  }
  friend bool operator==(const DirectionList& a, const std::vector<int>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  int items_[kCapacity]{};
  int size_ = 0;
};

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
  DirectionList containDiretions{0, 1, 2, 3};
  WeakRef<TavloLetter> myTavloLetter;

  bool occupied() const { return !isRechable; }
  // Inline: the path builder places and resets cells millions of times a second.
  void Place(const std::string& text, int word, int position) {
    letter = text;
    isRechable = false;
    belongIndex = word;
    wordIndex = position;
  }
  void Revert();
  void RevertDiretionList() { containDiretions = {0, 1, 2, 3}; }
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
