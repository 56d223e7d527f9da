// Reads hunspell dictionaries (a .dic of stems and the .aff of their affix rules) and expands them into word
// forms.
#include "Hunspell.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "Rules.h"
#include "platform/core/Files.h"

namespace tavlo::contentgen {

namespace {

// Parses the affix file into classes of suffix and prefix rules and the word list into stems
// carrying flags, then joins the two into word forms. Load reads both files and hands their text
// to Parse, which fills the flag type, aliases, affix classes and entries in that order, because
// each is decoded with the ones before it. Stems and ForEachForm only read that state, so a
// successful Load or Parse has to come first. Text is handled as code points inside and turned
// back into UTF-8 on the way out, so lengths and conditions count characters, not bytes.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the end and
    // stops the loop. Blank lines come out as empty views.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// The fields are views into `line`, so they live only as long as its text. A blank line gives an
// empty vector, which is why callers check the size before indexing.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal flag or alias number; 0 (no such flag or alias) when it does not fit.
uint32_t Number(std::string_view digits) {
  // Expects digits only. Checking the limit after each digit keeps the 64-bit sum far from
  // overflowing, however long the number is.
  uint64_t n = 0;
  for (char c : digits) {
    n = n * 10 + static_cast<uint64_t>(c - '0');
    if (n > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(n);
}

}  // namespace

// The file texts are locals and Parse works on views of them; that holds because everything Parse
// keeps is copied into strings of its own.
bool HunspellDictionary::Load(const std::string& dicPath, const std::string& affPath, std::string& error) {
  const std::optional<std::string> aff = ReadFileText(affPath);
  if (!aff) {
    error = "cannot read " + affPath;
    return false;
  }
  const std::optional<std::string> dic = ReadFileText(dicPath);
  if (!dic) {
    error = "cannot read " + dicPath;
    return false;
  }
  if (!Parse(*dic, *aff, error)) {
    error = dicPath + ": " + error;
    return false;
  }
  return true;
}

// The result depends on flagType_ and aliases_, so both must be set before any flag field is
// decoded.
std::vector<HunspellDictionary::Flag> HunspellDictionary::ParseFlags(std::string_view text) const {
  std::vector<Flag> out;
  if (!aliases_.empty() && AllDigits(text)) {
    // With AF lines a flag field is the 1-based number of an alias line.
    const size_t n = Number(text);
    if (n >= 1 && n <= aliases_.size()) return aliases_[n - 1];
    return out;
  }
  switch (flagType_) {
    case FlagType::Char:
      // Without the cast a byte above 127 could sign-extend into a huge flag value.
      for (char c : text) out.push_back(static_cast<unsigned char>(c));
      break;
    case FlagType::Long:
      // Two bytes make one flag: "Aa" becomes 0x4161. An odd byte at the end is dropped.
      for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back((static_cast<unsigned char>(text[i]) << 8) | static_cast<unsigned char>(text[i + 1]));
      break;
    // "14,203" gives the flags 14 and 203. Empty items between commas add nothing.
    case FlagType::Number: {
      std::string number;
      for (char c : text) {
        if (c == ',') {
          if (!number.empty()) out.push_back(Number(number));
          number.clear();
        } else if (c >= '0' && c <= '9') {
          number += c;
        }
      }
      if (!number.empty()) out.push_back(Number(number));
      break;
    }
    case FlagType::Utf8:
      for (char32_t c : FromUtf8(text)) out.push_back(c);
      break;
  }
  return out;
}

bool HunspellDictionary::Has(const std::vector<Flag>& flags, Flag f) const {
  return std::find(flags.begin(), flags.end(), f) != flags.end();
}

// Goes over the affix lines three times, for flag type, aliases and rules, so their order in the
// file does not matter. The word list comes last, since its entries are filtered by the special
// flags read before.
bool HunspellDictionary::Parse(std::string_view dicText, std::string_view affText, std::string& error) {
  flagType_ = FlagType::Char;
  aliases_.clear();
  classes_.clear();
  entries_.clear();
  // The flag values themselves are not reset; these booleans decide whether they count.
  hasNeedAffix_ = hasForbidden_ = hasOnlyInCompound_ = false;

  const auto affLines = SplitLines(affText);
  // Takes the first flag of the field; an empty field leaves the option off.
  auto singleFlag = [&](std::string_view text, Flag& flag, bool& has) {
    auto flags = ParseFlags(text);
    if (!flags.empty()) {
      flag = flags.front();
      has = true;
    }
  };
  // Flag type and aliases first: affix lines are read with them.
  for (auto line : affLines) {
    auto f = Fields(line);
    if (f.size() < 2) continue;
    if (f[0] == "SET" && f[1] != "UTF-8") {
      error = "encoding " + std::string(f[1]) + " is not supported";
      return false;
    }
    if (f[0] == "FLAG") {
      flagType_ = f[1] == "long"    ? FlagType::Long
                  : f[1] == "num"   ? FlagType::Number
                  : f[1] == "UTF-8" ? FlagType::Utf8
                                    : FlagType::Char;
    }
  }
  for (auto line : affLines) {
    auto f = Fields(line);
    // The count line, such as "AF 3", is skipped so that the first flags line becomes alias 1.
    if (f.size() >= 2 && f[0] == "AF" && !AllDigits(f[1]))
      aliases_.push_back(ParseFlags(f[1]));  // "AF flags # n"
  }
  for (auto line : affLines) {
    auto f = Fields(line);
    if (f.size() < 2) continue;
    if (f[0] == "NEEDAFFIX")
      singleFlag(f[1], needAffix_, hasNeedAffix_);
    else if (f[0] == "FORBIDDENWORD")
      singleFlag(f[1], forbidden_, hasForbidden_);
    else if (f[0] == "ONLYINCOMPOUND")
      singleFlag(f[1], onlyInCompound_, hasOnlyInCompound_);
    if ((f[0] != "PFX" && f[0] != "SFX") || f.size() < 4) continue;
    auto flags = ParseFlags(f[1]);
    if (flags.size() != 1) continue;
    AffixClass& cls = classes_[flags[0]];
    cls.prefix = f[0] == "PFX";
    // A header such as "SFX A Y 2" has exactly four fields, a rule at least five. The count in the
    // header is not used.
    if (f.size() == 4 && (f[2] == "Y" || f[2] == "N") && AllDigits(f[3])) {
      cls.cross = f[2] == "Y";  // the class header
      continue;
    }
    if (f.size() < 5) continue;
    Affix affix;
    if (f[2] != "0") affix.strip = FromUtf8(f[2]);
    std::string_view add = f[3];
    // Split before the test for "0", so that "0/X" adds no letters but still keeps its
    // continuation flags.
    if (size_t slash = add.find('/'); slash != std::string_view::npos) {
      affix.continuation = ParseFlags(add.substr(slash + 1));
      add = add.substr(0, slash);
    }
    if (add != "0") affix.add = FromUtf8(add);
    const std::u32string cond = FromUtf8(f[4]);
    // A lone "." leaves the condition empty, which fits every word.
    if (cond != U".") {
      // One Condition per character position: "[^aeiou]y" gives two, a negated set and then the
      // single letter y.
      for (size_t i = 0; i < cond.size(); ++i) {
        Condition c;
        if (cond[i] == U'.') {
          c.any = true;
        } else if (cond[i] == U'[') {
          size_t close = cond.find(U']', i);
          // A set that is never closed ends the condition here; the positions read so far still
          // apply.
          if (close == std::u32string::npos) break;
          std::u32string set = cond.substr(i + 1, close - i - 1);
          if (!set.empty() && set[0] == U'^') {
            c.negated = true;
            set.erase(0, 1);
          }
          c.chars = set;
          // The loop's own increment then steps past the bracket.
          i = close;
        } else {
          c.chars = cond.substr(i, 1);
        }
        affix.condition.push_back(std::move(c));
      }
    }
    cls.entries.push_back(std::move(affix));
  }

  bool first = true;
  for (auto line : SplitLines(dicText)) {
    if (first) {
      first = false;
      // A first line that does not start with a number is read as an ordinary entry.
      if (AllDigits(Fields(line).empty() ? std::string_view() : Fields(line)[0])) continue;  // the count
    }
    // "word/flags<tab>morphology"; a word ends at a tab, and its flags at the first blank.
    line = line.substr(0, line.find('\t'));
    size_t slash = std::string_view::npos;
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '/' && (i == 0 || line[i - 1] != '\\')) {
        slash = i;
        break;
      }
    Entry e;
    std::string_view word = line.substr(0, slash);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\r')) word.remove_suffix(1);
    if (word.empty()) continue;
    e.word = FromUtf8(word);
    if (slash != std::string_view::npos) {
      std::string_view flags = line.substr(slash + 1);
      flags = flags.substr(0, flags.find(' '));
      e.flags = ParseFlags(flags);
    }
    // Dropped here, such words give neither stems nor forms. Entries with the NEEDAFFIX flag stay,
    // because their affixed forms are still words.
    if (hasForbidden_ && Has(e.flags, forbidden_)) continue;
    if (hasOnlyInCompound_ && Has(e.flags, onlyInCompound_)) continue;
    entries_.push_back(std::move(e));
  }
  return true;
}

// The condition is tested on the word before anything is stripped. With strip "y", add "ies" and
// condition "[^aeiou]y", "city" passes (t is outside the set, y matches) and becomes "cities";
// "day" fails on its a.
bool HunspellDictionary::Matches(const Affix& affix, const std::u32string& word, bool prefix) const {
  // Keeps the unsigned subtractions below from wrapping on words shorter than the affix needs.
  if (word.size() < affix.strip.size() || word.size() < affix.condition.size()) return false;
  if (prefix ? word.compare(0, affix.strip.size(), affix.strip) != 0
             : word.compare(word.size() - affix.strip.size(), affix.strip.size(), affix.strip) != 0)
    return false;
  // Nothing may be left of a word but its affix.
  if (word.size() == affix.strip.size() && affix.add.empty()) return false;
  const size_t start = prefix ? 0 : word.size() - affix.condition.size();
  for (size_t i = 0; i < affix.condition.size(); ++i) {
    const Condition& c = affix.condition[i];
    if (c.any) continue;
    const bool in = c.chars.find(word[start + i]) != std::u32string::npos;
    // Fails when the letter is in a negated set or missing from a plain one.
    if (in == c.negated) return false;
  }
  return true;
}

std::vector<std::string> HunspellDictionary::Stems() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_)
    if (!(hasNeedAffix_ && Has(e.flags, needAffix_))) out.push_back(ToUtf8(e.word));
  return out;
}

// Suffixes run before prefixes, because a prefix is also put on the suffixed forms gathered in
// crossSuffixed. Duplicates are removed within one entry only, so two entries can emit the same
// form.
void HunspellDictionary::ForEachForm(const std::function<void(const std::string&)>& emit, size_t perStem,
                                     size_t maxLength) const {
  // An affix whose continuation asks for another affix does not make a word by itself.
  auto standsAlone = [&](const Affix& a) { return !(hasNeedAffix_ && Has(a.continuation, needAffix_)); };
  std::vector<std::u32string> forms;
  auto add = [&](std::u32string form) { forms.push_back(std::move(form)); };
  // Most candidate forms of a Hungarian stem are too long: measure before building them.
  auto fits = [&](size_t length) { return maxLength == 0 || length <= maxLength; };
  for (const Entry& e : entries_) {
    forms.clear();
    if (!(hasNeedAffix_ && Has(e.flags, needAffix_)) && fits(e.word.size())) add(e.word);
    std::vector<std::u32string> crossSuffixed;
    for (Flag f : e.flags) {
      auto it = classes_.find(f);
      if (it == classes_.end() || it->second.prefix) continue;
      for (const Affix& a : it->second.entries) {
        // The min keeps the length from wrapping when the strip is longer than the word; Matches
        // then rejects that case.
        if (!fits(e.word.size() + a.add.size() - std::min(a.strip.size(), e.word.size()))) continue;
        if (!Matches(a, e.word, false)) continue;
        std::u32string form = e.word.substr(0, e.word.size() - a.strip.size()) + a.add;
        if (standsAlone(a)) add(form);
        // Kept even when the suffix does not stand alone, since a prefix may complete the word.
        if (it->second.cross) crossSuffixed.push_back(std::move(form));
      }
    }
    for (Flag f : e.flags) {
      auto it = classes_.find(f);
      if (it == classes_.end() || !it->second.prefix) continue;
      for (const Affix& a : it->second.entries) {
        if (!standsAlone(a)) continue;
        auto grown = [&](const std::u32string& w) {
          return w.size() + a.add.size() - std::min(a.strip.size(), w.size());
        };
        if (fits(grown(e.word)) && Matches(a, e.word, true)) add(a.add + e.word.substr(a.strip.size()));
        // Both classes must allow the cross product: the suffix side was checked when
        // crossSuffixed was filled, the prefix side is checked here.
        if (!it->second.cross) continue;
        for (const auto& suffixed : crossSuffixed)
          if (fits(grown(suffixed)) && Matches(a, suffixed, true))
            add(a.add + suffixed.substr(a.strip.size()));
      }
    }
    // Ties in length are broken by code point, which makes the order total: equal forms end up
    // side by side for unique, and the kept set does not depend on the order of the rules.
    auto shorter = [](const std::u32string& x, const std::u32string& y) {
      return x.size() != y.size() ? x.size() < y.size() : x < y;
    };
    // Only the kept forms need to be in order; a pass over the rest finds them.
    if (perStem > 0 && forms.size() > 4 * perStem) {
      // Four times perStem leaves room for duplicates, which are removed only later. With perStem
      // 10, the 40 smallest forms move to the front and the rest are cut.
      std::nth_element(forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(4 * perStem), forms.end(),
                       shorter);
      // When the stem is not among those, it is swapped into the next slot and one more form is
      // kept, so that the cut cannot lose it.
      if (std::find(forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(4 * perStem), e.word) ==
          forms.begin() + static_cast<std::ptrdiff_t>(4 * perStem)) {
        auto stem = std::find(forms.begin(), forms.end(), e.word);
        if (stem != forms.end())
          std::iter_swap(stem, forms.begin() + static_cast<std::ptrdiff_t>(4 * perStem));
        forms.resize(4 * perStem + 1);
      } else {
        forms.resize(4 * perStem);
      }
    }
    std::sort(forms.begin(), forms.end(), shorter);
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    if (perStem > 0 && forms.size() > perStem) {
      // The stem itself always stays.
      auto stem = std::find(forms.begin(), forms.end(), e.word);
      // With perStem 3 and the stem fifth, a b c d stem becomes a b stem c d, and the cut leaves a
      // b stem. The stem takes the last kept place, so the result is still sorted.
      if (stem != forms.end() && static_cast<size_t>(stem - forms.begin()) >= perStem)
        std::rotate(forms.begin() + static_cast<std::ptrdiff_t>(perStem) - 1, stem, stem + 1);
      forms.resize(perStem);
    }
    for (const auto& form : forms) emit(ToUtf8(form));
  }
}

}  // namespace tavlo::contentgen
