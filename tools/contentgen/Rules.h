// Per-language rules of the content builder: word sources, letters, case, level counts and level 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::contentgen {

// Where a language's words come from. Word lists are Debian word-list files (one word a line).
struct WordListSource {
  std::string path;        // file name in the word-list folder, e.g. "american-english"
  bool latin1 = false;     // ISO-8859-1 files are converted to UTF-8 on reading
};

struct LanguageRules {
  std::string code;                      // "en", "de", ... as the game names its content
  std::u32string alphabet;               // the letters an answer or bonus word may hold, in upper case
  bool bonusUpperCase = false;           // English bonus words are stored in upper case, all others in lower
  int minWordLength = 3;                 // shorter words are never answers nor bonus words
  int maxLevel = 1760;                   // how many normal levels the game expects
  int triviaLevels = 0;                  // 0: no trivia variant
  std::vector<int> levelOneLengths;      // letters of level 1's three words (the tutorial's finger paths)
  std::vector<int> triviaLevelOneLengths;
  // Answer words must be in the first list (the common words); bonus words may be in any.
  std::vector<WordListSource> answerLists;
  std::vector<WordListSource> bonusLists;
  bool capitalsMarkNames = false;       // English: a capitalised list entry is a name; German nouns are not
  bool wordnetThemes = false;            // themes from WordNet categories (English) or hand-written lists

  // True when every letter of `upper` (already upper-cased) is in the alphabet.
  bool IsAlphabetWord(std::u32string_view upper) const;
};

// The rules of every language the game ships, by code; nullptr for an unknown code.
const LanguageRules* FindLanguage(std::string_view code);
const std::vector<LanguageRules>& AllLanguages();

// UTF-8 <-> UTF-32 and the case mapping the builder needs (Latin, Latin-1 supplement, Latin
// Extended-A, Cyrillic; scripts without case map to themselves).
std::u32string FromUtf8(std::string_view text);
std::string ToUtf8(std::u32string_view text);
std::string Latin1ToUtf8(std::string_view text);
std::u32string ToUpper(std::u32string_view text);
std::u32string ToLower(std::u32string_view text);

}  // namespace tavlo::contentgen
