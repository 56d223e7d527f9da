// The content rules on made-up levels: clean content passes every rule, and each case breaks exactly one.
#include "ContentRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CleanContent.h"
#include "platform/core/TextCase.h"

namespace tavlo::contentcheck {
namespace {

using testing::CleanContent;

// Checks the content rules against one generated set of clean levels. Each breach case copies that
// set, spoils the copy and must set off exactly the rules it names, so a change has to stay clear
// of every other rule's limit. The lists the rules read still come from the unspoiled set. Later
// tests cover title answers one pair at a time, missing lists, trivia, the list parsers and the
// hand-written lists in the tools folder.
std::set<std::string> Breached(const std::vector<RuleResult>& results) {
  std::set<std::string> out;
  for (const auto& r : results)
    if (r.status == Status::Breach) out.insert(r.id);
  return out;
}

// Throws on an unknown id, so a mistyped rule name fails the test. The reference points into the
// given vector, which the caller must keep alive.
const RuleResult& ResultOf(const std::vector<RuleResult>& results, const std::string& id) {
  for (const auto& r : results)
    if (r.id == id) return r;
  throw std::runtime_error("no rule " + id);
}

Content ContentOf(const CleanContent& clean, const std::vector<Level>& levels) {
  Content content;
  content.language = "xx";
  content.levels = levels;
  // The lists come from the clean levels, not from the ones being checked. The common words are
  // those of clean levels 1-50, so a word newly put on level 20 counts as uncommon; built from the
  // changed levels, the list would contain it.
  content.data = clean.Data();
  return content;
}

// Built once: every case starts from the same clean levels.
const CleanContent& Clean() {
  // Generating the levels is done once, on first use. Cases must change a copy, as all tests share
  // this object.
  static const CleanContent clean;
  return clean;
}

TEST(ContentRules, CleanContentPassesEveryRule) {
  const auto results = CheckContent(ContentOf(Clean(), Clean().levels));
  ASSERT_EQ(results.size(), AllRules().size());
  // Not checked is a failure here too, so the generated data has to supply every list that a rule
  // reads.
  for (const auto& r : results)
    EXPECT_EQ(r.status, Status::Pass) << r.id << ": " << r.figure << (r.findings.empty() ? "" : ", level ")
                                      << (r.findings.empty() ? 0 : r.findings[0].level) << " "
                                      << (r.findings.empty() ? "" : r.findings[0].detail);
}

struct BreachCase {
  const char* name;
  // A set, because some changes cannot break one rule alone: with no ten-word boards left there
  // are no themes on them either.
  std::set<std::string> fires;
  std::function<void(CleanContent&)> change;
};

// Replaces the words of the ten-word boards after `from` with eight of them.
void ShrinkBigBoards(CleanContent& c, int from) {
  // Eight words is what the neighbouring ordinary boards hold, so the shrunken ones do not stand
  // out as a drop. A `from` of 0 shrinks them all.
  for (auto& level : c.levels)
    if (level.order > from && level.words.size() >= 10) level.words.resize(8);
}

const BreachCase kBreachCases[] = {
    {"two hundred themes",
     {"titles"},
     [](CleanContent& c) {
       // Level 201 gets theme 1 again, so each theme serves six levels, 200 apart, and the rules
       // on uses and gaps stay quiet.
       for (auto& level : c.levels) level.title = CleanContent::ThemeTitle((level.order - 1) % 200);
     }},
    {"a board again far on", {"exact_repeats"}, [](CleanContent& c) { c.At(700).words = c.At(400).words; }},
    {"thirty boards reuse most words of the board 30 before",
     {"near_repeats"},
     [](CleanContent& c) {
       int changed = 0;
       // Skipping every fifth level, the thirty boards run from 601 to 637. Board 631 copies board
       // 601, which by then holds six words of board 571, so those words turn up three times at
       // gaps of 30.
       for (int n = 601; changed < 30; ++n) {
         if (n % 5 == 0) continue;  // ordinary boards only, so both hold eight words
         for (int i = 0; i < 6; ++i)
           c.At(n).words[static_cast<size_t>(i)] = c.At(n - 30).words[static_cast<size_t>(i)];
         ++changed;
       }
     }},
    {"one word on fourteen boards",
     {"word_share"},
     [](CleanContent& c) {
       // Levels 301, 341 and so on to 821 make fourteen boards. Gaps of 40 keep the word_gap rule
       // out of it, and the generator never makes QQQ, so the count is exact.
       for (int n = 301; n <= 301 + 13 * 40; n += 40) c.At(n).words[0] = "QQQ";
     }},
    {"a word again ten levels on",
     {"word_gap"},
     [](CleanContent& c) { c.At(510).words[0] = c.At(500).words[0]; }},
    {"a theme on nine levels",
     {"title_uses"},
     [](CleanContent& c) {
       // Levels 41, 141 and so on to 841 make nine uses, far enough apart not to set off
       // title_gap.
       for (int n = 41; n <= 841; n += 100) c.At(n).title = "Extra";
     }},
    {"a theme again twenty levels on",
     {"title_gap"},
     [](CleanContent& c) { c.At(600).title = c.At(580).title; }},
    {"no ten-word boards",
     {"ten_word_boards", "ten_word_themes"},
     [](CleanContent& c) { ShrinkBigBoards(c, 0); }},
    {"ten-word boards of thirty themes",
     {"ten_word_themes"},
     [](CleanContent& c) {
       // Level 235 gives 47 % 30, so "Big 17". A title comes back after thirty such boards, 150
       // levels later, and none reaches the nine uses that would break title_uses.
       for (auto& level : c.levels)
         if (level.words.size() >= 10) level.title = "Big " + std::to_string((level.order / 5) % 30);
     }},
    {"one theme on six of a hundred ten-word boards",
     {"ten_word_theme_share"},
     [](CleanContent& c) {
       // Leaves the 101 ten-word boards of levels 235 to 735, so six with one title are about 5.9%
       // of them. Among all 194 they would be about 3.1%, and adding more levels instead would run
       // towards the title_uses rule.
       ShrinkBigBoards(c, 735);
       for (int n = 250; n <= 500; n += 50) c.At(n).title = "Big";
     }},
    {"seven words at level 110, one over the ramp",
     {"word_count_ramp"},
     [](CleanContent& c) { c.At(110).words.push_back(c.NewWord(4, c.At(110).words)); }},
    {"ten words right after boards of six",
     {"word_count_ramp"},
     [](CleanContent& c) {
       // These boards held seven or eight words. Cut to six, they leave level 235 with its ten
       // words as a jump of four.
       for (int n = 167; n <= 234; ++n) c.At(n).words.resize(6);
     }},
    {"the title word as an answer",
     {"title_answers"},
     [](CleanContent& c) { c.At(700).words[0] = "THEMES"; }},
    {"an answer inside another",
     {"contained_answers"},
     [](CleanContent& c) {
       auto& words = c.At(700).words;
       // Takes three letters from the second on, so ABCDE would give BCD, which lies wholly inside
       // the first word.
       words[1] = words[0].substr(1, 3);
     }},
    {"two spellings on one board",
     {"variant_pairs"},
     [](CleanContent& c) {
       // Neither spelling contains the other, so contained_answers has nothing to report.
       c.At(700).words[0] = "COLOR";
       c.At(700).words[1] = "COLOUR";
     }},
    {"a blocked word", {"blocked_words"}, [](CleanContent& c) { c.At(700).words[0] = "GUN"; }},
    {"long words in levels 51-100",
     {"length_start"},
     [](CleanContent& c) {
       // Starts at 51 because the words of levels 1-50 are the common list, and new words there
       // would break early_common as well. Words of three to five letters become seven to nine.
       for (int n = 51; n <= 100; ++n)
         for (auto& w : c.At(n).words) w = c.NewWord(static_cast<int>(w.size()) + 4);
     }},
    {"short words in the last 200 levels",
     {"length_end"},
     [](CleanContent& c) {
       for (int n = CleanContent::kLevels - 199; n <= CleanContent::kLevels; ++n) {
         auto& words = c.At(n).words;
         // Words of nine letters stay, since every fiftieth level up here has one and the case is
         // meant to lower the mean length only.
         for (auto& w : words)
           if (w.size() < 9) w = c.NewWord(4, words);
       }
     }},
    {"an eleven-letter word at level 1100",
     {"longest_late"},
     [](CleanContent& c) { c.At(1100).words[1] = c.NewWord(11, c.At(1100).words); }},
    {"a board three words below the boards before",
     {"board_drops"},
     [](CleanContent& c) { c.At(701).words.resize(5); }},
    {"level 41 reuses three of level 11's four words",
     {"early_distinct"},
     [](CleanContent& c) {
       // Both levels hold four words. The three reused ones come from levels 1-50, so they remain
       // common words, and 30 levels apart they do not break word_gap.
       for (size_t i = 0; i < 3; ++i) c.At(41).words[i] = c.At(11).words[i];
     }},
    {"an uncommon word at level 20",
     {"early_common"},
     [](CleanContent& c) { c.At(20).words[0] = c.NewWord(4); }},
};

// Gives a failing case its name in the output; without it GoogleTest would print the raw bytes of
// the struct.
void PrintTo(const BreachCase& c, std::ostream* os) { *os << c.name; }

class ContentRuleBreach : public ::testing::TestWithParam<BreachCase> {};

TEST_P(ContentRuleBreach, FiresExactlyItsRule) {
  // The copy takes the generator's state and its used words along, so NewWord on it never returns
  // a word of the clean levels.
  CleanContent changed = Clean();
  GetParam().change(changed);
  const auto results = CheckContent(ContentOf(Clean(), changed.levels));
  EXPECT_EQ(Breached(results), GetParam().fires) << GetParam().name;
  // A breach must also say where it is, not just set the status.
  for (const auto& id : GetParam().fires) EXPECT_FALSE(ResultOf(results, id).findings.empty()) << id;
}

INSTANTIATE_TEST_SUITE_P(OneRuleEach, ContentRuleBreach, ::testing::ValuesIn(kBreachCases));

// Keeps the table in step with the rules: a rule added without a case that breaks it fails here.
TEST(ContentRules, EveryRuleHasABreachCase) {
  std::set<std::string> covered;
  for (const auto& c : kBreachCases) covered.insert(c.fires.begin(), c.fires.end());
  for (const Rule& rule : AllRules()) EXPECT_TRUE(covered.count(rule.id)) << rule.id << " has no case";
}

// Lengths count the letters a player reads: a Thai consonant with its vowel sign is one block, so a
// word of ten such pairs (twenty code points) is a ten-letter word and keeps the longest-word rule.
TEST(ContentRules, ThaiLengthsCountWholeClusters) {
  CleanContent changed = Clean();
  const std::string tenClusters = "กิขิคิงิจิฉิชิซิญิดิ";
  // Word 0 of this level is the nine-letter word that every fiftieth late level has, so the long
  // word goes beside it, not over it.
  changed.At(1100).words[1] = tenClusters;
  const auto results = CheckContent(ContentOf(Clean(), changed.levels));
  const RuleResult& longest = ResultOf(results, "longest_late");
  EXPECT_EQ(longest.status, Status::Pass) << longest.figure;
  // Counted in code points this would be 20, and the eleven-letter case above is already a breach.
  EXPECT_EQ(longest.value, 10.0);
}

TEST(ContentRules, FindingsNameTheLevelsAndWords) {
  CleanContent changed = Clean();
  changed.At(700).words = changed.At(400).words;
  changed.At(900).words[2] = "GUN";
  const auto results = CheckContent(ContentOf(Clean(), changed.levels));
  const auto& repeat = ResultOf(results, "exact_repeats").findings;
  ASSERT_EQ(repeat.size(), 1u);
  // The finding sits on the later board, and its detail points back to the earlier one.
  EXPECT_EQ(repeat[0].level, 700);
  EXPECT_NE(repeat[0].detail.find("level 400"), std::string::npos) << repeat[0].detail;
  const auto& blocked = ResultOf(results, "blocked_words");
  ASSERT_EQ(blocked.findings.size(), 1u);
  EXPECT_EQ(blocked.findings[0].level, 900);
  EXPECT_NE(blocked.findings[0].detail.find("GUN"), std::string::npos);
  // The value is a share of the levels: one finding in 1200.
  EXPECT_DOUBLE_EQ(blocked.value, 1.0 / CleanContent::kLevels);
}

// A title and one answer beside a word that matches nothing.
struct TitleCase {
  const char* title;
  const char* answer;
  bool fires;
};

const TitleCase kTitleCases[] = {
    {"Fruits", "FRUIT", true},                // the stem
    {"Fruits", "FRUITS", true},               // the word itself, in the answer's case
    {"Birds", "BIRDIES", true},               // a form within two letters
    {"Big Cats and More", "CAT", true},       // any word of the title
    {"Big Cats and More", "CATFISH", false},  // shares the stem but is another word
    {"Trees", "STREET", false},               // holds the stem, does not start with it
    {"Sea", "SEAL", false},                   // three-letter title words count only as themselves
    {"Sea", "SEA", true},
    {"Фрукты", "ФРУКТ", true},  // Cyrillic folds like Latin
    {"ขนม", "ขนม", true},       // Thai: no case, the whole word
    {"Hedelmät", "HEDELMÄ", true},
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.title << " / " << c.answer; }

class TitleAnswer : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleAnswer, IsTheTitleWordOrItsStem) {
  Content content;
  // One level is enough because only the title_answers rule is run, through FindRule; the other
  // rules never see this content.
  content.levels = {{1, GetParam().title, {GetParam().answer, "ZZQX"}}};
  const RuleResult r = FindRule("title_answers")->check(content);
  EXPECT_EQ(r.status == Status::Breach, GetParam().fires) << GetParam().title << " / " << GetParam().answer;
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleAnswer, ::testing::ValuesIn(kTitleCases));

TEST(ContentRules, RulesWithoutTheirListSayWhy) {
  Content content = ContentOf(Clean(), Clean().levels);
  // An empty data folder loads no lists, and each rule that needs one gives that as its reason.
  content.data = LoadLanguageData("", "xx");
  const auto results = CheckContent(content);
  for (const char* id : {"variant_pairs", "blocked_words", "early_common"}) {
    EXPECT_EQ(ResultOf(results, id).status, Status::NotChecked) << id;
    EXPECT_EQ(ResultOf(results, id).reason, "no --data") << id;
  }
  // A language without a family-safety list: the rule says so instead of passing.
  content.data = LoadLanguageData(TAVLO_SOURCE_ROOT "/tools/contentgen/data", "xx");
  const auto unlisted = CheckContent(content);
  const RuleResult& blocked = ResultOf(unlisted, "blocked_words");
  EXPECT_EQ(blocked.status, Status::NotChecked);
  EXPECT_EQ(blocked.figure, "no list");
  // German has both lists now, so both rules are checked.
  content.data = LoadLanguageData(TAVLO_SOURCE_ROOT "/tools/contentgen/data", "de");
  const auto german = CheckContent(content);
  // Either a pass or a breach will do: the generated words are not German, so only the fact that
  // the rules ran is checked.
  for (const char* id : {"blocked_words", "early_common"})
    EXPECT_NE(ResultOf(german, id).status, Status::NotChecked) << id;
}

TEST(ContentRules, TriviaSkipsTheDailyAndLengthRules) {
  Content content = ContentOf(Clean(), Clean().levels);
  content.trivia = true;
  // Indexes are one below the level order, so level 700 gets the words of level 400.
  content.levels[699].words = content.levels[399].words;  // still caught in trivia
  const auto results = CheckContent(content);
  for (const Rule& rule : AllRules()) {
    const auto& r = ResultOf(results, rule.id);
    // The rule's own trivia flag decides: without it the result has to be not applicable, and with
    // it anything but that.
    if (rule.trivia)
      EXPECT_NE(r.status, Status::NotApplicable) << rule.id;
    else
      EXPECT_EQ(r.status, Status::NotApplicable) << rule.id;
  }
  EXPECT_EQ(Breached(results), std::set<std::string>{"exact_repeats"});
}

TEST(ContentData, BlockedListReadsCategoriesAndComments) {
  const BlockedList list = ParseBlockedList(
      "# a comment\n"
      "loose\n"
      "[weapons]\n"
      "Gun  # a form of a word is listed on its own\n"
      "guns\n"
      "\n"
      "[ illness ]\r\n"
      "cholera\r\n");
  // A word before the first heading falls under "unsorted". Gun is lower-cased and loses its
  // trailing comment, while the spaces inside the brackets and the CR line ends leave no trace.
  const BlockedList want = {
      {"loose", "unsorted"}, {"gun", "weapons"}, {"guns", "weapons"}, {"cholera", "illness"}};
  EXPECT_EQ(list, want);
}

TEST(ContentData, VariantsComeFromWordListsOnly) {
  const auto groups = ParseVariantGroups(
      "# themes\n"
      "arts | Colors | noun:chromatic_color:1/2 red,colour/color,grey/gray/GRAY,blue | -ecru\n"
      "home | Rooms | noun:room:1\n");
  // The 1/2 in the noun field is no spelling pair, and words without a slash form no group. In
  // upper case gray and GRAY are one word, so three spellings leave two.
  const std::vector<std::set<std::string>> want = {{"COLOUR", "COLOR"}, {"GREY", "GRAY"}};
  EXPECT_EQ(groups, want);
}

TEST(ContentData, EnglishHasAFamilySafetyListInEveryCategory) {
  const LanguageData data = LoadLanguageData(TAVLO_SOURCE_ROOT "/tools/contentgen/data", "en");
  ASSERT_TRUE(data.blocked.has_value()) << data.blockedMissing;
  EXPECT_GE(data.blocked->size(), 150u);
  std::set<std::string> categories;
  for (const auto& [word, category] : *data.blocked) {
    categories.insert(category);
    // Entries must be plain lower-case letters, so a capital, a space or a hyphen in the file
    // shows up here.
    EXPECT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
  }
  const std::set<std::string> want = {"weapons", "violence", "sexual", "slang",
                                      "drugs",   "illness",  "hunting"};
  // The sets must be equal, so an extra category fails too, including the "unsorted" given to
  // words above the first heading.
  EXPECT_EQ(categories, want);
  EXPECT_TRUE(data.variants.has_value()) << data.variantsMissing;
}

// The other languages' hand-written lists: a family-safety list in every category and a common-word
// list big enough for levels 1-50, with no word on both (a blocked word would pass as common).
class LanguageLists : public ::testing::TestWithParam<const char*> {};

TEST_P(LanguageLists, HaveEveryCategoryAndACommonListApart) {
  const LanguageData data = LoadLanguageData(TAVLO_SOURCE_ROOT "/tools/contentgen/data", GetParam());
  // Must stop the test here, because everything below reads through both lists; the message tells
  // why a list was not loaded.
  ASSERT_TRUE(data.blocked.has_value()) << data.blockedMissing;
  ASSERT_TRUE(data.common.has_value()) << data.commonMissing;
  EXPECT_GE(data.blocked->size(), 100u);
  std::set<std::string> categories;
  for (const auto& [word, category] : *data.blocked) {
    categories.insert(category);
    // Lower-casing must change nothing. A check for a to z, as for English, would refuse the
    // Cyrillic, Thai and Japanese lists.
    EXPECT_EQ(ToLowerChars(word), word) << category;
  }
  for (const char* category : {"weapons", "violence", "sexual", "slang", "drugs", "illness", "hunting"})
    EXPECT_TRUE(categories.count(category)) << category;
  // Above, each category is only required to be present, so a word left without a heading has to
  // be ruled out separately.
  EXPECT_FALSE(categories.count("unsorted"));
  EXPECT_GE(data.common->size(), 1500u);
  EXPECT_LE(data.common->size(), 2500u);
  for (const std::string& word : *data.common) EXPECT_FALSE(data.blocked->count(word)) << word;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLists,
                         ::testing::Values("de", "fr", "es", "it", "nl", "pt", "da", "se", "no", "fi", "pl",
                                           "cs", "hu", "ru", "jp", "th"));

}  // namespace
}  // namespace tavlo::contentcheck
