// The level planner: the difficulty curve and the choice of a theme and its words for every level.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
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

// How far apart the planner keeps what repeats. It keeps these wherever the themes hold enough words,
// and falls back to its plain choice (least used theme, least used words) where they do not.
namespace spacing {
inline constexpr int kMaxThemeUses = 8;      // levels one theme may title
inline constexpr int kThemeGap = 40;         // levels between two uses of one theme
inline constexpr double kWordShare = 0.01;   // of all levels, the most that may hold one answer word
inline constexpr int kWordGap = 20;          // levels between two uses of one word
inline constexpr int kRepeatWindow = 50;     // a board shares under kRepeatShare of its words with these
inline constexpr double kRepeatShare = 0.5;  // shared words / all words of two boards
inline constexpr int kCommonLevels = 50;     // the first levels take only the very common words
inline constexpr int kMedianWindow = 20;     // an ordinary board is at most a word under their median
}  // namespace spacing

// What a level should look like at its place in the game.
struct LevelShape {
  int words = 3;
  int minLength = 3, maxLength = 4;
  int maxLetters = 12;
  int minLetters = 10;            // fewer letters leave a board too small to lay out with every check
  double meanLength = 4;          // the word length the board leans to: the curve's difficulty
  std::vector<int> exactLengths;  // level 1: fixed lengths, in order
};

// How hard a board is for the game's layout: the sum over its letters of the squared count of each
// letter, over the number of letters (the letter count times the chance that two letters are the
// same). The game rejects a grid where a word's next letter also stands next to it in another word,
// so its attempts grow about exponentially with this: a board of many repeated vowels lays out far
// slower than one of as many letters of varied ones.
double LayoutLoad(const std::vector<std::string>& words);
// The most load the planner gives a board whose theme has the words for less. The English boards stay
// under it; boards of vowel-rich languages over it take the game thousands of grids (tens of
// milliseconds) to lay out.
inline constexpr double kMaxLayoutLoad = 4.4;

// The curve: level 1 has the fixed lengths, early levels three or four short words, and the word
// count, word length and letters grow to about fifty letters of six-letter words at `count`; every
// fifth level after level 100 is a challenge board of many short words, six of them up to level 166,
// eight up to 233 and ten after that. `trivia` keeps boards smaller (each word has a card).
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
  std::string levelOneTheme;  // title of the theme level 1 should use, "" for the best fit
  // The only words the first spacing::kCommonLevels levels may use, as stored; empty: any word.
  std::set<std::string> common;
  std::vector<SeriesPlan> series;  // must cover `count`; families that have no theme fall back to any
  // The layout cost of a candidate level (grid attempts, see LayoutProbe); empty: every level is kept.
  // A level costing more than `layoutBudget` is planned again with other words and fewer letters.
  std::function<int(const PlannedLevel&)> layoutCost;
  int layoutBudget = 0;
  int* overBudget = nullptr;  // counts levels kept over the budget because no re-plan got under it
  int* replanned = nullptr;   // counts levels that needed a re-plan
};

// Plans every level. Fails (false, with the reason) when a level cannot be filled. For trivia, words
// without a usable clue are skipped (a hand-written clue first, else one made from the definition).
// On a board no two words are forms of one word, one inside the other, or (trivia) share a clue.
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
