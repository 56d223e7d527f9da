// The packaged play screen in the composed main scene: the board of the level in progress under the
// toolbar, the booster taps reaching it, the title and the buttons, and the way out of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "PackagedPlayScreen.h"
#include "board/HintParticle.h"
#include "board/LevelWord.h"
#include "board/MatchedWordHandler.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "board/WordLetter.h"
#include "board/WordTray.h"
#include "content/LanguageService.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/CoinDisplays.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/BonusWordBtn.h"
#include "screens/EncourageCtrl.h"
#include "screens/FlyBonusWordController.h"
#include "screens/GameScenes.h"
#include "screens/PlayGameView.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"

namespace tavlo::testing {
namespace {

// What the player reads on a booster's badge: its free uses ("X1") or its price, whichever is shown.
template <typename Badge>
std::string BadgeText() {
  // A missing badge, or one that shows both or neither of its parts, comes back as a descriptive
  // text instead of failing here. The caller's comparison with "X1" or a price then fails and
  // prints which state the badge was in.
  Badge* badge = SceneObject::FindObjectOfType<Badge>();
  if (!badge) return "no badge";
  const bool free = badge->FreeGo && badge->FreeGo->activeSelf();
  const bool price = badge->PriceGo && badge->PriceGo->activeSelf();
  if (free == price) return free ? "both shown" : "none shown";
  return free ? badge->freeText->text : badge->priceText->text;
}

// Read from the label on screen, not from GameData, so that comparing it with CoinBalance() tells
// whether the display has followed the balance.
std::string CounterText() {
  PlayerCoinText* counter = SceneObject::FindObjectOfType<PlayerCoinText>();
  return counter && counter->coinText ? counter->coinText->text : "no counter";
}

GameNofitication* Notice() { return SceneObject::FindObjectOfType<GameNofitication>(); }
std::string NoticeText() {
  GameNofitication* notice = Notice();
  return notice && notice->content.get() ? notice->content.get()->text : "no notice";
}
// The banner has come down to its place.
bool NoticeShown() {
  GameNofitication* notice = Notice();
  // An exact comparison: while the banner is still sliding its y differs from 0 and it doesn't
  // count as shown. Callers therefore run the engine for about 0.6 s after the event before they
  // ask.
  return notice && notice->rt.get() && notice->rt.get()->anchoredPosition.y == 0;
}

// Whether world point `p` lies on the rectangle of `rect`, as it stands.
bool Over(RectTransform* rect, Vector3 p) {
  // The rectangle's position is taken as its middle and its size as world units, so this holds for
  // unscaled rectangles with a centred pivot. The edges count as inside: 100 wide around x = 50
  // accepts 0 to 100. z is ignored.
  const Vector3 c = rect->position();
  return std::abs(p.x - c.x) <= rect->rect().width / 2 && std::abs(p.y - c.y) <= rect->rect().height / 2;
}

// Where each object of type T was first and last seen while the engine ran.
template <typename T>
struct Flights {
  // The map sorts by pointer, which says nothing about time, so this list keeps the order of first
  // appearance. The pointers serve as identities afterwards: an object may be gone by the time its
  // positions are read.
  std::vector<T*> order;
  std::map<T*, std::pair<Vector3, Vector3>> seen;

  // Samples before each step, so a call made right after a tap records the objects where they
  // stand before the next frame moves them. Three seconds come to about 180 samples.
  void Follow(HeadlessEngine& h, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      for (T* o : SceneObject::FindObjectsOfType<T>()) {
        const Vector3 p = o->rectTransform()->position();
        // Both ends of the pair start at the first position, and later frames overwrite the second
        // alone. An object seen at x = 10, 20 and 30 ends as first 10, last 30; one seen for a
        // single frame has first equal to last.
        auto [it, fresh] = seen.try_emplace(o, p, p);
        if (fresh) order.push_back(o);
        it->second.second = p;
      }
      h.Step();
    }
  }
  // The index isn't checked, so a test must assert the size of `order` before it asks for a
  // flight.
  Vector3 first(size_t i) const { return seen.at(order[i]).first; }
  Vector3 last(size_t i) const { return seen.at(order[i]).second; }
};

// Where each child of `parent` made from the template `name` was last seen while the engine ran.
std::map<SceneObject*, Vector3> FollowChildren(HeadlessEngine& h, SceneObject* parent,
                                               const std::string& name, double seconds) {
  std::map<SceneObject*, Vector3> seen;
  for (double t = 0; t < seconds; t += 1.0 / 60) {
    // The name test is a case-sensitive prefix match, so copies whose names carry a suffix are
    // included. Inactive children are skipped: a child hidden on arrival keeps the position of its
    // last visible frame, and a hidden template is left out.
    for (const auto& child : parent->children())
      if (child->name.rfind(name, 0) == 0 && child->activeSelf())
        seen[child.get()] = child->rectTransform()->position();
    h.Step();
  }
  return seen;
}

// The members are plain function pointers, so the free uses, the price and the badge are read at
// the moment of the call and the table can be built before any game has started.
struct Booster {
  const char* name;
  int slot;
  int (*freeUses)();
  void (*setFreeUses)(int);
  float (*price)();
  std::string (*badge)();
};
// Tests that loop over this table play the boosters in this order on one and the same board, so
// the shuffle comes last and works on whatever the hint and the whole word have left behind.
const Booster kBoosters[] = {
    {"hint", UIViewController::kHintSlot, GameData::FreeHintCount, GameData::SetFreeHintCount,
     GameData::priceForHint, BadgeText<HintPriceObject>},
    {"whole word", UIViewController::kFanSlot, GameData::FreeWholeWordCount, GameData::SetFreeWholeWordCount,
     GameData::priceForFan, BadgeText<FanPriceObject>},
    {"shuffle", UIViewController::kShuffleSlot, GameData::FreeShuffleCount, GameData::SetFreeShuffleCount,
     GameData::priceForShuffle, BadgeText<ShufflePriceObject>},
};

// The packaged play screen played: boosters, bonus words, notices and praise.
class PlayScreenPlaying : public PackagedPlayScreen {
 protected:
  // Taps the booster's button: whether the board acted on it. A shuffle may lay the words out as
  // they were, so it is known by its animation starting.
  bool TapActs(const Booster& b) {
    const std::vector<std::string> before = BoardState();
    h.Tap(FaceCentre(b.slot));
    // Has to be read straight after the tap, because the 1.5 s that follow give the animation time
    // to end and the flag time to drop again.
    const bool shuffling = board->isShuffleAnimPlaying;
    h.RunFor(1.5);
    return b.slot == UIViewController::kShuffleSlot ? shuffling : BoardState() != before;
  }
  // Where every block stands and what it and each answer slot show: equal snapshots, nothing done.
  std::vector<std::string> BoardState() const {
    // Positions go in as text with six decimals, so a block that is still moving makes two
    // snapshots differ. Take one only while the board is at rest.
    std::vector<std::string> state;
    for (const auto& [w, blocks] : board->wordLayoutDic)
      for (const TavloLetter* block : blocks) {
        const Vector3 p = block->rectTransform()->position();
        state.push_back(std::to_string(w) + block->letterText->text + "@" + std::to_string(p.x) + "," +
                        std::to_string(p.y) + (block->isHintWord ? " hinted" : "") +
                        (block->isRightWord ? " found" : ""));
      }
    for (const LevelWord* slot : board->levelWordObjList)
      state.push_back("slot " + std::to_string(static_cast<int>(slot->myState)));
    return state;
  }
  // Spells words 0 and 1, waits `pause` seconds and spells word 2: whether the praise came up with it.
  bool PraisedForTheThirdWordAfter(double pause) {
    EncourageCtrl* praise = EncourageCtrl::Instance;
    // ASSERT macros can't be used in a function that returns a value, so the failure is recorded
    // by hand. The false returned with it isn't a verdict on the praise.
    if (!praise || board->levelWords.size() < 3) {
      ADD_FAILURE() << "no praise ribbon, or fewer than three answers";
      return false;
    }
    SpellWord(0);
    SpellWord(1);
    h.RunFor(pause);
    EXPECT_FALSE(praise->isPlaying);
    // Swiped directly so that the time between the swipe and the look at the ribbon is the 0.2 s
    // given here. The block positions are read after the pause, just before they are used.
    const auto* third = board->wordLayoutDic.Find(2);
    std::vector<Vector2> points;
    for (TavloLetter* block : *third) points.push_back(block->rectTransform()->position().xy());
    h.Swipe(points);
    h.RunFor(0.2);
    RectTransform* ribbon = praise->Ribbon.Resolve(*praise, "EncourageCtrl.Ribbon");
    // Holds for either outcome: the ribbon object has to be active exactly when isPlaying is true,
    // so the callers that expect no praise also check that nothing is left on the screen.
    EXPECT_TRUE(ribbon && ribbon->gameObject->activeSelf() == praise->isPlaying);
    return praise->isPlaying;
  }
  // A run of an answer word's blocks that spells a bonus word of the packaged dictionary.
  std::vector<TavloLetter*> BonusWordBlocks() const {
    // Tries each contiguous run of three or more letters, word by word and shortest first from
    // each start. A four-letter word ABCD gives ABC, ABCD and BCD. The first hit is returned, and
    // an empty list means that there is none, which callers must check before they swipe.
    for (const auto& [w, blocks] : board->wordLayoutDic)
      for (size_t from = 0; from < blocks.size(); ++from)
        for (size_t n = 3; from + n <= blocks.size(); ++n) {
          std::string word;
          for (size_t k = from; k < from + n; ++k) word += blocks[k]->letterText->text;
          const bool answer =
              std::find(board->levelWords.begin(), board->levelWords.end(), word) != board->levelWords.end();
          // A run that is itself an answer is passed over even if the dictionary knows it, since
          // swiping it would find a level word and not a bonus word.
          if (!answer && WordDictionary::Instance->Match(word))
            return {blocks.begin() + static_cast<long>(from), blocks.begin() + static_cast<long>(from + n)};
        }
    return {};
  }
};

TEST_F(PackagedPlayScreen, OpensOnTheLevelInProgressUnderTheToolbar) {
  // No switch asked for: the game opens on the play screen.
  ASSERT_EQ(current(), SceneType::GamePlay);
  ShowPlayScreen();
  ASSERT_NE(GameInfoHolder::Instance->currentLevel(), nullptr);
  // Compares pointers: the board has to work on the very level object that GameInfoHolder gives
  // out, not on an equal one.
  EXPECT_EQ(board->currentLevel, GameInfoHolder::Instance->currentLevel());
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 1);
  EXPECT_FALSE(board->wordLayoutDic.empty());
  EXPECT_EQ(view->LevelText->text, "Level 1");
  EXPECT_TRUE(view->SelectChapterObj->gameObject->activeSelf());
  // The screen has faded in and sits under the toolbar's canvas.
  auto* group = PlayGameViewController::Instance->gameObject->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  auto* canvas = PlayGameViewController::Instance->gameObject->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 1);
  EXPECT_LT(canvas->sortingOrder,
            UIViewController::Instance->gameObject->GetComponent<Canvas>()->sortingOrder);
  // No found word yet: the dictionary button waits outside.
  EXPECT_FALSE(view->AaBtn->didEnter);
}

TEST_F(PackagedPlayScreen, TheHintButtonRevealsALetterAndCharges) {
  ShowPlayScreen();
  const float coins = GameData::Instance->CoinBalance();
  const int free = GameData::FreeHintCount();
  // HasAnyHintLetter gives -1 while no letter is hinted, so the later check for 0 or more can be
  // met only by this tap.
  ASSERT_EQ(board->HasAnyHintLetter(), -1);
  h.Tap(FaceCentre(UIViewController::kHintSlot));
  h.RunFor(1.5);
  EXPECT_GE(board->HasAnyHintLetter(), 0);
  const bool charged = GameData::Instance->CoinBalance() < coins;
  const bool usedFree = GameData::FreeHintCount() == free - 1;
  // For two bools != is an exclusive or: the hint has to be paid for in exactly one way. Taking
  // coins and a free use together fails, and so does taking neither.
  EXPECT_TRUE(charged != usedFree) << "coins " << coins << " -> " << GameData::Instance->CoinBalance()
                                   << ", free hints " << free << " -> " << GameData::FreeHintCount();
}

TEST_F(PackagedPlayScreen, TheBackKeyGoesHomeAndTakesTheBoardAway) {
  ShowPlayScreen();
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_EQ(SceneObject::FindObjectOfType<TestNewModeLayout>(true), nullptr);
  // The view is expected to outlive the switch and merely be inactive, whereas the board layout
  // must no longer be found at all.
  EXPECT_FALSE(view->gameObject->activeInHierarchy());
}

TEST_F(PackagedPlayScreen, SpellingEveryWordCompletesTheLevelAndAdvancesIt) {
  ShowPlayScreen();
  const int words = static_cast<int>(board->levelWords.size());
  ASSERT_GT(words, 0);
  for (int w = 0; w < words; ++w) SpellWord(w);
  // Checked before any more time passes: the buttons have to be locked as soon as the last word is
  // in, so that no tap can interfere before the level-complete screen comes up within the next 3
  // s.
  EXPECT_FALSE(view->buttonCanResponse);
  h.RunFor(3);
  EXPECT_EQ(current(), SceneType::GameComplete);
  EXPECT_EQ(GameData::UnlockLevel(), 2);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);  // the level in progress is the next one
}

TEST_F(PackagedPlayScreen, TheDictionaryButtonComesWithTheFirstFoundWord) {
  ShowPlayScreen();
  ASSERT_FALSE(view->AaBtn->didEnter);
  SpellWord(0);
  EXPECT_TRUE(view->AaBtn->didEnter);
  // Leaving takes it away; a level resumed with a found word shows it at once.
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.RunFor(1.5);
  EXPECT_FALSE(view->AaBtn->didEnter);
  ShowPlayScreen();
  // The found word must have survived leaving the screen. Without it the button would have no
  // reason to be in, and the next check would fail for a cause unrelated to the button.
  ASSERT_FALSE(MatchedWordHandler::Instance->matchedLevelWord.empty());
  EXPECT_TRUE(view->AaBtn->didEnter);
}

TEST_F(PackagedPlayScreen, DailyModeShowsTheDailyTitleWithoutTheChapterButton) {
  // Set before the screen is presented again, so that the title and the chapter button are set up
  // under the daily mode. The back key then has to lead to the calendar and put the mode back to
  // Normal.
  GameData::curGameMode = GameMode::Daily;
  ShowPlayScreenAgain();
  EXPECT_EQ(view->LevelText->text, "DAILY");
  EXPECT_FALSE(view->SelectChapterObj->gameObject->activeSelf());
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::Calendar);
  EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
}

TEST_F(PackagedPlayScreen, TheBoardAreaMakesRoomForTheBanner) {
  struct Case {
    bool banner;
    Vector2 panel;
  };
  for (Case c : {Case{true, {0, 35}}, Case{false, {0, 10}}}) {
    SCOPED_TRACE(c.banner ? "banner" : "no banner");
    // isBannerShown keeps the lambda after this pass of the loop has ended, so the flag is
    // captured by value; a reference to `c` would dangle.
    UIViewController::isBannerShown = [banner = c.banner] { return banner; };
    ShowPlayScreenAgain();
    // The banner raises the panel by 25 units, from y = 10 to y = 35.
    EXPECT_EQ(view->GamePanelRect->anchoredPosition, c.panel);
  }
}

TEST_F(PackagedPlayScreen, BoosterEventsWithoutListenersDoNothingAndFadesReportAtOnce) {
  ShowPlayScreen();
  PlayGameViewController* controller = PlayGameViewController::Instance;
  // The lambdas below hold references to these counters, so the counters are declared before the
  // subscriptions and are destroyed after them.
  int appear = 0, disappear = 0, bonus = 0;
  Subscription a = controller->onViewWillAppear.Subscribe([&] { ++appear; });
  Subscription d = controller->onViewWillDisAppear.Subscribe([&] { ++disappear; });
  Subscription b = controller->handleBonusViewEvent.Subscribe([&] { ++bonus; });
  controller->SelectNewLetter();  // no listener: nothing happens
  controller->OnBonusWordBtnTap();
  EXPECT_EQ(bonus, 1);
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  // A single frame is enough for the disappear event, which has to come as the fade starts and not
  // when it ends.
  h.Step();
  EXPECT_EQ(disappear, 1);
  // The screen stays up while it fades and goes once faded.
  EXPECT_TRUE(controller->CanvasObject->activeSelf());
  h.RunFor(1);
  EXPECT_FALSE(controller->CanvasObject->activeSelf());
  // The canvas gives up the order 1 it has while the screen is shown.
  EXPECT_EQ(controller->gameObject->GetComponent<Canvas>()->sortingOrder, 0);
  // The subscription was made once the screen was already up, and leaving must not raise the
  // appear event.
  EXPECT_EQ(appear, 0);
}

TEST_F(PackagedPlayScreen, TheControllerReportsTheSelectionsChanges) {
  ShowPlayScreen();
  int changes = 0;
  Subscription s = PlayGameViewController::Instance->selectNewLetter.Subscribe([&] { ++changes; });
  std::vector<TavloLetter*> blocks = *board->wordLayoutDic.Find(0);
  // Pressing on the first block selects it, which is one change; dragging onto the second adds it,
  // which is another. Each is followed by one step so that the pointer input is handled before the
  // count is read.
  h.Press(blocks[0]->rectTransform()->position().xy());
  h.Step();
  EXPECT_EQ(changes, 1);
  h.MoveTo(blocks[1]->rectTransform()->position().xy());
  h.Step();
  EXPECT_EQ(changes, 2);
  h.Release();
  h.RunFor(0.5);
}

TEST_F(PackagedPlayScreen, TheTitleFollowsTheLanguage) {
  ShowPlayScreen();
  LanguageService::SetCurrentLanguage(LanguageType::IT);
  // The screen isn't shown anew: the title already on it has to be rewritten by the change of
  // language.
  h.RunFor(0.5);
  EXPECT_EQ(view->LevelText->text, "Livello 1");
}

TEST_F(PackagedPlayScreen, TheChapterButtonWaitsForTheScreensButtonLock) {
  ShowPlayScreen();
  const Vector2 chapter = view->SelectChapterObj->position().xy();
  // The lock lasts 1 s. The first tap falls at 0 s and half a second passes to let a wrongly
  // accepted tap show its effect. At 1.1 s the lock has run out, and the same tap goes through.
  view->DisableButtonFor(1);
  h.Tap(chapter);
  h.RunFor(0.5);
  EXPECT_EQ(current(), SceneType::GamePlay);
  h.RunFor(0.6);
  EXPECT_TRUE(view->buttonCanResponse);
  h.Tap(chapter);
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

TEST_F(PlayScreenPlaying, EachBoosterTakesAFreeUseFirstThenCoinsAndItsBadgeFollows) {
  ShowPlayScreen();
  for (const Booster& b : kBoosters) {
    SCOPED_TRACE(b.name);
    b.setFreeUses(1);
    h.RunFor(0.1);
    EXPECT_EQ(b.badge(), "X1");
    // Read anew for each booster, since the ones before it have already spent coins.
    const float coins = GameData::Instance->CoinBalance();
    EXPECT_TRUE(TapActs(b)) << "the free " << b.name << " did nothing";
    EXPECT_EQ(b.freeUses(), 0);
    EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins);
    EXPECT_EQ(b.badge(), CoinText(b.price()));

    EXPECT_TRUE(TapActs(b)) << "the paid " << b.name << " did nothing";
    EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins - b.price());
    // Looks past GameData at the stored value, so a charge made in memory alone fails here. The -1
    // default makes a key that was never written stand out from a real balance.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", -1), coins - b.price());
    EXPECT_EQ(CounterText(), CoinText(coins - b.price()));
    EXPECT_EQ(b.badge(), CoinText(b.price()));
  }
  // Coins that come from elsewhere reach the counter; the badges keep their prices.
  GameData::Instance->GetCoin(40);
  h.RunFor(0.1);
  EXPECT_EQ(CounterText(), CoinText(GameData::Instance->CoinBalance()));
  for (const Booster& b : kBoosters) EXPECT_EQ(b.badge(), CoinText(b.price())) << b.name;
}

TEST_F(PlayScreenPlaying, ABoosterThePlayerCannotPayForSaysSoAndDoesNothing) {
  ShowPlayScreen();
  for (const Booster& b : kBoosters) {
    SCOPED_TRACE(b.name);
    b.setFreeUses(0);
    // One coin short is the nearest whole balance that must still be refused. With a price of 50
    // the player holds 49.
    GameData::Instance->SetCoinBalance(b.price() - 1);
    h.RunFor(2);  // any earlier notice has gone back up
    ASSERT_FALSE(NoticeShown());
    const std::vector<std::string> before = BoardState();
    h.Tap(FaceCentre(b.slot));
    EXPECT_FALSE(board->isShuffleAnimPlaying);
    // The banner has to be fully down 0.6 s after the tap and gone again 1.5 s later. That second
    // wait also gives a booster that wrongly acted the time to change the board before the
    // snapshots are compared.
    h.RunFor(0.6);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeText(), "Not enough coins");
    h.RunFor(1.5);
    EXPECT_EQ(BoardState(), before);
    EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), b.price() - 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", -1), b.price() - 1);
    EXPECT_EQ(b.freeUses(), 0);
    EXPECT_EQ(b.badge(), CoinText(b.price()));
    EXPECT_FALSE(NoticeShown());
  }
}

TEST_F(PlayScreenPlaying, TheHintDotsFlyFromTheHintButtonToTheLetterAndItsSlot) {
  ShowPlayScreen();
  const int w = 0;
  TavloLetter* block = (*board->wordLayoutDic.Find(w))[0];
  WordLetter* square = board->levelWordObjList[w]->wordLetterList[0];
  h.Tap(FaceCentre(UIViewController::kHintSlot));
  Flights<HintParticle> dots;
  dots.Follow(h, 3);
  // One hint sends two dots: one to the block on the board, the other to the matching letter in
  // the answer slot.
  ASSERT_EQ(dots.order.size(), 2u);
  std::vector<Vector3> ends;
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Over(Face(UIViewController::kHintSlot), dots.first(i)))
        << "dot " << i << " starts at " << dots.first(i).x << "," << dots.first(i).y;
    ends.push_back(dots.last(i));
  }
  const Vector3 onBlock = block->letterBG->rectTransform()->position();
  const Vector3 onSlot = square->rectTransform()->position();
  auto landed = [&](Vector3 at) {
    // Which of the two dots goes where isn't fixed, so each target accepts any dot that ended
    // within half a unit of it.
    return std::any_of(ends.begin(), ends.end(), [&](Vector3 e) { return Vector3::Distance(e, at) < 0.5f; });
  };
  EXPECT_TRUE(landed(onBlock)) << "no dot on the block at " << onBlock.x << "," << onBlock.y;
  EXPECT_TRUE(landed(onSlot)) << "no dot on the slot's letter at " << onSlot.x << "," << onSlot.y;
  EXPECT_TRUE(block->isHintWord);
}

TEST_F(PlayScreenPlaying, TheWholeWordButtonShowsTheFirstMissingWordInItsSlot) {
  ShowPlayScreen();
  // With word 0 found, the first missing word is word 1. That is why slot 1 has to be revealed
  // below while slot 2 stays in its original state.
  SpellWord(0);
  const float coins = GameData::Instance->CoinBalance();
  h.Tap(FaceCentre(UIViewController::kFanSlot));
  Flights<HintParticle> dots;
  dots.Follow(h, 3);
  ASSERT_EQ(dots.order.size(), 1u);
  EXPECT_TRUE(Over(Face(UIViewController::kFanSlot), dots.first(0)))
      << "the dot starts at " << dots.first(0).x << "," << dots.first(0).y;
  LevelWord* slot = board->levelWordObjList[1];
  // The dot aims at the slot's hintRoot where there is one, and otherwise at the slot itself.
  RectTransform* target = slot->hintRoot ? slot->hintRoot : slot->rectTransform();
  EXPECT_LT(Vector3::Distance(dots.last(0), target->position()), 0.5f);
  EXPECT_EQ(slot->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board->levelWordObjList[2]->myState, LevelWordState::Origin);
  // Expects the full price to be taken, so the test relies on the player having no free whole-word
  // use at this point.
  EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins - GameData::priceForFan());
}

TEST_F(PlayScreenPlaying, TheShuffleButtonMovesTheBlocksAndFoundWordsStayFound) {
  ShowPlayScreen();
  SpellWord(0);
  // A block's place is its grid cell, not its position on screen, so the comparison doesn't depend
  // on how far the shuffle animation has come.
  auto cellOf = [](const TavloLetter* block) {
    return std::pair(block->myLetterVertex->heightIndex, block->myLetterVertex->widthIndex);
  };
  std::map<TavloLetter*, std::pair<int, int>> cells;
  for (const auto& [w, blocks] : board->wordLayoutDic)
    for (TavloLetter* block : blocks) cells[block] = cellOf(block);
  // A shuffle may lay the words out as they were; three in a row do not.
  int moved = 0;
  // Stops at the first shuffle that moves something. The cells are compared with those from before
  // the first shuffle, not with those of the previous round.
  for (int shuffle = 0; shuffle < 3 && moved == 0; ++shuffle) {
    h.Tap(FaceCentre(UIViewController::kShuffleSlot));
    h.RunFor(1.5);
    for (const auto& [w, blocks] : board->wordLayoutDic)
      for (TavloLetter* block : blocks) {
        moved += cellOf(block) != cells[block] ? 1 : 0;
        // The found mark has to travel with the blocks of word 0 and must not spread to any other
        // word.
        EXPECT_EQ(block->isRightWord, w == 0) << "word " << w;
      }
  }
  EXPECT_GT(moved, 0);
  // The words can still be spelled where they now stand.
  SpellWord(1);
  EXPECT_EQ(MatchedWordHandler::Instance->matchedLevelWord.size(), 2u);
}

TEST_F(PlayScreenPlaying, ABonusWordFliesIntoItsButtonAndAgainOnlyGetsTheNotice) {
  ShowPlayScreen();
  const std::vector<TavloLetter*> bonus = BonusWordBlocks();
  ASSERT_FALSE(bonus.empty()) << "no bonus word in a run of the level's answers";
  BonusWordBtn* button = SceneObject::FindObjectOfType<BonusWordBtn>();
  ASSERT_NE(button, nullptr);
  RectTransform* into = UIViewController::Instance->GetBonusBtnTran();
  FlyBonusWordController* letters = SceneObject::FindObjectOfType<FlyBonusWordController>();
  ASSERT_NE(letters, nullptr);

  // Taken once and used for both swipes, since finding a bonus word leaves the blocks where they
  // are.
  std::vector<Vector2> points;
  for (TavloLetter* block : bonus) points.push_back(block->rectTransform()->position().xy());
  h.Swipe(points);
  // The letters fly into the button: the last one is over it as it arrives.
  std::vector<Vector3> lastSeen(bonus.size());
  // Sampled frame by frame because a letter is looked at only while it is active. Once it is
  // hidden, lastSeen keeps the place where it was last visible, which has to be over the button.
  for (double t = 0; t < 1.5; t += 1.0 / 60) {
    for (size_t k = 0; k < bonus.size(); ++k)
      if (RectTransform* rect = letters->wordTextRect[k].get(); rect && rect->gameObject->activeSelf())
        lastSeen[k] = rect->position();
    h.Step();
  }
  for (size_t k = 0; k < bonus.size(); ++k)
    EXPECT_TRUE(Over(into, lastSeen[k]))
        << "letter " << k << " ends at " << lastSeen[k].x << "," << lastSeen[k].y;
  h.RunFor(1);
  EXPECT_EQ(WordDictionary::Instance->playerDiscoveredBonusWord.size(), 1u);
  EXPECT_EQ(button->bonusWordNumberText.get()->text, "1");
  EXPECT_TRUE(
      UIViewController::Instance->ButtonAnimationController[UIViewController::kBonusWordSlot]->didEnter);

  // The same swipe again: the notice has to come up, while both the list of discovered words and
  // the number on the button stay at 1.
  h.Swipe(points);
  h.RunFor(0.6);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), "Bonus word already found!");
  h.RunFor(1);
  EXPECT_EQ(WordDictionary::Instance->playerDiscoveredBonusWord.size(), 1u);
  EXPECT_EQ(button->bonusWordNumberText.get()->text, "1");
}

TEST_F(PlayScreenPlaying, ASelectionOfNoAnswersLengthGetsTheNotice) {
  ShowPlayScreen();
  const std::vector<TavloLetter*>& blocks = *board->wordLayoutDic.Find(0);
  // Looks for the smallest length that no answer has. With answers of three and four letters that
  // is 1, and the selection is a single block.
  size_t n = 1;
  while (std::any_of(board->levelWords.begin(), board->levelWords.end(),
                     [&](const std::string& w) { return w.size() == n; }))
    ++n;
  // The selection is cut from the front of word 0, so it has to be shorter than that word. The
  // length can't be equal, because word 0 is an answer itself.
  ASSERT_LT(n, blocks.size());
  SpellBlocks({blocks.begin(), blocks.begin() + static_cast<long>(n)});
  EXPECT_EQ(NoticeText(), "Wrong word length!");
  EXPECT_TRUE(MatchedWordHandler::Instance->matchedLevelWord.empty());
}

TEST_F(PlayScreenPlaying, ThreeAnswersFoundQuicklyRaiseThePraise) {
  ShowPlayScreen();
  EXPECT_TRUE(PraisedForTheThirdWordAfter(0));
}

TEST_F(PlayScreenPlaying, AThirdAnswerFoundSixSecondsAfterTheFirstRaisesNoPraise) {
  ShowPlayScreen();
  // The 4 s begin only after words 0 and 1 have both been spelled, so the time since the first
  // answer also includes the spelling.
  EXPECT_FALSE(PraisedForTheThirdWordAfter(4));
}

TEST_F(PlayScreenPlaying, ACoinLettersCoinsFlyIntoTheCoinCounter) {
  GameData::curGameMode = GameMode::Daily;  // every word of a daily level carries a coin letter
  ShowPlayScreenAgain();
  const std::vector<TavloLetter*> blocks = *board->wordLayoutDic.Find(0);
  ASSERT_TRUE(
      std::any_of(blocks.begin(), blocks.end(), [](const TavloLetter* b) { return b->isRewardLetter; }));
  // The coins are looked for under the topmost ancestor of the blocks, and FollowChildren sees
  // only direct children, so the climb has to go all the way up.
  SceneObject* layer = blocks[0]->gameObject;
  while (layer->parent()) layer = layer->parent();
  const float coins = GameData::Instance->CoinBalance();
  std::vector<Vector2> points;
  for (TavloLetter* block : blocks) points.push_back(block->rectTransform()->position().xy());
  h.Swipe(points);
  const std::map<SceneObject*, Vector3> flown = FollowChildren(h, layer, "coin", 2);
  EXPECT_EQ(flown.size(), 2u);
  RectTransform* counter = SceneObject::FindWithTag("CoinTarget")->rectTransform();
  for (const auto& [coin, at] : flown)
    EXPECT_TRUE(Over(counter, at)) << "a coin ends at " << at.x << "," << at.y;
  // Two coins fly and the balance grows by 2, and the counter has to show the same sum once they
  // have arrived.
  EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins + 2);
  EXPECT_EQ(CounterText(), CoinText(coins + 2));
}

TEST_F(PlayScreenPlaying, TheBonusWordsCoinsFlyFromTheirButtonIntoTheCoinCounter) {
  ShowPlayScreen();
  const std::vector<TavloLetter*> bonus = BonusWordBlocks();
  ASSERT_FALSE(bonus.empty());
  SpellBlocks(bonus);
  h.RunFor(1);
  BonusWordBtn* button = SceneObject::FindObjectOfType<BonusWordBtn>();
  ASSERT_EQ(button->BonusWordNumber, 1);
  const float coins = GameData::Instance->CoinBalance();
  SceneObject* from = Face(UIViewController::kBonusWordSlot)->gameObject;
  // The level-complete screen pays the bonus words out.
  button->DeliverBonusCredit();
  // Read before the engine takes another step, so these are the places where the coins start.
  // Other children of the button are recorded too, but only the coins in `flown` are looked up.
  std::map<SceneObject*, Vector3> first;
  for (const auto& child : from->children()) first[child.get()] = child->rectTransform()->position();
  const std::map<SceneObject*, Vector3> flown = FollowChildren(h, from, "Coin", 1.5);
  ASSERT_EQ(flown.size(), 1u);
  RectTransform* counter = SceneObject::FindWithTag("CoinTarget")->rectTransform();
  for (const auto& [coin, at] : flown) {
    EXPECT_TRUE(Over(Face(UIViewController::kBonusWordSlot), first[coin]));
    EXPECT_TRUE(Over(counter, at)) << "the coin ends at " << at.x << "," << at.y;
  }
  // The amount paid comes from the configuration and is checked apart from the number of coins
  // seen flying.
  EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins + GameConfig::config->bonus_coins);
}

TEST_F(PlayScreenPlaying, EveryBoostersLabelIsOnTheScreenUnderItsButton) {
  ShowPlayScreen();
  struct Label {
    const char* name;
    Component* badge;
    int slot;
  };
  // Positions and canvas size are compared in the same units, with 0 at the left and bottom edges.
  // A label 40 wide therefore has to have its middle at x = 20 or more and at least 20 short of
  // the right edge.
  const Vector2 screen = Screen::canvasSize();
  for (Label l :
       {Label{"hint", SceneObject::FindObjectOfType<HintPriceObject>(), UIViewController::kHintSlot},
        Label{"whole word", SceneObject::FindObjectOfType<FanPriceObject>(), UIViewController::kFanSlot},
        Label{"shuffle", SceneObject::FindObjectOfType<ShufflePriceObject>(),
              UIViewController::kShuffleSlot}}) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.badge, nullptr);
    RectTransform* badge = l.badge->gameObject->rectTransform();
    const Vector3 c = badge->position();
    const Rect r = badge->rect();
    EXPECT_GE(c.x - r.width / 2, 0);
    EXPECT_LE(c.x + r.width / 2, screen.x);
    EXPECT_GE(c.y - r.height / 2, 0) << "the label hangs below the bottom edge";
    EXPECT_LE(c.y + r.height / 2, screen.y);
    // Under its button: in its column, below its middle.
    RectTransform* face = Face(l.slot);
    EXPECT_NEAR(c.x, face->position().x, 1);
    EXPECT_LT(c.y, face->position().y);
  }
}

TEST_F(PlayScreenPlaying, TheNoticeDrawsAboveTheToolbar) {
  ShowPlayScreen();
  GameNofitication* notice = Notice();
  ASSERT_NE(notice, nullptr);
  // The bonus button stands for the toolbar here. The order has to be strictly higher, since an
  // equal one wouldn't by itself put the notice on top.
  EXPECT_GT(Canvas::SortingOrderOf(notice->rt.get()->gameObject),
            Canvas::SortingOrderOf(Face(UIViewController::kBonusWordSlot)->gameObject));
}

}  // namespace
}  // namespace tavlo::testing
