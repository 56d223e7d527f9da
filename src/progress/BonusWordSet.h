// The bonus words of one language as a hashed array of offsets into the dictionary's own text.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// A set of the lines of a word text (lines end at carriage returns and/or line feeds; empty lines are
// no words; a repeated line is one word). It holds the text and one open-addressed table of 32-bit line
// offsets, so a language of a million words is two allocations, built and freed at once, instead of a
// node and a string per word. Each slot keeps, above the offset, as many bits of the word's hash as the
// offset leaves free, so a probe rarely has to look at the text of another word.
class BonusWordSet {
 public:
  BonusWordSet() = default;
  // A set of these words (one line each).
  BonusWordSet(std::initializer_list<std::string_view> words);

  // Indexes the lines of `text`, which the set keeps. Gives up early, leaving the set incomplete, once
  // `stop` is set (the caller then throws the set away). A text of 4 GiB or more is refused (logged),
  // as its offsets do not fit.
  static BonusWordSet Build(std::shared_ptr<const std::string> text, const std::atomic<bool>* stop = nullptr);

  bool contains(std::string_view word) const;
  size_t count(std::string_view word) const { return contains(word) ? 1 : 0; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The words in byte order (tests and tools; allocates).
  std::vector<std::string_view> Words() const;

  // Whether `text` has the line `word`, by searching the text itself: the answer while no set has been
  // built from it yet, at the cost of one pass over the text.
  static bool TextHasLine(std::string_view text, std::string_view word);

  friend bool operator==(const BonusWordSet& a, const BonusWordSet& b) { return a.Words() == b.Words(); }
  friend std::ostream& operator<<(std::ostream& out, const BonusWordSet& set);

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  std::string_view WordAt(uint32_t offset) const;
  uint32_t Tag(size_t hash) const {
    return offsetBits_ >= 32 ? 0 : static_cast<uint32_t>(hash >> (64 - (32 - offsetBits_)));
  }
  uint32_t Offset(uint32_t slot) const { return offsetBits_ >= 32 ? slot : slot & ((1u << offsetBits_) - 1); }
  uint32_t SlotTag(uint32_t slot) const { return offsetBits_ >= 32 ? 0 : slot >> offsetBits_; }

  std::shared_ptr<const std::string> text_;
  // A power of two long; kEmpty, or a hash tag over the offset of a line's first byte.
  std::vector<uint32_t> slots_;
  unsigned offsetBits_ = 32;  // enough for every offset of the text; the offsets never fill them with ones
  size_t size_ = 0;
};

}  // namespace tavlo
