// The level-complete screen after a level played to its end on the packaged play screen: the routine of
// each case, what it pays (read back from the store), where its buttons lead, and a restart before Next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "audio/SoundManager.h"
#include "board/LineColor.h"
#include "board/LinesController.h"
#include "content/WordLevel.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/ScreenFlags.h"
#include "screens/ADClient.h"
#include "screens/BonusWordBtn.h"
#include "screens/CompleteGameView.h"
#include "screens/PushManager.h"
#include "uikit/AnalyticsEvents.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/GameEventController.h"

namespace tavlo::testing {
namespace {

// Long enough for the slowest routine (the daily one, 3.35 s) and the bonus coins' flight after it.
constexpr double kRoutineSeconds = 4.5;

// Runs a level to its end on the real play screen. A test calls StartAt to fill the store and
// start the game, then FinishLevel to spell the words and wait for the screen; after that it looks
// up elements by path, taps them, and compares balances and progress with those read when the
// screen appeared.
class LevelCompleteScreen : public PackagedPlayScreen {
 protected:
  // Each test starts the game where its case needs it.
  void SetUp() override {}

  // A game whose level in progress is `playing`, with `unlock` the newest unlocked level and the
  // given bonus words already found on it.
  void StartAt(int playing, int unlock, const std::string& bonusWords = "") {
    // The store is replaced and filled before StartGame, which reads the level in progress from
    // it; the last check proves that it did. Every call therefore begins from a fresh store, and
    // several can follow one another in a test.
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    LanguageService::ResetToFirstUse();  // the store's keys are the packaged language's
    IntroduceEveryBooster();
    PlayerPrefs::SetInt(GameData::UnlockLevelKey(), unlock);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), playing);
    if (!bonusWords.empty()) GameData::SetBonusDictionaryWordString(bonusWords);
    // A fatal failure in a helper leaves only that helper. The wrapper, here and at the calls in
    // the tests, makes the caller stop as well.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_EQ(GameInfoHolder::Instance->currentLevel()->order, playing);
  }
  // The last level of the first series, read from the packaged catalogue.
  int FirstSeriesEnd() {
    // Starts a game of its own just to read the catalogue, so a test calls this before the StartAt
    // it wants to keep. The call is not wrapped because a fatal assertion cannot stand in a
    // function that returns a value.
    StartAt(1, 1);
    return GameInfoHolder::Instance->currentLevel()->Series()->lastLevelAtSet;
  }
  // Spells every word of the level in progress and waits for the level-complete screen to appear.
  void FinishLevel() {
    ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
    const int words = static_cast<int>(board->levelWords.size());
    for (int w = 0; w < words; ++w) SpellWord(w);
    // Waits up to 5 s of engine time. The order of the conditions matters: the controller is asked
    // only once the scene and its view are there.
    ASSERT_TRUE(h.RunUntil(
        [this] {
          return current() == SceneType::GameComplete && complete() &&
                 CompleteLevelViewController::Instance->shown;
        },
        5));
  }
  CompleteGameView* complete() const { return SceneObject::FindObjectOfType<CompleteGameView>(true); }
  SceneObject* Element(const std::string& path) const { return complete()->gameObject->FindChild(path); }
  // True only when the element and its parents are active. A path that finds nothing counts as not
  // shown, which lets a test ask about parts that may be absent.
  bool Shown(const std::string& path) const {
    SceneObject* element = Element(path);
    return element && element->activeInHierarchy();
  }
  // Unlike Shown, needs the path to exist and to carry a text.
  std::string TextOf(const std::string& path) const { return Element(path)->GetComponent<Text>()->text; }
  void TapElement(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    // A real tap at the element's place on the screen, so it goes through input handling and can
    // be blocked as a player's would.
    h.Tap(Element(path)->rectTransform()->position().xy());
  }
  // The effects and interface sounds asked for from now on.
  void RecordSounds() {
    // The lists belong to the fixture and are not emptied here, so a test that records in a loop
    // has to clear them itself.
    SoundManager::effectRequested = [this](const std::string& name, bool) { effects.push_back(name); };
    SoundManager::uiRequested = [this](const std::string& name) { interfaceSounds.push_back(name); };
  }
  int Effects(const std::string& name) const {
    return static_cast<int>(std::count(effects.begin(), effects.end(), name));
  }
  static float Coins() { return GameData::Instance->CoinBalance(); }
  // Takes the field as a pointer to member and reads it from the loaded configuration, so the
  // expected amounts follow the configuration instead of being repeated here.
  static float Config(float ConfigClass::*member) { return (*GameConfig::config).*member; }

  std::vector<std::string> effects, interfaceSounds;
};

TEST_F(LevelCompleteScreen, TheLastWordOfALevelPlaysTheWinOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  // Recording starts before the last word, because the win sounds while the level is being
  // finished, not on the next screen.
  RecordSounds();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  EXPECT_EQ(Effects("win"), 1);
}

// Words found less than a word animation apart: each word's animation ends on a complete level, but the
// level completes once, progress moves on by one level, and the level-complete screen comes.
TEST_F(LevelCompleteScreen, WordsFoundInQuickSuccessionCompleteTheLevelOnce) {
  // The pause before the last word: none, or just short of the animation of the word before.
  for (const double pause : {0.0, 0.4}) {
    SCOPED_TRACE("pause before the last word " + std::to_string(pause));
    ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
    ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
    const int words = static_cast<int>(board->levelWords.size());
    // With a single word there would be no word before the last one to overlap with.
    ASSERT_GE(words, 2);
    int completions = 0;
    // Counts the event itself, as a second completion might otherwise show only in its effects.
    Subscription s = GameEventController::Instance->onLevelCompleted.Subscribe([&] { ++completions; });
    RecordSounds();
    LogCapture log;
    for (int w = 0; w < words; ++w) {
      // The other words follow each other without a pause; only the gap before the last one is
      // varied.
      if (w == words - 1) h.RunFor(pause);
      std::vector<Vector2> points;
      for (TavloLetter* block : *board->wordLayoutDic.Find(w))
        points.push_back(block->rectTransform()->position().xy());
      // Swipes across the word's own blocks instead of calling SpellWord, so the test alone
      // decides how much time passes between words.
      h.Swipe(points);
    }
    h.RunFor(kRoutineSeconds);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Effects("win"), 1);
    // Level 1 was completed, so a second completion would show here as 3.
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);
    EXPECT_EQ(GameData::UnlockLevel(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(current(), SceneType::GameComplete);
    // Ends the subscription before the game is torn down.
    s = {};
    // The list outlives the pass, and the next one must count its wins from zero.
    effects.clear();
    // The next pass starts its own game, so this one is ended by hand. The framework calls
    // TearDown again after the last pass, so it has to bear a second call.
    TearDown();
  }
}

TEST_F(LevelCompleteScreen, AFirstCompletionMidSeriesPaysTheBonusWordsOnceAndNextOpensTheFollowingLevel) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1, "ONE,TWO,SIX"));
  const std::shared_ptr<WordSeries> series = GameInfoHolder::Instance->currentLevel()->Series();
  // Level 1 must not end its series, or the screen would offer Collect in place of Next.
  ASSERT_GT(series->lastLevelAtSet, 1);
  GameData::SetPlayingGameBrilliancePoint(5);
  const int brilliance = GameData::Instance->BrilliancePoint();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  // Read once the screen is up but before its routine has paid, so the later difference is the
  // screen's payout alone.
  const float coins = Coins();
  const int earned = GameData::PlayingGameBrilliancePoint();
  // The 5 points set above are a lower bound, since playing the level may add to them.
  ASSERT_GE(earned, 5);
  RecordSounds();
  EXPECT_EQ(complete()->currentCase(), CompleteGameView::Case::FirstCompletion);
  EXPECT_FALSE(complete()->seriesEnd());

  // The sun first, the buttons last.
  h.RunFor(1);
  // After one second the routine is still under way: the sun is up and the buttons are not, so the
  // player cannot leave before the payouts.
  EXPECT_TRUE(Shown("Tools/Sun"));
  EXPECT_FALSE(Shown("Tools/Buttons"));
  h.RunFor(kRoutineSeconds);
  EXPECT_TRUE(Shown("Tools/Title"));
  EXPECT_TRUE(Shown("Tools/Buttons/Next/Button"));
  EXPECT_FALSE(Shown("Tools/Buttons/Collect"));
  EXPECT_FALSE(Shown("Tools/Buttons/Daily"));
  EXPECT_FALSE(Shown("Tools/Buttons/Next/Video")) << "no rewarded video is ready";
  // Level 1 is the first of its series, so the bar reads 1 out of the series' number of levels.
  EXPECT_EQ(TextOf("Tools/Progress/Bar/Text"), series->name + " 1/" + std::to_string(series->levels));

  // Three bonus words were stored, so three times the coins for one.
  EXPECT_FLOAT_EQ(Coins(), coins + 3 * Config(&ConfigClass::bonus_coins));
  EXPECT_EQ(GameData::Instance->BrilliancePoint(), brilliance + earned);
  // The level's points are moved, not copied: they are added to the balance and their own counter
  // goes back to 0, so they cannot be added twice.
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 0);
  EXPECT_EQ(Effects("welldone"), 1);
  EXPECT_EQ(GameData::UnlockLevel(), 2);

  TapElement("Tools/Buttons/Next/Button");
  h.Step();
  // The whole list is compared, so any further interface sound since recording began would fail
  // too.
  EXPECT_EQ(interfaceSounds, std::vector<std::string>{"play"});
  h.RunFor(4);
  EXPECT_EQ(current(), SceneType::GamePlay);
  ShowPlayScreen();
  EXPECT_EQ(board->currentLevel->order, 2);
  // The same balances again, now on the next level: going on must neither pay a second time nor
  // move progress further.
  EXPECT_FLOAT_EQ(Coins(), coins + 3 * Config(&ConfigClass::bonus_coins));
  EXPECT_EQ(GameData::Instance->BrilliancePoint(), brilliance + earned);
  EXPECT_EQ(GameData::UnlockLevel(), 2);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);
}

// The dictionary button comes with a level's first found word: the level Next opens has none yet.
TEST_F(LevelCompleteScreen, TheNextLevelOpensWithoutTheDictionaryButton) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  h.RunFor(kRoutineSeconds);
  TapElement("Tools/Buttons/Next/Button");
  h.RunFor(4);
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  ASSERT_EQ(board->currentLevel->order, 2);
  // Finishing level 1 had brought the button in, so this also shows that its state does not carry
  // over to the next level.
  EXPECT_FALSE(view->AaBtn->didEnter);
  // Out of sight, not only marked out: its face waits below the screen's edge.
  RectTransform* face = view->AaBtn->gameObject->FindChild("Face")->rectTransform();
  EXPECT_NEAR(face->anchoredPosition.y, -420, 1);
  // One found word is enough to bring the button in, and its face slides from -420 up to its
  // resting place at 0.
  SpellWord(0);
  EXPECT_TRUE(view->AaBtn->didEnter);
  EXPECT_NEAR(face->anchoredPosition.y, 0, 1);
}

TEST_F(LevelCompleteScreen, ARestartBeforeNextKeepsThePayoutAndOpensTheFollowingLevel) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1, "ONE,TWO"));
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();  // with what the board paid (reward letters); the screen pays after this
  h.RunFor(kRoutineSeconds);
  // Two bonus words were stored, and the screen has already paid them when the routine is over.
  const float paid = coins + 2 * Config(&ConfigClass::bonus_coins);
  ASSERT_FLOAT_EQ(Coins(), paid);

  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_FLOAT_EQ(Coins(), paid);
  EXPECT_EQ(GameData::UnlockLevel(), 2);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);
  // The words are gone from the store, so the restarted game finds nothing left to pay.
  EXPECT_EQ(GameData::BonusDictionaryWordString(), "");
  ShowPlayScreen();
  EXPECT_EQ(board->currentLevel->order, 2);
  EXPECT_FLOAT_EQ(Coins(), paid);
}

// The game may stop while the screen is up, before its payouts: what the level earned is still paid,
// once, when the game starts again.
TEST_F(LevelCompleteScreen, ARestartBeforeThePayoutsStillPaysTheBonusWordsAndTheSeriesRewardOnce) {
  // Read before the loop, because finding it starts a game that replaces the store.
  const int end = FirstSeriesEnd();
  // The last two fields say what is still owed at the restart. At once, nothing has been paid: two
  // bonus words are owed, and at a series end its reward too. After 4.5 s the screen has paid the
  // words, so only the reward that waits for Collect is left.
  struct Case {
    const char* name;
    int level;
    double secondsOnScreen;
    float bonusWords, seriesRewards;
  };
  for (const Case& c : {Case{"mid-series, at once", 1, 0, 2, 0}, Case{"series end, at once", end, 0, 2, 1},
                        Case{"series end, before Collect", end, kRoutineSeconds, 0, 1}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StartAt(c.level, c.level, "ONE,TWO"));
    ASSERT_NO_FATAL_FAILURE(FinishLevel());
    h.RunFor(c.secondsOnScreen);
    const float paidOnScreen = c.secondsOnScreen > 0 ? 2 * Config(&ConfigClass::bonus_coins) : 0;
    // Takes off what the screen has already paid, giving the balance at its appearance. The two
    // series-end cases thus end on the same sum: two bonus words and one series reward.
    const float coins = Coins() - paidOnScreen;
    const float owed = c.bonusWords * Config(&ConfigClass::bonus_coins) +
                       c.seriesRewards * Config(&ConfigClass::chapter_reward_coins);
    ASSERT_NO_FATAL_FAILURE(Restart());
    h.RunFor(kRoutineSeconds);
    EXPECT_FLOAT_EQ(Coins(), coins + paidOnScreen + owed);
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), c.level + 1);
    // The second restart shows that the debt was cleared when it was paid, not merely paid at each
    // start.
    ASSERT_NO_FATAL_FAILURE(Restart());
    h.RunFor(kRoutineSeconds);
    EXPECT_FLOAT_EQ(Coins(), coins + paidOnScreen + owed) << "paid once";
    TearDown();
  }
}

TEST_F(LevelCompleteScreen, AFirstCompletionAtTheSeriesEndCollectsTheSeriesRewardOnceAndOpensTheChapters) {
  const int end = FirstSeriesEnd();
  ASSERT_NO_FATAL_FAILURE(StartAt(end, end));
  const std::shared_ptr<WordSeries> series = GameInfoHolder::Instance->currentLevel()->Series();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();  // with what the board paid (reward letters); the screen pays after this
  EXPECT_EQ(complete()->currentCase(), CompleteGameView::Case::FirstCompletion);
  EXPECT_TRUE(complete()->seriesEnd());
  h.RunFor(kRoutineSeconds);
  // At a series end Collect takes the place of Next. Its video button stays hidden as well,
  // because no video has been made ready.
  EXPECT_FALSE(Shown("Tools/Buttons/Next"));
  EXPECT_FALSE(Shown("Tools/Buttons/Collect/Video"));
  EXPECT_EQ(TextOf("Tools/Buttons/Collect/Button/Label"),
            "COLLECT " + std::to_string(static_cast<int>(Config(&ConfigClass::chapter_reward_coins))));
  EXPECT_TRUE(Shown("Tools/Progress/Done"));
  EXPECT_FALSE(Shown("Tools/Progress/Bar"));
  EXPECT_EQ(TextOf("Tools/Progress/Done/Text"), series->name + " PUZZLES COMPLETE!");
  EXPECT_FLOAT_EQ(Coins(), coins) << "nothing is paid before Collect";

  // The place is remembered before the first tap, because the second one must hit the same point
  // whatever has become of the button by then.
  const Vector2 collect = Element("Tools/Buttons/Collect/Button")->rectTransform()->position().xy();
  h.Tap(collect);
  h.Step();
  h.Tap(collect);  // the buttons took no second tap
  // The coins are there one step after the tap, well before the chapters open, and a second tap
  // adds nothing.
  EXPECT_FLOAT_EQ(Coins(), coins + Config(&ConfigClass::chapter_reward_coins));
  // Together with the step above this stays short of 0.55 s; the 0.5 s run further down takes it
  // past.
  h.RunFor(0.3);
  EXPECT_EQ(current(), SceneType::GameComplete) << "the chapters open 0.55 s after Collect";
  // The chapter screen is told of the finished series when it opens; it clears the news once shown.
  bool finishToldOnOpening = false;
  // Listens to the change itself, since the flags are cleared again by the time the test could
  // look at them.
  Subscription opening =
      ApplicationSceneManager::Instance->onPresentingSceneChange.Subscribe([&](SceneType, SceneType to) {
        if (to == SceneType::ChapterSelect)
          finishToldOnOpening = ChapterSelectFlags::FinishSeries || ChapterSelectFlags::FinishChapter;
      });
  h.RunFor(0.5);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  EXPECT_TRUE(finishToldOnOpening);
  h.RunFor(2);
  // The chapter screen must not pay the same reward again.
  EXPECT_FLOAT_EQ(Coins(), coins + Config(&ConfigClass::chapter_reward_coins));
  EXPECT_EQ(GameData::UnlockLevel(), end + 1);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), end + 1);
  EXPECT_FALSE(ChapterSelectFlags::FinishSeries || ChapterSelectFlags::FinishChapter);
}

TEST_F(LevelCompleteScreen, AReplayOfAnOlderLevelPaysNothingAndNextOpensTheFollowingLevel) {
  // Level 1 is played with level 3 already unlocked, which makes it a replay. The bonus words and
  // points are set so that there would be something to pay.
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 3, "ONE,TWO,SIX"));
  GameData::SetPlayingGameBrilliancePoint(5);
  const int brilliance = GameData::Instance->BrilliancePoint();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();
  RecordSounds();
  EXPECT_EQ(complete()->currentCase(), CompleteGameView::Case::Replay);
  // The early routine has the buttons up at once.
  h.RunFor(0.5);
  // A first completion still hides its buttons after a full second; a replay has nothing to pay
  // first, so they are up after half of one.
  EXPECT_TRUE(Shown("Tools/Buttons/Next/Button"));
  EXPECT_EQ(TextOf("Tools/Progress/Bar/Text"), complete()->completedSeries()->name + " 1/" +
                                                   std::to_string(complete()->completedSeries()->levels));
  h.RunFor(kRoutineSeconds);
  // The stored bonus words and the points earn nothing on a replay.
  EXPECT_FLOAT_EQ(Coins(), coins);
  EXPECT_EQ(GameData::Instance->BrilliancePoint(), brilliance);
  EXPECT_EQ(Effects("welldone"), 0);
  TapElement("Tools/Buttons/Next/Button");
  h.RunFor(4);
  ShowPlayScreen();
  EXPECT_EQ(board->currentLevel->order, 2);
  EXPECT_FLOAT_EQ(Coins(), coins);
  // The newest unlocked level stays 3, while the level in progress moves from 1 to 2: a replay
  // goes on through levels already open.
  EXPECT_EQ(GameData::UnlockLevel(), 3);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);
}

TEST_F(LevelCompleteScreen, AReplayAtTheSeriesEndPaysNoSeriesRewardAndNextOpensTheChapters) {
  const int end = FirstSeriesEnd();
  // Two levels beyond the series end are open, so finishing its last level again is a replay.
  ASSERT_NO_FATAL_FAILURE(StartAt(end, end + 2));
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();  // with what the board paid (reward letters); the screen pays after this
  EXPECT_EQ(complete()->currentCase(), CompleteGameView::Case::Replay);
  EXPECT_TRUE(complete()->seriesEnd());
  h.RunFor(kRoutineSeconds);
  EXPECT_FALSE(Shown("Tools/Buttons/Collect"));
  TapElement("Tools/Buttons/Next/Button");
  h.Step();
  // With no reward to collect the chapters open within a step, without the 0.55 s that follow
  // Collect.
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  h.RunFor(2);
  EXPECT_FLOAT_EQ(Coins(), coins);
  EXPECT_EQ(GameData::UnlockLevel(), end + 2);
  // The level in progress still moves on to the first one after the series, though the chapters
  // are shown and not that level.
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), end + 1);
}

TEST_F(LevelCompleteScreen, RateCheckRaisesTheRatingOnAReviewLevelOnlyWhileUnrated) {
  struct Case {
    const char* name;
    bool reviewLevel, rated, raised;
  };
  for (const Case& c :
       {Case{"review level, unrated", true, false, true}, Case{"review level, rated", true, true, false},
        Case{"other level, unrated", false, false, false}}) {
    SCOPED_TRACE(c.name);
    // A first start only to have the configuration loaded, so that a review level can be picked
    // from it; the second start below plays it.
    ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
    const std::vector<int32_t> reviewLevels = GameConfig::config->review_level;
    ASSERT_FALSE(reviewLevels.empty());
    const int level = c.reviewLevel ? reviewLevels.front() : 2;
    // Makes sure that level 2 really is no review level in the loaded configuration, without which
    // the third case would prove nothing.
    ASSERT_TRUE(c.reviewLevel ||
                std::find(reviewLevels.begin(), reviewLevels.end(), level) == reviewLevels.end());
    ASSERT_NO_FATAL_FAILURE(StartAt(level, level));
    GameData::SetIsRated(c.rated);
    int raised = 0;
    Subscription s = GUIEventHandler::Instance->onRateViewDisplay.Subscribe([&] { ++raised; });
    ASSERT_NO_FATAL_FAILURE(FinishLevel());
    // Runs the whole routine first, to show that the rating is not raised over the payouts.
    h.RunFor(kRoutineSeconds);
    EXPECT_EQ(raised, 0) << "the rating waits for the way on";
    // A review level may also end its series, and then the way on is Collect.
    TapElement(complete()->seriesEnd() ? "Tools/Buttons/Collect/Button" : "Tools/Buttons/Next/Button");
    h.RunFor(1);
    EXPECT_EQ(raised, c.raised ? 1 : 0);
    s = {};
    TearDown();
  }
}

// A video ready through a stand-in bridge that plays it to its end, or closes it early.
class LevelCompleteVideo : public LevelCompleteScreen {
 protected:
  void ReadyVideo(bool completes) {
    ADClient::bridge.rewardVideoReady = [] { return true; };
    ADClient::bridge.showRewardVideo = [completes] {
      if (completes)
        GUIEventHandler::Instance->RewardVideoCompleted();
      else
        GUIEventHandler::Instance->RewardVideoInterrupted();
    };
  }
};

TEST_F(LevelCompleteVideo, TheNextVideoPaysItsRewardAndTenCoinsAndOpensTheFollowingLevel) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  ReadyVideo(true);
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();  // with what the board paid (reward letters); the screen pays after this
  h.RunFor(kRoutineSeconds);
  // The label promises the sum of both parts, the configured video reward and the 10 extra coins,
  // and the balance below must rise by exactly that.
  EXPECT_EQ(TextOf("Tools/Buttons/Next/Video/Label"),
            "+" + std::to_string(static_cast<int>(Config(&ConfigClass::video_reward_coins)) + 10));
  TapElement("Tools/Buttons/Next/Video");
  h.Step();
  EXPECT_FLOAT_EQ(Coins(), coins + Config(&ConfigClass::video_reward_coins) + 10);
  // The request is marked as this screen's own, which is how the result is told apart from a video
  // watched elsewhere.
  EXPECT_EQ(ADClient::rewardType, RewardType::LevelComplete);
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::GamePlay);
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 2);
}

TEST_F(LevelCompleteVideo, AtTheSeriesEndTheVideoDoublesTheRewardAndAnEarlyCloseStillPaysIt) {
  const int end = FirstSeriesEnd();
  // A watched video pays the series reward twice in all. One closed early pays it once, so trying
  // the video never costs the player the reward.
  for (bool completes : {true, false}) {
    SCOPED_TRACE(completes ? "watched" : "closed early");
    ASSERT_NO_FATAL_FAILURE(StartAt(end, end));
    ReadyVideo(completes);
    ASSERT_NO_FATAL_FAILURE(FinishLevel());
    const float coins = Coins();
    h.RunFor(kRoutineSeconds);
    TapElement("Tools/Buttons/Collect/Video");
    h.RunFor(1);
    EXPECT_EQ(current(), SceneType::ChapterSelect);
    const float reward = Config(&ConfigClass::chapter_reward_coins);
    // The total is two rewards and nothing more: the general video reward is not added here,
    // unlike with Next.
    EXPECT_FLOAT_EQ(Coins(), coins + (completes ? 2 * reward : reward));
    TearDown();
  }
}

// The video button shows while a video is ready; one that is gone by the tap leaves the player a way on.
TEST_F(LevelCompleteVideo, AVideoNoLongerReadyAtTheTapGoesOnAsNext) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  ReadyVideo(true);
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();
  h.RunFor(kRoutineSeconds);
  ASSERT_TRUE(Shown("Tools/Buttons/Next/Video"));
  // Ready while the button was put up, gone before the tap: the tap must neither wait for a video
  // nor pay for one.
  ADClient::bridge.rewardVideoReady = [] { return false; };
  TapElement("Tools/Buttons/Next/Video");
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::GamePlay);
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 2);
  EXPECT_FLOAT_EQ(Coins(), coins);
}

TEST_F(LevelCompleteVideo, AVideoForAnotherScreenIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  ReadyVideo(true);
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const float coins = Coins();  // with what the board paid (reward letters); the screen pays after this
  h.RunFor(kRoutineSeconds);
  // The result is raised by hand with another reward type set, as though the video had been
  // started from a different place. The screen must stay where it is and add none of its own 10
  // coins.
  ADClient::rewardType = RewardType::Icon;
  GUIEventHandler::Instance->RewardVideoCompleted();
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::GameComplete);
  // Only the video's own credit, which belongs to the coin manager.
  EXPECT_FLOAT_EQ(Coins(), coins + Config(&ConfigClass::video_reward_coins));
}

TEST_F(LevelCompleteScreen,
       ADailyPuzzleAddsBrillianceAndItsButtonGrantsBoostersAndFliesTheStarToTheCalendar) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  std::vector<std::string> events;
  Subscription analytics =
      AnalyticsEvents::onEvent.Subscribe([&](const std::string& e) { events.push_back(e); });
  // The mode is switched after the start, so the play screen has to be shown again for the level
  // to be played as a daily puzzle.
  GameData::curGameMode = GameMode::Daily;
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreenAgain());
  GameData::SetPlayingGameBrilliancePoint(4);
  const int brilliance = GameData::Instance->BrilliancePoint();
  // Counted beforehand, because the button is expected to add exactly one of each.
  const int hints = GameData::FreeHintCount(), shuffles = GameData::FreeShuffleCount(),
            wholeWords = GameData::FreeWholeWordCount();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  // Read before the routine runs, which moves these points to the balance.
  const int earned = GameData::PlayingGameBrilliancePoint();
  EXPECT_EQ(complete()->currentCase(), CompleteGameView::Case::Daily);
  // Exactly one event is expected between the subscription and the screen's appearance.
  EXPECT_EQ(events, std::vector<std::string>{"DailyChallengeDone"});
  h.RunFor(kRoutineSeconds);
  EXPECT_EQ(GameData::Instance->BrilliancePoint(), brilliance + earned);
  EXPECT_TRUE(Shown("Tools/DailyStar"));
  EXPECT_TRUE(Shown("Tools/Buttons/Daily/Button"));
  EXPECT_FALSE(Shown("Tools/Buttons/Next"));
  EXPECT_FALSE(Shown("Tools/Progress"));

  TapElement("Tools/Buttons/Daily/Button");
  h.Step();
  // The mode goes back to normal at the tap, before the star flies, so leaving early would not
  // keep the game in daily mode.
  EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
  EXPECT_TRUE(HomeViewFlags::isBackFormDaily);
  EXPECT_EQ(GameData::FreeHintCount(), hints + 1);
  EXPECT_EQ(GameData::FreeShuffleCount(), shuffles + 1);
  EXPECT_EQ(GameData::FreeWholeWordCount(), wholeWords + 1);
  h.RunFor(0.7);
  EXPECT_TRUE(Element("Star")->activeSelf()) << "the star shows once the tools have faded";
  // The tools fade as a group; the star is found outside them, so it stays visible when their
  // alpha is 0.
  EXPECT_FLOAT_EQ(Element("Tools")->GetComponent<CanvasGroup>()->alpha, 0);
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::Calendar);
  EXPECT_EQ(GameData::Instance->BrilliancePoint(), brilliance + earned);
}

TEST_F(LevelCompleteScreen, TheSunPulsesOnTheLastLinesArrivalWithConfetti) {
  // A replay, in which no marker flies to the sun: the only pulses are those this test asks for.
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 3));
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  h.RunFor(kRoutineSeconds);
  RectTransform* sun = Element("Tools/Sun")->rectTransform();
  auto* confetti = Element("Confetti")->GetComponent<ParticleSystem>();
  ASSERT_FLOAT_EQ(sun->localScale.x, 1);
  // An arrival that is not the last must leave the sun at rest and set off nothing.
  complete()->SunScale(false);
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(sun->localScale.x, 1);
  EXPECT_FALSE(confetti->isPlaying());
  // The pulse in time: 0.8 of the size after 0.5 s, confetti by 0.6 s, full size again by 1 s.
  complete()->SunScale(true);
  h.RunFor(0.5);
  EXPECT_NEAR(sun->localScale.x, 0.8f, 0.02f);
  h.RunFor(0.1);
  EXPECT_TRUE(confetti->isPlaying());
  h.RunFor(0.4);
  EXPECT_FLOAT_EQ(sun->localScale.x, 1);
}

// The found-word markers of a completed level, with the OnLineMoveOver calls as they land.
class LevelCompleteMarkers : public LevelCompleteScreen {
 protected:
  // To be called after StartAt, which brings up the controller, and before the level is finished,
  // or landings would be missed. The subscription is a member so that it lasts through the test.
  void Record() {
    ASSERT_NE(LinesController::instance, nullptr);
    landed_ = LinesController::instance->OnLineMoveOver.Subscribe(
        [this](bool isLast) { landings.push_back(isLast); });
  }
  // Plain pointers taken from the controller's weak references. A test takes them while the
  // level's lines are still listed, because the next level empties that list.
  static std::vector<GameLine*> Markers() {
    std::vector<GameLine*> markers;
    for (const WeakRef<GameLine>& ref : LinesController::instance->LineList) markers.push_back(ref.get());
    return markers;
  }
  std::vector<bool> landings;

 private:
  Subscription landed_;
};

TEST_F(LevelCompleteMarkers, AFirstCompletionFliesEveryMarkerToTheSunAndTheLastOnePulsesIt) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 1));
  ASSERT_NO_FATAL_FAILURE(Record());
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  const size_t words = board->levelWords.size();
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const std::vector<GameLine*> markers = Markers();
  // One marker for each word of the level.
  ASSERT_EQ(markers.size(), words);
  RectTransform* flight = LinesController::instance->CompleteLineRoot.get();
  ASSERT_NE(flight, nullptr);
  for (GameLine* marker : markers) {
    // For the flight the markers hang under a root of their own, not the one they rest under on
    // the board.
    EXPECT_EQ(marker->Transform()->parent(), flight);
    EXPECT_FLOAT_EQ(marker->Transform()->localScale.x, 1) << "seen once the level is complete";
  }
  // The drop (0.7 s), the stagger (0.05 s a marker) and the curve (0.5 to 0.8 s). The last marker's landing
  // starts the sun's pulse: it shrinks to 0.8 over 0.5 s, then the confetti go off.
  auto lastLanded = [this] { return std::find(landings.begin(), landings.end(), true) != landings.end(); };
  ASSERT_TRUE(h.RunUntil(lastLanded, 3));
  RectTransform* sunRect = Element("Tools/Sun")->rectTransform();
  // Nearly the whole 0.5 s of shrinking, so the sun must be well on its way from 1 to 0.8.
  h.RunFor(0.45);
  EXPECT_LT(sunRect->localScale.x, 0.9f);
  h.RunFor(0.1);
  EXPECT_TRUE(Element("Confetti")->GetComponent<ParticleSystem>()->isPlaying());
  // The marker flagged as last need not be the last to land. It leaves 0.05 s after the one
  // before, but with a curve of 0.5 s it arrives after 0.55 s, ahead of a neighbour whose curve
  // takes 0.8 s. So the rest are waited for here.
  ASSERT_TRUE(h.RunUntil([this, &markers] { return landings.size() == markers.size(); }, 1));
  EXPECT_EQ(std::count(landings.begin(), landings.end(), true), 1)
      << "only the last marker says it is the last";
  h.RunFor(0.3);
  const Vector3 sun = sunRect->position();
  for (GameLine* marker : markers) {
    EXPECT_NEAR(marker->Transform()->position().x, sun.x, 1);
    EXPECT_NEAR(marker->Transform()->position().y, sun.y, 1);
    const Color c = marker->Face()->color;
    // Compared channel by channel with a tolerance, as a blended colour need not match to the last
    // bit.
    for (auto [got, want] : {std::pair{c.r, LineColor::SunColor.r}, std::pair{c.g, LineColor::SunColor.g},
                             std::pair{c.b, LineColor::SunColor.b}, std::pair{c.a, LineColor::SunColor.a}})
      EXPECT_NEAR(got, want, 1e-4f) << "the markers turn the sun's colour";
    EXPECT_FLOAT_EQ(marker->Face()->gameObject->rectTransform()->localScale.x, 0) << "gone into the sun";
  }

  // Next: the next level's screen starts without them.
  h.RunFor(kRoutineSeconds);
  ASSERT_NO_FATAL_FAILURE(TapElement("Tools/Buttons/Next/Button"));
  ASSERT_TRUE(h.RunUntil([this] { return current() == SceneType::GamePlay; }, 3));
  h.RunFor(2);
  // The list is emptied for the new level, while the old markers are only switched off, which is
  // why they can still be asked.
  EXPECT_TRUE(LinesController::instance->LineList.empty());
  for (GameLine* marker : markers) EXPECT_FALSE(marker->gameObject->activeSelf());
}

TEST_F(LevelCompleteMarkers, AReplayShrinksTheMarkersWhereTheyAreAndNoneFlies) {
  ASSERT_NO_FATAL_FAILURE(StartAt(1, 3));
  ASSERT_NO_FATAL_FAILURE(Record());
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  const std::vector<GameLine*> markers = Markers();
  ASSERT_FALSE(markers.empty());
  h.RunFor(3);
  // No landing is reported, so nothing tells the sun to pulse on a replay.
  EXPECT_TRUE(landings.empty());
  for (GameLine* marker : markers) {
    // Still under the board's own root: the markers shrink to 0 in place and are never moved to
    // the flight's.
    EXPECT_EQ(marker->Transform()->parent(), LinesController::instance->LinesRoot.get());
    EXPECT_FLOAT_EQ(marker->Transform()->localScale.x, 0);
  }
}

// Needs no game or engine, since the rule is a static function of the unlock level alone. The
// lists hold both sides of an edge: 9 is offered and 10 is not, 104 is and 105 is not.
TEST(LevelCompletePromotion, ThePanelIsOfferedAtItsUnlockLevels) {
  for (int u : {7, 8, 9, 12, 15, 104, 109}) EXPECT_TRUE(CompleteLevelViewController::OffersPromotion(u)) << u;
  for (int u : {1, 6, 10, 11, 100, 105}) EXPECT_FALSE(CompleteLevelViewController::OffersPromotion(u)) << u;
}

TEST_F(LevelCompleteScreen, AnOfferedPromotionPushesTheBottomBarUpAndLeavingPullsItBack) {
  // Levels 7 and 8 are both offered, so the case holds whether the unlock level is taken before or
  // after this completion.
  ASSERT_NO_FATAL_FAILURE(StartAt(7, 7));
  int pulls = 0;
  std::vector<bool> banner;
  PushManager::push = [] { return 0; };
  PushManager::pull = [&] { ++pulls; };
  ADClient::bridge.setBanner = [&](bool show) { banner.push_back(show); };
  RectTransform* bar = UIViewController::Instance->BottomViewRect.get();
  ASSERT_NE(bar, nullptr);
  // Read before the level is finished, as the place to which the bar has to return.
  const float resting = bar->anchoredPosition.y;
  ASSERT_NO_FATAL_FAILURE(FinishLevel());
  h.RunFor(1);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, UIViewController::kBarPushedY);
  // The banner is hidden while the bar is pushed up, and shown again only on leaving.
  EXPECT_EQ(banner, std::vector<bool>{false});
  h.RunFor(kRoutineSeconds);
  TapElement(complete()->seriesEnd() ? "Tools/Buttons/Collect/Button" : "Tools/Buttons/Next/Button");
  h.RunFor(2);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, resting);
  EXPECT_EQ(pulls, 1);
  // The whole sequence: hidden once, shown once, with no repeated calls in between.
  EXPECT_EQ(banner, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace tavlo::testing
