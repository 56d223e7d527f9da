// The order of the hub's listeners and the step from the last found word to the level-complete screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "PlayScreenBoard.h"
#include "board/MatchedWordHandler.h"
#include "board/PlayFixtures.h"
#include "progress/PlayerCoinManager.h"
#include "progress/ProgressFixtures.h"
#include "uikit/GameEventController.h"

namespace tavlo::testing {
namespace {

// Subscribes to the level-completed event when it starts, as the board's handlers do.
class LateListener : public Behaviour {
 public:
  // Must be set before the event is raised, since calling an empty std::function throws. The
  // handler reads it at each call, so it may be assigned before or after Start.
  std::function<void()> onCompleted;
  // Subscribes through Instance, so a hub has to be published before this object's first frame.
  void Start() override {
    Listen(GameEventController::Instance->onLevelCompleted.Subscribe([this] { onCompleted(); }));
  }
};

// Adds nothing to ProgressScene but a suite name of its own for the hub's tests.
class HubWiring : public ProgressScene {};

// Checks an order of three steps within one raise: progress is stored, the level's found words are
// cleared, and then the board's listener runs. The report is raised during the first step and the
// board's callback runs in the last, so what each of them sees of the stored words pins down the
// order.
TEST_F(HubWiring, LevelCompletedStoresProgressBeforeClearingTheLevelAndBeforeTheBoard) {
  GameEventController* hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
  LateListener* board = SceneObject::Create("Board")->AddComponent<LateListener>();
  bool boardSawClearedLevel = false;
  int boardSawLevel = 0;
  // Records what the store looks like at the moment the board is told. Reading it after the raise
  // would not show which handler came first.
  board->onCompleted = [&] {
    boardSawClearedLevel = !PlayerPrefs::HasKey(GameData::matchLevelWordKey());
    boardSawLevel = GameData::LastPlayingLevelOrder();
  };
  StartScene();
  PlaceOn(3, 3);
  // Found words have to be stored beforehand, or the key's absence in the board's callback would
  // prove nothing.
  PlayerPrefs::SetString(GameData::matchLevelWordKey(), "ONE,TWO");
  bool foundWordsKeptWhileStoring = false;
  Subscription report = holder->onCompletedLevelReport.Subscribe(
      [&] { foundWordsKeptWhileStoring = PlayerPrefs::HasKey(GameData::matchLevelWordKey()); });

  const int completedBefore = GameData::CompleteGameCount();
  hub->LevelCompleted();
  EXPECT_TRUE(foundWordsKeptWhileStoring);
  EXPECT_TRUE(boardSawClearedLevel);
  // The level order has already moved on from 3 to 4 when the board hears of the completion.
  EXPECT_EQ(boardSawLevel, 4);
  EXPECT_EQ(GameData::CompleteGameCount(), completedBefore + 1);

  // A hub published later takes the progress store's handlers over: they still run once per raise,
  // and the hub they left reaches them no more.
  GameEventController* next = SceneObject::Create("NextHub")->AddComponent<GameEventController>();
  // Creating a second hub is enough to replace Instance, even though the first one still exists.
  EXPECT_EQ(GameEventController::Instance, next);
  next->LevelCompleted();
  EXPECT_EQ(GameData::CompleteGameCount(), completedBefore + 2);
  // The count stays at two more than at the start. Had the progress store stayed subscribed to the
  // old hub, this raise would have made it three.
  hub->LevelCompleted();
  EXPECT_EQ(GameData::CompleteGameCount(), completedBefore + 2);
}

// A hint adds exactly one to the stored count, and moving on to the next level drops the stored
// found words.
TEST_F(HubWiring, HintsAndTheNextLevelReachTheProgressStore) {
  GameEventController* hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
  StartScene();
  PlayerPrefs::SetString(GameData::matchLevelWordKey(), "ONE");
  const int hintsBefore = GameData::HintTimes();
  hub->PlayerUseHint();
  EXPECT_EQ(GameData::HintTimes(), hintsBefore + 1);
  hub->BeforeGoToNextLevel();
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::matchLevelWordKey()));
}

// The last word's animation ends: the level completes and the level-complete screen follows.
class LevelEnd : public FlowScene {
 protected:
  // Sets up a finished or half-finished level without a board, by filling the word lists directly.
  // The hub is made before the controllers that respond to it.
  void BuildLevel(bool complete) {
    hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
    game = SceneObject::Create("GameController")->AddComponent<GameController>();
    matched = SceneObject::Create("Matched")->AddComponent<MatchedWordHandler>();
    Build();
    // The manager presents Home on its first frame. Each Settle waits out the guard after a
    // change, without which the switch to the play screen could be refused.
    Settle();
    manager->SwitchToPlayGameScene();
    Settle();
    matched->levelWord = {"ONE", "TWO"};
    // The level counts as complete when all its words are matched; with "ONE" alone, "TWO" is
    // still open.
    matched->matchedLevelWord =
        complete ? std::vector<std::string>{"ONE", "TWO"} : std::vector<std::string>{"ONE"};
    completions = hub->onLevelCompleted.Subscribe([this] { ++levelCompleted; });
    GameController::playSoundEffect = [this](const std::string& name) { sounds.push_back(name); };
    GameController::playLevelTitleAnimation = [this] { ++titleAnimations; };
  }
  GameEventController* hub = nullptr;
  GameController* game = nullptr;
  MatchedWordHandler* matched = nullptr;
  Subscription completions;
  int levelCompleted = 0;
  int titleAnimations = 0;
  std::vector<std::string> sounds;
};

TEST_F(LevelEnd, AnUnfinishedLevelGoesOn) {
  BuildLevel(false);
  hub->OnAddWordAnimationComplete();
  // 2 s is longer than the slowest step to the level-complete screen, about 1.7 s in the daily
  // mode, so a late change would show up here.
  h.RunFor(2);
  EXPECT_EQ(levelCompleted, 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(current(), SceneType::GamePlay);
}

// The two times enclose the delay before the screen changes: about 0.5 s in a normal level and
// about 1.7 s in a daily one, where the title animation plays as well.
struct EndCase {
  GameMode mode;
  float before;  // seconds after which the screen has not changed yet
  float after;   // ... and has
  int titleAnimations;
};

TEST_F(LevelEnd, TheLastWordLeadsToTheLevelCompleteScreen) {
  const EndCase cases[] = {{GameMode::Normal, 0.45f, 0.55f, 0}, {GameMode::Daily, 1.65f, 1.75f, 1}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The pointer is null until BuildLevel has run, which marks the first pass. Later passes reuse
    // the scene, so they return from the level-complete screen and clear what was counted.
    if (manager) {
      // Back to the play screen for the next case.
      Settle();
      manager->SwitchToPlayGameScene();
      Settle();
      levelCompleted = 0;
      titleAnimations = 0;
      sounds.clear();
    } else {
      BuildLevel(true);
    }
    // Set after the switch to the play screen, so that the mode applies to the end of the level
    // and not to the way there.
    GameData::curGameMode = c.mode;
    hub->OnAddWordAnimationComplete();
    // The sound, the completed event and the title animation all come within the call. The change
    // of screen is the part that waits.
    EXPECT_EQ(sounds, std::vector<std::string>{"win"});
    EXPECT_EQ(levelCompleted, 1);
    EXPECT_EQ(titleAnimations, c.titleAnimations);
    h.RunFor(c.before);
    EXPECT_EQ(current(), SceneType::GamePlay);
    h.RunFor(c.after - c.before);
    EXPECT_EQ(current(), SceneType::GameComplete);
    // The mode is global; putting it back lets the next pass switch screens under the normal mode
    // again.
    GameData::curGameMode = GameMode::Normal;
  }
}

TEST_F(LevelEnd, ALevelAlreadyCompleteWhenTheBoardReturnsAlsoEnds) {
  BuildLevel(true);
  // BuildLevel does not set this callback itself, so one of the components must have filled it in.
  // Calling it while empty would throw.
  ASSERT_TRUE(matched->checkCompletedWord);
  matched->checkCompletedWord();
  EXPECT_EQ(levelCompleted, 1);
  h.RunFor(0.6);
  EXPECT_EQ(current(), SceneType::GameComplete);
}

// The board on the play screen, with the game controller that ends the level.
class BoardOnPlayScreen : public PlayScreenBoard {
 protected:
  // The game controller has to be there for a finished level to lead anywhere, and the hook counts
  // the finds here in place of a praise on screen.
  void BuildBoard() {
    BuildPlayScreenBoard();
    s.board->crossWordCount = [this] { ++praiseCounts; };
    SceneObject::Create("GameController")->AddComponent<GameController>();
    SceneObject::Create("PlayerCoinManager")->AddComponent<PlayerCoinManager>();
    h.RunFor(3.5);  // the blocks fly in
  }
  int praiseCounts = 0;
};

// Swiping words 1 and 2 leaves word 0 open, and the three hints reveal its letters. The last hint
// has to take the same road as a swipe: praise count, word animation, level end.
TEST_F(BoardOnPlayScreen, TheLastWordFoundByAHintReachesTheLevelCompleteScreen) {
  BuildBoard();
  SwipeWord(1);
  h.RunFor(1);
  SwipeWord(2);
  h.RunFor(1);
  // Three free hints cover the three calls below, which follow one another with no engine time
  // between them.
  GameData::SetFreeHintCount(3);
  for (int i = 0; i < 3; ++i) s.board->RandomRevealOneLetter();
  h.RunFor(0.8 + 0.5 + 0.5 + 0.2);  // the hint's wait, the word's animation, the level-complete delay
  EXPECT_TRUE(s.matched->levelCompleted());
  EXPECT_EQ(current(), SceneType::GameComplete);
  EXPECT_FALSE(manager->isPlayWordAnim);
  EXPECT_EQ(praiseCounts, 3) << "every new answer word counts for the praise, swiped or hinted";
}

TEST_F(BoardOnPlayScreen, ASwitchDuringASwipedWordsAnimationIsRefusedAndLaterAccepted) {
  BuildBoard();
  SwipeWord(0);
  EXPECT_TRUE(manager->isPlayWordAnim);
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::GamePlay);
  // Just past the half second for which the word's animation keeps the guard up.
  h.RunFor(0.55);
  EXPECT_FALSE(manager->isPlayWordAnim);
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  EXPECT_EQ(praiseCounts, 1);
}

// The guard is raised when a word's animation starts. If the board goes away before the animation
// ends, the guard has to be lowered there and then, or the manager would go on refusing to change
// screens.
TEST_F(BoardOnPlayScreen, ABoardThatGoesAwayDuringAWordsAnimationReleasesTheGuard) {
  struct Case {
    const char* name;
    void (*interrupt)(TestNewModeLayout&);
  } cases[] = {
      {"board hidden", [](TestNewModeLayout& board) { board.gameObject->SetActive(false); }},
      {"next level started", [](TestNewModeLayout& board) { board.GameInit(); }},
  };
  BuildBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the board back after the first case hid it; in the first pass it is active already.
    // The wait after it gives the blocks time to fly in before the swipe.
    s.board->gameObject->SetActive(true);
    h.RunFor(3.5);
    // c refers to an element of the array, so the difference is the case's index. Each case thus
    // swipes a word not yet found, 0 and then 1.
    SwipeWord(static_cast<int>(&c - cases));
    ASSERT_TRUE(manager->isPlayWordAnim);
    c.interrupt(*s.board);
    // Read with no engine time after the interruption, so the guard cannot have fallen by the
    // animation running out.
    EXPECT_FALSE(manager->isPlayWordAnim);
  }
  h.RunFor(1);
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

TEST_F(BoardOnPlayScreen, LeavingThePlayScreenDropsTheSwipeAndLocksTheBoardUntilItIsBack) {
  BuildBoard();
  auto centre = [this](int w, int k) {
    return (*s.board->wordLayoutDic.Find(w))[static_cast<size_t>(k)]->rectTransform()->position().xy();
  };
  // Spells word 0 without letting go, so the swipe is still under way when the screen changes.
  h.Press(centre(0, 0));
  h.MoveTo(centre(0, 1));
  h.MoveTo(centre(0, 2));
  ASSERT_EQ(s.picked->pickupedWords.size(), 3u);
  manager->SwitchToSelectChapterScene();
  EXPECT_TRUE(s.picked->pickupedWords.empty());
  // The pointer comes up after the letters were dropped, so word 0 must not be taken. The swipe of
  // word 1 then tries the locked board afresh, and the empty list covers both.
  h.Release();
  SwipeWord(1);
  h.RunFor(1);
  EXPECT_TRUE(s.matched->matchedLevelWord.empty()) << "the board of a screen that went takes no word";

  manager->SwitchToPlayGameScene();
  SwipeWord(1);
  // The list holds the one word swiped after the return: neither the dropped swipe nor the one
  // made while the board was away was kept for later.
  EXPECT_EQ(s.matched->matchedLevelWord, std::vector<std::string>{"OPT"});
}

}  // namespace
}  // namespace tavlo::testing
