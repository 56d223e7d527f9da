// Tests of the current-level holder: restoring, completing a level, the chapter screen's celebration.
#include "progress/GameInfoHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "progress/ProgressFixtures.h"

namespace tavlo {
namespace {

using testing::ProgressScene;

// Checks how GameInfoHolder follows the current level and how finishing or changing a level
// spreads to the stored progress and to the flags of the home and chapter screens. A typical test
// places the player with PlaceOn(playing, unlock), finishes a level with saveCompletedLevelInfo or
// picks one with SetCurrentLevel, and then reads the keys and flags. The scene has twelve levels,
// with a series ending at 4 and chapters ending at 8 and 12. The game mode and the screen flags
// are shared statics, so tests set them before the step that depends on them.
class GameInfoHolderTest : public ProgressScene {};

TEST_F(GameInfoHolderTest, StartRestoresTheStoredLevelWithItsSeriesAndChapter) {
  // Has to be stored before StartScene, because the holder restores its level when the scene
  // starts. Just the order is stored; the series and the chapter are found from it.
  PlayerPrefs::SetInt("en_last_playing_order", 6);
  StartScene();
  ASSERT_TRUE(holder->currentLevel());
  EXPECT_EQ(holder->currentLevel()->order, 6);
  ASSERT_TRUE(holder->currentSeries);
  EXPECT_EQ(holder->currentSeries->name, "Blossom");
  ASSERT_TRUE(holder->currentChapter);
  EXPECT_EQ(holder->currentChapter->package_name, "Spring");
}

TEST_F(GameInfoHolderTest, StoredLevelOutsideTheListKeepsTheCurrentLevel) {
  StartScene();
  PlaceOn(3, 3);
  // Orders run from 1 to 12, so 13 is one past the end and 0 is one before the start. A refused
  // order leaves the holder on level 3 instead of without a level.
  for (int stored : {13, 0, -4}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("en_last_playing_order", stored);
    holder->RestorePlayingLevel();
    ASSERT_TRUE(holder->currentLevel());
    EXPECT_EQ(holder->currentLevel()->order, 3);
  }
}

// Completing a level of the twelve from where the player stands.
struct CompletionCase {
  const char* what;
  int playing, unlock;
  int wantPlaying, wantUnlock;
};
// Finishing a replayed level 3 with 9 unlocked leads to 4 and leaves the 9 alone. Level 12 has no
// successor, so both numbers stay.
const CompletionCase kCompletionCases[] = {
    {"on the frontier", 5, 5, 6, 6},
    {"a replayed level", 3, 9, 4, 9},
    {"the last level", 12, 12, 12, 12},
};

TEST_F(GameInfoHolderTest, CompletingANormalLevelAdvancesFromWhereThePlayerStood) {
  StartScene();
  for (const auto& c : kCompletionCases) {
    SCOPED_TRACE(c.what);
    PlaceOn(c.playing, c.unlock);
    // The count keeps growing from case to case, so it is compared with its value just before the
    // completion.
    const int completed = GameData::CompleteGameCount();
    int reports = 0;
    auto sub = holder->onCompletedLevelReport.Subscribe([&] {
      ++reports;
      // Checked inside the callback because the moment matters: a listener that reads the stored
      // level must still find the one just completed, not the next.
      EXPECT_EQ(GameData::LastPlayingLevelOrder(), c.playing) << "reported before moving on";
    });
    holder->saveCompletedLevelInfo();
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), c.wantPlaying);
    EXPECT_EQ(GameData::UnlockLevel(), c.wantUnlock);
    EXPECT_EQ(GameData::CompleteGameCount(), completed + 1);
    EXPECT_EQ(reports, 1);
    // Holds the unlock level from before the completion: in the first case 5, while UnlockLevel()
    // already answers 6.
    EXPECT_EQ(holder->lastUnlockLevel, c.unlock);
    ASSERT_TRUE(holder->completedLevel);
    EXPECT_EQ(holder->completedLevel->order, c.playing);
  }
}

// A level list whose catalogue is missing or unreadable: the player still moves on level by level.
struct BrokenCatalogue {
  // Becomes part of the test's name, where the test library accepts letters, digits and
  // underscores but no spaces.
  const char* name;
  // Runs after the level list is written and before the objects start, so that they load the
  // damaged state.
  std::function<void(const testing::ContentRoot&)> write;
};

class ProgressWithoutCatalogue : public ProgressScene,
                                 public ::testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(ProgressWithoutCatalogue, LevelsStillAdvanceByTheLevelList) {
  content.WriteLevels("en", testing::ContentRoot::NumberedLevels(12));
  GetParam().write(content);
  LogCapture log;
  StartObjects();
  ASSERT_EQ(LevelData::Instance->allLevelsData.size(), 12u);
  // Makes sure of the premise. If the catalogue did load, the checks below would pass without
  // testing the case without one.
  ASSERT_TRUE(ChapterData::Instance->allChapters.empty());
  EXPECT_GE(log.Count(LogLevel::Error), 1u) << "levels without a catalogue are a content fault";

  for (const auto& c : kCompletionCases) {
    SCOPED_TRACE(c.what);
    PlaceOn(c.playing, c.unlock);
    holder->saveCompletedLevelInfo();
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), c.wantPlaying);
    EXPECT_EQ(GameData::UnlockLevel(), c.wantUnlock);
  }
  // Picking another level moves the stored level too.
  PlaceOn(2, 12);
  // The list counts from 0 and the orders from 1, so index 6 is level 7.
  holder->SetCurrentLevel(LevelData::Instance->allLevelsData[6]);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 7);
}

// The cases fail at successive stages of loading: no file, a file that is no archive, an archive
// that does not open with the expected password, no entry for the language, an entry that is cut
// off, and a sound list with nothing in it. For the player they must come to the same result.
INSTANTIATE_TEST_SUITE_P(
    GameInfoHolder, ProgressWithoutCatalogue,
    ::testing::Values(BrokenCatalogue{"Missing", [](const testing::ContentRoot&) {}},
                      BrokenCatalogue{"NotAnArchive",
                                      [](const testing::ContentRoot& c) {
                                        c.WriteResource("Data/chapters", {'n', 'o', 't'});
                                      }},
                      BrokenCatalogue{"WrongPassword",
                                      [](const testing::ContentRoot& c) {
                                        c.WriteResource("Data/chapters",
                                                        testing::MakeZip({{"chapters_en.json",
                                                                           testing::kTwelveLevelCatalogue}},
                                                                         {c.password() + "x"}));
                                      }},
                      BrokenCatalogue{"NoEntryForTheLanguage",
                                      [](const testing::ContentRoot& c) {
                                        // The archive is sound but holds just German, while the
                                        // test runs in English.
                                        c.WriteCatalogue({{"de", testing::kTwelveLevelCatalogue}});
                                      }},
                      BrokenCatalogue{"NotJson",
                                      [](const testing::ContentRoot& c) {
                                        c.WriteCatalogue({{"en", R"([{"package_)"}});
                                      }},
                      BrokenCatalogue{"NoChapters",
                                      [](const testing::ContentRoot& c) {
                                        c.WriteCatalogue({{"en", "[]"}});
                                      }}),
    [](const ::testing::TestParamInfo<BrokenCatalogue>& tested) { return std::string(tested.param.name); });

TEST_F(GameInfoHolderTest, CompletingTheDailyLevelTouchesOnlyTheDailyKeys) {
  StartScene();
  PlaceOn(5, 5);
  int marked = 0;
  GameInfoHolder::markDailyLevelDone = [&] { ++marked; };
  // Differs from the normal unlock level of 5, so a read from the wrong key would show.
  PlayerPrefs::SetInt("en_DailyLevelIndex", 3);
  GameData::curGameMode = GameMode::Daily;
  EXPECT_EQ(GameData::UnlockLevel(), 3);

  holder->saveCompletedLevelInfo();
  EXPECT_EQ(PlayerPrefs::GetInt("en_IsDailyComplete"), 1);
  EXPECT_TRUE(GameData::IsNewDailyCompelte());
  EXPECT_EQ(marked, 1);
  // A daily level change neither moves the normal progress nor clears the normal level's state.
  PlayerPrefs::SetString("en_matched_level_word", "W5A");
  holder->SetCurrentLevel(LevelData::Instance->allLevelsData[8]);
  // The normal keys have to be read in normal mode, since in daily mode the unlock level would
  // come from the daily index. The finished daily level is not added to the count of completed
  // games either.
  GameData::curGameMode = GameMode::Normal;
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 5);
  EXPECT_EQ(GameData::UnlockLevel(), 5);
  EXPECT_EQ(GameData::CompleteGameCount(), 0);
  EXPECT_EQ(PlayerPrefs::GetString("en_matched_level_word"), "W5A");
}

TEST_F(GameInfoHolderTest, ChangingLevelClearsTheLeftLevelUnlessBackFromTheDaily) {
  StartScene();
  for (bool backFromDaily : {false, true}) {
    SCOPED_TRACE(backFromDaily);
    PlaceOn(2, 4);
    PlayerPrefs::SetString("en_matched_level_word", "W2A");
    PlayerPrefs::SetString("en_bonus_Dictionary_Word", "TAW");
    // Coming back from the daily level, the player returns to a normal level that may be half
    // done, so its words are kept and no change is announced. The stored level still moves to 4 in
    // both rounds.
    HomeViewFlags::isBackFormDaily = backFromDaily;
    int changes = 0;
    auto sub = holder->onCurrentLevelChange.Subscribe([&] { ++changes; });
    holder->SetCurrentLevel(LevelData::Instance->allLevelsData[3]);
    EXPECT_EQ(holder->currentLevel()->order, 4);
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), 4);
    EXPECT_EQ(PlayerPrefs::HasKey("en_matched_level_word"), backFromDaily);
    EXPECT_EQ(PlayerPrefs::HasKey("en_bonus_Dictionary_Word"), backFromDaily);
    EXPECT_EQ(changes, backFromDaily ? 0 : 1);
  }
}

TEST_F(GameInfoHolderTest, ChapterScreenCelebratesTheSeriesOrChapterJustFinished) {
  StartScene();
  struct Case {
    const char* what;
    int playing, unlock;
    bool finishSeries, finishChapter;
  };
  // Level 8 ends a series as well as a chapter, and just the chapter is celebrated. Replaying 2
  // with 9 unlocked finishes nothing new. Level 12 cannot raise the unlock level, yet its chapter
  // is celebrated all the same.
  const Case cases[] = {
      {"inside a series", 2, 2, false, false},
      {"last level of a series", 4, 4, true, false},
      {"last level of a chapter", 8, 8, false, true},
      {"a replayed level", 2, 9, false, false},
      {"the last level of the game", 12, 12, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are static, so a true left by the case before would hide a missing one or show up
    // as a false celebration.
    ChapterSelectFlags::FinishSeries = false;
    ChapterSelectFlags::FinishChapter = false;
    PlaceOn(c.playing, c.unlock);
    holder->saveCompletedLevelInfo();
    // Has to follow saveCompletedLevelInfo, which records the completed level and the unlock level
    // from before it.
    holder->GoToChapterSelectAction();
    EXPECT_EQ(ChapterSelectFlags::FinishSeries, c.finishSeries);
    EXPECT_EQ(ChapterSelectFlags::FinishChapter, c.finishChapter);
  }
}

TEST_F(GameInfoHolderTest, LanguageChangeTakesTheNewLanguagesRecordEvenOnItsLastLevel) {
  content.WriteLevels("en", testing::ContentRoot::NumberedLevels(12));
  // The part after # becomes the level's name, so the third line gives "Drei". With just three
  // levels, the English order 5 would lie outside this list.
  content.WriteLevels("de", "EINS#Eins\nZWEI#Zwei\nDREI#Drei\n");
  content.WriteCatalogue(
      {{"en", testing::kTwelveLevelCatalogue},
       {"de", R"([{"package_name": "Frühling", "chapters": [{"levels": 3, "name": "Knospen"}]}])"}});
  PlayerPrefs::SetInt("en_last_playing_order", 5);
  PlayerPrefs::SetInt("de_last_playing_order", 3);
  StartObjects();
  ASSERT_EQ(holder->currentLevel()->order, 5);

  // Setting the language is the only step taken here; the holder has to notice it and load the
  // German level, series and chapter by itself.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  ASSERT_TRUE(holder->currentLevel());
  EXPECT_EQ(holder->currentLevel()->LevelName, "Drei");
  EXPECT_EQ(holder->currentSeries->name, "Knospen");
  EXPECT_EQ(holder->currentChapter->package_name, "Frühling");
  EXPECT_EQ(PlayerPrefs::GetInt("en_last_playing_order"), 5) << "a language change is no level change";
}

}  // namespace
}  // namespace tavlo
