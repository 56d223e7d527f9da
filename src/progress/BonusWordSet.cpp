// Building and probing the bonus-word table, and the search of the text before a table exists.
#include "progress/BonusWordSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "platform/core/Log.h"

namespace tavlo {

namespace {

// Indexes each line of a text in an open-addressed table of 32-bit slots, so a lookup needs no
// copy of the words. Build counts the lines, sizes the table once and inserts every line's offset
// under a hash tag. contains walks the same slot sequence, so both must use the same hash, mask
// and step. TextHasLine answers the same question with no table, by checking line bounds around
// each match.
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

size_t Hash(std::string_view word) { return std::hash<std::string_view>{}(word); }

// A word with a line end inside could match across two stored lines, so both lookups turn it away
// first.
bool HasLineEnd(std::string_view word) {
  for (char c : word)
    if (IsLineEnd(c)) return true;
  return false;
}

}  // namespace

// Empty words become empty lines, which Build skips.
BonusWordSet::BonusWordSet(std::initializer_list<std::string_view> words) {
  std::string text;
  for (std::string_view word : words) (text += word) += '\n';
  *this = Build(std::make_shared<const std::string>(std::move(text)));
}

std::string_view BonusWordSet::WordAt(uint32_t offset) const {
  const std::string_view text(*text_);
  size_t end = offset;
  while (end < text.size() && !IsLineEnd(text[end])) ++end;
  return text.substr(offset, end - offset);
}

BonusWordSet BonusWordSet::Build(std::shared_ptr<const std::string> text, const std::atomic<bool>* stop) {
  BonusWordSet set;
  if (!text) return set;
  const std::string_view all(*text);
  if (all.size() >= kEmpty) {
    Debug::LogError("[WordDictionary] the bonus-word text is too large to index (" +
                    std::to_string(all.size()) + " bytes); no bonus words");
    return set;
  }
  // Lines are counted first because the table never grows while it is filled. 6 lines ask for 6 +
  // 2 + 1 = 9 slots and get 16; the slots left free are what ends a probe.
  size_t lines = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (!IsLineEnd(all[i]) && (i == 0 || IsLineEnd(all[i - 1]))) ++lines;
  // At most three quarters full, so a probe rarely looks past two slots.
  const size_t capacity = std::bit_ceil(std::max<size_t>(8, lines + lines / 3 + 1));
  set.slots_.assign(capacity, kEmpty);
  // A text of 1000 bytes takes 10 bits, leaving 22 for the tag. Offsets stop at 999, short of the
  // all-ones 1023, so no filled slot can equal kEmpty.
  set.offsetBits_ = std::max<unsigned>(1, static_cast<unsigned>(std::bit_width(all.size())));
  // Moved in before the loop because WordAt reads text_ there; the view `all` stays valid since
  // the string itself does not move.
  set.text_ = std::move(text);
  const size_t mask = capacity - 1;
  size_t pos = 0;
  size_t seen = 0;
  while (pos < all.size()) {
    // The flag is read on every 4096th pass only, to keep the loop cheap.
    if (stop && (++seen & 0xfff) == 0 && stop->load(std::memory_order_relaxed)) break;
    size_t end = pos;
    while (end < all.size() && !IsLineEnd(all[end])) ++end;
    if (end > pos) {
      const std::string_view word = all.substr(pos, end - pos);
      const size_t hash = Hash(word);
      const uint32_t tag = set.Tag(hash);
      for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = set.slots_[slot];
        if (held == kEmpty) {
          // With 32 offset bits there is no room for a tag, and shifting by 32 would be undefined.
          set.slots_[slot] = set.offsetBits_ >= 32 ? static_cast<uint32_t>(pos)
                                                   : tag << set.offsetBits_ | static_cast<uint32_t>(pos);
          ++set.size_;
          break;
        }
        if (set.SlotTag(held) == tag && set.WordAt(set.Offset(held)) == word) break;  // a repeated line
      }
    }
    // Steps over one line end; the second half of a CR LF pair then gives an empty line, which is
    // skipped.
    pos = end + 1;
  }
  return set;
}

bool BonusWordSet::contains(std::string_view word) const {
  // A default-constructed set has no slots and no text, so this must come before text_ is
  // dereferenced.
  if (slots_.empty() || word.empty() || HasLineEnd(word)) return false;
  const std::string_view text(*text_);
  const size_t mask = slots_.size() - 1;
  const size_t hash = Hash(word);
  const uint32_t tag = Tag(hash);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    // Nothing is ever removed, so a free slot proves the word was not stored further along.
    if (held == kEmpty) return false;
    if (SlotTag(held) != tag) continue;
    const uint32_t offset = Offset(held);
    // The stored line equals `word` when it starts with it and ends right after it.
    if (text.size() - offset >= word.size() &&
        std::memcmp(text.data() + offset, word.data(), word.size()) == 0 &&
        (offset + word.size() == text.size() || IsLineEnd(text[offset + word.size()])))
      return true;
  }
}

std::vector<std::string_view> BonusWordSet::Words() const {
  std::vector<std::string_view> words;
  words.reserve(size_);
  for (uint32_t held : slots_)
    if (held != kEmpty) words.push_back(WordAt(Offset(held)));
  // Slot order depends on hash and capacity; sorting lets operator== compare two sets built from
  // different texts.
  std::sort(words.begin(), words.end());
  return words;
}

bool BonusWordSet::TextHasLine(std::string_view text, std::string_view word) {
  if (word.empty() || HasLineEnd(word)) return false;
  // Searching for "CAT" in "CATS" followed by "CAT" fails at 0, where an S follows, and succeeds
  // at 5.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || IsLineEnd(text[at - 1]);
    const size_t after = at + word.size();
    if (starts && (after == text.size() || IsLineEnd(text[after]))) return true;
  }
  return false;
}

std::ostream& operator<<(std::ostream& out, const BonusWordSet& set) {
  out << '{';
  const char* separator = "";
  for (std::string_view word : set.Words()) {
    out << separator << '"' << word << '"';
    separator = ", ";
  }
  return out << '}';
}

}  // namespace tavlo
