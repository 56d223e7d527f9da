// The main scene as a player first sees it, drawn by the software device at three window shapes: the
// toolbar of the home screen over the series background, against golden images.
#include <gtest/gtest.h>

#include <string>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "GoldenImage.h"
#include "board/TestNewModeLayout.h"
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
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "screens/GameScenes.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"
#include "uikit/GameArt.h"

namespace tavlo {
namespace {

struct WindowShape {
  int width, height;
  const char* golden;
};

class MainSceneGolden : public ::testing::TestWithParam<WindowShape> {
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
    ResetGameGlobals();
    Screen::Reset();
  }
};

TEST_P(MainSceneGolden, TheHomeToolbarOverTheSeriesBackground) {
  const WindowShape shape = GetParam();
  HeadlessEngine h;
  FitScreen(shape.width, shape.height);
  SoftwareRenderDevice device(shape.width, shape.height);
  ASSERT_TRUE(device.ok());
  GameComposition composition;
  composition.firstScreen = SceneType::Home;
  ComposeGame(composition);
  SceneManager::LoadScene(kLoadingSceneName);
  h.RunFor(6);  // loaded, the home screen presented and its toolbar slots slid in
  ASSERT_NE(UIViewController::Instance, nullptr);
  // The home screen shows settings, language and the coins; the play screen's buttons wait outside.
  for (int slot : {0, 1, 3}) {
    ASSERT_NE(UIViewController::Instance->ButtonAnimationController[slot].get(), nullptr) << slot;
    EXPECT_TRUE(UIViewController::Instance->ButtonAnimationController[slot]->didEnter) << slot;
  }
  for (int slot : {2, 4, 5, 6, 7, 8, 9})
    EXPECT_FALSE(UIViewController::Instance->ButtonAnimationController[slot]->didEnter) << slot;
  // Level 1's series, the first of the catalogue, sets the picture behind the toolbar.
  SceneObject* background = SceneObject::Find("BackgroundCanvas/Background");
  ASSERT_NE(background, nullptr);
  EXPECT_FALSE(background->GetComponent<Image>()->spriteName.empty());
  RenderFrame(device);
  ExpectMatchesGolden(device.Capture(), shape.golden);
}

// The game opens on the play screen of level 1: the title and the chapter button, the answer panel and
// the board under the toolbar's back, language, coin and bonus-word buttons.
TEST_F(MainSceneGolden, ThePlayScreenOfLevelOne) {
  HeadlessEngine h;
  FitScreen(540, 960);
  SoftwareRenderDevice device(540, 960);
  ASSERT_TRUE(device.ok());
  // The board's layout is drawn from the random stream and relaxes on its clock: both fixed here.
  Random::InitState(20240611);
  ComposeGame();
  SceneManager::LoadScene(kLoadingSceneName);
  TestNewModeLayout* board = nullptr;
  for (int frame = 0; frame < 600 && !board; ++frame) {
    h.Step();
    board = SceneObject::FindObjectOfType<TestNewModeLayout>();
  }
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->wordLayoutDic.empty()) << "laid out before its clock could be set";
  double now = 0;
  board->millisecondClock = [&] { return now += 0.001; };
  h.RunFor(5);  // laid out, the blocks landed and the toolbar's play buttons slid in
  ASSERT_FALSE(board->wordLayoutDic.empty());
  RenderFrame(device);
  ExpectMatchesGolden(device.Capture(), "play_screen_540x960.png");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, MainSceneGolden,
                         ::testing::Values(WindowShape{540, 960, "main_toolbar_540x960.png"},
                                           WindowShape{540, 1170, "main_toolbar_540x1170.png"},
                                           WindowShape{768, 1024, "main_toolbar_768x1024.png"}),
                         [](const ::testing::TestParamInfo<WindowShape>& shapeInfo) {
                           return std::to_string(shapeInfo.param.width) + "x" +
                                  std::to_string(shapeInfo.param.height);
                         });

}  // namespace
}  // namespace tavlo
