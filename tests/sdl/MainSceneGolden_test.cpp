// The main scene drawn by the software device against golden images: the home screen under its toolbar
// at three window shapes in English and two in Russian, the play screen, fresh on level 1 and half played in
// English and in Japanese at a phone's and a tablet's shape, and the level-complete screen.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "GoldenImage.h"
#include "board/LevelWord.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "content/LanguageService.h"
#include "content/WordLevel.h"
#include "platform/core/DateTime.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/ChapterSelectView.h"
#include "screens/GameScenes.h"
#include "screens/HomeView.h"
#include "screens/SelectLevelView.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"
#include "uikit/BackgroundControl.h"
#include "uikit/GameArt.h"

namespace tavlo {
namespace {

struct WindowShape {
  int width, height;
  const char* golden;
};

// The packaged content and pictures loaded as the game loads them, a fresh store and seeded chance.
class GoldenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    Random::InitState(testing::TestSeed());
    RegisterGameArt();
    // The packaged content (its archives' password is a setting) and the series backgrounds, pictures
    // under assets/bg, as the game loads them.
    ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
    ASSERT_GT(RegisterSprites(Resources::Root()), 0);
  }
  void TearDown() override {
    device.reset();
    ResetGameGlobals();
    Screen::Reset();
  }

  // The screen fitted to a window of this size and the software device that draws it.
  void OpenWindow(int width, int height) {
    FitScreen(width, height);
    device.emplace(width, height);
    ASSERT_TRUE(device->ok());
  }
  // The series picture is decoded off the frame and shown by the next update once ready; a picture
  // waits for it (and shows it without letting game time pass), as a player looking would.
  static void ShowDecodedBackground() {
    BackgroundControl* control = BackgroundControl::Instance;
    if (!control || control->pendingStill().empty()) return;
    Resources::LoadSprite(control->pendingStill());
    control->Update();
  }
  void ExpectFrameMatches(const std::string& golden) {
    ShowDecodedBackground();
    RenderFrame(*device);
    ExpectMatchesGolden(device->Capture(), golden);
  }

  HeadlessEngine h;
  std::optional<SoftwareRenderDevice> device;
};

// A case's test name: its golden image's file name without ".png".
template <class Case>
std::string GoldenName(const ::testing::TestParamInfo<Case>& info) {
  const std::string golden = info.param.golden;
  return golden.substr(0, golden.size() - 4);
}

// A home or chapter screen at one window shape, in one language, for a player who has reached
// `unlockLevel` (0: a fresh player, whose home button reads PLAY).
struct HomeShape {
  int width, height;
  LanguageType language;
  int unlockLevel;
  const char* golden;
};

// The main scene loaded on a store that holds `shape`'s language and progress, the home screen shown.
void OpenMainScene(HeadlessEngine& h, const HomeShape& shape) {
  LanguageService::ResetToFirstUse();
  LanguageService::SetCurrentLanguage(shape.language);
  if (shape.unlockLevel > 0) {
    GameData::SetUnlockLevel(shape.unlockLevel);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), shape.unlockLevel);
    GameData::SetNeverPlayBefore(0);
  }
  ComposeGame();
  SceneManager::LoadScene(kLoadingSceneName);
  h.RunFor(6);  // loaded, the home screen faded in and its toolbar slots slid in
}

class MainSceneGolden : public GoldenScene, public ::testing::WithParamInterface<HomeShape> {};

TEST_P(MainSceneGolden, TheHomeScreenUnderItsToolbar) {
  const HomeShape shape = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenWindow(shape.width, shape.height));
  OpenMainScene(h, shape);
  ASSERT_NE(UIViewController::Instance, nullptr);
  // The home screen shows settings, language and the coins; the play screen's buttons wait outside.
  for (int slot : {0, 1, 3}) {
    ASSERT_NE(UIViewController::Instance->ButtonAnimationController[slot].get(), nullptr) << slot;
    EXPECT_TRUE(UIViewController::Instance->ButtonAnimationController[slot]->didEnter) << slot;
  }
  for (int slot : {2, 4, 5, 6, 7, 8, 9})
    EXPECT_FALSE(UIViewController::Instance->ButtonAnimationController[slot]->didEnter) << slot;
  // The home screen brings its own background; the series picture behind the other screens is hidden.
  EXPECT_EQ(SceneObject::Find("BackgroundCanvas/Background"), nullptr);
  HomeViewManager* home = SceneObject::FindObjectOfType<HomeViewManager>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->LevelText->text, HomeViewManager::PlayLabel());
  ExpectFrameMatches(shape.golden);
}

class ChapterSceneGolden : public GoldenScene, public ::testing::WithParamInterface<HomeShape> {};

// The chapter list opened on the chapter being played: finished series, the one being played with its
// ring, locked ones, and the dimmed chapters not reached below.
TEST_P(ChapterSceneGolden, TheChapterListOnTheChapterBeingPlayed) {
  const HomeShape shape = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenWindow(shape.width, shape.height));
  OpenMainScene(h, shape);
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  h.RunFor(2);  // faded in, the list on the current chapter
  ASSERT_NE(ChapterSelectView::Instance, nullptr);
  ASSERT_NE(ChapterSelectView::Instance->currentPlayingCell, nullptr);
  ExpectFrameMatches(shape.golden);
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, ChapterSceneGolden,
    ::testing::Values(HomeShape{540, 960, LanguageType::EN, 23, "chapters_en_540x960.png"},
                      HomeShape{768, 1024, LanguageType::EN, 23, "chapters_en_768x1024.png"},
                      HomeShape{540, 960, LanguageType::RU, 23, "chapters_ru_540x960.png"},
                      HomeShape{768, 1024, LanguageType::RU, 23, "chapters_ru_768x1024.png"}),
    GoldenName<HomeShape>);

class LevelSceneGolden : public GoldenScene, public ::testing::WithParamInterface<HomeShape> {};

// The level screen of the series being played: completed levels, the one being played with its ring and
// the locked ones, over the series background.
TEST_P(LevelSceneGolden, TheLevelsOfTheSeriesBeingPlayed) {
  const HomeShape shape = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenWindow(shape.width, shape.height));
  OpenMainScene(h, shape);
  ApplicationSceneManager::Instance->SwitchToSelectLevelScene();  // the series in progress
  h.RunFor(2);
  ASSERT_NE(SceneObject::FindObjectOfType<SelectLevelView>(), nullptr);
  ExpectFrameMatches(shape.golden);
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LevelSceneGolden,
    ::testing::Values(HomeShape{540, 960, LanguageType::EN, 27, "levels_en_540x960.png"},
                      HomeShape{768, 1024, LanguageType::EN, 27, "levels_en_768x1024.png"},
                      HomeShape{540, 960, LanguageType::RU, 27, "levels_ru_540x960.png"},
                      HomeShape{768, 1024, LanguageType::RU, 27, "levels_ru_768x1024.png"}),
    GoldenName<HomeShape>);

// The board's layout is drawn from the random stream and relaxes on its clock: both are fixed before
// the board lays itself out. Runs the loading scene until the play screen's board exists.
TestNewModeLayout* StartOnThePlayScreen(HeadlessEngine& h, double& now) {
  Random::InitState(20240611);
  GameComposition composition;
  composition.firstScreen = SceneType::GamePlay;
  ComposeGame(composition);
  SceneManager::LoadScene(kLoadingSceneName);
  TestNewModeLayout* board = nullptr;
  for (int frame = 0; frame < 600 && !board; ++frame) {
    h.Step();
    board = SceneObject::FindObjectOfType<TestNewModeLayout>();
  }
  if (!board) return nullptr;
  EXPECT_TRUE(board->wordLayoutDic.empty()) << "laid out before its clock could be set";
  board->millisecondClock = [&now] { return now += 0.001; };
  h.RunFor(5);  // laid out, the blocks landed and the toolbar's play buttons slid in
  return board;
}

// Level `level` of `language` is in progress, and the game opens on its play screen.
TestNewModeLayout* StartOnLevel(HeadlessEngine& h, double& now, LanguageType language, int level) {
  LanguageService::ResetToFirstUse();  // the packaged interface texts
  LanguageService::SetCurrentLanguage(language);
  GameData::SetUnlockLevel(level);
  PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), level);  // before the catalogue is read
  TestNewModeLayout* board = StartOnThePlayScreen(h, now);
  if (board) {
    EXPECT_EQ(board->currentLevel ? board->currentLevel->order : 0, level);
  }
  return board;
}

// Swipes answer word `w` over its blocks, letter by letter.
void SpellWord(HeadlessEngine& h, TestNewModeLayout* board, int w) {
  std::vector<Vector2> points;
  for (TavloLetter* block : *board->wordLayoutDic.Find(w))
    points.push_back(block->rectTransform()->position().xy());
  h.Swipe(points);
}

// The game opens on the play screen of level 1: the title and the chapter button, the answer panel and
// the board under the toolbar's back, language, coin and bonus-word buttons.
TEST_F(GoldenScene, ThePlayScreenOfLevelOne) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(540, 960));
  double now = 0;
  TestNewModeLayout* board = StartOnThePlayScreen(h, now);
  ASSERT_NE(board, nullptr);
  ASSERT_FALSE(board->wordLayoutDic.empty());
  ExpectFrameMatches("play_screen_540x960.png");
}

struct LevelInProgress {
  int width, height;
  LanguageType language;
  const char* name;
  const char* golden;
};

class PlayScreenGolden : public GoldenScene, public ::testing::WithParamInterface<LevelInProgress> {};

// A level past the boosters' introductions, half played: one word found (its letters in the panel, its
// blocks in its colour), the player's finger on the second letter of the next word (the tray shows the
// two letters), and every play button on the toolbar.
TEST_P(PlayScreenGolden, ALevelInProgressWithAFoundWordAndASelection) {
  const LevelInProgress c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenWindow(c.width, c.height));
  double now = 0;
  TestNewModeLayout* board = StartOnLevel(h, now, c.language, 7);
  ASSERT_NE(board, nullptr);
  for (int slot : {UIViewController::kShuffleSlot, UIViewController::kHintSlot, UIViewController::kFanSlot})
    EXPECT_TRUE(UIViewController::Instance->ButtonAnimationController[slot]->didEnter) << slot;

  auto blockAt = [&](int word, size_t k) {
    return (*board->wordLayoutDic.Find(word))[k]->rectTransform()->position().xy();
  };
  SpellWord(h, board, 0);
  h.RunFor(2);  // the letters have flown into the slot and the plate has its colour
  ASSERT_EQ(board->levelWordObjList[0]->myState, LevelWordState::Right);
  h.Press(blockAt(1, 0));
  h.Step();
  h.MoveTo(blockAt(1, 1));
  h.RunFor(0.5);
  ShowDecodedBackground();
  RenderFrame(*device);
  h.Release();
  ExpectMatchesGolden(device->Capture(), c.golden);
}

struct CompletedLevel {
  int level;
  const char* name;
  const char* golden;
};

class LevelCompleteGolden : public GoldenScene, public ::testing::WithParamInterface<CompletedLevel> {};

// A level played to its end for the first time: the level-complete screen after its routine, with the
// sun, the title, the series progress and the way on (next mid-series; collect at the series end, the
// series-completed line in place of the bar). No video is ready, so no video button shows.
TEST_P(LevelCompleteGolden, TheScreenAfterItsRoutine) {
  const CompletedLevel c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenWindow(540, 960));
  for (int level = 1; level <= 5; ++level)
    PlayerPrefs::SetInt("First_Play_Level_" + std::to_string(level), 1);
  double now = 0;
  TestNewModeLayout* board = StartOnLevel(h, now, LanguageType::EN, c.level);
  ASSERT_NE(board, nullptr);
  // The last word takes the board away: the count is read before.
  const int words = static_cast<int>(board->levelWords.size());
  for (int w = 0; w < words; ++w) {
    SpellWord(h, board, w);
    h.RunFor(1.5);
  }
  ASSERT_TRUE(h.RunUntil(
      [] {
        UISceneStateMachine* machine = ApplicationSceneManager::Instance->PresentingSceneFSM();
        return machine && machine->type == SceneType::GameComplete;
      },
      5));
  h.RunFor(5);  // the routine has shown every group and the progress bar has filled
  ExpectFrameMatches(c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCompleteGolden,
    ::testing::Values(CompletedLevel{7, "first_completion", "level_complete_540x960.png"},
                      CompletedLevel{20, "series_end", "level_complete_series_end_540x960.png"}),
    [](const ::testing::TestParamInfo<CompletedLevel>& levelInfo) {
      return std::string(levelInfo.param.name);
    });

INSTANTIATE_TEST_SUITE_P(
    ShapesAndScripts, PlayScreenGolden,
    ::testing::Values(
        LevelInProgress{540, 960, LanguageType::EN, "en_540x960", "play_level7_en_540x960.png"},
        LevelInProgress{768, 1024, LanguageType::EN, "en_768x1024", "play_level7_en_768x1024.png"},
        LevelInProgress{540, 960, LanguageType::JP, "jp_540x960", "play_level7_jp_540x960.png"},
        LevelInProgress{768, 1024, LanguageType::JP, "jp_768x1024", "play_level7_jp_768x1024.png"}),
    [](const ::testing::TestParamInfo<LevelInProgress>& levelInfo) {
      return std::string(levelInfo.param.name);
    });

INSTANTIATE_TEST_SUITE_P(WindowShapes, MainSceneGolden,
                         ::testing::Values(HomeShape{540, 960, LanguageType::EN, 0, "home_en_540x960.png"},
                                           HomeShape{540, 1170, LanguageType::EN, 0, "home_en_540x1170.png"},
                                           HomeShape{768, 1024, LanguageType::EN, 0, "home_en_768x1024.png"},
                                           HomeShape{540, 960, LanguageType::RU, 7, "home_ru_540x960.png"},
                                           HomeShape{768, 1024, LanguageType::RU, 7, "home_ru_768x1024.png"}),
                         GoldenName<HomeShape>);

// The calendar of 14 May 2026 (the 1st a Friday, so six rows): stars on the days played, today's cell,
// the days to come, the month's bar at 9 of 31 with the first chest collected and the second waiting.
TEST_F(GoldenScene, TheCalendarOfAFixedDayWithItsStarsAndChests) {
  testing::StoreSandbox folder;
  Application::SetPersistentDataPath(folder.dir().string());
  std::string days;
  for (int d : {1, 2, 3, 5, 8, 9, 10, 11, 13})
    days += std::string(days.empty() ? "" : ",") + R"({"Day":)" + std::to_string(d) + R"(,"xing":1})";
  std::ofstream(folder.dir() / "CalendarJson_en")
      << R"({"Years":[{"yearNum":2026,"Months":[{"MonthNum":5,"Days":[)" << days
      << R"(],"Getxing":[1]}]}],"NewestDate":"5/13/2026"})";
  Clock::Set(DateTime(2026, 5, 14, 10, 0, 0));
  ASSERT_NO_FATAL_FAILURE(OpenWindow(540, 960));
  OpenMainScene(h, HomeShape{540, 960, LanguageType::EN, 30, ""});
  ApplicationSceneManager::Instance->SwitchToCalendarScene();
  h.RunFor(2);
  ASSERT_EQ(ApplicationSceneManager::Instance->PresentingSceneFSM()->type, SceneType::Calendar);
  ExpectFrameMatches("calendar_en_540x960.png");
  Clock::UseSystemTime();
}

}  // namespace
}  // namespace tavlo
