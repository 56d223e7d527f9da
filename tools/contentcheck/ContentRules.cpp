// The content rules of tavlo-contentcheck: what a language's levels must look like, as pure checks.
#include "ContentRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Themes.h"
#include "platform/core/Files.h"
#include "platform/core/Letters.h"
#include "platform/core/TextCase.h"

namespace tavlo::contentcheck {

namespace {

using namespace limits;

// Measures a language's levels against fixed limits and gives for each rule a value, a printable
// figure, a status and findings tied to level orders. LevelsFrom and LoadLanguageData supply the
// levels and the optional word lists; CheckContent then walks the table in AllRules and calls each
// applicable check in table order. The checks read the same constant Content and share no other
// state, so none depends on another having run. A rule that needs a missing list answers
// NotChecked with the reason, which keeps absent data from looking like a pass.
std::string Format(const char* format, double value) {
  char buffer[64];
  // snprintf cuts the text at 63 characters plus the terminator, so a format must stay short.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string Percent(double share) { return Format("%.1f %%", 100.0 * share); }

// Strips the carriage return too, so files with Windows line ends parse alike. The early return
// for an all-blank string matters: substr with npos as its start would throw.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A length in the letters a player reads (a Thai cluster is one block), as the game splits words.
size_t Letters(const std::string& word) { return CountLetters(word); }

// Drops word order and repeats, so boards compare by content and a word twice on one board counts
// once.
std::set<std::string> WordSet(const Level& level) { return {level.words.begin(), level.words.end()}; }

// Shared words over the union of both sets: two boards of 6 words with 4 in common give 4 / (6 + 6
// - 4) = 0.5. Two empty sets give 0, which also avoids dividing by zero.
double Jaccard(const std::set<std::string>& a, const std::set<std::string>& b) {
  size_t shared = 0;
  for (const auto& w : a) shared += b.count(w);
  const size_t all = a.size() + b.size() - shared;
  return all == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(all);
}

std::string Join(const std::vector<std::string>& words, const char* separator = ", ") {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : separator) + w;
  return out;
}

RuleResult Result(const std::string& id) {
  RuleResult r;
  r.id = id;
  return r;
}

// Sets value, figure and status of a rule whose figure is a count with an upper limit.
RuleResult& CountAtMost(RuleResult& r, size_t count, size_t limit) {
  r.value = static_cast<double>(count);
  r.figure = std::to_string(count);
  // A count equal to the limit still passes; with a limit of 0 a single finding is a breach.
  r.status = count > limit ? Status::Breach : Status::Pass;
  // The reference is to the caller's local. The rules return RuleResult by value, so "return
  // CountAtMost(r, ...)" copies it before that local ends.
  return r;
}

// The reason goes into the figure as well, so a report that prints figures shows why there is no
// number.
RuleResult& NotChecked(RuleResult& r, const std::string& reason) {
  r.status = Status::NotChecked;
  r.reason = reason;
  r.figure = reason;
  return r;
}

// The level numbered kBigBoardsAfter itself does not count, while boards with more than
// kBigBoardWords words do.
bool IsBigBoard(const Level& level) {
  return level.order > kBigBoardsAfter && static_cast<int>(level.words.size()) >= kBigBoardWords;
}

// --- Boards ---

RuleResult ExactRepeats(const Content& c) {
  RuleResult r = Result("exact_repeats");
  // Keyed by word set, so the same words in another order are a repeat. emplace keeps the first
  // entry, so a third copy is also reported against the first level and not the second.
  std::map<std::set<std::string>, int> first;
  size_t early = 0;
  for (const Level& level : c.levels) {
    auto [it, fresh] = first.emplace(WordSet(level), level.order);
    if (fresh) continue;
    if (level.order <= kStartLevels) ++early;
    r.findings.push_back({level.order, Join(level.words) + ", as level " + std::to_string(it->second)});
  }
  // CountAtMost overwrites the figure, so the early count has to be appended after it. That count
  // is information and does not affect the status.
  CountAtMost(r, r.findings.size(), kMaxExactRepeats);
  r.figure += " (" + std::to_string(early) + " in 1-" + std::to_string(kStartLevels) + ")";
  return r;
}

// The nearest level in [from, i) that shares half or more of its words with level i; -1 when none does.
int NearRepeatOf(const std::vector<std::set<std::string>>& sets, size_t i, size_t from) {
  // Tests before it decrements, so j runs from i - 1 down to from and the nearest match is found
  // first. With i equal to from the body does not run, and the wrapped unsigned j is not used.
  for (size_t j = i; j-- > from;)
    if (Jaccard(sets[i], sets[j]) >= kNearRepeatJaccard) return static_cast<int>(j);
  return -1;
}

// Keeps positions: sets[i] belongs to levels[i], which NearRepeatOf and SharedWith rely on.
std::vector<std::set<std::string>> WordSets(const std::vector<Level>& levels) {
  std::vector<std::set<std::string>> sets;
  for (const Level& level : levels) sets.push_back(WordSet(level));
  return sets;
}

// Both i and j are positions in the list; the text converts j to the level's order, which may
// differ from its position.
std::string SharedWith(const std::vector<Level>& levels, const std::vector<std::set<std::string>>& sets,
                       size_t i, size_t j) {
  std::vector<std::string> shared;
  for (const auto& w : sets[i])
    if (sets[j].count(w)) shared.push_back(w);
  return Join(shared) + " also in level " + std::to_string(levels[j].order) + " (" +
         Percent(Jaccard(sets[i], sets[j])) + " shared)";
}

RuleResult NearRepeats(const Content& c) {
  RuleResult r = Result("near_repeats");
  const auto sets = WordSets(c.levels);
  for (size_t i = 0; i < c.levels.size(); ++i) {
    // The window counts list positions. Near the start it is cut at 0, because the unsigned
    // subtraction would otherwise wrap to a huge index.
    const size_t from = i > static_cast<size_t>(kNearRepeatWindow) ? i - kNearRepeatWindow : 0;
    const int j = NearRepeatOf(sets, i, from);
    if (j >= 0)
      r.findings.push_back({c.levels[i].order, SharedWith(c.levels, sets, i, static_cast<size_t>(j))});
  }
  // A level adds at most one finding, so findings over levels is a true share: 3 findings in 60
  // levels give 5.0 %. No levels give 0 and a pass.
  r.value =
      c.levels.empty() ? 0.0 : static_cast<double>(r.findings.size()) / static_cast<double>(c.levels.size());
  r.figure = Percent(r.value);
  r.status = r.value > kMaxNearRepeatShare ? Status::Breach : Status::Pass;
  return r;
}

// --- Words ---

RuleResult WordShare(const Content& c) {
  RuleResult r = Result("word_share");
  std::map<std::string, std::pair<int, int>> uses;  // word -> levels holding it, first level
  for (const Level& level : c.levels)
    for (const auto& w : WordSet(level)) {
      // try_emplace leaves an existing entry alone, so the second number stays the first level
      // that holds the word while the first number goes up.
      auto& u = uses.try_emplace(w, 0, level.order).first->second;
      ++u.first;
    }
  // At least 1, so that an empty list divides to 0 instead of by zero.
  const double levels = static_cast<double>(std::max<size_t>(1, c.levels.size()));
  std::vector<std::pair<int, std::string>> over;
  std::string top;
  int most = 0;
  for (const auto& [word, u] : uses) {
    // The strict comparison lets the first word in map order win a tie, so the figure is the same
    // on each run.
    if (u.first > most) most = u.first, top = word;
    if (u.first / levels > kMaxWordShare) over.push_back({u.first, word});
  }
  // Most used words come first; the stable sort leaves equal counts in the map's alphabetical
  // order.
  std::stable_sort(over.begin(), over.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [count, word] : over)
    r.findings.push_back({uses[word].second, word + " in " + std::to_string(count) + " levels (" +
                                                 Percent(count / levels) + ")"});
  r.value = most / levels;
  r.figure = Percent(r.value) + (top.empty() ? "" : " " + top);
  r.status = over.empty() ? Status::Pass : Status::Breach;
  return r;
}

// Compares each use with the latest one before it, and expects levels in rising order. The
// distance is in level orders: exactly kMinWordGap apart is allowed. Walking WordSet keeps a word
// twice on one board from being reported at distance 0.
RuleResult WordGap(const Content& c) {
  RuleResult r = Result("word_gap");
  std::map<std::string, int> last;
  for (const Level& level : c.levels)
    for (const auto& w : WordSet(level)) {
      auto it = last.find(w);
      if (it != last.end() && level.order - it->second < kMinWordGap)
        r.findings.push_back({level.order, w + ", also in level " + std::to_string(it->second)});
      // Updated after a finding too, so three uses close together give two findings, each naming
      // the use just before it.
      last[w] = level.order;
    }
  return CountAtMost(r, r.findings.size(), 0);
}

// --- Themes ---

RuleResult Titles(const Content& c) {
  RuleResult r = Result("titles");
  std::set<std::string> titles;
  for (const Level& level : c.levels) titles.insert(level.title);
  r.value = static_cast<double>(titles.size());
  r.figure = std::to_string(titles.size());
  if (static_cast<int>(titles.size()) < kMinTitles) {
    r.status = Status::Breach;
    // Order 0 ties the finding to no single level, since it concerns the whole set.
    r.findings.push_back(
        {0, std::to_string(titles.size()) + " theme titles, " + std::to_string(kMinTitles) + " wanted"});
  }
  return r;
}

// Unlike the rules that count findings, this one compares the largest number of uses with the
// limit. Each finding is placed at the first level that carries the title.
RuleResult TitleUses(const Content& c) {
  RuleResult r = Result("title_uses");
  std::map<std::string, std::pair<int, int>> uses;  // title -> levels, first level
  for (const Level& level : c.levels) ++uses.try_emplace(level.title, 0, level.order).first->second.first;
  int most = 0;
  std::string top;
  for (const auto& [title, u] : uses) {
    if (u.first > most) most = u.first, top = title;
    if (u.first > kMaxTitleUses)
      r.findings.push_back({u.second, title + ": " + std::to_string(u.first) + " levels"});
  }
  CountAtMost(r, static_cast<size_t>(most), kMaxTitleUses);
  if (!top.empty()) r.figure += " " + top;
  return r;
}

// Same method as WordGap with the title in place of the words: the distance is taken from the
// latest earlier level of that title.
RuleResult TitleGap(const Content& c) {
  RuleResult r = Result("title_gap");
  std::map<std::string, int> last;
  for (const Level& level : c.levels) {
    auto it = last.find(level.title);
    if (it != last.end() && level.order - it->second < kMinTitleGap)
      r.findings.push_back({level.order, level.title + ", also level " + std::to_string(it->second)});
    last[level.title] = level.order;
  }
  return CountAtMost(r, r.findings.size(), 0);
}

// --- Ten-word boards ---

RuleResult BigBoards(const Content& c) {
  RuleResult r = Result("ten_word_boards");
  size_t count = 0;
  for (const Level& level : c.levels) count += IsBigBoard(level) ? 1 : 0;
  r.value = static_cast<double>(count);
  r.figure = std::to_string(count);
  if (static_cast<int>(count) < kMinBigBoards) {
    r.status = Status::Breach;
    r.findings.push_back({0, "no board of " + std::to_string(kBigBoardWords) + " words after level " +
                                 std::to_string(kBigBoardsAfter)});
  }
  return r;
}

// Maps each title to its number of big boards and sets boards to their total, which is the sum of
// the map's values. The total is zeroed here, so callers need not prepare it.
std::map<std::string, int> BigBoardThemes(const Content& c, int& boards) {
  std::map<std::string, int> themes;
  boards = 0;
  for (const Level& level : c.levels)
    if (IsBigBoard(level)) ++themes[level.title], ++boards;
  return themes;
}

// The total of boards is filled only because BigBoardThemes asks for it; the rule uses the number
// of different titles and lists them when there are too few.
RuleResult BigBoardThemeCount(const Content& c) {
  RuleResult r = Result("ten_word_themes");
  int boards = 0;
  const auto themes = BigBoardThemes(c, boards);
  r.value = static_cast<double>(themes.size());
  r.figure = std::to_string(themes.size());
  if (static_cast<int>(themes.size()) < kMinBigBoardThemes) {
    r.status = Status::Breach;
    std::vector<std::string> names;
    for (const auto& [title, n] : themes) names.push_back(title);
    r.findings.push_back({0, std::to_string(themes.size()) + " themes: " + Join(names)});
  }
  return r;
}

RuleResult BigBoardThemeShare(const Content& c) {
  RuleResult r = Result("ten_word_theme_share");
  int boards = 0;
  const auto themes = BigBoardThemes(c, boards);
  // Without boards there is no share to take, and the divisions below would be by zero.
  if (boards == 0) {
    r.status = Status::NotApplicable;
    r.reason = r.figure = "no ten-word boards";
    return r;
  }
  int most = 0;
  std::string top;
  for (const auto& [title, n] : themes) {
    if (n > most) most = n, top = title;
    // Each theme is judged on its own, so more than one can be reported. With 3 of 8 boards a
    // theme has 37.5 %.
    if (static_cast<double>(n) / boards > kMaxBigBoardThemeShare)
      r.findings.push_back(
          {0, title + ": " + std::to_string(n) + " of " + std::to_string(boards) + " boards"});
  }
  r.value = static_cast<double>(most) / boards;
  r.figure = Percent(r.value) + " " + top;
  r.status = r.findings.empty() ? Status::Pass : Status::Breach;
  return r;
}

RuleResult WordCountRamp(const Content& c) {
  RuleResult r = Result("word_count_ramp");
  // The last step of kRamp ends the range that is judged.
  const int rampEnd = std::end(kRamp)[-1].lastLevel;
  int largest = 0;
  for (const Level& level : c.levels) {
    const int words = static_cast<int>(level.words.size());
    if (level.order >= kRampFirstLevel && level.order <= rampEnd) {
      int cap = 0;
      // The first step that reaches the level gives its cap, so the steps must be listed by rising
      // lastLevel. The range check above guarantees a match, so cap does not stay 0 for lack of a
      // step.
      for (const RampStep& step : kRamp)
        if (level.order <= step.lastLevel) {
          cap = step.maxWords;
          break;
        }
      // The cap is tested first and the jump only if the cap holds, so a level gets at most one
      // finding.
      if (words > cap)
        r.findings.push_back({level.order, std::to_string(words) + " words, at most " + std::to_string(cap) +
                                               " up to level " + std::to_string(level.order)});
      else if (words > largest + kMaxRampStep)
        r.findings.push_back({level.order, std::to_string(words) + " words after boards of at most " +
                                               std::to_string(largest)});
    }
    // Runs for levels outside the ramp as well, so the first judged level is compared with the
    // boards before it. It is a running maximum: after boards of 5, 6 and 4 words, a board of 7 is
    // measured against 6.
    largest = std::max(largest, words);
  }
  return CountAtMost(r, r.findings.size(), 0);
}

// --- Words of one board ---

RuleResult TitleAnswers(const Content& c) {
  RuleResult r = Result("title_answers");
  for (const Level& level : c.levels) {
    // Walks the board's own list and not its WordSet, so a matching word that stands there twice
    // is reported twice.
    for (const auto& w : level.words)
      if (contentgen::IsTitleForm(level.title, w))
        r.findings.push_back({level.order, w + " under the title " + level.title});
  }
  return CountAtMost(r, r.findings.size(), 0);
}

RuleResult ContainedAnswers(const Content& c) {
  RuleResult r = Result("contained_answers");
  for (const Level& level : c.levels) {
    const auto& words = level.words;
    // Both orders of each pair are tried, since either word may be the shorter. Words with equal
    // letter counts are not reported even if the bytes of one lie inside the other, as marks
    // within one letter block can cause.
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = 0; j < words.size(); ++j) {
        if (i == j) continue;
        const bool same = words[i] == words[j];
        // A word twice on one board is reported once; a shorter word inside a longer one always.
        if (same ? i < j
                 : Letters(words[i]) < Letters(words[j]) && words[j].find(words[i]) != std::string::npos)
          r.findings.push_back({level.order, same ? words[i] + " twice" : words[i] + " in " + words[j]});
      }
  }
  return CountAtMost(r, r.findings.size(), 0);
}

RuleResult VariantPairs(const Content& c) {
  RuleResult r = Result("variant_pairs");
  if (!c.data.variants) return NotChecked(r, c.data.variantsMissing);
  // Maps each form to its group's index. A form listed in several groups ends up in the last of
  // them.
  std::map<std::string, size_t> groupOf;
  for (size_t g = 0; g < c.data.variants->size(); ++g)
    for (const auto& form : (*c.data.variants)[g]) groupOf[form] = g;
  for (const Level& level : c.levels) {
    std::map<size_t, std::vector<std::string>> present;
    // ParseVariantGroups stores its forms in upper case, so the lookup must convert too; the
    // findings keep the board's spelling. Using WordSet means one word repeated is not taken for
    // two forms.
    for (const auto& w : WordSet(level))
      if (auto it = groupOf.find(ToUpperChars(w)); it != groupOf.end()) present[it->second].push_back(w);
    for (const auto& [group, forms] : present)
      if (forms.size() > 1) r.findings.push_back({level.order, Join(forms, " and ")});
  }
  CountAtMost(r, r.findings.size(), 0);
  // Added after CountAtMost, which overwrites the figure. The number shows how many groups were
  // there to compare with.
  r.figure += " (" + std::to_string(c.data.variants->size()) + " marked)";
  return r;
}

RuleResult BlockedWords(const Content& c) {
  RuleResult r = Result("blocked_words");
  if (!c.data.blocked) return NotChecked(r, c.data.blockedMissing);
  size_t levels = 0;
  for (const Level& level : c.levels) {
    std::vector<std::string> hits;
    // The list's keys are lower case, as ParseBlockedList stores them, so the word is converted
    // before the lookup.
    for (const auto& w : WordSet(level))
      if (auto it = c.data.blocked->find(ToLowerChars(w)); it != c.data.blocked->end())
        hits.push_back(w + " (" + it->second + ")");
    if (hits.empty()) continue;
    ++levels;
    r.findings.push_back({level.order, Join(hits)});
  }
  const double share =
      c.levels.empty() ? 0.0 : static_cast<double>(levels) / static_cast<double>(c.levels.size());
  r.value = share;
  r.figure = Percent(share);
  // The status follows the number of levels and not the rounded share: 1 level in 3000 prints as
  // 0.0 % and is still a breach.
  r.status = levels > 0 ? Status::Breach : Status::Pass;
  return r;
}

// --- Difficulty ---

double MeanLength(const std::vector<Level>& levels, size_t from, size_t to) {
  // Averages over all words in positions from up to but not including to, not over the levels' own
  // means: boards with lengths 3, 4 and 5 split as 3, 4 | 5 give 12 / 3 = 4. A range past the end
  // is cut, and no words give 0.
  size_t words = 0, letters = 0;
  for (size_t i = from; i < to && i < levels.size(); ++i)
    for (const auto& w : levels[i].words) ++words, letters += Letters(w);
  return words == 0 ? 0.0 : static_cast<double>(letters) / static_cast<double>(words);
}

// Both ends belong to the range. The unrounded value is compared, so with an upper end of 4 and
// the format %.2f, 4.004 prints as 4.00 and still breaches.
RuleResult& InRange(RuleResult& r, double value, double low, double high, const char* format) {
  r.value = value;
  r.figure = Format(format, value);
  r.status = value < low || value > high ? Status::Breach : Status::Pass;
  return r;
}

// Takes the first kStartLevels entries by position, so the level numbers in the finding fit a list
// whose orders start at 1 without gaps.
RuleResult LengthStart(const Content& c) {
  RuleResult r = Result("length_start");
  InRange(r, MeanLength(c.levels, 0, kStartLevels), kStartLengthMin, kStartLengthMax, "%.2f");
  if (r.status == Status::Breach)
    r.findings.push_back(
        {0, "mean word length " + r.figure + " in levels 1-" + std::to_string(kStartLevels)});
  return r;
}

RuleResult LengthEnd(const Content& c) {
  RuleResult r = Result("length_end");
  // A list no longer than kEndLevels is measured whole; the test also keeps the unsigned
  // subtraction from wrapping.
  const size_t from = c.levels.size() > static_cast<size_t>(kEndLevels) ? c.levels.size() - kEndLevels : 0;
  InRange(r, MeanLength(c.levels, from, c.levels.size()), kEndLengthMin, kEndLengthMax, "%.2f");
  if (r.status == Status::Breach)
    r.findings.push_back(
        {0, "mean word length " + r.figure + " in the last " + std::to_string(kEndLevels) + " levels"});
  return r;
}

// The upper limit applies to each late word and gives a finding for each one over it. The lower
// limit applies to the longest late word alone: at least one has to reach it.
RuleResult LongestLate(const Content& c) {
  RuleResult r = Result("longest_late");
  size_t longest = 0;
  std::string word;
  int at = 0;
  for (const Level& level : c.levels) {
    if (level.order <= kLateAfter) continue;
    for (const auto& w : level.words) {
      const size_t n = Letters(w);
      if (n > static_cast<size_t>(kLateLongestMax))
        r.findings.push_back({level.order, w + ": " + std::to_string(n) + " letters"});
      if (n > longest) longest = n, word = w, at = level.order;
    }
  }
  // Stays 0 when no late word was seen, which covers late levels without words as well as a list
  // that ends early.
  if (at == 0) {
    r.status = Status::NotApplicable;
    r.reason = r.figure = "no levels after " + std::to_string(kLateAfter);
    return r;
  }
  InRange(r, static_cast<double>(longest), kLateLongestMin, kLateLongestMax, "%.0f");
  // Only the lower side needs a finding here; words over the upper limit were added in the loop.
  if (longest < static_cast<size_t>(kLateLongestMin))
    r.findings.push_back({at, "the longest word, " + word + ", has " + std::to_string(longest) + " letters"});
  return r;
}

RuleResult BoardDrops(const Content& c) {
  RuleResult r = Result("board_drops");
  // Starts at the first board with a full window before it, so the first kMedianWindow boards are
  // not judged.
  for (size_t i = kMedianWindow; i < c.levels.size(); ++i) {
    const int words = static_cast<int>(c.levels[i].words.size());
    if (words >= kBigBoardWords) continue;  // only ordinary boards
    std::vector<int> before;
    // Big boards are skipped as subjects but still count in the window, where they can raise the
    // median.
    for (size_t j = i - kMedianWindow; j < i; ++j)
      before.push_back(static_cast<int>(c.levels[j].words.size()));
    std::sort(before.begin(), before.end());
    // The two indices meet for an odd count and are the middle pair for an even one: sorted sizes
    // 5, 6, 7, 7 use indices 1 and 2 and give 6.5. Dividing by 2.0 keeps the half.
    const double median = (before[(before.size() - 1) / 2] + before[before.size() / 2]) / 2.0;
    // A drop of exactly kMaxDropBelowMedian is still allowed.
    if (words < median - kMaxDropBelowMedian)
      r.findings.push_back(
          {c.levels[i].order, std::to_string(words) + " words after a median of " + Format("%g", median)});
  }
  return CountAtMost(r, r.findings.size(), 0);
}

RuleResult EarlyDistinct(const Content& c) {
  RuleResult r = Result("early_distinct");
  const size_t first = std::min<size_t>(kFirstLevels, c.levels.size());
  const std::vector<Level> early(c.levels.begin(), c.levels.begin() + static_cast<std::ptrdiff_t>(first));
  const auto sets = WordSets(early);
  for (size_t i = 1; i < first; ++i) {
    // Searches back to position 0 and not just kNearRepeatWindow boards, and allows no findings,
    // so this is stricter than NearRepeats for the opening levels.
    const int j = NearRepeatOf(sets, i, 0);
    if (j >= 0) r.findings.push_back({early[i].order, SharedWith(early, sets, i, static_cast<size_t>(j))});
  }
  return CountAtMost(r, r.findings.size(), 0);
}

RuleResult EarlyCommon(const Content& c) {
  RuleResult r = Result("early_common");
  if (!c.data.common) return NotChecked(r, c.data.commonMissing);
  // Goes by position in the list and reports each uncommon word by itself, so one level can add
  // several findings. The lookup is in lower case.
  for (size_t i = 0; i < c.levels.size() && i < static_cast<size_t>(kFirstLevels); ++i)
    for (const auto& w : c.levels[i].words)
      if (!c.data.common->count(ToLowerChars(w))) r.findings.push_back({c.levels[i].order, w});
  return CountAtMost(r, r.findings.size(), 0);
}

}  // namespace

// Copies what the rules need into plain values and keeps the list's order. The gap, ramp and
// median rules read the levels in that order, so the list must already be sorted by order.
std::vector<Level> LevelsFrom(WordLevelList& levels) {
  std::vector<Level> out;
  out.reserve(levels.size());
  for (const auto& level : levels) out.push_back({level->order, level->LevelName, level->LevelWords()});
  return out;
}

BlockedList ParseBlockedList(const std::string& text) {
  BlockedList out;
  std::istringstream in(text);
  std::string line, category = "unsorted";
  while (std::getline(in, line)) {
    // Without a # find gives npos, and substr then keeps the whole line. Comments are cut before
    // trimming, so a line holding only a comment becomes empty and is skipped.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    // The two brackets are different characters, so a match has at least two of them and size() -
    // 2 cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      category = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    // emplace keeps the first category of a word listed twice. Words above the first heading get
    // "unsorted".
    out.emplace(ToLowerChars(line), category);
  }
  return out;
}

// Collects the alternatives written with slashes in the theme sources: "grey/gray, tea" gives one
// group, GRAY and GREY, and nothing for tea. The forms are stored in upper case, which
// VariantPairs depends on.
std::vector<std::set<std::string>> ParseVariantGroups(const std::string& themesText) {
  std::vector<std::string> errors;  // a malformed theme line is the builder's to report
  std::vector<std::set<std::string>> groups;
  for (const auto& spec : contentgen::ParseThemeSpecs(themesText, errors))
    for (const auto& source : spec.sources) {
      if (source.rfind("noun:", 0) == 0 || source.rfind("verb:", 0) == 0) continue;  // "/2" is a depth there
      std::istringstream words(source);
      std::string word;
      while (std::getline(words, word, ',')) {
        if (word.find('/') == std::string::npos) continue;
        std::set<std::string> group;
        std::istringstream forms(word);
        std::string form;
        while (std::getline(forms, form, '/'))
          if (!(form = Trim(form)).empty()) group.insert(ToUpperChars(form));
        // Forms that differ only in case fall together in the set, and empty ones were left out,
        // so "cat/Cat" or "cat/" leaves one form and makes no group.
        if (group.size() > 1) groups.push_back(std::move(group));
      }
    }
  return groups;
}

// Loads the three lists independently, so a missing file disables only the rule that needs it.
// Each list is either set or has its reason filled in; a list that was read but has no entries
// counts as set, and its rule runs.
LanguageData LoadLanguageData(const std::filesystem::path& dataDir, const std::string& language) {
  LanguageData data;
  if (dataDir.empty()) {
    data.blockedMissing = data.variantsMissing = data.commonMissing = "no --data";
    return data;
  }
  const auto dir = dataDir / language;
  if (auto text = ReadFileText(dir / "blocked.txt"))
    data.blocked = ParseBlockedList(*text);
  else
    data.blockedMissing = "no list";
  if (auto text = ReadFileText(dir / "themes.txt"))
    data.variants = ParseVariantGroups(*text);
  else
    data.variantsMissing = "no themes.txt";
  if (auto text = ReadFileText(dir / "common.txt"))
    data.common = contentgen::ParseWordSet(*text);
  else
    data.commonMissing = "no common.txt";
  return data;
}

const std::vector<Rule>& AllRules() {
  const auto n = [](auto value) { return std::to_string(value); };
  const auto share = [](double value) { return Format("%g %%", 100.0 * value); };
  const auto range = [](double low, double high) { return Format("%g", low) + "-" + Format("%g", high); };
  // Built once, on the first call. The limit texts come from the same constants the checks use, so
  // a changed limit shows up in both. The flag before each function tells whether the rule also
  // applies to trivia content. Each id must match the one its check passes to Result, or results
  // could not be found again by FindRule.
  static const std::vector<Rule> rules = {
      {"titles", "titles", ">= " + n(kMinTitles), true, Titles},
      {"exact_repeats", "exact repeats", n(kMaxExactRepeats), true, ExactRepeats},
      {"near_repeats", share(kNearRepeatJaccard) + " shared with one of " + n(kNearRepeatWindow) + " before",
       "<= " + share(kMaxNearRepeatShare), true, NearRepeats},
      {"word_share", "most used word", "<= " + share(kMaxWordShare), true, WordShare},
      {"word_gap", "word again within " + n(kMinWordGap), "0", true, WordGap},
      {"title_uses", "most uses of a title", "<= " + n(kMaxTitleUses), true, TitleUses},
      {"title_gap", "title again within " + n(kMinTitleGap), "0", true, TitleGap},
      {"ten_word_boards", n(kBigBoardWords) + "-word boards after " + n(kBigBoardsAfter),
       ">= " + n(kMinBigBoards), false, BigBoards},
      {"ten_word_themes", "their themes", ">= " + n(kMinBigBoardThemes), false, BigBoardThemeCount},
      {"ten_word_theme_share", "their top theme", "<= " + share(kMaxBigBoardThemeShare), false,
       BigBoardThemeShare},
      {"word_count_ramp", "word-count ramp " + n(kRampFirstLevel) + "-" + n(std::end(kRamp)[-1].lastLevel),
       "0", false, WordCountRamp},
      {"title_answers", "title word as answer", "0", true, TitleAnswers},
      {"contained_answers", "answer inside answer", "0", true, ContainedAnswers},
      {"variant_pairs", "two forms on a board", "0", true, VariantPairs},
      {"blocked_words", "levels with a blocked word", "0", true, BlockedWords},
      {"length_start", "mean length 1-" + n(kStartLevels), range(kStartLengthMin, kStartLengthMax), false,
       LengthStart},
      {"length_end", "mean length last " + n(kEndLevels), range(kEndLengthMin, kEndLengthMax), false,
       LengthEnd},
      {"longest_late", "longest after " + n(kLateAfter), range(kLateLongestMin, kLateLongestMax), false,
       LongestLate},
      {"board_drops", "board over " + n(kMaxDropBelowMedian) + " below median of " + n(kMedianWindow), "0",
       true, BoardDrops},
      {"early_distinct", "near repeats in 1-" + n(kFirstLevels), "0", true, EarlyDistinct},
      {"early_common", "uncommon words in 1-" + n(kFirstLevels), "0", true, EarlyCommon},
  };
  return rules;
}

// Points into the static table, so the result stays valid for the rest of the run; an unknown id
// gives null.
const Rule* FindRule(const std::string& id) {
  for (const Rule& rule : AllRules())
    if (id == rule.id) return &rule;
  return nullptr;
}

std::vector<RuleResult> CheckContent(const Content& content) {
  std::vector<RuleResult> results;
  for (const Rule& rule : AllRules()) {
    // A skipped rule still gets a result, so the results line up with AllRules() by index.
    if (content.trivia && !rule.trivia) {
      RuleResult r = Result(rule.id);
      r.status = Status::NotApplicable;
      r.reason = r.figure = "n/a";
      results.push_back(std::move(r));
      continue;
    }
    results.push_back(rule.check(content));
  }
  return results;
}

// Compares exact spellings, so two words that differ only in case count as two.
size_t DistinctWords(const std::vector<Level>& levels) {
  std::set<std::string> words;
  for (const Level& level : levels) words.insert(level.words.begin(), level.words.end());
  return words.size();
}

}  // namespace tavlo::contentcheck
