// The level planner against the content rules: on made-up themes as large as a real language's, the
// planned normal and trivia levels keep every rule that tavlo-contentcheck checks.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "ContentRules.h"
#include "Levels.h"
#include "platform/core/TextCase.h"
#include "support/TestSeed.h"

namespace tavlo::contentcheck {
namespace {

// 320 themes of 36 random words, 3 to 10 letters, as hand-written lists look to the planner: some
// words in several themes, a pair of forms of one word and a word inside another in every fourth
// theme, and (for trivia) two words of a theme under one clue.
struct MadeUpLanguage {
  std::vector<contentgen::Theme> themes;
  std::set<std::string> common;  // every other short word, upper case
  // One pair for each theme with n % 4 == 1, so 80 sets. The checker gets these pairs, while the
  // planner sees the same link only through the mark on each word.
  std::vector<std::set<std::string>> variants;

  explicit MadeUpLanguage(uint64_t seed) {
    std::mt19937_64 random(seed);
    std::set<std::string> used;
    // Draws again until the word is new, so no two drawn words are equal. Words built by hand,
    // such as FIGS or a drawn word plus "ER", never enter `used`.
    auto newWord = [&](int length) {
      for (;;) {
        std::string w;
        for (int i = 0; i < length; ++i) w += static_cast<char>('A' + random() % 26);
        if (w.rfind("THEM", 0) == 0 || !used.insert(w).second) continue;  // "Theme" titles
        return w;
      }
    };
    std::vector<std::string> shared;
    for (int i = 0; i < 80; ++i) shared.push_back(newWord(4 + i % 4));
    const std::string families[] = {"food", "animals", "nature", "home"};
    for (int n = 0; n < 320; ++n) {
      contentgen::Theme theme;
      theme.family = families[n % 4];
      theme.title = "Theme " + std::to_string(n + 1);
      auto add = [&](const std::string& word, const std::string& variant = "") {
        contentgen::ThemeWord w;
        w.word = word;
        w.lemma = ToLowerChars(word);
        // Scores fall with position: the first word gets 10.0, the second 9.99, the third 9.98.
        w.score = 10.0 - 0.01 * static_cast<double>(theme.words.size());
        w.variant = variant;
        w.clue = "Clue " + std::to_string(theme.words.size() + 1) + " of " + theme.title;
        theme.words.push_back(w);
        // The size is read after the push, so positions 1, 3, 5 and so on count as common if the
        // word has at most five letters.
        if (word.size() <= 5 && theme.words.size() % 2 == 1) common.insert(word);
      };
      // Level 1 has fixed word lengths, 4, 4, 3 in normal play and 3, 4, 3 in trivia, and these
      // four words can fill either. Added first, they hold the theme's top scores; the explicit
      // insert makes PEAR and ELK common despite their even positions.
      if (n == 0) {
        for (const char* first : {"FIGS", "PEAR", "PLU", "ELK"}) {
          add(first);
          common.insert(first);
        }
      }
      // As i grows the lengths run through all eight values from 3 to 10, so each theme gets three
      // or four words of each.
      for (int i = 0; i < 30; ++i) add(newWord(3 + (i * 7 + n) % 8));
      // Theme n = 0 takes shared words 0 to 2, n = 1 takes 3 to 5, and n = 26 wraps round with 78,
      // 79, 0. Over 320 themes each of the 80 words turns up in 12.
      for (int i = 0; i < 3; ++i) add(shared[(n * 3 + i) % shared.size()]);
      if (n % 4 == 1) {
        // The second form has a U before the last letter: ABCDE gives ABCDUE.
        const std::string one = newWord(5), other = one.substr(0, 4) + "U" + one.substr(4);
        add(one, one + "/" + other);
        add(other, one + "/" + other);
        variants.push_back({one, other});
        const std::string inner = newWord(4);
        add(inner);
        add(inner + "ER");
        // Must directly follow the two adds above, since it copies the clue of the last word but
        // one to the last.
        theme.words.back().clue = theme.words[theme.words.size() - 2].clue;
      }
      themes.push_back(std::move(theme));
    }
  }
};

// Clues are dropped here, so the trivia pass compares them on the planned levels instead.
std::vector<Level> AsLevels(const std::vector<contentgen::PlannedLevel>& planned) {
  std::vector<Level> levels;
  for (const auto& p : planned) {
    Level level{p.order, p.title, {}};
    for (const auto& w : p.words) level.words.push_back(w.word);
    levels.push_back(std::move(level));
  }
  return levels;
}

TEST(PlannedContent, KeepsEveryContentRuleOnThemesThatAllowIt) {
  const uint64_t seed = tavlo::testing::TestSeed();
  const MadeUpLanguage language(seed);
  for (const bool trivia : {false, true}) {
    SCOPED_TRACE(trivia ? "trivia" : "normal");
    contentgen::PlanRequest request;
    request.rules = contentgen::FindLanguage("en");
    request.count = trivia ? 2400 : 2000;
    request.trivia = trivia;
    request.seed = seed;
    request.levelOneTheme = "Theme 1";
    request.common = language.common;
    // Blocks of 20 levels alternate between home and food and add up to exactly the count.
    for (int first = 0; first < request.count; first += 20)
      request.series.push_back({20, first % 40 ? "food" : "home"});
    std::vector<contentgen::PlannedLevel> planned;
    std::string error;
    ASSERT_TRUE(contentgen::PlanLevels(request, language.themes, planned, error)) << error;
    ASSERT_EQ(planned.size(), static_cast<size_t>(request.count));
    ASSERT_EQ(planned[0].words.size(), 3u);
    EXPECT_EQ(planned[0].title, "Theme 1");
    // PLU (9.98) outscores ELK (9.97) among the three-letter words, and FIGS leads the four-letter
    // ones.
    EXPECT_EQ(planned[0].words[0].word, trivia ? "PLU" : "FIGS");

    Content content;
    content.language = "xx";
    content.trivia = trivia;
    content.levels = AsLevels(planned);
    content.data.blocked = BlockedList{};
    content.data.variants = language.variants;
    content.data.common.emplace();
    for (const auto& w : language.common) content.data.common->insert(ToLowerChars(w));
    for (const RuleResult& result : CheckContent(content)) {
      EXPECT_TRUE(result.status == Status::Pass || result.status == Status::NotApplicable)
          << result.id << ": " << result.figure
          << (result.findings.empty() ? ""
                                      : ", e.g. level " + std::to_string(result.findings[0].level) + ": " +
                                            result.findings[0].detail);
    }
    if (trivia) {
      for (const auto& level : planned) {
        // A fresh set for each level: a clue may return on a later board, but not twice on one.
        std::set<std::string> clues;
        for (const auto& w : level.words)
          EXPECT_TRUE(clues.insert(w.clue).second) << "level " << level.order << ": " << w.clue;
      }
    }
  }
}

}  // namespace
}  // namespace tavlo::contentcheck
