// A made-up language's levels that keep every content rule, for the tests to break one rule at a time.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ContentRules.h"
#include "platform/core/TextCase.h"
#include "support/TestSeed.h"

namespace tavlo::contentcheck::testing {

// 1200 levels of random words, each word used once: 300 themes in turn, three or four short words up to
// level 100, a ramp to eight words by level 234, ten-word boards every fifth level from 235, mean word
// length from 4 to 6, and a nine-letter word every 50 levels after level 1000.
class CleanContent {
 public:
  static constexpr int kLevels = 1200;
  static constexpr int kThemes = 300;
  // Words the generator never makes, nor any word inside or around one, so that a case can add them
  // on purpose and break only the rule it means to.
  static inline const std::set<std::string> kReserved = {"GUN", "COLOR", "COLOUR", "QQQ"};

  explicit CleanContent(uint64_t seed = tavlo::testing::TestSeed()) : random_(seed) {
    for (int n = 1; n <= kLevels; ++n) {
      Level level;
      level.order = n;
      level.title = ThemeTitle((n - 1) % kThemes);
      const int count = WordCount(n);
      const double base = n <= 100 ? 4.0 : n > 1000 ? 6.0 : 4.0 + 2.0 * (n - 100) / 900.0;
      for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(base + 0.5) + static_cast<int>(random_() % 3) - 1;
        if (n > 1000 && n % 50 == 0 && i == 0) length = 9;
        level.words.push_back(NewWord(length, level.words));
      }
      levels.push_back(std::move(level));
    }
  }

  static std::string ThemeTitle(int index) { return "Theme " + std::to_string(index + 1); }

  static int WordCount(int n) {
    if (n <= 100) return 3 + n % 2;
    if (n <= 166) return n % 5 == 0 ? 6 : 5;
    if (n <= 233) return n % 5 == 0 ? 8 : 7;
    return n % 5 == 0 ? 10 : 8;
  }

  // A word never made before, and neither inside nor around a reserved word or a word of `board`.
  std::string NewWord(int length, const std::vector<std::string>& board = {}) {
    auto overlaps = [](const std::string& a, const std::string& b) {
      return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
    };
    for (;;) {
      std::string w;
      for (int i = 0; i < length; ++i) w += static_cast<char>('A' + random_() % 26);
      if (w.rfind("THE", 0) == 0 || used_.count(w)) continue;  // "Theme" titles
      bool clash = false;
      for (const auto& other : kReserved) clash = clash || overlaps(w, other);
      for (const auto& other : board) clash = clash || overlaps(w, other);
      if (clash) continue;
      used_.insert(w);
      return w;
    }
  }

  // Every list the rules read: a family-safety list, one marked pair of forms, and the words of
  // levels 1-50 as the common words.
  LanguageData Data() const {
    LanguageData data;
    data.blocked = BlockedList{{"gun", "weapons"}};
    data.variants = std::vector<std::set<std::string>>{{"COLOR", "COLOUR"}};
    data.common.emplace();
    for (int i = 0; i < limits::kFirstLevels; ++i)
      for (const auto& w : levels[static_cast<size_t>(i)].words) data.common->insert(ToLowerChars(w));
    return data;
  }

  // The normal level text the game reads ("A;B;C#Title" lines).
  static std::string LevelText(const std::vector<Level>& levels) {
    std::string text;
    for (const Level& level : levels) {
      for (size_t i = 0; i < level.words.size(); ++i) text += (i ? ";" : "") + level.words[i];
      text += "#" + level.title + "\n";
    }
    return text;
  }

  Level& At(int order) { return levels[static_cast<size_t>(order - 1)]; }

  std::vector<Level> levels;

 private:
  std::mt19937_64 random_;
  std::set<std::string> used_;
};

}  // namespace tavlo::contentcheck::testing
