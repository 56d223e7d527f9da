// Tests of the screen controller base: the pop-up stack and the back key, the toolbar slots per
// screen, the bonus-word button, the lock and tutorial highlights, the bottom bar, the coin flight,
// the screenshot sequence and the support mail.
#include "screens/UIViewController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FlowFixtures.h"
#include "audio/CoinSoundControl.h"
#include "audio/SoundManager.h"
#include "content/WordLevel.h"
#include "platform/core/Screen.h"
#include "platform/input/EventSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/store/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/GUIDateTime.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationController.h"
#include "screens/IPopupView.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/ScreenFitting.h"

namespace tavlo::testing {
namespace {

// A pop-up that joins the stack when shown and leaves it when it closes, guarding a second close.
// It is a canvas of its own with a raycaster, over the whole screen.
class TestPopup : public Behaviour, public IPopupView {
 public:
  // Points to the fixture's list and is not owned; it must be set before CloseView runs.
  std::vector<std::string>* closed = nullptr;
  bool closing = false;
  // Activating the object is what puts it on the stack, so a test opens a pop-up just by calling
  // Show().
  void OnEnable() override { ApplicationController::hooks.pushViewToPresendingStack(gameObject); }
  void CloseView() override {
    // The flag is set before the pop hook runs, so a CloseView call arriving from inside the hook
    // returns here and the name is recorded once. It is not reset, so one instance closes once.
    if (closing) return;
    closing = true;
    closed->push_back(gameObject->name);
    // This only leaves the stack; the object stays active, and a test that needs it out of the way
    // deactivates it itself.
    ApplicationController::hooks.popPresendingViewMatchGameObject(gameObject);
  }
};

// Counts how often its object was activated (an animation object restarting).
class Activations : public Behaviour {
 public:
  int count = 0;
  void OnEnable() override { ++count; }
};

// The main scene of empty screens with the controller and its toolbar: ten slots, each entering by
// activating its child "In" and leaving by activating "Out"; the bottom bar and the coin places.
class ViewController : public FlowScene {
 protected:
  // Adds the controller to the root after the slots, the bar and the coin places are there as
  // children, so it never runs on a half-built toolbar.
  void BuildToolbar() {
    SceneObject* root = SceneObject::Create("UIViewController");
    for (int slot = 0; slot < UIViewController::kSlotCount; ++slot) {
      SceneObject* o = SceneObject::Create("Slot" + std::to_string(slot), root);
      auto* button = o->AddComponent<UIViewAnimatableButton>();
      for (const char* part : {"In", "Out"}) {
        SceneObject* animation = SceneObject::Create(part, o);
        // Switched off before the counter is added, so adding it does not fire OnEnable and the
        // count starts at zero.
        animation->SetActive(false);
        animation->AddComponent<Activations>();
      }
      button->enterPaths = {"In"};
      button->evacuatePaths = {"Out"};
      // The fan slot alone carries a Button; the booster test reaches it as FanBtn and checks its
      // interactable flag.
      if (slot == UIViewController::kFanSlot) o->AddComponent<Button>();
    }
    SceneObject* bar = SceneObject::Create("BottomBar", root);
    bar->rectTransform()->sizeDelta = {1080, 300};
    SceneObject* place = SceneObject::Create("CoinGeneratePlace", root);
    place->rectTransform()->anchoredPosition = {0, -500};
    place->rectTransform()->sizeDelta = {100, 100};
    SceneObject::Create("CoinTarget", root)->rectTransform()->anchoredPosition = {300, 800};
    ui = root->AddComponent<UIViewController>();
    holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
    // Both notifications go into one list, so the tests can check their order and number as well
    // as their presence.
    subs += ui->onPopupViewOnScreen.Subscribe([this] { events.push_back("on screen"); });
    subs += ui->onPopupViewClear.Subscribe([this] { events.push_back("clear"); });
  }
  // The screen size, the scale and the registered templates are static state; without these resets
  // they would carry over into the next test.
  void TearDown() override {
    Screen::Reset();
    ScaleControl::Reset();
    Resources::Reset();
    FlowScene::TearDown();
  }

  // The object is assembled while inactive, so OnEnable, and with it the push onto the stack, runs
  // once and only when the canvas, the raycaster and the closed list are in place.
  TestPopup* Show(const std::string& name) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    o->rectTransform()->Stretch();
    o->AddComponent<Canvas>()->sortingOrder = 20;
    o->AddComponent<GraphicRaycaster>();
    o->AddComponent<Image>();
    TestPopup* popup = o->AddComponent<TestPopup>();
    popup->closed = &closed;
    o->SetActive(true);
    return popup;
  }
  std::vector<std::string> Open() const {
    std::vector<std::string> names;
    // The stack's entries can outlive their objects; one whose object is gone reads as "?" instead
    // of being dereferenced.
    for (const auto& o : ui->currentPresendingViewObjectStack) names.push_back(o.get() ? o->name : "?");
    return names;
  }
  // Activations of a slot's enter ("In") or leave ("Out") animation.
  int Count(int slot, const char* part) const {
    return ui->ButtonAnimationController[static_cast<size_t>(slot)]
        ->gameObject->FindChild(part)
        ->GetComponent<Activations>()
        ->count;
  }
  // Lists in ascending order the slots whose animation started at least once since ResetCounts().
  // It does not tell one start from two; Count() does.
  std::vector<int> Slots(const char* part) const {
    std::vector<int> out;
    for (int slot = 0; slot < UIViewController::kSlotCount; ++slot)
      if (Count(slot, part) > 0) out.push_back(slot);
    return out;
  }
  // Zeroes both counters of each slot without touching whether a slot is in or out, so the next
  // check sees only the moves made after it.
  void ResetCounts() {
    for (int slot = 0; slot < UIViewController::kSlotCount; ++slot)
      for (const char* part : {"In", "Out"})
        ui->ButtonAnimationController[static_cast<size_t>(slot)]
            ->gameObject->FindChild(part)
            ->GetComponent<Activations>()
            ->count = 0;
  }
  UIViewAnimatableButton* Bonus() const {
    return ui->ButtonAnimationController[UIViewController::kBonusWordSlot].get();
  }
  // The current level is the player's latest (level 1 with UnlockLevel 1) or an earlier one.
  void PlayLatestLevel(bool latest) {
    auto level = std::make_shared<WordLevel>();
    level->order = 1;
    holder->SetCurrentLevel(level);
    GameData::SetUnlockLevel(latest ? 1 : 5);
  }

  // The scene owns both objects; BuildToolbar() sets these pointers anew each time, so they must
  // not be used between clearing the world and building again.
  UIViewController* ui = nullptr;
  GameInfoHolder* holder = nullptr;
  Subscriptions subs;
  std::vector<std::string> events, closed;
};

TEST_F(ViewController, TheStackJoinsLeavesAndClosesTheTopmostOnly) {
  BuildToolbar();
  TestPopup* lower = Show("Settings");
  Show("Language");
  EXPECT_EQ(Open(), (std::vector<std::string>{"Settings", "Language"}));
  // The controller keeps a second stack beside the stack of objects, and the two must grow and
  // shrink together.
  EXPECT_EQ(ui->currentPresendingViewStack.size(), 2u);
  EXPECT_EQ(events.back(), "on screen");

  // A view that is not on top stays where it is; the top is shown again.
  events.clear();
  // Settings lies below Language, so this request matches an open view but not the top one, and
  // both entries remain.
  ApplicationController::hooks.popPresendingViewMatchGameObject(lower->gameObject);
  EXPECT_EQ(Open(), (std::vector<std::string>{"Settings", "Language"}));
  EXPECT_EQ(SceneObject::Find("Language")->layer, SceneObject::kUILayer);
  EXPECT_TRUE(SceneObject::Find("Language")->GetComponent<GraphicRaycaster>()->enabled());
  // This single call announces the top view twice, so a listener has to cope with a repeated "on
  // screen".
  EXPECT_EQ(events, (std::vector<std::string>{"on screen", "on screen"}));

  events.clear();
  ASSERT_TRUE(ApplicationController::hooks.tryHidePresendingView());
  EXPECT_EQ(closed, std::vector<std::string>{"Language"});
  EXPECT_EQ(Open(), std::vector<std::string>{"Settings"});
  EXPECT_EQ(std::count(events.begin(), events.end(), "clear"), 0) << "one pop-up is still open";

  lower->CloseView();  // closed by itself
  EXPECT_EQ(closed, (std::vector<std::string>{"Language", "Settings"}));
  EXPECT_TRUE(Open().empty());
  EXPECT_TRUE(ui->currentPresendingViewStack.empty());
  EXPECT_EQ(events.back(), "clear");
  // The false result tells the caller that there was no pop-up to close, so the back key can go on
  // to the screen itself.
  EXPECT_FALSE(ApplicationController::hooks.tryHidePresendingView());

  // An object without a pop-up view does not join; leaving an empty stack does nothing at all.
  events.clear();
  ApplicationController::hooks.pushViewToPresendingStack(SceneObject::Create("Plain"));
  EXPECT_TRUE(Open().empty());
  // The refused push still reports the state of the stack, which is empty, hence one "clear". The
  // pop that follows adds no second one.
  EXPECT_EQ(events, std::vector<std::string>{"clear"});
  ApplicationController::hooks.popPresendingViewMatchGameObject(lower->gameObject);
  EXPECT_EQ(events, std::vector<std::string>{"clear"});
}

TEST_F(ViewController, BackKeyWithTwoPopupsClosesTheTopAndGivesInputBackBelow) {
  Build();
  BuildToolbar();
  Settle();
  Show("Settings");
  SceneObject* lower = SceneObject::Find("Settings");
  Show("Language");
  SceneObject* upper = SceneObject::Find("Language");
  // The one below is in the background: not drawn, no input.
  EXPECT_EQ(lower->layer, SceneObject::kHiddenLayer);
  EXPECT_FALSE(lower->GetComponent<GraphicRaycaster>()->enabled());
  EXPECT_EQ(EventSystem::RaycastAll({500, 500}).front(), upper);
  // With the upper view gone, an empty hit list shows that the lower one really refuses input and
  // was not merely covered.
  upper->SetActive(false);  // out of the way of the raycast; the stack still holds it
  EXPECT_TRUE(EventSystem::RaycastAll({500, 500}).empty());
  // Reactivating runs OnEnable and pushes Language again while it is still on the stack. Since one
  // back key leaves just Settings below, the repeated push must not leave a duplicate entry.
  upper->SetActive(true);

  events.clear();
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(closed, std::vector<std::string>{"Language"});
  EXPECT_EQ(Open(), std::vector<std::string>{"Settings"});
  EXPECT_EQ(lower->layer, SceneObject::kUILayer);
  EXPECT_TRUE(lower->GetComponent<GraphicRaycaster>()->enabled());
  // The closed view is still active and covers the whole screen, so it has to go before the
  // raycast can reach the lower one.
  upper->SetActive(false);
  EXPECT_EQ(EventSystem::RaycastAll({500, 500}).front(), lower);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "on screen");
  EXPECT_EQ(current(), SceneType::Home) << "the back key went to the pop-up only";
}

TEST_F(ViewController, HomeToGamePlayMovesTheSlotsAndSlotOneEntersOnce) {
  Build();
  BuildToolbar();
  h.Step();  // the first appearance: Undefined to Home
  EXPECT_EQ(Slots("In"), (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(Slots("Out").empty());
  Settle();
  ResetCounts();
  manager->SwitchToPlayGameScene();
  EXPECT_EQ(current(), SceneType::GamePlay);
  // Slots 1 and 3 are in neither list: both screens show them, so they stay where they are and no
  // animation runs.
  EXPECT_EQ(Slots("In"), (std::vector<int>{2, 4, 5, 8, 9}));
  EXPECT_EQ(Slots("Out"), std::vector<int>{0});

  // Slot 1 comes back with Home after the level-complete screen, but its animation does not replay.
  ResetCounts();
  // Called directly, this moves the toolbar without switching the scene, so any pair of screens
  // can be tried.
  ui->PrepareForView(SceneType::GamePlay, SceneType::GameComplete);
  EXPECT_EQ(Slots("Out"), (std::vector<int>{1, 2, 4, 5, 8, 9}));
  // Slot 3 is absent from both lists again, as it is still in from the first appearance on Home.
  EXPECT_EQ(Slots("In"), std::vector<int>{7});
  ResetCounts();
  ui->PrepareForView(SceneType::GameComplete, SceneType::Home);
  EXPECT_EQ(Slots("In"), std::vector<int>{0});
  EXPECT_EQ(Count(1, "In"), 0);
  EXPECT_FALSE(ui->isFirstInHomeView);
}

TEST_F(ViewController, BonusWordButtonFollowsTheScreens) {
  struct Case {
    const char* name;
    bool startIn;
    bool latestLevel;
    SceneType source, destination;
    // Both counts matter: one evacuation and one entry end in the same place as none of either,
    // but the player sees the button move.
    int evacuations, entries;
    bool endsIn;
  };
  const Case cases[] = {
      {"play to level complete keeps it", true, true, SceneType::GamePlay, SceneType::GameComplete, 0, 0,
       true},
      {"level complete to home hides it", true, true, SceneType::GameComplete, SceneType::Home, 1, 0, false},
      {"level complete to the latest level brings it straight back", true, true, SceneType::GameComplete,
       SceneType::NewGamePlay, 1, 1, true},
      {"level complete to an earlier level hides it", true, false, SceneType::GameComplete,
       SceneType::TriviaGamePlay, 1, 0, false},
      {"level complete to the plain board keeps it", true, true, SceneType::GameComplete, SceneType::GamePlay,
       0, 0, true},
      {"play to home hides it", true, true, SceneType::GamePlay, SceneType::Home, 1, 0, false},
      {"home to the latest level shows it", false, true, SceneType::Home, SceneType::GamePlay, 0, 1, true},
      {"home to an earlier level leaves it out", false, false, SceneType::Home, SceneType::NewGamePlay, 0, 0,
       false},
  };
  BuildToolbar();
  h.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayLatestLevel(c.latestLevel);
    // Sets the state by hand, so a row does not depend on where the previous one left the button.
    // The counters are cleared afterwards and record only what PrepareForView does.
    Bonus()->didEnter = c.startIn;
    ResetCounts();
    ui->PrepareForView(c.source, c.destination);
    EXPECT_EQ(Count(UIViewController::kBonusWordSlot, "Out"), c.evacuations);
    EXPECT_EQ(Count(UIViewController::kBonusWordSlot, "In"), c.entries);
    EXPECT_EQ(Bonus()->didEnter, c.endsIn);
  }
  // A new bonus word shows it only while it is out.
  ResetCounts();
  // The flag decides, not the animation count: marked as in, the button stays put; marked as out,
  // it enters once.
  Bonus()->didEnter = true;
  ui->ShowBonusWordBtn();
  EXPECT_EQ(Count(UIViewController::kBonusWordSlot, "In"), 0);
  Bonus()->didEnter = false;
  ui->ShowBonusWordBtn();
  EXPECT_EQ(Count(UIViewController::kBonusWordSlot, "In"), 1);
}

TEST_F(ViewController, TutorialsLockTheToolbarAndHighlightTheirBooster) {
  Build();
  BuildToolbar();
  Settle();
  ui->OnGuideViewPresent("FirstEnterGame1");
  EXPECT_FALSE(ui->buttonCanResponse);
  ui->OnGuideViewDismiss("FirstEnterGame1");
  EXPECT_FALSE(ui->buttonCanResponse) << "the first tutorial leaves the toolbar locked";
  manager->SwitchToSelectChapterScene();
  Settle();
  // The toolbar is still locked from the first tutorial, whose dismissal does not release it, so
  // the screen must not change.
  ui->GoBack();
  EXPECT_EQ(current(), SceneType::ChapterSelect) << "a locked back button does nothing";

  const std::pair<const char*, int> highlights[] = {{"Shuffle", 4}, {"Hint", 5}, {"Fan", 8}};
  for (const auto& [type, slot] : highlights) {
    SCOPED_TRACE(type);
    SceneObject* o = ui->ButtonAnimationController[static_cast<size_t>(slot)]->gameObject;
    ui->OnGuideViewPresent(type);
    EXPECT_FALSE(ui->buttonCanResponse);
    // The slots are built without a canvas, so the one found here was added by the highlight, and
    // the same goes for the raycaster.
    Canvas* canvas = o->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 12);
    ASSERT_NE(o->GetComponent<GraphicRaycaster>(), nullptr);
    ui->OnGuideViewDismiss(type);
    // The added components are looked for again only after a frame, which gives their removal time
    // to take effect.
    h.Step();
    EXPECT_TRUE(ui->buttonCanResponse);
    EXPECT_EQ(o->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(o->GetComponent<GraphicRaycaster>(), nullptr);
  }
  // Dismissing a booster's tutorial released the lock, including the one left by the first
  // tutorial, so the same call that did nothing before now leads home.
  ui->GoBack();
  EXPECT_EQ(current(), SceneType::Home);
}

TEST_F(ViewController, TapsReachTheCurrentMachineAndTheLockHoldsOnlySome) {
  Build();
  BuildToolbar();
  Settle();
  manager->SwitchToPlayGameScene();
  Settle();
  struct Case {
    // A plain function pointer is enough, since the lambdas in the table capture nothing and get
    // the controller as an argument.
    void (*tap)(UIViewController&);
    const char* call;
    // True when the tap still reaches the play screen while buttonCanResponse is false.
    bool lockedToo;
  };
  const Case cases[] = {
      {[](UIViewController& u) { u.ShuffleWord(); }, "shuffle", true},
      {[](UIViewController& u) { u.TakeTheHint(); }, "hint", true},
      {[](UIViewController& u) { u.TakeTheFan(); }, "fan", true},
      {[](UIViewController& u) { u.CheckBonusWord(); }, "bonus", true},
      {[](UIViewController& u) { u.OpenDictionary(); }, "dictionary", false},
  };
  TestController* play = controller(SceneType::GamePlay);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The previous row ended locked, so the lock is lifted again before the first tap.
    ui->buttonCanResponse = true;
    c.tap(*ui);
    EXPECT_EQ(play->Count(c.call), 1);
    ui->buttonCanResponse = false;
    c.tap(*ui);
    // Counts add up over the two taps: shuffle goes from 1 to 2 although locked, while dictionary
    // stays at 1.
    EXPECT_EQ(play->Count(c.call), c.lockedToo ? 2 : 1);
  }
  // Home answers none of them.
  ui->buttonCanResponse = true;
  ui->GoBack();
  EXPECT_EQ(current(), SceneType::Home);
  ui->ShuffleWord();
  ui->OpenDictionary();
  // The play controller's totals are those of the loop, so taps made on Home did not leak through
  // to it.
  EXPECT_EQ(play->Count("shuffle"), 2);
  EXPECT_EQ(play->Count("dictionary"), 1);
}

TEST_F(ViewController, OpenersShowTheirPagesWhenTheSceneHasThem) {
  SceneObject::Create("GUIEventHandler")->AddComponent<GUIEventHandler>();
  // Pages start inactive, and the controller's name constants are what tie them to the openers
  // tested below.
  auto page = [](const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    return o;
  };
  SceneObject* rate = page(UIViewController::kRateViewName);
  SceneObject* settings = page(UIViewController::kSettingPageName);
  SceneObject* daily = page(UIViewController::kDailyRewardPanelName);
  SceneObject* bonus = page(UIViewController::kBonusWordDictionaryPageName);
  // This component makes the page join the pop-up stack when it opens. The rate and settings pages
  // lack it, so they are active later without appearing in Open().
  bonus->AddComponent<GuiPopStackView>();
  BuildToolbar();
  h.Step();

  GUIEventHandler::Instance->DisplayRateView();
  EXPECT_TRUE(rate->activeSelf());
  ui->buttonCanResponse = false;
  ui->OpenSettingPage();
  EXPECT_FALSE(settings->activeSelf()) << "locked";
  ui->buttonCanResponse = true;
  ui->OpenSettingPage();
  EXPECT_TRUE(settings->activeSelf()) << "away from the home screen: the second page";
  ui->OpenBonusWordDictionary();
  EXPECT_TRUE(bonus->activeSelf());
  EXPECT_EQ(Open(), std::vector<std::string>{UIViewController::kBonusWordDictionaryPageName});
  ui->OpenBonusWordDictionary();  // open already: the top pop-up closes
  EXPECT_TRUE(Open().empty());
  ui->OpenMainDictionary();  // not in this scene: nothing happens

  // The flag is static, so the test sets it explicitly before each part and puts it back to false
  // at the end.
  GUIDateTime::isNewDay = false;
  EXPECT_FALSE(ui->isPopupViewAboutToShow());
  ui->TryShowPopupViewOnLaunch();
  // Runs past the moment at which the panel would open on a new day, so a late opening would be
  // caught too.
  h.RunFor(1.1);
  EXPECT_FALSE(daily->activeSelf());
  GUIDateTime::isNewDay = true;
  EXPECT_TRUE(ui->isPopupViewAboutToShow());
  ui->TryShowPopupViewOnLaunch();
  // The two waits bracket the delay: still closed after 0.9 seconds, open by 1.1.
  h.RunFor(0.9);
  EXPECT_FALSE(daily->activeSelf());
  h.RunFor(0.2);
  EXPECT_TRUE(daily->activeSelf());
  GUIDateTime::isNewDay = false;
}

// Without a daily gift panel in the scene nothing opens on a new day's launch, so nothing is about to
// show: the home screen keeps its play button live instead of locking it for nothing.
TEST_F(ViewController, ANewDayWithoutTheGiftPanelHasNoPopupAboutToShow) {
  BuildToolbar();
  h.Step();
  GUIDateTime::isNewDay = true;
  EXPECT_FALSE(ui->isPopupViewAboutToShow());
  GUIDateTime::isNewDay = false;
}

TEST_F(ViewController, ALaterLockDoesNotCancelTheEarlierReEnable) {
  BuildToolbar();
  h.Step();
  // The first call is due to unlock at 1.25 seconds and the second at 5. The checks at 1.2 and 1.3
  // seconds show that the earlier unlock still happens and that the times are not added together.
  ui->DisableButtonFor(1.25f);
  ui->DisableButtonFor(5);
  h.RunFor(1.2);
  EXPECT_FALSE(ui->buttonCanResponse);
  h.RunFor(0.1);
  EXPECT_TRUE(ui->buttonCanResponse);
}

TEST_F(ViewController, TheLastWordLocksTheToolbarForAWhile) {
  SceneObject::Create("GameEventController")->AddComponent<GameEventController>();
  BuildToolbar();
  h.Step();
  // The lock comes through the game event, with no direct call to the controller, and is over
  // within 1.3 seconds.
  GameEventController::Instance->WordCollectCompleted();
  EXPECT_FALSE(ui->buttonCanResponse);
  h.RunFor(1.3);
  EXPECT_TRUE(ui->buttonCanResponse);
}

TEST_F(ViewController, PlayScreenEntryShowsTheBoostersByLevel) {
  SceneObject::Create("GUIEventHandler")->AddComponent<GUIEventHandler>();
  BuildToolbar();
  h.Step();
  struct Case {
    int order;
    const char* seenKey;
    std::vector<bool> shown;  // slots 4, 5, 8, 9
  };
  // A booster shows once the current level reaches the one that introduces it: 3 for slot 4, 4 for
  // slot 5, 5 for slots 8 and 9. A stored first-play key also counts: in the last row level 2 is
  // too early for slot 5, but the key of level 4 brings it in, while slot 4 stays hidden because
  // its own key is not set.
  const Case cases[] = {
      {1, nullptr, {false, false, false, false}},
      {3, nullptr, {true, false, false, false}},
      {4, nullptr, {true, true, false, false}},
      {5, nullptr, {true, true, true, true}},
      {2, "First_Play_Level_4", {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // Empties the store so that a row sees no first-play key but its own.
    PlayerPrefs::DeleteAll();
    if (c.seenKey) PlayerPrefs::SetInt(c.seenKey, 1);
    auto level = std::make_shared<WordLevel>();
    level->order = c.order;
    holder->SetCurrentLevel(level);
    // Switched off first, so the final check proves that entering the play screen turned it on.
    ui->FanBtn->interactable = false;
    GUIEventHandler::Instance->EnterPlayGameView();
    std::vector<bool> shown;
    for (int slot : {4, 5, 8, 9})
      shown.push_back(ui->ButtonAnimationController[static_cast<size_t>(slot)]->gameObject->activeSelf());
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(ui->FanBtn->interactable);
  }
}

TEST_F(ViewController, BottomBarFitsTheScreenAndTheBanner) {
  struct Case {
    int width, height;
    bool banner;
    float expectedHeight, expectedY;
  };
  // For 1440 by 1920, 0.75 * 1920 is 1440; less 140 that leaves 1300, and over 1.82 about 714.3. A
  // banner of 150 leaves 1150, or about 631.9, and lifts the bar by 150 - 30 = 120. On the narrow
  // screen the bar keeps the 300 it was built with, banner or not.
  const Case cases[] = {
      {1440, 1920, false, (0.75f * 1920 - 140) / 1.82f, 0},  // about 714.3
      {1440, 1920, true, (0.75f * 1920 - 140 - 150) * 0.5494506f, 150 - 30},
      {1080, 2400, false, 300, 0},  // narrower than the reference: r is capped at 1
      {1080, 2400, true, 300, 150 - 30},
  };
  int pulls = 0;
  UIViewController::pullPushPanel = [&] { ++pulls; };
  UIViewController::UIBannerAdHeight = [] { return 150.f; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.banner ? " banner" : ""));
    // Removes the previous row's toolbar, so that one controller at a time reacts to the sizes.
    World::Get().Clear();
    Screen::width = c.width;
    Screen::height = c.height;
    ScaleControl::Reset();
    // The banner flag is copied into the hook rather than referring to the row.
    UIViewController::isBannerShown = [banner = c.banner] { return banner; };
    pulls = 0;
    BuildToolbar();
    h.Step();
    RectTransform* bar = ui->BottomViewRect.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->rect().height, c.expectedHeight, 0.05f);
    ui->handleBannerAdLayout();
    EXPECT_EQ(bar->anchoredPosition, (Vector2{0, c.expectedY}));
    // Without a banner the layout call asks for the panel to be pulled once; with one it does not
    // ask at all.
    EXPECT_EQ(pulls, c.banner ? 0 : 1);
  }
  // Ties together the two forms used in the table: multiplying by 0.5494506 agrees with dividing
  // by 1.82 within the tolerance.
  EXPECT_NEAR((0.75f * 1920 - 140) * 0.5494506f, 714.3f, 0.05f);

  // Pushed up by the level-complete screen and pulled back where it was.
  ui->BottomViewRect->anchoredPosition.y = 40;
  // Records the resting height of 40, which must happen before the push because the pull returns
  // to it. The push adds 150 and ends at 190; each move is over within 0.55 seconds.
  ui->SetOriPos();
  ui->UpByPush();
  h.RunFor(0.55);
  EXPECT_NEAR(ui->BottomViewRect->anchoredPosition.y, 190, 0.01f);
  ui->ResetByPull();
  h.RunFor(0.55);
  EXPECT_NEAR(ui->BottomViewRect->anchoredPosition.y, 40, 0.01f);
}

// Where a coin was, and how visible, when it went.
struct CoinEnd {
  Vector3 position;
  float alpha;
};
class CoinRecorder : public Behaviour {
 public:
  std::vector<CoinEnd>* ends = nullptr;
  Image* image = nullptr;
  // Destruction is the last moment at which the coin's position and alpha can be read, so the
  // landing is recorded here and not by polling frames.
  void OnDestroy() override {
    if (ends) ends->push_back({transform()->position(), image->color.a});
  }
};

TEST_F(ViewController, CoinsFlyToTheTargetAndGo) {
  std::vector<std::pair<std::string, double>> sounds;
  // Stores each requested clip with the game time, so the order and the spacing of the sounds can
  // be checked.
  SoundManager::effectRequested = [&](const std::string& name, bool) {
    sounds.emplace_back(name, Time::time);
  };
  std::vector<CoinEnd> ends;
  Resources::RegisterTemplate(UIViewController::kCoinTemplatePath, [&ends](SceneObject* parent) {
    SceneObject* coin = SceneObject::Create("Coin", parent);
    auto* recorder = coin->AddComponent<CoinRecorder>();
    recorder->image = coin->AddComponent<Image>();
    recorder->image->color.a = 0;
    recorder->ends = &ends;
    return coin;
  });
  SceneObject::Create("CoinSoundControl")->AddComponent<CoinSoundControl>();
  BuildToolbar();
  h.Step();
  auto coins = [this] {
    std::vector<SceneObject*> out;
    // A destroyed coin can still be listed among the children for a while, so those pending
    // destruction are left out.
    for (const auto& child : ui->gameObject->children())
      if (child->name == "Coin" && !child->pendingDestroy()) out.push_back(child.get());
    return out;
  };
  const double start = Time::time;
  ui->PlayCoinAnimation();
  ASSERT_EQ(coins().size(), 5u);
  for (SceneObject* coin : coins()) {
    const float scale = coin->rectTransform()->localScale.x;
    EXPECT_GE(scale, 0.7692308f);
    EXPECT_LE(scale, 0.7769231f);
    // The generating place is centred on (0, -500) and measures 100 by 100, so a coin may start up
    // to 50 from the centre on either axis; adding 500 turns y into that distance.
    const Vector2 at = coin->rectTransform()->anchoredPosition;
    EXPECT_LE(std::abs(at.x - 0), 50.f);
    EXPECT_LE(std::abs(at.y + 500), 50.f);
  }
  // The coin sounds, one per coin, each after its coin's delay (within a frame or two).
  const double step = h.fixedStep();
  // Long enough for the last delay of 4 * 0.02 = 0.08 seconds, yet short enough that no coin has
  // landed and added its second sound.
  h.RunFor(0.1);
  ASSERT_EQ(sounds.size(), 5u);
  for (size_t k = 0; k < sounds.size(); ++k) {
    EXPECT_EQ(sounds[k].first, CoinSoundControl::kCoinClip);
    // Coin k may not sound before k * 0.02 seconds; the tiny addition only absorbs rounding. For k
    // = 3 the sound must fall between 0.06 and two frames later.
    EXPECT_GE(sounds[k].second - start + 1e-6, static_cast<double>(k) * 0.02);
    EXPECT_LT(sounds[k].second - start, static_cast<double>(k) * 0.02 + 2 * step);
  }
  // Each lands on the target, faded out, sounds once more, and goes.
  h.RunFor(1);
  EXPECT_TRUE(coins().empty());
  ASSERT_EQ(ends.size(), 5u);
  // Compared in world space, since the recorder stores world positions.
  const Vector3 target = ui->coinTarget->position();
  for (const CoinEnd& end : ends) {
    EXPECT_NEAR(end.position.x, target.x, 0.01f);
    EXPECT_NEAR(end.position.y, target.y, 0.01f);
    EXPECT_NEAR(end.alpha, 0, 0.01f);
  }
  EXPECT_EQ(sounds.size(), 10u) << "a done sound for each coin";
}

TEST_F(ViewController, NoCoinTemplateNoCoins) {
  BuildToolbar();
  h.Step();
  // Nothing is registered under the coin's path here, as TearDown resets the templates, so the
  // call must return without adding a child.
  ui->PlayCoinAnimation();
  for (const auto& child : ui->gameObject->children()) EXPECT_NE(child->name, "Coin");
}

class ScreenShotSequence : public ViewController {
 protected:
  void SetUp() override {
    ViewController::SetUp();
    // The process id in the name keeps test processes running side by side out of each other's
    // pictures.
    dir = std::filesystem::temp_directory_path() / ("tavlo_viewctl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
  }
  void TearDown() override {
    // The capture hook is static and may refer to a test's locals, so it is dropped here along
    // with the data path, before the directory is deleted.
    ScreenCapture::output = nullptr;
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
    ViewController::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete when the next
  // frame looks for it.
  void WriteShot() { std::ofstream(dir / "ScreenShot.png") << "png"; }
  std::filesystem::path dir;
};

TEST_F(ScreenShotSequence, HooksRunInOrderOnceEachAroundTheCapture) {
  BuildToolbar();
  h.Step();
  WriteShot();  // last time's picture must not count as this one
  std::vector<std::string> steps;
  // The hook only notes the capture and writes no file, which leaves the test in control of when
  // the picture appears.
  ScreenCapture::output = [&](const std::filesystem::path&) { steps.push_back("capture"); };
  ui->HandleSendEmail([&] { steps.push_back("before"); }, [&] { steps.push_back("after"); },
                      [&] { steps.push_back("file"); });
  // The first hook runs inside the call itself; the capture and the second hook need the frames
  // below.
  EXPECT_EQ(steps, std::vector<std::string>{"before"});
  EXPECT_FALSE(std::filesystem::exists(dir / "ScreenShot.png"));
  h.Step();
  h.Step();
  h.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "capture", "after"}));
  WriteShot();
  h.Step();
  // The file hook waits for the picture to exist, not for the capture: three frames without it
  // were not enough, and one frame with it is.
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "capture", "after", "file"}));

  // The hooks were cleared: a second sequence calls only its own.
  steps.clear();
  // Hooks may be null. Had the first sequence's hooks stayed subscribed, "before" or "file" would
  // turn up in the list.
  ui->HandleSendEmail(
      nullptr, [&] { steps.push_back("after 2"); }, nullptr);
  // Written after the call, because starting a sequence deletes an existing picture.
  WriteShot();
  h.RunFor(0.1);
  EXPECT_EQ(steps, (std::vector<std::string>{"capture", "after 2"}));
}

TEST_F(ScreenShotSequence, WithoutCaptureTheUiIsRestoredAndNothingWaits) {
  BuildToolbar();
  h.Step();
  std::vector<std::string> steps;
  ui->HandleSendEmail([&] { steps.push_back("before"); }, [&] { steps.push_back("after"); },
                      [&] { steps.push_back("file"); });
  h.RunFor(0.1);
  // The picture turns up late, when no capture was made; the file hook must not take it for its
  // own.
  WriteShot();
  h.RunFor(0.1);
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(ui->afterScreenShotFileCreate.HasListeners());
}

TEST(SupportMail, BodyAndSubject) {
  UIViewController::DeviceReport device;
  // This field fills the "Version:" line of the mail, while appVersion fills "App Version:".
  device.operatingSystem = "Linux 6.1";
  device.deviceModel = "x86_64";
  device.screenWidth = 1080;
  device.screenHeight = 1920;
  device.languageDisplayName = "English";
  device.unlockLevel = 42;
  device.appVersion = "0.1.0";
  device.countryCode = "unknown";
  // The exact text is fixed: ten line breaks ahead of the notice, one field per line, and no line
  // break after the last.
  EXPECT_EQ(UIViewController::SupportMailBody(device),
            "\n\n\n\n\n\n\n\n\n\n"
            "Please don't delete the important info below!\n"
            "Version:Linux 6.1\n"
            "Model:x86_64\n"
            "Resolution:1080 * 1920\n"
            "Language:English\n"
            "Level:42\n"
            "App Version:0.1.0\n"
            "Code:unknown");
  EXPECT_EQ(UIViewController::SupportMailSubject(), "Game Support (Tavlo)");
}

}  // namespace
}  // namespace tavlo::testing
