// The level planner: the difficulty curve and the choice of a theme and its words for every level.
#include "Levels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "platform/core/Letters.h"

namespace tavlo::contentgen {

uint64_t DetRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t DetRandom::Below(uint32_t bound) { return bound == 0 ? 0 : static_cast<uint32_t>(Next() % bound); }

int PlannedLevel::letters() const {
  int n = 0;
  for (const auto& w : words) n += LetterCount(w.word);
  return n;
}

namespace {
// The letter cap of the largest normal boards.
constexpr int kMaxBoardLetters = 52;
// Ten words of three to five letters; more letters than this and their layout gets slow.
constexpr int kChallengeLetters = 35;
}  // namespace

double LayoutLoad(const std::vector<std::string>& words) {
  std::map<std::string, int> counts;
  int letters = 0;
  for (const auto& w : words)
    for (auto& letter : SplitLetters(w)) ++counts[std::move(letter)], ++letters;
  if (letters == 0) return 0;
  double squares = 0;
  for (const auto& [letter, n] : counts) squares += static_cast<double>(n) * n;
  return squares / letters;
}

LevelShape ShapeOf(int level, int count, const LanguageRules& rules, bool trivia) {
  LevelShape s;
  if (level == 1) {
    s.exactLengths =
        trivia && !rules.triviaLevelOneLengths.empty() ? rules.triviaLevelOneLengths : rules.levelOneLengths;
    s.words = static_cast<int>(s.exactLengths.size());
    return s;
  }
  const double p = count > 1 ? static_cast<double>(level - 1) / (count - 1) : 1.0;
  const int inSeries = (level - 1) % 20;  // a small rise towards the end of every series
  if (trivia) {
    s.words = 3 + static_cast<int>(std::floor(4.99 * std::pow(p, 0.8)));
    if (level <= 30) s.words = 3 + (level % 3 == 0 ? 1 : 0);
    if (inSeries >= 17 && level > 30) s.words = std::min(8, s.words + 1);
    s.maxLength = level <= 15     ? 4
                  : level <= 60   ? 5
                  : level <= 300  ? 6
                  : level <= 1000 ? 7
                  : level <= 1800 ? 8
                                  : 9;
    s.maxLetters = std::max(s.words * 4, static_cast<int>(std::lround(12 + 36 * std::pow(p, 0.8))));
    s.minLetters = 11;
    s.meanLength = 4.0 + 1.5 * p;
    return s;
  }
  // Eight words at most on ordinary boards: the game lays out ten or more words of four or five
  // letters slowly unless the board is small, so those are left to the challenge boards, and the
  // late boards grow by longer words instead.
  s.words = 3 + static_cast<int>(std::floor(4.99 * std::pow(p, 0.75)));
  if (level <= 15)
    s.words = 3;
  else if (level <= 40)
    s.words = 3 + (level % 2);
  if (inSeries >= 17 && level > 40) s.words = std::min(8, s.words + 1);
  s.maxLength = level <= 12     ? 4
                : level <= 40   ? 5
                : level <= 150  ? 6
                : level <= 400  ? 7
                : level <= 700  ? 8
                : level <= 1000 ? 9
                                : 10;
  s.meanLength = 4.0 + 2.7 * p;
  // The largest boards stop at about fifty letters: beyond that the game's layout gets slow.
  int cap = static_cast<int>(std::lround(11 + 41 * std::pow(p, 0.7)));
  // Challenge boards after level 100: many short words on a small board, which still lays out quickly.
  // They grow in steps so that no board has more than two words over the largest before it.
  if (level > 100 && level % 5 == 0) {
    s.words = level <= 166 ? 6 : level <= 233 ? 8 : 10;
    s.maxLength = std::min(s.maxLength, level <= 1000 ? 5 : 6);
    s.meanLength = 4.0 + 0.6 * p;
    cap = s.words >= 10 ? static_cast<int>(std::lround(kChallengeLetters + 8 * p)) : s.words * 5;
  }
  s.maxLetters = std::min(kMaxBoardLetters, std::max(cap, s.words * (s.words >= 10 ? 3 : 4)));
  s.minLetters = 11;
  return s;
}

namespace {

// Re-plans of one level whose board is slow to lay out, before the cheapest plan is kept.
constexpr int kLayoutReplans = 12;
// Re-plans of a board that repeats most of a recent board, each without the words it shared.
constexpr int kRepeatReplans = 3;
// Letters more per word a board may take when no theme fills it with spaced words.
constexpr int kLongerTries = 2;
// Other themes tried for a level whose every plan failed to lay out within the probe's attempts.
constexpr size_t kThemeRetries = 6;

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The answer minus a common ending, so that "bake" also catches "baker", "baking" and "baked".
std::string StemOf(const std::string& answer) {
  static const char* kEndings[] = {"ing", "es", "ed", "er", "s", "e", "y"};
  for (const char* e : kEndings) {
    std::string end = e;
    if (answer.size() >= end.size() + 3 && answer.compare(answer.size() - end.size(), end.size(), end) == 0)
      return answer.substr(0, answer.size() - end.size());
  }
  return answer;
}

// Two forms of one word a list did not mark: the shorter one's stem, of four letters or more, starts
// the longer one (THANKS and THANKFUL, SINGER and SINGING).
bool SameStem(const std::string& x, const std::string& y) {
  const std::string a = Lower(x.size() <= y.size() ? x : y), b = Lower(x.size() <= y.size() ? y : x);
  const std::string stem = StemOf(a);
  return stem.size() >= 4 && stem.size() < a.size() && b.compare(0, stem.size(), stem) == 0;
}

double Jaccard(const std::set<std::string>& a, const std::set<std::string>& b) {
  size_t shared = 0;
  for (const auto& w : a) shared += b.count(w);
  const size_t all = a.size() + b.size() - shared;
  return all == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(all);
}

}  // namespace

bool ClueGivesAway(const std::string& clue, const std::string& answer) {
  const std::string c = Lower(clue), a = Lower(answer);
  if (a.empty()) return false;
  if (c.find(a) != std::string::npos) return true;
  const std::string stem = StemOf(a);
  // Any word of the clue that starts with the stem is a form of the answer.
  for (size_t i = 0; i < c.size();) {
    while (i < c.size() && !std::isalpha(static_cast<unsigned char>(c[i]))) ++i;
    size_t j = i;
    while (j < c.size() && std::isalpha(static_cast<unsigned char>(c[j]))) ++j;
    if (j > i && c.compare(i, stem.size(), stem) == 0 && j - i >= stem.size()) return true;
    i = j;
  }
  return false;
}

std::string MakeClue(const std::string& lemma, const std::string& gloss) {
  std::vector<std::string> tries;
  tries.push_back(gloss);
  if (size_t semi = gloss.find(';'); semi != std::string::npos) tries.push_back(gloss.substr(0, semi));
  for (std::string clue : tries) {
    while (!clue.empty() && (clue.back() == ' ' || clue.back() == ';')) clue.pop_back();
    if (clue.size() < 8 || clue.size() > 110) continue;
    if (ClueGivesAway(clue, lemma)) continue;
    clue[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(clue[0])));
    return clue;
  }
  return {};
}

bool PlanLevels(const PlanRequest& request, const std::vector<Theme>& themes, std::vector<PlannedLevel>& out,
                std::string& error) {
  using namespace spacing;
  out.clear();
  const LanguageRules& rules = *request.rules;
  DetRandom random(request.seed);
  // The words each theme may use, with their clue when planning trivia.
  struct Pool {
    std::vector<PlannedWord> words;
    std::vector<int> lengths;
    std::vector<double> scores;
    std::vector<std::string> variants;  // the word's form group, "" for none
  };
  std::vector<Pool> pools(themes.size());
  for (size_t t = 0; t < themes.size(); ++t) {
    for (const ThemeWord& w : themes[t].words) {
      PlannedWord p{w.word, {}};
      if (request.trivia) {
        p.clue = w.clue.empty() ? MakeClue(w.lemma, w.gloss) : w.clue;
        if (p.clue.empty() || ClueGivesAway(p.clue, w.lemma)) continue;
      }
      pools[t].words.push_back(p);
      pools[t].lengths.push_back(LetterCount(w.word));
      pools[t].scores.push_back(w.score);
      pools[t].variants.push_back(w.variant);
    }
  }
  // A pair of forms one theme marks stays apart in every theme that has both.
  std::map<std::string, std::string> groupOf;
  for (const Pool& pool : pools)
    for (size_t i = 0; i < pool.words.size(); ++i)
      if (!pool.variants[i].empty()) groupOf.emplace(pool.words[i].word, pool.variants[i]);
  for (Pool& pool : pools)
    for (size_t i = 0; i < pool.words.size(); ++i)
      if (auto it = groupOf.find(pool.words[i].word); it != groupOf.end()) pool.variants[i] = it->second;
  const int maxWordLength = request.trivia ? 7 : 8;
  std::map<std::string, std::vector<size_t>> byFamily;
  for (size_t t = 0; t < themes.size(); ++t) byFamily[themes[t].family].push_back(t);
  std::vector<int> themeUses(themes.size(), 0), themeLast(themes.size(), -kThemeGap);
  std::vector<std::map<std::string, int>> wordUses(themes.size());
  // Every level's use of a word, and the boards planned so far.
  std::map<std::string, int> uses, lastUse;
  std::vector<std::set<std::string>> boards;
  std::set<std::set<std::string>> everyBoard;
  // One use under the share, so that the few words a theme must take again still keep it.
  const int wordCap = std::max(1, static_cast<int>(std::floor(kWordShare * request.count)) - 1);

  std::vector<std::string> familyOfLevel;
  for (const SeriesPlan& s : request.series)
    for (int i = 0; i < s.levels; ++i) familyOfLevel.push_back(s.family);

  auto record = [&](size_t t, int level, const std::vector<PlannedWord>& words) {
    std::set<std::string> board;
    for (const auto& w : words) {
      wordUses[t][w.word]++;
      uses[w.word]++;
      lastUse[w.word] = level;
      board.insert(w.word);
    }
    themeUses[t]++;
    themeLast[t] = level;
    everyBoard.insert(board);
    boards.push_back(std::move(board));
  };

  size_t lastTheme = SIZE_MAX;
  // Themes whose words gave this level no board that lays out (a ten-word board of repeated letters).
  std::set<size_t> hopelessThemes;
  for (int level = 1; level <= request.count; ++level) {
    LevelShape shape = ShapeOf(level, request.count, rules, request.trivia);
    const bool commonOnly = level <= kCommonLevels && !request.common.empty();
    const bool challengeBoard = !request.trivia && level > 100 && level % 5 == 0;
    PlannedLevel planned;
    planned.order = level;
    // A word the spacing allows here: not used too often nor too lately, and common on the first levels.
    auto spaced = [&](const std::string& word) {
      if (commonOnly && !request.common.count(word)) return false;
      auto last = lastUse.find(word);
      if (last != lastUse.end() && level - last->second < kWordGap) return false;
      auto used = uses.find(word);
      return used == uses.end() || used->second < wordCap;
    };
    // A theme fits when it has enough words of the allowed lengths and its shortest ones stay under
    // the letter cap.
    auto fits = [&](size_t t, bool strict) {
      std::vector<int> lengths;
      for (size_t i = 0; i < pools[t].words.size(); ++i) {
        const int len = pools[t].lengths[i];
        if (len >= shape.minLength && len <= shape.maxLength && (!strict || spaced(pools[t].words[i].word)))
          lengths.push_back(len);
      }
      if (static_cast<int>(lengths.size()) < shape.words) return false;
      std::sort(lengths.begin(), lengths.end());
      int sum = 0, longest = 0;
      for (int i = 0; i < shape.words; ++i) {
        sum += lengths[i];
        longest += lengths[lengths.size() - 1 - static_cast<size_t>(i)];
      }
      // A theme of short words only (Japanese verbs of three kana) cannot fill the smallest board
      // that still lays out with every check; it waits for levels with more words.
      return sum <= shape.maxLetters && longest >= shape.minLetters;
    };
    if (!shape.exactLengths.empty()) {
      // Level 1: the named theme if it has words of the exact lengths, else the best-scoring one.
      double best = -1;
      size_t bestTheme = SIZE_MAX;
      std::vector<PlannedWord> bestWords;
      for (size_t t = 0; t < themes.size(); ++t) {
        std::vector<PlannedWord> picked;
        std::set<size_t> used;
        double score = 0;
        for (int len : shape.exactLengths) {
          for (size_t i = 0; i < pools[t].words.size(); ++i) {
            if (pools[t].lengths[i] != len || used.count(i) || !spaced(pools[t].words[i].word)) continue;
            used.insert(i);
            picked.push_back(pools[t].words[i]);
            score += pools[t].scores[i];
            break;
          }
        }
        if (picked.size() != shape.exactLengths.size()) continue;
        if (themes[t].title == request.levelOneTheme) score += 1e6;
        if (score > best) {
          best = score;
          bestTheme = t;
          bestWords = picked;
        }
      }
      if (bestTheme == SIZE_MAX) {
        error = "no theme has words of level 1's lengths";
        return false;
      }
      planned.title = themes[bestTheme].title;
      planned.family = themes[bestTheme].family;
      planned.words = bestWords;
      record(bestTheme, level, bestWords);
      lastTheme = bestTheme;
      out.push_back(std::move(planned));
      continue;
    }
    // No ordinary board more than a word under the median of the boards before it.
    int fewestWords = 3;
    if (level > kMedianWindow && shape.words < 10) {
      std::vector<int> before;
      for (size_t j = out.size() - kMedianWindow; j < out.size(); ++j)
        before.push_back(static_cast<int>(out[j].words.size()));
      std::sort(before.begin(), before.end());
      const double median = (before[(before.size() - 1) / 2] + before[before.size() / 2]) / 2.0;
      fewestWords = std::max(3, static_cast<int>(std::ceil(median - 1)));
    }
    // The theme: the least used fitting theme of the series' family, never the previous level's, and
    // one used rarely and long enough ago while such a theme fits ("strict"); else any fitting one.
    const std::string family =
        level - 1 < static_cast<int>(familyOfLevel.size()) ? familyOfLevel[level - 1] : "";
    std::vector<size_t> candidates;
    auto collect = [&](bool strict) {
      auto from = [&](const std::vector<size_t>& list) {
        for (size_t t : list) {
          if (t == lastTheme || hopelessThemes.count(t)) continue;
          if (strict && (themeUses[t] >= kMaxThemeUses || level - themeLast[t] < kThemeGap)) continue;
          if (fits(t, strict)) candidates.push_back(t);
        }
      };
      if (auto it = byFamily.find(family); it != byFamily.end()) from(it->second);
      if (candidates.empty()) {
        std::vector<size_t> all(themes.size());
        for (size_t t = 0; t < themes.size(); ++t) all[t] = t;
        from(all);
      }
    };
    const LevelShape curve = shape;  // the shape before any relaxing
    for (bool tryStrict : {true, false}) {
      shape = curve;
      collect(tryStrict);
      // Hand-written themes hold fewer short words than English's: when none fits, a challenge board
      // takes longer words first, then any board a word fewer, until some theme fits.
      for (int relax = 0; candidates.empty() && relax < 16; ++relax) {
        const bool challenge = shape.words >= 10;
        if ((challenge || relax % 2 == 0) && shape.maxLength < 8) {
          ++shape.maxLength;
          shape.maxLetters = std::min(kMaxBoardLetters, shape.maxLetters + shape.words);
        } else if (shape.words > fewestWords) {
          --shape.words;
        } else if (tryStrict) {
          break;  // a board too small to lay out well is worse than a word again too soon
        } else {
          shape.maxLetters = kMaxBoardLetters;
          shape.minLetters = 0;
        }
        collect(tryStrict);
      }
      if (!candidates.empty()) break;
    }
    if (candidates.empty()) {
      error = "no theme has " + std::to_string(shape.words) + " words of " + std::to_string(shape.minLength) +
              "-" + std::to_string(shape.maxLength) + " letters for level " + std::to_string(level);
      return false;
    }
    int fewest = INT32_MAX;
    for (size_t t : candidates) fewest = std::min(fewest, themeUses[t]);
    std::vector<size_t> least;
    for (size_t t : candidates)
      if (themeUses[t] == fewest) least.push_back(t);
    // A random one of the least used first; the others (least used first) when its words would not
    // keep the spacing.
    const size_t first = random.Below(static_cast<uint32_t>(least.size()));
    std::rotate(least.begin(), least.begin() + static_cast<std::ptrdiff_t>(first), least.end());
    std::vector<size_t> tries = least;
    std::vector<size_t> rest;
    for (size_t c : candidates)
      if (themeUses[c] != fewest) rest.push_back(c);
    std::stable_sort(rest.begin(), rest.end(),
                     [&](size_t a, size_t b) { return themeUses[a] < themeUses[b]; });
    tries.insert(tries.end(), rest.begin(), rest.end());
    // Then the themes of other families that keep the spacing, should none of the series' family do;
    // last those the theme spacing allows though their words would come back a little soon.
    std::vector<size_t> elsewhere;
    for (size_t o = 0; o < themes.size(); ++o)
      if (o != lastTheme && !hopelessThemes.count(o) && themeUses[o] < kMaxThemeUses &&
          level - themeLast[o] >= kThemeGap &&
          std::find(candidates.begin(), candidates.end(), o) == candidates.end() && fits(o, false))
        elsewhere.push_back(o);
    std::vector<char> spacedFit(themes.size(), 0);
    for (size_t o : elsewhere) spacedFit[o] = fits(o, true) ? 1 : 0;
    std::stable_sort(elsewhere.begin(), elsewhere.end(), [&](size_t a, size_t b) {
      return std::make_pair(!spacedFit[a], themeUses[a]) < std::make_pair(!spacedFit[b], themeUses[b]);
    });
    tries.insert(tries.end(), elsewhere.begin(), elsewhere.end());
    size_t t = tries[0];
    const Pool* poolOf = &pools[t];

    // Words that may not share a board: two forms of one word, one inside the other, one clue twice.
    auto clash = [&](size_t a, size_t b) {
      const std::string &x = poolOf->words[a].word, &y = poolOf->words[b].word;
      if (!poolOf->variants[a].empty() && poolOf->variants[a] == poolOf->variants[b]) return true;
      if (x.find(y) != std::string::npos || y.find(x) != std::string::npos) return true;
      if (SameStem(x, y)) return true;
      return request.trivia && poolOf->words[a].clue == poolOf->words[b].clue;
    };
    std::set<std::string> banned;  // words a repeat of a recent board gave away
    auto loadOf = [&](const std::vector<size_t>& picked) {
      std::vector<std::string> words;
      for (size_t i : picked) words.push_back(poolOf->words[i].word);
      return LayoutLoad(words);
    };
    // The words: spaced words first, then least used, recently unseen, near the curve's length and
    // common before rare (early levels lean harder on common words), with a little noise so that
    // levels of one theme differ.
    auto pickWords = [&](const LevelShape& wanted) {
      std::vector<size_t> order, again, spare;  // spaced, spaced but shared with a repeat, unspaced
      for (size_t i = 0; i < poolOf->words.size(); ++i) {
        if (poolOf->lengths[i] < wanted.minLength || poolOf->lengths[i] > wanted.maxLength) continue;
        const std::string& word = poolOf->words[i].word;
        if (commonOnly && !request.common.count(word)) continue;
        (!spaced(word) ? spare : banned.count(word) ? again : order).push_back(i);
      }
      std::vector<double> key(poolOf->words.size());
      const double noise = level < 50 ? 0.5 : 2.5;
      for (const auto* list : {&order, &again, &spare})
        for (size_t i : *list) {
          const std::string& word = poolOf->words[i].word;
          const auto last = lastUse.find(word);
          const bool recent = last != lastUse.end() && level - last->second < kRepeatWindow;
          // A word no level has had yet comes first: the more different words, the less the game repeats.
          key[i] = wordUses[t][word] * 1.0 + (uses.count(word) ? 1.5 + uses.at(word) * 0.5 : 0.0) +
                   (recent ? 4.0 : 0.0) + 1.2 * std::abs(poolOf->lengths[i] - wanted.meanLength) -
                   poolOf->scores[i] + noise * random.Unit() * 3.0;
        }
      auto byKey = [&](size_t a, size_t b) { return key[a] < key[b]; };
      std::stable_sort(order.begin(), order.end(), byKey);
      std::stable_sort(again.begin(), again.end(), byKey);
      std::stable_sort(spare.begin(), spare.end(), byKey);
      // The spacing gives way only when the theme runs out of spaced words; a near repeat is the
      // smaller fault, so its words come back first.
      order.insert(order.end(), again.begin(), again.end());
      order.insert(order.end(), spare.begin(), spare.end());
      auto fitsWith = [&](const std::vector<size_t>& picked, size_t i) {
        return std::none_of(picked.begin(), picked.end(), [&](size_t p) { return clash(p, i); });
      };
      // A word is passed over when it takes the part picked so far over the load cap (a board of
      // repeated letters rarely loses load as it grows). A theme that cannot keep under the cap fills
      // its board without it, and the pick counts as a fault.
      std::vector<size_t> picked;
      int letters = 0;
      for (bool underLoad : {true, false}) {
        picked.clear();
        letters = 0;
        for (size_t i : order) {
          if (static_cast<int>(picked.size()) == wanted.words) break;
          int remaining = wanted.words - static_cast<int>(picked.size()) - 1;
          if (letters + poolOf->lengths[i] + remaining * wanted.minLength > wanted.maxLetters) continue;
          if (!fitsWith(picked, i)) continue;
          picked.push_back(i);
          if (underLoad && loadOf(picked) > kMaxLayoutLoad) {
            picked.pop_back();
            continue;
          }
          letters += poolOf->lengths[i];
        }
        if (static_cast<int>(picked.size()) == wanted.words) break;
      }
      if (static_cast<int>(picked.size()) < wanted.words) {
        // Not enough short words under the letter cap: take the shortest ones instead.
        std::vector<size_t> shortest = order;
        const size_t spacedWords = order.size() - spare.size();
        auto byLength = [&](size_t a, size_t b) { return poolOf->lengths[a] < poolOf->lengths[b]; };
        std::stable_sort(shortest.begin(), shortest.begin() + static_cast<std::ptrdiff_t>(spacedWords),
                         byLength);
        std::stable_sort(shortest.begin() + static_cast<std::ptrdiff_t>(spacedWords), shortest.end(),
                         byLength);
        picked.clear();
        for (size_t i : shortest)
          if (static_cast<int>(picked.size()) < wanted.words && fitsWith(picked, i)) picked.push_back(i);
        for (size_t i : shortest)  // a theme of clashing words still fills its board
          if (static_cast<int>(picked.size()) < wanted.words &&
              std::find(picked.begin(), picked.end(), i) == picked.end())
            picked.push_back(i);
        letters = 0;
        for (size_t i : picked) letters += poolOf->lengths[i];
      }
      // Too few letters: trade the shortest word for a longer one until the board is big enough.
      for (bool changed = true; changed && letters < wanted.minLetters;) {
        changed = false;
        auto shortest = std::min_element(picked.begin(), picked.end(), [&](size_t a, size_t b) {
          return poolOf->lengths[a] < poolOf->lengths[b];
        });
        std::vector<size_t> others;
        for (size_t p : picked)
          if (p != *shortest) others.push_back(p);
        for (size_t i : order) {
          if (std::find(picked.begin(), picked.end(), i) != picked.end() || !fitsWith(others, i)) continue;
          int gain = poolOf->lengths[i] - poolOf->lengths[*shortest];
          if (gain > 0 && letters + gain <= wanted.maxLetters) {
            letters += gain;
            *shortest = i;
            changed = true;
            break;
          }
        }
      }
      // Longer words first reads better in the panel and matches how boards are laid out.
      std::stable_sort(picked.begin(), picked.end(),
                       [&](size_t a, size_t b) { return poolOf->lengths[a] > poolOf->lengths[b]; });
      return picked;
    };
    auto wordsOf = [&](const std::vector<size_t>& picked) {
      std::vector<PlannedWord> words;
      for (size_t i : picked) words.push_back(poolOf->words[i]);
      return words;
    };
    // The board that repeats most of an earlier one: any earlier board exactly, or half of a recent one.
    auto repeated = [&](const std::vector<size_t>& picked) -> const std::set<std::string>* {
      std::set<std::string> board;
      for (size_t i : picked) board.insert(poolOf->words[i].word);
      if (everyBoard.count(board)) return &*everyBoard.find(board);
      for (size_t j = boards.size(); j-- > 0 && boards.size() - j <= static_cast<size_t>(kRepeatWindow);)
        if (Jaccard(board, boards[j]) >= kRepeatShare) return &boards[j];
      return nullptr;
    };
    // What a pick breaks: each word used too soon or too often, half a recent board, a whole earlier
    // one, two words that may not share a board, a board the game would be slow to lay out.
    auto faults = [&](const std::vector<size_t>& picked) {
      // A board a little over the load cap lays out a little slowly; far over it, hardly at all.
      const double load = loadOf(picked);
      int n = load > kMaxLayoutLoad ? static_cast<int>(std::ceil((load - kMaxLayoutLoad) * 4)) : 0;
      for (size_t i : picked) n += spaced(poolOf->words[i].word) ? 0 : 1;
      for (size_t a = 0; a < picked.size(); ++a)
        for (size_t b = a + 1; b < picked.size(); ++b) n += clash(picked[a], picked[b]) ? 10 : 0;
      if (const std::set<std::string>* earlier = repeated(picked))
        n += earlier->size() == picked.size() && everyBoard.count(*earlier) ? 10 : 3;
      return n;
    };
    // The first theme whose pick keeps the spacing and repeats no board; when none does, the same
    // again with a letter more per word allowed (challenge boards of many short words run out first).
    // When none does, the theme of the pick with the fewest faults.
    int fewestFaults = INT32_MAX;
    size_t bestTheme = tries[0];
    LevelShape bestShape = shape;
    std::vector<size_t> bestPick;
    for (int longer = 0; longer <= kLongerTries && fewestFaults > 0; ++longer) {
      LevelShape tried = shape;
      tried.maxLength = std::min(shape.maxLength + longer, std::max(shape.maxLength, maxWordLength));
      tried.maxLetters = std::min(kMaxBoardLetters, shape.maxLetters + longer * std::max(2, shape.words / 2));
      for (size_t k = 0; k < tries.size() && fewestFaults > 0; ++k) {
        poolOf = &pools[tries[k]];
        t = tries[k];
        std::vector<size_t> trial = pickWords(tried);
        const int n = faults(trial);
        if (n < fewestFaults) {
          fewestFaults = n;
          bestTheme = t;
          bestShape = tried;
          bestPick = std::move(trial);
        }
      }
    }
    t = bestTheme;
    poolOf = &pools[t];
    shape = bestShape;
    planned.title = themes[t].title;
    planned.family = themes[t].family;
    std::vector<size_t> picked;
    bool slow = false, stillSlow = false;  // the layout of a plan: at first, and as kept
    std::vector<size_t> kept;
    int keptFaults = 0, planCost = 0, keptCost = 0;
    bool keptSlow = false, keptStillSlow = false;
    size_t keptTheme = t;
    for (int repeat = 0; repeat <= kRepeatReplans; ++repeat) {
      if (repeat > 0 && tries.size() > 1) {
        // The theme's words lay out only as a board seen before: the next themes in turn.
        t = tries[static_cast<size_t>(repeat) % tries.size()] == bestTheme
                ? tries[0]
                : tries[static_cast<size_t>(repeat) % tries.size()];
        poolOf = &pools[t];
        planned.title = themes[t].title;
        planned.family = themes[t].family;
      }
      picked = repeat == 0 ? bestPick : pickWords(shape);
      planned.words = wordsOf(picked);
      if (request.layoutCost) {
        // Boards the game is slow to lay out: other words first, then a few letters fewer per try.
        int cost = request.layoutCost(planned);
        const int firstFaults = faults(picked);
        std::vector<size_t> best = picked;
        int bestCost = cost;
        slow = cost > request.layoutBudget;
        LevelShape smaller = shape;
        for (int attempt = 0; attempt < kLayoutReplans && bestCost > request.layoutBudget; ++attempt) {
          // Half the re-plans are enough for a board that lays out, only slowly; the rest are for
          // boards that would need the fallback layout, which must never ship.
          if (attempt >= kLayoutReplans / 2 && bestCost != INT32_MAX) break;
          if (attempt >= 3)
            smaller.maxLetters = std::max(smaller.words * smaller.minLength, smaller.maxLetters - 3);
          // The last tries take a word fewer, once; challenge boards keep their words.
          if (attempt >= kLayoutReplans - 4 && smaller.words > fewestWords && smaller.words == curve.words &&
              !challengeBoard)
            --smaller.words;
          std::vector<size_t> again = pickWords(smaller);
          planned.words = wordsOf(again);
          cost = request.layoutCost(planned);
          // A board that needs the fallback layout never ships; a quicker one may not break more of
          // the spacing than the first plan (a slow layout costs a player a millisecond, a word
          // again too soon is seen); then quick before slow, fewer faults, quicker.
          auto rank = [&](int c, const std::vector<size_t>& p) {
            const int n = faults(p);
            return std::make_tuple(c == INT32_MAX, n > firstFaults, c > request.layoutBudget, n, c);
          };
          if (rank(cost, again) < rank(bestCost, best)) {
            bestCost = cost;
            best = again;
          }
        }
        stillSlow = bestCost > request.layoutBudget;
        planCost = bestCost;
        picked = best;
        planned.words = wordsOf(picked);
      }
      // Each re-plan is kept only when it breaks less than the plans before it.
      if (const int n = faults(picked); repeat == 0 || n < keptFaults) {
        kept = picked;
        keptTheme = t;
        keptFaults = n;
        keptSlow = slow;
        keptStillSlow = stillSlow;
        keptCost = planCost;
      }
      const std::set<std::string>* earlier = repeated(picked);
      if (!earlier) break;
      for (size_t i : picked)
        if (earlier->count(poolOf->words[i].word)) banned.insert(poolOf->words[i].word);
      // A theme with no other words this short gets a few longer ones rather than the same board again.
      shape.maxLength = std::min(shape.maxLength + 1, std::max(shape.maxLength, maxWordLength));
      shape.maxLetters = std::min(kMaxBoardLetters, shape.maxLetters + std::max(2, shape.words / 2));
    }
    // Such a board lays out only after the game relaxes its checks: the level is planned again
    // from another theme while one is left.
    if (keptCost == INT32_MAX && hopelessThemes.size() < kThemeRetries &&
        hopelessThemes.size() + 2 < themes.size()) {
      hopelessThemes.insert(keptTheme);
      --level;
      continue;
    }
    hopelessThemes.clear();
    t = keptTheme;
    poolOf = &pools[t];
    planned.title = themes[t].title;
    planned.family = themes[t].family;
    planned.words = wordsOf(kept);
    if (keptSlow && request.replanned) ++*request.replanned;
    if (keptStillSlow && request.overBudget) ++*request.overBudget;
    record(t, level, planned.words);
    lastTheme = t;
    out.push_back(std::move(planned));
  }
  return true;
}

std::string NormalLevelText(const std::vector<PlannedLevel>& levels) {
  std::string text;
  for (const auto& level : levels) {
    for (size_t i = 0; i < level.words.size(); ++i) text += (i ? ";" : "") + level.words[i].word;
    text += "#" + level.title + "\n";
  }
  return text;
}

std::string TriviaLevelJson(const std::vector<PlannedLevel>& levels) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& level : levels) {
    nlohmann::ordered_json l;
    l["order"] = level.order;
    l["LevelName"] = level.title;
    nlohmann::ordered_json puzzles = nlohmann::ordered_json::array();
    for (const auto& w : level.words) {
      nlohmann::ordered_json p;
      p["puzzle"] = w.word;
      p["row"] = 0;
      p["column"] = 0;
      p["direction"] = 0;
      p["wordclue"] = w.clue;
      puzzles.push_back(std::move(p));
    }
    l["PuzzleItems"] = std::move(puzzles);
    items.push_back(std::move(l));
  }
  nlohmann::ordered_json root;
  root["LevelItems"] = std::move(items);
  return root.dump();
}

}  // namespace tavlo::contentgen
