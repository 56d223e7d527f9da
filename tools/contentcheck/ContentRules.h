// The content rules of tavlo-contentcheck: what a language's levels must look like, as pure checks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Themes.h"
#include "content/LevelData.h"

namespace tavlo::contentcheck {

// Every limit of the rules, in one place. Level numbers are 1-based; "share" is a fraction of levels.
namespace limits {
// Boards.
inline constexpr int kMaxExactRepeats = 0;         // boards whose word set an earlier board already had
inline constexpr int kNearRepeatWindow = 50;       // a board is compared with this many boards before it
inline constexpr double kNearRepeatJaccard = 0.5;  // shared words / all words of the two boards
inline constexpr double kMaxNearRepeatShare = 0.02;
// Words.
inline constexpr double kMaxWordShare = 0.01;  // of a language's levels holding one answer word
inline constexpr int kMinWordGap = 20;         // levels between two uses of one word
// Themes (a level's title is its theme).
inline constexpr int kMinTitles = 250;
inline constexpr int kMaxTitleUses = 8;
inline constexpr int kMinTitleGap = 40;
// Ten-word boards after level 100, which the daily challenge draws from.
inline constexpr int kBigBoardWords = 10;
inline constexpr int kBigBoardsAfter = 100;
inline constexpr int kMinBigBoards = 1;
inline constexpr int kMinBigBoardThemes = 40;
inline constexpr double kMaxBigBoardThemeShare = 0.05;
// The word-count ramp over levels 101-300: at most 6 words up to level 166, 8 up to 233, 10 up to 300,
// and never more than 2 words over the largest board before.
struct RampStep {
  int lastLevel;
  int maxWords;
};
inline constexpr RampStep kRamp[] = {{166, 6}, {233, 8}, {300, 10}};
inline constexpr int kRampFirstLevel = kBigBoardsAfter + 1;
inline constexpr int kMaxRampStep = 2;
// Title words: a title word's stem is its first three quarters (at least 3 letters); an answer is a form
// of the title word when it equals it, or shares its stem and differs in length by at most 2 letters.
// Title words shorter than kMinStemWord letters count only when an answer equals them.
// The builder keeps the same rule when it reads its theme lists, so both share its one test.
using contentgen::titleform::kMaxFormExtraLetters;
using contentgen::titleform::kMinStem;
using contentgen::titleform::kMinStemWord;
using contentgen::titleform::kMinTitleWord;
using contentgen::titleform::kStemShare;
// Difficulty curve. Lengths are in letters (code points).
inline constexpr int kStartLevels = 100;  // the mean word length of levels 1-100 ...
inline constexpr double kStartLengthMin = 3.5, kStartLengthMax = 4.5;
inline constexpr int kEndLevels = 200;  // ... rises to that of the last 200 levels
inline constexpr double kEndLengthMin = 5.5, kEndLengthMax = 6.5;
inline constexpr int kLateAfter = 1000;  // the longest word after level 1000
inline constexpr int kLateLongestMin = 9, kLateLongestMax = 10;
inline constexpr int kMedianWindow = 20;  // an ordinary board against the median word count before it
inline constexpr int kMaxDropBelowMedian = 1;
inline constexpr int kFirstLevels = 50;  // levels 1-50: no near repeats among them, only common words
// How many breaches of one rule the report lists by default.
inline constexpr int kDefaultListed = 8;
}  // namespace limits

// One level as the rules see it.
struct Level {
  int order = 0;
  std::string title;               // LevelName: the level's theme
  std::vector<std::string> words;  // the answer words as stored
};

// The level records of the game's readers, in list order.
std::vector<Level> LevelsFrom(WordLevelList& levels);

// The family-safety list: lower-case words, each with the category it is listed under.
using BlockedList = std::map<std::string, std::string>;
// "[category]" lines start a category; one word a line below it; '#' starts a comment.
BlockedList ParseBlockedList(const std::string& text);
// The spelling and form groups a theme list marks: a word of a hand-written word list written as
// "colour/color" (any number of '/'-separated forms). Each group holds the forms in upper case.
std::vector<std::set<std::string>> ParseVariantGroups(const std::string& themesText);

// What the rules read besides the levels. An absent list leaves its rule unchecked, with the reason.
struct LanguageData {
  std::optional<BlockedList> blocked;
  std::string blockedMissing;  // why `blocked` is absent
  std::optional<std::vector<std::set<std::string>>> variants;
  std::string variantsMissing;
  std::optional<std::set<std::string>> common;  // lower case
  std::string commonMissing;
};
// Reads <dataDir>/<language>/blocked.txt, themes.txt and common.txt; an empty dataDir reads nothing.
LanguageData LoadLanguageData(const std::filesystem::path& dataDir, const std::string& language);

struct Content {
  std::string language;
  bool trivia = false;
  std::vector<Level> levels;
  LanguageData data;
};

enum class Status { Pass, Breach, NotChecked, NotApplicable };

struct Finding {
  int level = 0;
  std::string detail;  // the words involved
};

struct RuleResult {
  std::string id;
  Status status = Status::Pass;
  double value = 0;    // the measured figure, for machine-readable output
  std::string figure;  // the same, as the table shows it
  std::string reason;  // why the rule was not checked or does not apply
  std::vector<Finding> findings;
};

// A rule: its id, the table heading, its limit as text, whether it applies to trivia levels, and the check.
struct Rule {
  std::string id;
  std::string heading;
  std::string limit;
  bool trivia;
  RuleResult (*check)(const Content&);
};

// Every rule in table order.
const std::vector<Rule>& AllRules();
const Rule* FindRule(const std::string& id);

// Runs every rule on the content; a rule that does not fit trivia levels is NotApplicable for them.
std::vector<RuleResult> CheckContent(const Content& content);

// The number of different answer words, shown beside the rules.
size_t DistinctWords(const std::vector<Level>& levels);

}  // namespace tavlo::contentcheck
