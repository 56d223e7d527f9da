// Reads hunspell dictionaries (a .dic of stems and the .aff of their affix rules) and expands them into word
// forms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavlo::contentgen {

// The expansion is one affix level deep: a stem alone, with one suffix, with one prefix, or with one
// of each when both allow the cross product. Continuation classes on an affix (a second suffix) are
// not followed: they multiply the forms many times over for words rarely seen on a board.
class HunspellDictionary {
 public:
  // Reads both files. False with `error` set when a file cannot be read or uses an encoding other
  // than UTF-8 (every dictionary we read is UTF-8).
  bool Load(const std::string& dicPath, const std::string& affPath, std::string& error);
  // The same from text already in memory (tests).
  bool Parse(std::string_view dicText, std::string_view affText, std::string& error);

  // The dictionary's stems that stand alone as words, flags stripped, in file order.
  std::vector<std::string> Stems() const;
  // Calls `emit` with every form (stems included), each stem's forms once. Hungarian gives a
  // thousand forms and more to a stem, so a stem keeps at most `perStem` of its forms (0: all), the
  // shortest first (stacked endings are the rare ones), and none longer than `maxLength` letters.
  void ForEachForm(const std::function<void(const std::string&)>& emit, size_t perStem = 0,
                   size_t maxLength = 0) const;

 private:
  using Flag = uint32_t;
  struct Condition {  // one position of an affix condition: a set of characters, or any
    std::u32string chars;
    bool negated = false, any = false;
  };
  struct Affix {
    std::u32string strip, add;
    std::vector<Condition> condition;
    std::vector<Flag> continuation;
  };
  struct AffixClass {
    bool prefix = false, cross = false;
    std::vector<Affix> entries;
  };
  struct Entry {
    std::u32string word;
    std::vector<Flag> flags;
  };

  std::vector<Flag> ParseFlags(std::string_view text) const;
  bool Matches(const Affix& affix, const std::u32string& word, bool prefix) const;
  bool Has(const std::vector<Flag>& flags, Flag f) const;

  enum class FlagType { Char, Long, Number, Utf8 } flagType_ = FlagType::Char;
  std::vector<std::vector<Flag>> aliases_;  // AF lines, used when the file defines them
  std::unordered_map<Flag, AffixClass> classes_;
  Flag needAffix_ = 0, forbidden_ = 0, onlyInCompound_ = 0;
  bool hasNeedAffix_ = false, hasForbidden_ = false, hasOnlyInCompound_ = false;
  std::vector<Entry> entries_;
};

}  // namespace tavlo::contentgen
