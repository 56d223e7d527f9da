// The home screen as the composed game shows it: the play label, the single start, the daily button's
// rule and the way back to the level in progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "board/MatchedWordHandler.h"
#include "content/LanguageService.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GUIDateTime.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/HomeView.h"
#include "screens/PlayGameView.h"
#include "uikit/AmbientDecorations.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo::testing {
namespace {

// Plays the composed game from its home screen with taps, key presses and game time, then reads
// the resulting labels, screens and visible objects. Progress goes into the static store first,
// and Restart launches the game again so that the screen reads it. Since a restart rebuilds the
// scene, the helpers look objects up afresh, and pointers are kept only across stretches without
// one. A derived fixture adds a gift panel and two probes that note game times during the launch,
// which the cases compare afterwards.
class HomeScreen : public PackagedPlayScreen {
 protected:
  // Runs before SetUp, which launches the game, so the very first launch already opens on the home
  // screen.
  HomeScreen() { firstScreen = SceneType::Home; }

  HomeViewManager* manager() const { return SceneObject::FindObjectOfType<HomeViewManager>(); }
  Vector2 PlayButton() const { return manager()->playBtn->rectTransform()->position().xy(); }
  std::string Label() const { return manager()->LevelText->text; }
  bool DailyShown() const {
    // Asks for visibility in the hierarchy, so the button also counts as hidden while its whole
    // screen is down.
    return HomeViewController::Instance->dailyBtnObj->gameObject->activeInHierarchy();
  }
  // The progress of a player who has reached `level`, written before the game starts.
  static void ReachedLevel(int level) {
    // Progress is kept per language, so a case that changes language must do so before calling
    // this, and must restart afterwards for the screen to pick the values up.
    GameData::SetUnlockLevel(level);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), level);
    // Zero means the player has played before, which turns the label from "PLAY" into "Level n".
    GameData::SetNeverPlayBefore(0);
  }
  // How often the play screen appeared: a second start would show it (and lay its board out) again.
  int playScreenEntries = 0;
  // The caller must keep the returned subscription for as long as it counts. The lookup includes
  // inactive objects because the play screen is hidden while home is up. EXPECT is used since
  // gtest's ASSERT cannot leave a function that returns a value.
  Subscription CountPlayScreenEntries() {
    auto* play = SceneObject::FindObjectOfType<PlayGameViewController>(true);
    EXPECT_NE(play, nullptr);
    if (!play) return {};
    return play->onViewWillAppear.Subscribe([this] { ++playScreenEntries; });
  }
};

// When the home screen started, and when its play button first took taps after that.
class HomeStartProbe : public Behaviour {
 public:
  // A value of -1 means not yet; game time is never negative, so the cases test for a sign.
  float started = -1, playLive = -1;
  void Start() override { started = Time::time; }
  void Update() override {
    HomeViewManager* home = gameObject->GetComponentInChildren<HomeViewManager>(true);
    // Records only the first frame after the start in which the button is interactable, so the
    // time is exact to about a frame. The null checks come before the button is read.
    if (playLive < 0 && started >= 0 && home && home->playBtn && home->playBtn->interactable)
      playLive = Time::time;
  }
};

// When the daily gift panel opened.
class ShownAt : public Behaviour {
 public:
  float at = -1;
  void OnEnable() override {
    // Keeps the first opening; later ones leave the time alone.
    if (at < 0) at = Time::time;
  }
};

// The home screen with a daily gift panel in the scene, as the first launch of a day finds it.
class HomeScreenWithGift : public HomeScreen {
 protected:
  HomeScreenWithGift() {
    screens[static_cast<size_t>(SceneIndex(SceneType::Home))] = [](SceneObject* screen) {
      BuildHomeScreen(screen);
      screen->AddComponent<HomeStartProbe>();
      SceneObject* gift = SceneObject::Create(UIViewController::kDailyRewardPanelName, screen->parent());
      // Deactivated before the probe is added, so that OnEnable fires when the game opens the
      // panel and not while the scene is being built.
      gift->SetActive(false);
      gift->AddComponent<ShownAt>();
    };
  }
  HomeStartProbe* probe() const { return SceneObject::FindObjectOfType<HomeStartProbe>(true); }
  // Includes inactive objects, because the panel stays inactive until it opens and in some cases
  // never does.
  ShownAt* gift() const { return SceneObject::FindObjectOfType<ShownAt>(true); }
};

// The launch under test is the one made by the fixture's set-up; the probes recorded it and the
// body only compares their times.
TEST_F(HomeScreenWithGift, ANewDaysFirstLaunchOpensTheGiftAndHoldsThePlayButtonMeanwhile) {
  ASSERT_TRUE(GUIDateTime::isNewDay) << "a store that never ran before: today is a new day";
  ASSERT_NE(probe(), nullptr);
  ASSERT_NE(gift(), nullptr);
  ASSERT_GE(probe()->started, 0);
  // The screen asks for the launch pop-ups 0.5 s after it starts; the gift follows 1 s later.
  ASSERT_GE(gift()->at, 0) << "the gift opened";
  EXPECT_NEAR(gift()->at - probe()->started, HomeViewController::kPopupOnLaunchDelay + 1, 0.05);
  // No game starts from under it: the play button waits 2.5 s.
  ASSERT_GE(probe()->playLive, 0);
  // With the gift opening at 1.5 s and the hold ending at 2.5 s, the button stays held for a full
  // second after the panel appears.
  EXPECT_NEAR(probe()->playLive - probe()->started, HomeViewManager::kPopupLockSeconds, 0.05);
}

TEST_F(HomeScreenWithGift, ALaterLaunchTheSameDayOpensNothingAndPlayTakesATapAtOnce) {
  // The store survives a restart, so the day noted by the first launch makes this one a later
  // launch of the same day.
  Restart();
  ASSERT_FALSE(GUIDateTime::isNewDay);
  ASSERT_NE(probe(), nullptr);
  EXPECT_LT(gift()->at, 0) << "no gift";
  EXPECT_NEAR(probe()->playLive, probe()->started, 0.05);
  h.Tap(PlayButton());
  h.RunFor(4);
  EXPECT_EQ(current(), SceneType::GamePlay);
}

TEST_F(HomeScreenWithGift, ATapOnTheHeldPlayButtonStartsNothing) {
  // The launch again, stopped while the button is held.
  engine_.reset();
  engine_.emplace();
  // An empty store makes today a new day again; Restart would keep the noted day, and the button
  // would not be held.
  PlayerPrefs::UseInMemory();
  IntroduceEveryBooster();
  ASSERT_NO_FATAL_FAILURE(Launch());
  // The probe does not exist until the home screen is built, so the condition checks for it before
  // reading its time.
  ASSERT_TRUE(h.RunUntil([this] { return probe() && probe()->started >= 0; }, 10));
  // Times from the home screen's start: the first tap falls at 1 s, inside the 2.5 s hold, the
  // checks at 2 s, still inside it, and the second tap at 3 s, after it has ended.
  h.RunFor(1);
  ASSERT_LT(probe()->playLive, 0) << "still held";
  h.Tap(PlayButton());
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_FALSE(manager()->playBtnClick) << "the held button took no tap";
  h.RunFor(1);
  h.Tap(PlayButton());
  h.RunFor(4);
  EXPECT_EQ(current(), SceneType::GamePlay);
}

TEST_F(HomeScreen, AFreshPlayerSeesPlayAndItStartsTheFirstLevel) {
  ASSERT_EQ(current(), SceneType::Home);
  EXPECT_EQ(Label(), "PLAY");
  EXPECT_FALSE(DailyShown());
  h.Tap(PlayButton());
  h.RunFor(4);
  EXPECT_EQ(current(), SceneType::GamePlay);
  ASSERT_TRUE(GameInfoHolder::Instance->currentLevel());
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 1);
  EXPECT_EQ(GameData::NeverPlayBefore(), 0) << "the label shows the level from now on";
  EXPECT_FALSE(HomeViewManager::isBackFormDaily);
}

TEST_F(HomeScreen, ThePlayLabelNamesTheLevelReachedInTheCurrentLanguage) {
  ReachedLevel(7);
  Restart();
  EXPECT_EQ(Label(), "Level 7");
  LanguageService::SetCurrentLanguage(LanguageType::IT);
  h.RunFor(0.5);
  // Not 7: that level was reached in English, and the label follows the new language's own
  // progress.
  EXPECT_EQ(Label(), "Livello " + std::to_string(GameData::UnlockLevel())) << "the Italian progress";
}

TEST_F(HomeScreen, TwoQuickTapsStartOneGameAndTheScreenTakesATapAgainWhenShownAgain) {
  Subscription entries = CountPlayScreenEntries();
  HomeViewManager* home = manager();
  h.Tap(PlayButton());
  h.RunFor(0.05);
  EXPECT_TRUE(home->playBtnClick);
  // The second tap comes after the scene manager's own guard has lifted.
  h.RunFor(0.6);
  // About 0.65 s after the first tap. Calling Play directly bypasses tap handling, so it is left
  // to playBtnClick to refuse the second start.
  home->Play();
  h.RunFor(3);
  EXPECT_EQ(playScreenEntries, 1);
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.RunFor(1.5);
  ASSERT_EQ(current(), SceneType::Home);
  // The flag must clear when the screen returns, or the play button would stay dead after one
  // game; the second entry below confirms it works.
  EXPECT_FALSE(home->playBtnClick);
  h.Tap(PlayButton());
  h.RunFor(3);
  EXPECT_EQ(playScreenEntries, 2);
}

struct DailyCase {
  LanguageType language;
  int unlockLevel;
  bool shown;
};

TEST_F(HomeScreen, TheDailyButtonShowsInEnglishPastLevelFourteen) {
  // Levels 14 and 15 bracket the threshold in English. German at 15 has the level but not the
  // language, and Russian at 40 shows that a higher level does not make up for it.
  for (const DailyCase& c : std::vector<DailyCase>{{LanguageType::EN, 14, false},
                                                   {LanguageType::EN, 15, true},
                                                   {LanguageType::DE, 15, false},
                                                   {LanguageType::RU, 40, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.language)) + " at " + std::to_string(c.unlockLevel));
    // Comes before ReachedLevel so that the level is stored as this language's progress.
    LanguageService::SetCurrentLanguage(c.language);
    ReachedLevel(c.unlockLevel);
    Restart();
    EXPECT_EQ(DailyShown(), c.shown);
  }
}

TEST_F(HomeScreen, TheDailyButtonFollowsALanguageChange) {
  ReachedLevel(20);
  Restart();
  ASSERT_TRUE(DailyShown());
  // No restart follows, so the button has to react while the screen is already up.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(0.5);
  EXPECT_FALSE(DailyShown());
}

TEST_F(HomeScreen, BackFromThePlayScreenThenPlayReturnsToTheLevelInProgress) {
  ReachedLevel(3);
  Restart();
  h.Tap(PlayButton());
  ShowPlayScreen();
  SpellWord(0);
  ASSERT_EQ(MatchedWordHandler::Instance->matchedLevelWord.size(), 1u);
  // A copy, since the list may be rebuilt when the level is entered again.
  const std::string found = MatchedWordHandler::Instance->matchedLevelWord[0];
  h.RunFor(1);
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  ASSERT_EQ(current(), SceneType::Home);
  EXPECT_EQ(Label(), "Level 3");
  h.Tap(PlayButton());
  ShowPlayScreen();
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 3);
  // Exactly one entry: none would mean the progress was lost, two that the word was restored
  // twice.
  ASSERT_EQ(MatchedWordHandler::Instance->matchedLevelWord.size(), 1u) << "the found word is kept";
  EXPECT_EQ(MatchedWordHandler::Instance->matchedLevelWord[0], found);
}

TEST_F(HomeScreen, AfterTheLastLevelPlayLeadsToTheChapters) {
  ReachedLevel(5);
  // IsAllLevelComplete() supplies the store key here, not an answer; the value 1 marks the levels
  // as finished, which outweighs the level 5 set above.
  PlayerPrefs::SetInt(GameData::IsAllLevelComplete(), 1);
  Restart();
  h.Tap(PlayButton());
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

// A missing reference also reads as hidden, so a case that expects hidden must first assert that
// its references are set.
bool Shown(const ElementRef<RectTransform>& ref) { return ref.get() && ref->gameObject->activeInHierarchy(); }

TEST_F(HomeScreen, TheStreamForTheScreensShapeAndItsMistShowOnlyOnAFastDeviceWhileTheScreenIsUp) {
  struct Case {
    int width, height;
    bool fast;
    bool narrow, wide;  // which stream shows
  } const cases[] = {
      {1080, 1920, true, true, false},
      {768, 1024, true, false, true},
      {1080, 1920, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.fast ? " fast" : " slow"));
    Screen::SetSize(c.width, c.height);
    Restart();
    // The device check runs with the main scene; a slow device is one it judged so.
    SystemInfoAccess::isDeviceHighPerformance = c.fast;
    // The home screen has already appeared under the real device check. Going to the play screen
    // and back makes it appear again under the forced value.
    h.Tap(PlayButton());
    h.RunFor(2);
    ASSERT_EQ(current(), SceneType::GamePlay);
    ApplicationSceneManager::Instance->SwitchToHomeScene();
    h.RunFor(2);
    ASSERT_EQ(current(), SceneType::Home);
    HomeViewController* home = HomeViewController::Instance;
    ASSERT_EQ(home->waterFall.size(), 2u);
    ASSERT_TRUE(home->waterFall[0].get() && home->waterFall[1].get() && home->MaskObj.get());
    // Slot 0 is the narrow stream and slot 1 the wide one; on a slow device both are expected
    // hidden.
    EXPECT_EQ(Shown(home->waterFall[0]), c.narrow);
    EXPECT_EQ(Shown(home->waterFall[1]), c.wide);
    EXPECT_EQ(Shown(home->MaskObj), c.fast);
    if (c.fast) {
      // The shown stream falls: its picture keeps sliding.
      Image* stream = home->waterFall[c.narrow ? 0 : 1]->gameObject->GetComponent<Image>();
      ASSERT_NE(stream, nullptr);
      const float before = stream->mainTextureOffset.y;
      h.RunFor(0.5);
      EXPECT_NE(stream->mainTextureOffset.y, before);
    }
    h.Tap(PlayButton());
    // Only a tenth of a second, so the streams must go as leaving begins, not when the change of
    // screen is over.
    h.RunFor(0.1);
    EXPECT_FALSE(Shown(home->waterFall[0]) || Shown(home->waterFall[1]) || Shown(home->MaskObj))
        << "leaving takes them down at once";
  }
  Screen::Reset();
}

TEST_F(HomeScreen, CloudsAndLightsDriftAndTwinkleClearOfTheButtons) {
  ReachedLevel(20);  // the daily button shows too
  Restart();
  HomeViewManager* buttons = manager();
  ASSERT_TRUE(HomeViewController::Instance->dailyBtnObj->gameObject->activeInHierarchy());
  const Rect play = buttons->playBtn->rectTransform()->worldRect();
  const Rect daily = buttons->dailyBtn->rectTransform()->worldRect();
  // True when the vertical spans overlap, whatever the horizontal positions. Spans 0 to 10 and 5
  // to 15 share rows; 0 to 10 and 10 to 20 only touch and do not.
  auto rows = [](const Rect& a, const Rect& b) { return a.yMin() < b.yMax() && b.yMin() < a.yMax(); };
  auto clouds = SceneObject::FindObjectsOfType<DynamicCloud>();
  auto lights = SceneObject::FindObjectsOfType<TwinkleLight>();
  EXPECT_GE(clouds.size(), 2u);
  EXPECT_GE(lights.size(), 3u);
  std::vector<float> startX;
  for (DynamicCloud* cloud : clouds) {
    EXPECT_NE(cloud->cloudSpeedPercent, 0);
    startX.push_back(cloud->rectTransform()->localPosition().x);
    // A cloud crosses the whole width, so its lane must miss the buttons' rows.
    const Rect r = cloud->rectTransform()->worldRect();
    EXPECT_FALSE(rows(r, play) || rows(r, daily)) << cloud->gameObject->path();
  }
  for (TwinkleLight* light : lights) {
    const Rect r = light->rectTransform()->worldRect();
    // The lights are held to a milder rule than the clouds: they may share a row with a button as
    // long as the rectangles do not overlap.
    EXPECT_FALSE(r.Overlaps(play) || r.Overlaps(daily)) << light->gameObject->path();
  }
  float brightest = 0;
  // Eighty samples a quarter of a second apart make twenty seconds. The highest alpha over all the
  // lights is kept, because a single look at the end could catch them dark.
  for (int i = 0; i < 20 * 4; ++i) {
    h.RunFor(0.25);
    for (TwinkleLight* light : lights) brightest = std::max(brightest, light->image->color.a);
  }
  EXPECT_GT(brightest, 0.4f) << "the lights come on within twenty seconds";
  // startX was filled in the order of `clouds`, so one index serves both.
  for (size_t i = 0; i < clouds.size(); ++i)
    EXPECT_NE(clouds[i]->rectTransform()->localPosition().x, startX[i]) << clouds[i]->gameObject->path();
}

}  // namespace
}  // namespace tavlo::testing
