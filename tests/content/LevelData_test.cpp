// Tests of the level list: both file formats, the maximum level, and building in a scene from archives.
#include "content/LevelData.h"

#include <gtest/gtest.h>

#include "content/ChapterData.h"
#include "content/ContentArchives.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

using testing::ContentRoot;
using Words = std::vector<std::string>;

// Every test starts in English with the trivia switch off, and leaves it so.
class LevelDataTest : public ::testing::Test {
 protected:
  // Both are static and would carry over to the next test, so TearDown runs the same reset.
  void SetUp() override {
    LanguageService::Reset();
    LevelData::triviaSwitch = nullptr;
  }
  void TearDown() override { SetUp(); }

  // The list is built during the step, so a test must write its archives before calling this.
  LevelData* StartLevelData() {
    auto* levels = SceneObject::Create("LevelData")->AddComponent<LevelData>();
    engine.Step(0.1);
    return levels;
  }

  Engine engine;
};

// Words are split at ';' and the title follows '#'. Nothing is trimmed: "a;;b #T" gives "a", an
// empty word and "b " with its space. The order counts levels and not lines, so the blank lines in
// the second case still give 1, 2 and 3. Text without a level is a success with an empty list.
TEST(LevelDataParse, NormalLinesGiveWordsTitleAndConsecutiveOrder) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<Words, std::string>> levels;
  };
  const Case cases[] = {
      {"one level", "CAT;ACT;TAC#Level 7", {{{"CAT", "ACT", "TAC"}, "Level 7"}}},
      {"blank lines and Windows line ends",
       "\r\n\r\nCAT;ACT#One\r\n\r\nDOG#Two\n\nEMU;MUE#Three\r",
       {{{"CAT", "ACT"}, "One"}, {{"DOG"}, "Two"}, {{"EMU", "MUE"}, "Three"}}},
      {"words kept exactly, empty ones included", "a;;b #T", {{{"a", "", "b "}, "T"}}},
      {"title is the second #-part", " cat ; Dog #x#y", {{{" cat ", " Dog "}, "x"}}},
      {"no words before #", "#Title\nQ#", {{{""}, "Title"}, {{"Q"}, ""}}},
      {"nothing", "\n\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordLevelList levels;
    EXPECT_TRUE(LevelData::ParseNormalLevels(c.text, levels));
    ASSERT_EQ(levels.size(), c.levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i]->order, static_cast<int32_t>(i + 1));
      EXPECT_EQ(levels[i]->LevelWords(), c.levels[i].first);
      EXPECT_EQ(levels[i]->LevelName, c.levels[i].second);
    }
  }
}

TEST(LevelDataParse, LineWithoutHashEndsTheListThereWithAnError) {
  LogCapture log;
  WordLevelList levels;
  // The level before the bad line stays in the list and the one after it is not read. The error
  // says level 2 although the text is on the third line, because the blank line is not counted.
  EXPECT_FALSE(LevelData::ParseNormalLevels("CAT#One\n\nDOG;GOD\nEMU#Three", levels));
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->LevelName, "One");
  EXPECT_TRUE(log.Contains("level 2 has no '#'", LogLevel::Error));
}

// Two keys differ just in their first letter: "puzzleItems" is a plain list of words,
// "PuzzleItems" holds the placed words with their clues. Level 2 has both and LevelWords takes
// "EMU"; level 3 has null for the list, which counts as absent, so "ANT" is taken from the placed
// words.
TEST(LevelDataParse, TriviaLevelWordsComeFromPuzzleItemsWhenTheWordListIsAbsent) {
  const std::string text = R"({"LevelItems": [
      {"order": 1, "LevelName": "Pets", "words": "CATDOG", "rowLength": 3, "columnLength": 2, "extra": true,
       "PuzzleItems": [{"puzzle": "DOG", "row": 1, "column": 0, "direction": 1, "wordclue": "Barks"},
                       {"puzzle": "CAT", "wordclue": "Purrs"}]},
      {"order": 2, "LevelName": "Given", "puzzleItems": ["EMU"], "PuzzleItems": [{"puzzle": "OWL"}]},
      {"order": 3, "puzzleItems": null, "PuzzleItems": [{"puzzle": "ANT"}]},
      {"order": 4}
  ]})";
  WordLevelList levels;
  ASSERT_TRUE(LevelData::ParseTriviaLevels(text, levels));
  ASSERT_EQ(levels.size(), 4u);
  WordLevel& pets = *levels[0];
  // Must be checked before LevelWords(), which fills this list on its first call.
  EXPECT_FALSE(pets.puzzleItems.has_value());
  EXPECT_EQ(pets.LevelWords(), (Words{"DOG", "CAT"}));
  EXPECT_EQ(pets.puzzleItems, (Words{"DOG", "CAT"}));  // built once and kept
  EXPECT_EQ(pets.LevelName, "Pets");
  EXPECT_EQ(pets.rowLength, 3);
  EXPECT_EQ(pets.PuzzleItems[0].direction, PuzzleDirection::Vertical);
  EXPECT_EQ(pets.PuzzleItems[0].wordclue, "Barks");
  // "CAT" gives no row, so it keeps the default 0.
  EXPECT_EQ(pets.PuzzleItems[1].row, 0);

  EXPECT_EQ(levels[1]->LevelWords(), Words{"EMU"});  // a given list wins over PuzzleItems
  // Reads the placed words even when a plain list was given.
  EXPECT_EQ(levels[1]->GetLevelWordArray(), Words{"OWL"});
  EXPECT_EQ(levels[2]->LevelWords(), Words{"ANT"});
  EXPECT_TRUE(levels[3]->LevelWords().empty());
}

TEST(LevelDataParse, TriviaFileWithBadValuesKeepsDefaultsAndRefusesNonObjects) {
  {
    LogCapture log;
    WordLevelList levels;
    ASSERT_TRUE(LevelData::ParseTriviaLevels(
        R"({"LevelItems": [{"order": "1", "LevelName": 5, "PuzzleItems": [{"puzzle": "CAT", "direction": 7}, 3]}]})",
        levels));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->order, 0);
    EXPECT_EQ(levels[0]->LevelName, "");
    ASSERT_EQ(levels[0]->PuzzleItems.size(), 1u);
    EXPECT_EQ(levels[0]->PuzzleItems[0].direction, PuzzleDirection::Horizontal);
    // The four are the order as a text, the number as LevelName, the direction 7 and the 3 among
    // the items. The first three keep their defaults and the last is dropped, which leaves one
    // item.
    EXPECT_TRUE(log.Contains("4 values of the wrong type", LogLevel::Warning));
  }
  // Nothing, an array, a cut-off object, null and a bare text are refused, each with one error and
  // an untouched list.
  for (const char* text : {"", "[]", "{\"LevelItems\": [", "null", "\"text\""}) {
    LogCapture log;
    WordLevelList levels;
    EXPECT_FALSE(LevelData::ParseTriviaLevels(text, levels)) << text;
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << text;
  }
}

// No level list is created here, so the limits can't depend on how many levels are loaded.
TEST_F(LevelDataTest, MaxLevelIsAFixedTablePerLanguageAndVariant) {
  struct Case {
    LanguageType language;
    bool trivia;
    int32_t max;
  };
  const Case cases[] = {
      {LanguageType::EN, false, 2000},
      {LanguageType::JP, false, 1680},
      {LanguageType::TH, false, 1680},
      {LanguageType::DE, false, 1760},
      {LanguageType::RU, false, 1760},
      {LanguageType::EN, true, 2400},
      // The trivia board exists only in English; elsewhere the switch changes nothing.
      {LanguageType::TH, true, 1680},
      {LanguageType::FR, true, 1760},
  };
  for (const auto& c : cases) {
    LanguageService::SetCurrentLanguage(c.language);
    // The value is copied into the function, so it does not refer to the loop's row.
    LevelData::triviaSwitch = [on = c.trivia] { return on; };
    EXPECT_EQ(LevelData::MaxLevel(), c.max) << LanguageService::GetLanguageName() << " trivia=" << c.trivia;
  }
}

// The archives are written before the start because the list is built then. Two English levels in
// the normal file and one in the trivia file make it visible which was read.
TEST_F(LevelDataTest, StartBuildsTheListFromTheArchiveOfTheLanguageAndVariant) {
  ContentRoot content;
  content.WriteLevels("en", "CAT;ACT#One\nDOG;GOD#Two\n");
  content.WriteLevels("en", R"({"LevelItems": [{"order": 1, "PuzzleItems": [{"puzzle": "OWL"}]}]})", true);
  content.WriteLevels("de", "HUND#Eins\n");
  LevelData* data = StartLevelData();
  ASSERT_EQ(LevelData::Instance, data);
  ASSERT_EQ(data->allLevelsData.size(), 2u);
  EXPECT_EQ(data->allLevelsData[1]->LevelWords(), (Words{"DOG", "GOD"}));

  LevelData::triviaSwitch = [] { return true; };
  // Assigning the switch tells nobody, so the list is rebuilt by hand. A language change, as
  // further down, rebuilds it without this call.
  data->CreateWordLevelArray();
  ASSERT_EQ(data->allLevelsData.size(), 1u);
  EXPECT_EQ(data->allLevelsData[0]->LevelWords(), Words{"OWL"});

  // German has no trivia board: the normal file is read although the switch is on.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  ASSERT_EQ(data->allLevelsData.size(), 1u);
  EXPECT_EQ(data->allLevelsData[0]->LevelWords(), Words{"HUND"});
}

// A missing archive is logged but is not an error, and both the level list and the chapter list
// stay empty.
TEST_F(LevelDataTest, WithoutContentTheGameRunsWithAnEmptyListAndALogLine) {
  ContentRoot content;  // an assets root without archives
  LogCapture log;
  SceneObject::Create("ChapterData")->AddComponent<ChapterData>();
  LevelData* data = StartLevelData();
  engine.Step(0.1);
  EXPECT_TRUE(data->allLevelsData.empty());
  EXPECT_TRUE(ChapterData::Instance->allChapters.empty());
  EXPECT_TRUE(log.Contains("[ZipUtility.UnzipFile]: resource 'Data/Level/en_level' not found"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LevelDataTest, RebuildDropsOldLevelsButHeldOnesStayValid) {
  ContentRoot content;
  content.WriteLevels("en", "CAT;ACT#One\n");
  content.WriteLevels("de", "HUND#Eins\nKATZE#Zwei\n");
  LevelData* data = StartLevelData();
  // A shared pointer keeps this level alive after the list lets go of it. at() throws if the list
  // is empty, so a failed build can't go unnoticed here.
  std::shared_ptr<WordLevel> held = data->allLevelsData.at(0);
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  ASSERT_EQ(data->allLevelsData.size(), 2u);
  // The rebuild makes new level objects and does not refill the old ones, so the held level still
  // has its English words.
  EXPECT_NE(data->allLevelsData[0], held);
  EXPECT_EQ(held->LevelWords(), (Words{"CAT", "ACT"}));
}

}  // namespace
}  // namespace tavlo
