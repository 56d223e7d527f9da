// The level planner: the difficulty curve and the choice of a theme and its words for every level.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Rules.h"
#include "Themes.h"

namespace tavlo::contentgen {

// A small generator of our own, so the same seed gives the same content on every standard library.
class DetRandom {
 public:
  explicit DetRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, bound); 0 for bound 0.
  uint32_t Below(uint32_t bound);
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

// What a level should look like at its place in the game.
struct LevelShape {
  int words = 3;
  int minLength = 3, maxLength = 4;
  int maxLetters = 12;
  int minLetters = 10;            // fewer letters leave a board too small to lay out with every check
  std::vector<int> exactLengths;  // level 1: fixed lengths, in order
};

// The curve: level 1 has the fixed lengths, early levels three or four short words, and the word
// count and letters grow to about sixty letters at `count`; a few levels after level 100 are
// challenge boards of ten or more short words. `trivia` keeps boards smaller (each word has a card).
LevelShape ShapeOf(int level, int count, const LanguageRules& rules, bool trivia);

struct PlannedWord {
  std::string word;
  std::string clue;  // trivia only
};

struct PlannedLevel {
  int order = 0;
  std::string title;
  std::string family;
  std::vector<PlannedWord> words;
  int letters() const;
};

// Which theme family each series of `seriesSize` levels draws from.
struct SeriesPlan {
  int levels = 20;
  std::string family;
};

struct PlanRequest {
  const LanguageRules* rules = nullptr;
  int count = 0;
  bool trivia = false;
  uint64_t seed = 1;
  std::string levelOneTheme;       // title of the theme level 1 should use, "" for the best fit
  std::vector<SeriesPlan> series;  // must cover `count`; families that have no theme fall back to any
  // The layout cost of a candidate level (grid attempts, see LayoutProbe); empty: every level is kept.
  // A level costing more than `layoutBudget` is planned again with other words and fewer letters.
  std::function<int(const PlannedLevel&)> layoutCost;
  int layoutBudget = 0;
  int* overBudget = nullptr;  // counts levels kept over the budget because no re-plan got under it
  int* replanned = nullptr;   // counts levels that needed a re-plan
};

// Plans every level. Fails (false, with the reason) when a level cannot be filled. For trivia, words
// without a usable clue are skipped.
bool PlanLevels(const PlanRequest& request, const std::vector<Theme>& themes, std::vector<PlannedLevel>& out,
                std::string& error);

// A trivia clue for `word` from its definition, or "" when the definition would give the answer
// away (it holds the answer or a form of it) or is unusable.
std::string MakeClue(const std::string& lemma, const std::string& gloss);
// True when `clue` holds `answer` or a form of it (case-insensitive), the check MakeClue applies.
bool ClueGivesAway(const std::string& clue, const std::string& answer);

// The text formats the game reads.
std::string NormalLevelText(const std::vector<PlannedLevel>& levels);
std::string TriviaLevelJson(const std::vector<PlannedLevel>& levels);

}  // namespace tavlo::contentgen
