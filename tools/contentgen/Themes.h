// Themes: a title and the words that belong under it, from WordNet categories or hand-written lists.
#pragma once

#include <cstdint>
#include <functional>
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
};

struct Theme {
  std::string family;            // the theme family: picks series, colours and background
  std::string title;             // the level's LevelName
  std::vector<ThemeWord> words;  // most common first, no duplicates
};

// What a theme line names; see data/README.md for the format.
struct ThemeSpec {
  std::string family, title;
  std::vector<std::string> sources;  // "noun:edible_fruit:1" or "noun:tree:1/2" (depth), or words
  std::set<std::string> excluded;    // lower-case words kept out of this theme
  int line = 0;
};

// Parses "family | Title | source source ... | -word -word" lines; '#' starts a comment. Malformed
// lines are reported in `errors` and skipped.
std::vector<ThemeSpec> ParseThemeSpecs(const std::string& text, std::vector<std::string>& errors);

// Everything the theme builder checks a word against.
struct WordFilter {
  const LanguageRules* rules = nullptr;
  std::set<std::string> common;   // the answer list's words (lower case), exactly as listed
  std::set<std::string> blocked;  // lower case
  int maxLength = 9;
  // A spell checker that must accept the word too (Finnish, which has no word list); may be empty.
  std::function<bool(const std::string&)> spell;
  // True when `lower` may be an answer word; sets `upper` to its stored form.
  bool Accept(const std::string& lower, std::string& upper) const;
};

// Builds the themes. WordNet sources collect the common members of a category synset (its
// hyponyms down to the given depth, each only in that sense, and only when the sense is the word's
// first or second or was seen in the tagged corpus); word sources are taken as written (checked
// against the filter). Themes with fewer than `minWords` words are dropped with a note in `errors`.
std::vector<Theme> BuildThemes(const std::vector<ThemeSpec>& specs, const WordNet* wordnet,
                               const WordFilter& filter, size_t minWords, std::vector<std::string>& errors);

// Reads a block list: one lower-case word a line, '#' comments.
std::set<std::string> ParseWordSet(const std::string& text);

}  // namespace tavlo::contentgen
