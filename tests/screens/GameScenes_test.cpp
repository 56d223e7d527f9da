// Start-up: the loading page's bar and waits, then the main scene presenting the home screen.
#include "screens/GameScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "GameComposition.h"
#include "content/ContentArchives.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/ui/Graphic.h"
#include "progress/GameInfoHolder.h"
#include "progress/ProgressFixtures.h"
#include "screens/ProgressNotSavedNotice.h"
#include "uikit/ScreenFitting.h"

namespace tavlo::testing {
namespace {

// Drives start-up frame by frame on a headless engine and measures in game time when the main
// scene becomes active. The loading cases put a marker scene in the main scene's place and swap
// static hooks for the configuration fetch, the start-up duties and the advertisement; the last
// fixture builds the real main scene on twelve levels. Hooks and scene registrations outlive a
// case, so the fixtures reset them before and after. FetchTaking stands in for a fetch: it sets
// its flag only once its game seconds have passed, so a false flag shows that nobody waited for
// it.
Routine FetchTaking(float seconds, bool* done) {
  co_await WaitForSeconds(seconds);
  *done = true;
}

// The loading page in front of a stand-in main scene.
class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    // The game's loading scene and hooks; a case replaces the hooks it stands in for.
    ComposeGame();
    // Must follow ComposeGame, which registers the real main scene under this same name; in the
    // other order the marker would be replaced.
    SceneManager::RegisterScene(kMainSceneName, [] { SceneObject::Create("MainMarker"); });
  }
  void TearDown() override {
    ResetGameGlobals();
    ComposeGame();  // the real main scene again for later tests
    ResetGameGlobals();
  }
  // One step carries out the load and the next starts the page, so on return the start-up hook and
  // the advertisement request have already run and cases can check them at once.
  void Launch() {
    SceneManager::LoadScene(kLoadingSceneName);
    h.Step();
    h.Step();  // the loading page starts
    ASSERT_NE(LoadingScene::Instance, nullptr);
  }
  bool MainActive() const { return SceneManager::activeSceneName() == kMainSceneName; }
  // Runs until the main scene is active; the game time it took.
  float TimeToMain(float limit = 20) {
    // Counts from this call, not from Launch. A result near the limit means the main scene never
    // came, so a case that depends on arrival also checks MainActive().
    const float start = Time::time;
    h.RunUntil([this] { return MainActive(); }, limit);
    return Time::time - start;
  }

  HeadlessEngine h;
};

TEST_F(Loading, TheBarFillsSlowlyToItsMiddleThenQuicklyAndTheMainSceneFollows) {
  Launch();
  LoadingScene* page = LoadingScene::Instance;
  Image* bar = page->progressBar.get();
  ASSERT_NE(bar, nullptr);
  // The bar starts at a tenth, not empty; the tolerance leaves room for the little it gains during
  // Launch.
  EXPECT_NEAR(page->process, 0.1f, 0.011f);
  h.RunFor(0.5);
  // The page has kept the screen's size for the banner layout.
  EXPECT_EQ(tavlo::Loading::screenSize, Screen::canvasSize());
  EXPECT_GT(page->process, 0.15f);
  EXPECT_LT(page->process, 0.6f);
  EXPECT_FLOAT_EQ(bar->fillAmount, page->process);
  std::vector<float> fills;
  h.RunUntil([&] {
    // Sampled before the condition is returned, so the last entry is the page's value in its final
    // frame. The guard keeps Instance from being read once the main scene has replaced the page.
    if (!MainActive()) fills.push_back(LoadingScene::Instance->process);
    return MainActive();
  });
  ASSERT_TRUE(MainActive());
  ASSERT_GE(fills.size(), 2u);
  EXPECT_FLOAT_EQ(fills.back(), 1);  // exactly full for the frame before the main scene
  // The marker exists only if the registered builder ran, so this proves the scene was built and
  // not merely named active.
  EXPECT_NE(SceneObject::Find("MainMarker"), nullptr);
}

// The loading page shows the home screen's stream of light for the window's shape, and it falls.
TEST_F(Loading, ThePageShowsTheStreamForTheWindowsShape) {
  // Width over height is 0.5625 in the first case and 0.75 in the second, one on each side of the
  // page's choice between streams.
  struct Case {
    int width, height;
    bool narrow, wide;
  } const cases[] = {{1080, 1920, true, false}, {768, 1024, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    // Set before Launch, so that the page is built and starts with this shape.
    Screen::SetSize(c.width, c.height);
    LogCapture log;
    Launch();
    SceneObject* page = LoadingScene::Instance->gameObject->parent();
    SceneObject* narrow = page->FindChild("StreamNarrow");
    SceneObject* wide = page->FindChild("StreamWide");
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->activeInHierarchy(), c.narrow);
    EXPECT_EQ(wide->activeInHierarchy(), c.wide);
    Image* stream = (c.narrow ? narrow : wide)->GetComponent<Image>();
    const Vector2 before = stream->mainTextureOffset;
    h.RunFor(0.3f);
    EXPECT_NE(stream->mainTextureOffset.y, before.y);
    EXPECT_FALSE(log.Contains("waterFall", LogLevel::Warning));
    // Runs the page out to the main scene, so the next pass launches a fresh one for its own size.
    TimeToMain();
  }
  // The loop ends at 768 x 1024 and the size is static, so the portrait size is put back for later
  // tests.
  Screen::SetSize(1080, 1920);
}

TEST_F(Loading, TheMainSceneWaitsForTheConfiguration) {
  bool fetched = false;
  LoadingScene::hooks.fetchConfiguration = [&] { return FetchTaking(3, &fetched); };
  Launch();
  // Just short of the 3 s fetch; Launch's two frames do not use up the remaining tenth of a
  // second.
  h.RunFor(2.9);
  EXPECT_FALSE(MainActive());
  h.RunUntil([this] { return MainActive(); });
  EXPECT_TRUE(fetched);
  EXPECT_TRUE(MainActive());
}

// The in-memory store lasts through both launches. The first finds no IsFirstIn key, reports a new
// user and then writes 1; the second finds the key and reports false.
TEST_F(Loading, TheFirstLaunchIsMarkedOnce) {
  std::vector<bool> newUser;
  LoadingScene::hooks.startUp = [&](bool isNew) {
    newUser.push_back(isNew);
    EXPECT_FALSE(PlayerPrefs::HasKey(LoadingScene::IsFirstIn));  // the duties see the launch as it was
  };
  Launch();
  EXPECT_EQ(PlayerPrefs::GetInt(LoadingScene::IsFirstIn, 0), 1);
  EXPECT_TRUE(LoadingScene::IsInstallPlay);
  TimeToMain();
  // Cleared by hand so that the last check can tell whether the second launch sets it again.
  LoadingScene::IsInstallPlay = false;
  LoadingScene::hooks.startUp = [&](bool isNew) { newUser.push_back(isNew); };
  Launch();
  EXPECT_EQ(newUser, (std::vector<bool>{true, false}));
  EXPECT_FALSE(LoadingScene::IsInstallPlay);
}

// The app-open advertisement: wanted only after an interstitial, waited for at most 5 s.
class OpenAd : public Loading {
 protected:
  // The base set-up comes first because it composes the game's own hooks, which would overwrite
  // these. Nothing turns `showing` off again, so the cases that reach the main scene after a show
  // also prove that it does not wait for the advertisement to close.
  void SetUp() override {
    Loading::SetUp();
    GameData::SetHaveShowInterstitial(true);
    LoadingScene::hooks.requestOpenAd = [this] { ++requests; };
    LoadingScene::hooks.isShowingOpenAd = [this] { return showing; };
    LoadingScene::hooks.showOpenAd = [this] {
      ++shows;
      showing = true;
    };
  }
  int requests = 0;
  int shows = 0;
  bool showing = false;
};

TEST_F(OpenAd, ALateAdvertisementIsShownWhenItArrives) {
  Launch();
  EXPECT_EQ(requests, 1);
  // By now the main scene is ready and only the advertisement's 5 s allowance holds it back.
  h.RunFor(3);
  EXPECT_FALSE(MainActive());
  EXPECT_TRUE(LoadingScene::Instance->sceneReady);
  LoadingScene::Instance->OnOpenAdLoaded();
  // The limit of 1 s ends about 4 s after launch, before the allowance runs out, so arrival here
  // is due to the advertisement and not to giving up on it.
  TimeToMain(1);
  EXPECT_TRUE(MainActive());
  EXPECT_EQ(shows, 1);
}

TEST_F(OpenAd, AnAdvertisementThatNeverComesIsGivenUpAfterFiveSeconds) {
  Launch();
  const float waited = TimeToMain();
  // The wait is timed from the end of Launch, when a few frames of the 5 s are already spent,
  // hence a lower bound slightly under 5.
  EXPECT_GT(waited, 4.9f);
  EXPECT_LT(waited, 5.5f);
  EXPECT_EQ(shows, 0);
}

TEST_F(OpenAd, AnEarlyAdvertisementIsShownWhenTheBarIsFull) {
  Launch();
  h.RunFor(0.5);
  LoadingScene::Instance->OnOpenAdLoaded();
  const float waited = TimeToMain();
  // Timed from half a second in, so the main scene comes within about 4.5 s of launch, ahead of
  // the 5 s limit.
  EXPECT_LT(waited, 4);
  EXPECT_EQ(shows, 1);
}

TEST_F(OpenAd, GivingUpOnTheAdvertisementDoesNotCutTheConfigurationShort) {
  bool fetched = false;
  LoadingScene::hooks.fetchConfiguration = [&] { return FetchTaking(6, &fetched); };
  Launch();
  // Past the 5 s allowance but before the 6 s fetch ends, so only the configuration can be holding
  // the main scene here.
  h.RunFor(5.5);
  EXPECT_FALSE(MainActive());
  TimeToMain();
  EXPECT_TRUE(fetched);
  EXPECT_TRUE(MainActive());
  EXPECT_EQ(shows, 0);
}

TEST_F(OpenAd, PlayersWithoutAnInterstitialAreNotAsked) {
  // Overrides the fixture's setting before Launch, because the page makes its request as it
  // starts.
  GameData::SetHaveShowInterstitial(false);
  Launch();
  TimeToMain();
  EXPECT_EQ(requests, 0);
}

// The real main scene on a small catalogue.
class MainScene : public ProgressScene {
 protected:
  void SetUp() override {
    ProgressScene::SetUp();
    ResetGameGlobals();
    content.WriteLevels("en", ContentRoot::NumberedLevels(12));
    content.WriteCatalogue({{"en", kTwelveLevelCatalogue}});
    ComposeGame();
  }
  void TearDown() override {
    // Undone in reverse order: the game's globals go while the base fixture's content and engine
    // still stand.
    ResetGameGlobals();
    ProgressScene::TearDown();
  }
  void Run(float seconds) {
    // Covers at least `seconds`: 0.2 takes twelve steps of a sixtieth, or thirteen when rounding
    // leaves the sum just short.
    for (float t = 0; t < seconds; t += 1.f / 60) engine.Step(1.0 / 60);
  }
};

TEST_F(MainScene, StartsOnTheHomeScreenWithTheLevelInProgress) {
  TestController* home = nullptr;
  GameComposition composition;
  composition.screens[SceneIndex(SceneType::Home)] = [&](SceneObject* screen) {
    home = screen->AddComponent<TestController>();
  };
  composition.firstScreen = SceneType::Home;
  // Composes again over the fixture's plain composition, and must come before the load that uses
  // it.
  ComposeGame(composition);
  PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), 5);
  SceneManager::LoadScene(kMainSceneName);
  engine.Step(1.0 / 60);  // built
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  ASSERT_NE(manager, nullptr);
  std::vector<std::pair<SceneType, SceneType>> changes;
  // Subscribed between the step that builds the scene and the one that starts it; any later and
  // the first change, from Undefined to Home, would be missed.
  Subscription s = manager->onPresentingSceneChange.Subscribe(
      [&](SceneType a, SceneType b) { changes.emplace_back(a, b); });
  Run(0.2f);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(SceneType::Undefined, SceneType::Home));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Count("appear"), 1);
  EXPECT_TRUE(home->gameObject->activeSelf());
  EXPECT_EQ(GameData::Instance->CurrentView(), "HomeView");
  ASSERT_TRUE(GameInfoHolder::Instance->currentLevel());
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 5);
  EXPECT_TRUE(manager->gameObject->dontDestroyOnLoad);
}

TEST_F(MainScene, ScreensWithoutABuilderAreEmptyObjects) {
  SceneManager::LoadScene(kMainSceneName);
  engine.Step(1.0 / 60);
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  ASSERT_NE(manager, nullptr);
  for (int i = 0; i < kSceneTypeSlots; ++i) {
    const auto type = static_cast<SceneType>(i);
    SceneObject* screen = manager->SceneObjects[static_cast<size_t>(i)].get();
    // Slot 8 and Undefined have no screen and stay null; the other slots get a named object even
    // though this composition supplies no builder.
    if (i == 8 || type == SceneType::Undefined) {
      EXPECT_EQ(screen, nullptr) << i;
    } else {
      ASSERT_NE(screen, nullptr) << i;
      EXPECT_EQ(screen->name, ScreenObjectName(type));
    }
  }
}

TEST_F(MainScene, CarriesTheHiddenProgressNotSavedNotice) {
  SceneManager::LoadScene(kMainSceneName);
  engine.Step(1.0 / 60);
  SceneObject* object = SceneObject::Find("ProgressNotSavedNotice");
  ASSERT_NE(object, nullptr);
  ProgressNotSavedNotice* notice = object->GetComponent<ProgressNotSavedNotice>();
  ASSERT_NE(notice, nullptr);
  // Checked apart from the next line, so a missing banner is not mistaken for a hidden one.
  ASSERT_TRUE(notice->banner);
  EXPECT_FALSE(notice->banner->activeSelf());
}

}  // namespace
}  // namespace tavlo::testing
