// The level planner: the difficulty curve and the choice of a theme and its words for every level.
#include "Levels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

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
    s.maxLength = level <= 15 ? 4 : level <= 60 ? 5 : level <= 300 ? 6 : 7;
    s.maxLetters = std::max(s.words * 4, static_cast<int>(std::lround(12 + 36 * std::pow(p, 0.8))));
    s.minLetters = 11;
    return s;
  }
  // Nine words at most on ordinary boards: the game lays out ten or more words of four or five
  // letters slowly unless the board is small, so those are left to the challenge boards.
  s.words = 3 + static_cast<int>(std::floor(5.99 * std::pow(p, 0.75)));
  if (level <= 15)
    s.words = 3;
  else if (level <= 40)
    s.words = 3 + (level % 2);
  if (inSeries >= 17 && level > 40) s.words = std::min(9, s.words + 1);
  s.maxLength = level <= 12 ? 4 : level <= 40 ? 5 : level <= 150 ? 6 : level <= 600 ? 7 : 8;
  // The largest boards stop at about fifty letters: beyond that the game's layout gets slow.
  int cap = static_cast<int>(std::lround(11 + 41 * std::pow(p, 0.7)));
  // Challenge boards after level 100: ten short words on a small board, which still lays out quickly.
  if (level > 100 && level % 5 == 0) {
    s.words = 10;
    s.maxLength = std::min(s.maxLength, 5);
    cap = kChallengeLetters;
  }
  s.maxLetters = std::min(kMaxBoardLetters, std::max(cap, s.words * (s.words >= 10 ? 3 : 4)));
  s.minLetters = 11;
  return s;
}

namespace {

// Re-plans of one level whose board is slow to lay out, before the cheapest plan is kept.
constexpr int kLayoutReplans = 12;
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
  out.clear();
  const LanguageRules& rules = *request.rules;
  DetRandom random(request.seed);
  // The words each theme may use, with their clue when planning trivia.
  struct Pool {
    std::vector<PlannedWord> words;
    std::vector<int> lengths;
    std::vector<double> scores;
  };
  std::vector<Pool> pools(themes.size());
  for (size_t t = 0; t < themes.size(); ++t) {
    for (const ThemeWord& w : themes[t].words) {
      PlannedWord p{w.word, {}};
      if (request.trivia) {
        p.clue = MakeClue(w.lemma, w.gloss);
        if (p.clue.empty()) continue;
      }
      pools[t].words.push_back(p);
      pools[t].lengths.push_back(LetterCount(w.word));
      pools[t].scores.push_back(w.score);
    }
  }
  std::map<std::string, std::vector<size_t>> byFamily;
  for (size_t t = 0; t < themes.size(); ++t) byFamily[themes[t].family].push_back(t);
  std::vector<int> themeUses(themes.size(), 0);
  std::vector<std::map<std::string, int>> wordUses(themes.size());

  std::vector<std::string> familyOfLevel;
  for (const SeriesPlan& s : request.series)
    for (int i = 0; i < s.levels; ++i) familyOfLevel.push_back(s.family);

  size_t lastTheme = SIZE_MAX;
  // Themes whose words gave this level no board that lays out (a ten-word board of repeated letters).
  std::set<size_t> hopelessThemes;
  for (int level = 1; level <= request.count; ++level) {
    LevelShape shape = ShapeOf(level, request.count, rules, request.trivia);
    PlannedLevel planned;
    planned.order = level;
    // A theme fits when it has enough words of the allowed lengths and its shortest ones stay under
    // the letter cap.
    auto fits = [&](size_t t) {
      std::vector<int> lengths;
      for (int len : pools[t].lengths)
        if (len >= shape.minLength && len <= shape.maxLength) lengths.push_back(len);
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
            if (pools[t].lengths[i] != len || used.count(i)) continue;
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
      for (const auto& w : bestWords) wordUses[bestTheme][w.word]++;
      themeUses[bestTheme]++;
      lastTheme = bestTheme;
      out.push_back(std::move(planned));
      continue;
    }
    // The theme: the least used fitting theme of the series' family, never the previous level's.
    const std::string family =
        level - 1 < static_cast<int>(familyOfLevel.size()) ? familyOfLevel[level - 1] : "";
    std::vector<size_t> candidates;
    auto collect = [&](const std::vector<size_t>& from) {
      for (size_t t : from)
        if (t != lastTheme && !hopelessThemes.count(t) && fits(t)) candidates.push_back(t);
    };
    if (auto it = byFamily.find(family); it != byFamily.end()) collect(it->second);
    if (candidates.empty()) {
      std::vector<size_t> all(themes.size());
      for (size_t t = 0; t < themes.size(); ++t) all[t] = t;
      collect(all);
    }
    // Hand-written themes hold fewer short words than English's: when none fits, a challenge board
    // takes longer words first, then any board a word fewer, until some theme fits.
    for (int relax = 0; candidates.empty() && relax < 16; ++relax) {
      const bool challenge = shape.words >= 10;
      if ((challenge || relax % 2 == 0) && shape.maxLength < 8) {
        ++shape.maxLength;
        shape.maxLetters = std::min(kMaxBoardLetters, shape.maxLetters + shape.words);
      } else if (shape.words > 3) {
        --shape.words;
      } else {
        shape.maxLetters = kMaxBoardLetters;
        shape.minLetters = 0;
      }
      if (auto it = byFamily.find(family); it != byFamily.end()) collect(it->second);
      if (candidates.empty()) {
        std::vector<size_t> all(themes.size());
        for (size_t t = 0; t < themes.size(); ++t) all[t] = t;
        collect(all);
      }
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
    const size_t t = least[random.Below(static_cast<uint32_t>(least.size()))];
    const Pool& pool = pools[t];

    // The words: least used first, common before rare (early levels lean harder on common words),
    // with a little noise so that levels of one theme differ.
    auto pickWords = [&](const LevelShape& wanted) {
      std::vector<size_t> order;
      for (size_t i = 0; i < pool.words.size(); ++i)
        if (pool.lengths[i] >= wanted.minLength && pool.lengths[i] <= wanted.maxLength) order.push_back(i);
      std::vector<double> key(pool.words.size());
      const double noise = level < 50 ? 0.5 : 2.5;
      for (size_t i : order)
        key[i] = wordUses[t][pool.words[i].word] * 1.0 - pool.scores[i] + noise * random.Unit() * 3.0;
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
      std::vector<size_t> picked;
      int letters = 0;
      for (size_t i : order) {
        if (static_cast<int>(picked.size()) == wanted.words) break;
        int remaining = wanted.words - static_cast<int>(picked.size()) - 1;
        if (letters + pool.lengths[i] + remaining * wanted.minLength > wanted.maxLetters) continue;
        picked.push_back(i);
        letters += pool.lengths[i];
      }
      if (static_cast<int>(picked.size()) < wanted.words) {
        // Not enough short words under the letter cap: take the shortest ones instead.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return pool.lengths[a] < pool.lengths[b]; });
        picked.assign(order.begin(), order.begin() + wanted.words);
        letters = 0;
        for (size_t i : picked) letters += pool.lengths[i];
      }
      // Too few letters: trade the shortest word for a longer one until the board is big enough.
      for (bool changed = true; changed && letters < wanted.minLetters;) {
        changed = false;
        auto shortest = std::min_element(picked.begin(), picked.end(), [&](size_t a, size_t b) {
          return pool.lengths[a] < pool.lengths[b];
        });
        for (size_t i : order) {
          if (std::find(picked.begin(), picked.end(), i) != picked.end()) continue;
          int gain = pool.lengths[i] - pool.lengths[*shortest];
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
                       [&](size_t a, size_t b) { return pool.lengths[a] > pool.lengths[b]; });
      return picked;
    };
    planned.title = themes[t].title;
    planned.family = themes[t].family;
    auto wordsOf = [&](const std::vector<size_t>& picked) {
      std::vector<PlannedWord> words;
      for (size_t i : picked) words.push_back(pool.words[i]);
      return words;
    };
    std::vector<size_t> picked = pickWords(shape);
    planned.words = wordsOf(picked);
    if (request.layoutCost && level > 1) {
      // Boards the game is slow to lay out: other words first, then a few letters fewer per try.
      int cost = request.layoutCost(planned);
      std::vector<size_t> best = picked;
      int bestCost = cost;
      if (cost > request.layoutBudget && request.replanned) ++*request.replanned;
      LevelShape smaller = shape;
      for (int attempt = 0; attempt < kLayoutReplans && bestCost > request.layoutBudget; ++attempt) {
        // Half the re-plans are enough for a board that lays out, only slowly; the rest are for
        // boards that would need the fallback layout, which must never ship.
        if (attempt >= kLayoutReplans / 2 && bestCost != INT32_MAX) break;
        if (attempt >= 3)
          smaller.maxLetters = std::max(smaller.words * smaller.minLength, smaller.maxLetters - 3);
        // The last tries take a word fewer; challenge boards keep their ten.
        if (attempt >= kLayoutReplans - 4 && smaller.words > 3 && smaller.words != 10) --smaller.words;
        std::vector<size_t> again = pickWords(smaller);
        planned.words = wordsOf(again);
        cost = request.layoutCost(planned);
        if (cost < bestCost) {
          bestCost = cost;
          best = again;
        }
      }
      // Such a board lays out only after the game relaxes its checks: the level is planned again
      // from another theme while one is left.
      if (bestCost == INT32_MAX && hopelessThemes.size() < kThemeRetries &&
          hopelessThemes.size() + 2 < themes.size()) {
        hopelessThemes.insert(t);
        --level;
        continue;
      }
      hopelessThemes.clear();
      if (bestCost > request.layoutBudget && request.overBudget) ++*request.overBudget;
      picked = best;
      planned.words = wordsOf(picked);
    }
    for (size_t i : picked) wordUses[t][pool.words[i].word]++;
    themeUses[t]++;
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
