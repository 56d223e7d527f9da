// Per-language rules of the content builder: word sources, letters, case, level counts and level 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo::contentgen {

// How a word source is read; see Sources.h for the readers.
enum class WordSourceKind {
  List,           // a Debian word list, one word a line (the word-list folder)
  HunspellStems,  // the stems of a hunspell dictionary, flags stripped (the hunspell folder)
  HunspellForms,  // every form of a hunspell dictionary: its stems expanded with the affix rules
  PlainDic,       // a hunspell .dic read as a plain list (no affix rules)
  MecabReadings,  // the readings of every entry of the mecab-ipadic sources, in hiragana
  MecabCommon,    // the readings of nouns, verbs and adjectives (base forms) only
  FreeDict,       // words of the translations of an English -> X FreeDict dictionary (candidates)
};

// Where a language's words come from.
struct WordListSource {
  std::string path;     // "american-english", "cs_CZ" (.dic/.aff), "freedict-eng-fin"; unused for mecab
  bool latin1 = false;  // ISO-8859-1 files are converted to UTF-8 on reading
  WordSourceKind kind = WordSourceKind::List;
};

struct LanguageRules {
  std::string code;                  // "en", "de", ... as the game names its content
  std::u32string alphabet;           // the letters an answer or bonus word may hold, in upper case
  bool bonusUpperCase = false;       // English bonus words are stored in upper case, all others in lower
  int minWordLength = 3;             // shorter words are never answers nor bonus words
  int maxLevel = 1760;               // how many normal levels the game expects
  int triviaLevels = 0;              // 0: no trivia variant
  std::vector<int> levelOneLengths;  // letters of level 1's three words (the tutorial's finger paths)
  std::vector<int> triviaLevelOneLengths;
  // Answer words must be in the first list (the common words); bonus words may be in any.
  std::vector<WordListSource> answerLists;
  std::vector<WordListSource> bonusLists;
  bool capitalsMarkNames = false;  // English: a capitalised list entry is a name; German nouns are not
  bool wordnetThemes = false;      // themes from WordNet categories (English) or hand-written lists
  // Finnish has no word list: libvoikko decides for every answer and bonus word.
  bool voikko = false;
  int bonusMaxLength = 12;  // longer words are never in the bonus dictionary
  // At most this many bonus words (0: no cap). Over it, the longest lengths are dropped as a whole:
  // a long bonus word is rarely on a board, and the archive must stay small.
  size_t bonusCap = 0;

  // True when every letter of `upper` (already upper-cased) is in the alphabet.
  bool IsAlphabetWord(std::u32string_view upper) const;
};

// The rules of every language the game ships, by code; nullptr for an unknown code.
const LanguageRules* FindLanguage(std::string_view code);
const std::vector<LanguageRules>& AllLanguages();

// UTF-8 <-> UTF-32 and the case mapping, the game's own (platform/core/TextCase.h), so a stored answer
// word is exactly what the game's upper-casing of the player's word gives.
std::u32string FromUtf8(std::string_view text);
std::string ToUtf8(std::u32string_view text);
std::string Latin1ToUtf8(std::string_view text);
std::u32string ToUpper(std::u32string_view text);
std::u32string ToLower(std::u32string_view text);
// The letters of a word as its blocks show them (platform/core/Letters.h): a Thai consonant with its
// marks is one letter.
int LetterCount(std::string_view word);

// True for Thai vowel and tone marks drawn above or below their consonant.
bool IsThaiMark(char32_t c);
bool HasThaiMarks(std::u32string_view text);

}  // namespace tavlo::contentgen
