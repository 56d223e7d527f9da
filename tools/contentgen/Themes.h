// Themes: a title and the words that belong under it, from WordNet categories or hand-written lists.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Rules.h"
#include "Sources.h"

namespace tavlo::contentgen {

struct ThemeWord {
  std::string word;   // as the level stores it (upper case in English)
  std::string lemma;  // lower case, the meaning table's headword
  double score = 0;   // how common; higher first
  char pos = 'n';
  uint32_t synset = 0;  // the sense the theme means (0 for hand-written words)
  std::string gloss;    // that sense's definition, "" when unknown
  std::string clue;     // a hand-written trivia clue, "" when the theme list has none
  // The forms of one word a list joins with '/' ("colour/color") share this key, the forms in
  // alphabetical order in upper case ("COLOR/COLOUR"); "" for a word without other forms. Two forms
  // never share a board.
  std::string variant;
};

struct Theme {
  std::string family;            // the theme family: picks series, colours and background
  std::string title;             // the level's LevelName
  std::vector<ThemeWord> words;  // most common first, no duplicates
};

// What a theme line names; see data/README.md for the format.
struct ThemeSpec {
  std::string family, title;
  std::vector<std::string> sources;          // "noun:edible_fruit:1" or "noun:tree:1/2" (depth), or words
  std::set<std::string> excluded;            // lower-case words kept out of this theme
  std::map<std::string, std::string> clues;  // trivia lists: a word list entry -> its clue
  int line = 0;
};

// Parses "family | Title | source source ... | -word -word" lines; '#' starts a comment. Malformed
// lines are reported in `errors` and skipped.
std::vector<ThemeSpec> ParseThemeSpecs(const std::string& text, std::vector<std::string>& errors);

// Parses trivia theme lists: "== family | Title" starts a theme, each "word: clue" line below it adds a
// word with its clue; blank lines and '#' lines are skipped. A clue longer than kMaxClueLetters, with a
// parenthesis, or empty is reported in `errors` and its word left out.
inline constexpr size_t kMaxClueLetters = 70;
std::vector<ThemeSpec> ParseTriviaSpecs(const std::string& text, std::vector<std::string>& errors);

// The title rule: `answer` (upper case) is a form of a word of `title` when it equals a title word of
// kMinTitleWord or more letters, or, for title words of kMinStemWord or more, shares the word's stem
// (its first kStemShare, at least kMinStem letters) and is within kMaxFormExtraLetters of its length.
namespace titleform {
inline constexpr double kStemShare = 0.75;
inline constexpr int kMinStem = 3;
inline constexpr int kMinStemWord = 4;
inline constexpr int kMaxFormExtraLetters = 2;
inline constexpr int kMinTitleWord = 3;
}  // namespace titleform
bool IsTitleForm(const std::string& title, const std::string& answer);

// Everything the theme builder checks a word against.
struct WordFilter {
  const LanguageRules* rules = nullptr;
  std::set<std::string> common;   // the answer list's words (lower case), exactly as listed
  std::set<std::string> blocked;  // lower case
  int maxLength = 10;
  // A spell checker that must accept the word too (Finnish, which has no word list); may be empty.
  std::function<bool(const std::string&)> spell;
  // True when `lower` may be an answer word; sets `upper` to its stored form.
  bool Accept(const std::string& lower, std::string& upper) const;
};

// Builds the themes. WordNet sources collect the common members of a category synset (its
// hyponyms down to the given depth, each only in that sense, and only when the sense is the word's
// first or second or was seen in the tagged corpus); word sources are taken as written (checked
// against the filter). A word that is a form of a title word is left out with a note, as it would
// give the board away. Themes with fewer than `minWords` words are dropped with a note in `errors`.
std::vector<Theme> BuildThemes(const std::vector<ThemeSpec>& specs, const WordNet* wordnet,
                               const WordFilter& filter, size_t minWords, std::vector<std::string>& errors);

// Reads a block list: one lower-case word a line, '#' comments; "[category]" heading lines are skipped.
std::set<std::string> ParseWordSet(const std::string& text);

}  // namespace tavlo::contentgen
