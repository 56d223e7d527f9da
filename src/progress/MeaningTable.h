// The meaning table as its JSON text and a sorted index of its headwords, read without a JSON tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// Holds the text of a meaning document ({"meaningItems": [...]}) and, for each entry, its headword and
// where the entry's object stands in the text. One scan over the text builds it; an entry's senses are
// read from its own slice only when it is looked up, so a table of a hundred thousand entries costs the
// text and one small record per entry.
class MeaningTable {
 public:
  struct Report {
    int notEntries = 0;  // values that are no entry object, or a headword that is not text
    int duplicates = 0;  // later entries of a headword already seen (the first one is kept)
  };

  // Scans `text`. False (and an empty table) for text that is not a JSON object; an object without
  // "meaningItems" gives an empty table.
  bool Load(std::string text, Report* report = nullptr);

  // The JSON text of the entry of `headword` (matched exactly), or "" when there is none.
  std::string_view Find(std::string_view headword) const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    uint32_t wordOffset;  // in words_
    uint32_t wordLength;
    uint32_t entryOffset;  // in text_
    uint32_t entryLength;
  };
  std::string_view Word(const Entry& entry) const {
    return std::string_view(words_).substr(entry.wordOffset, entry.wordLength);
  }

  std::string text_;
  std::string words_;           // the decoded headwords, one after another
  std::vector<Entry> entries_;  // sorted by headword
};

}  // namespace tavlo
