// The screen table: one row per screen, and each named switch storing its view and presenting its
// machine through the table.
#include "screens/ScreenTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FlowFixtures.h"
#include "platform/core/Log.h"
#include "screens/GameScenes.h"

namespace tavlo::testing {
namespace {

TEST(ScreenTable, HasOneRowPerScreenInTypeOrderWithDistinctObjects) {
  std::set<std::string> objects;
  int expected = 0;
  for (const ScreenRow& row : ScreenTable()) {
    if (expected == 8) expected = 9;  // no screen between TriviaGamePlay and Undefined
    EXPECT_EQ(SceneIndex(row.type), expected) << row.typeName;
    // Compares addresses: the lookup must return the table's own row, not a copy.
    EXPECT_EQ(FindScreen(row.type), &row);
    // `insert` reports false for a name already present, so two screens sharing one scene object
    // fail here.
    EXPECT_TRUE(objects.insert(row.objectName).second) << row.objectName;
    // Every screen is presented by a machine some row can make.
    const ScreenRow* owner = FindScreen(row.machineOwner);
    ASSERT_NE(owner, nullptr) << row.typeName;
    EXPECT_NE(owner->makeMachine, nullptr) << row.typeName;
    ++expected;
  }
  // `expected` has gone up once per row, so 8 means indexes 0 to 7 are all present and in order.
  EXPECT_EQ(expected, 8);
  EXPECT_EQ(FindScreen(SceneType::Undefined), nullptr);
  EXPECT_EQ(FindScreen(static_cast<SceneType>(8)), nullptr);
  EXPECT_STREQ(ScreenObjectName(SceneType::Undefined), "");
  EXPECT_STREQ(SceneTypeName(SceneType::Undefined), "Undefined");
}

TEST(ScreenTable, EachMachineTakesTheTypeOfItsRow) {
  // The play machine's type depends on global switches, so they are reset before any machine is
  // made.
  ResetGameGlobals();
  Behaviour* host = nullptr;
  for (const ScreenRow& row : ScreenTable()) {
    // A row without a factory is presented by the machine of its `machineOwner` row, as the boards
    // sharing the play machine are.
    if (!row.makeMachine) continue;
    std::unique_ptr<UISceneStateMachine> machine = row.makeMachine(host);
    ASSERT_NE(machine, nullptr) << row.typeName;
    // The play machine starts on the classic board while the test layout is off.
    EXPECT_EQ(machine->type, row.type) << row.typeName;
    EXPECT_NE(dynamic_cast<IBack*>(machine.get()), nullptr) << row.typeName;  // every screen answers back
  }
}

// What each switch stores as the current view and which screen it then shows.
struct SwitchCase {
  const char* name;
  void (*switchTo)(ApplicationSceneManager&);
  const char* view;
  SceneType shown;
};

// Home has no row because each lap of the test starts and ends there.
const SwitchCase kSwitches[] = {
    {"play", [](ApplicationSceneManager& m) { m.SwitchToPlayGameScene(); }, "GamePlayView",
     SceneType::GamePlay},
    {"complete", [](ApplicationSceneManager& m) { m.SwitchToCompleteGameScene(); }, "GameCompleteView",
     SceneType::GameComplete},
    {"chapters", [](ApplicationSceneManager& m) { m.SwitchToSelectChapterScene(); }, "SelectChapterView",
     SceneType::ChapterSelect},
    {"levels", [](ApplicationSceneManager& m) { m.SwitchToSelectLevelScene(); }, "SelectLevelView",
     SceneType::LevelSelect},
    {"calendar", [](ApplicationSceneManager& m) { m.SwitchToCalendarScene(); }, "Calendar",
     SceneType::Calendar},
};

using Switches = FlowScene;

// The laps share one manager and its controllers, so appearance counts add up. One is the right
// count because each screen is visited in a single lap.
TEST_F(Switches, EachNamedSwitchStoresItsViewAndShowsItsScreen) {
  GameData* data = SceneObject::Create("GameData")->AddComponent<GameData>();
  Build();
  Settle();
  EXPECT_EQ(data->CurrentView(), "HomeView");
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.name);
    c.switchTo(*manager);
    h.RunFor(0.15);
    EXPECT_EQ(data->CurrentView(), c.view);
    EXPECT_EQ(current(), c.shown);
    EXPECT_TRUE(screen(c.shown)->activeSelf());
    EXPECT_EQ(controller(c.shown)->Count("appear"), 1);
    EXPECT_EQ(manager->StateMachine(c.shown), manager->PresentingSceneFSM());
    // Waits on both sides of the return to Home: without the first the guard would drop that
    // switch, without the second it would drop the next lap's.
    Settle();
    manager->SwitchToHomeScene();
    Settle();
    EXPECT_EQ(current(), SceneType::Home);
  }
}

// Asking for any of the three boards gives the same machine object, while the appearance goes just
// to the controller of the board shown. State kept in the play machine is therefore common to all
// three.
TEST_F(Switches, TheThreeBoardsShareThePlayMachine) {
  Build();
  Settle();
  PlayStateMachine::isTestGameMode = true;
  manager->SwitchTo(SceneType::NewGamePlay);
  h.RunFor(0.15);
  UISceneStateMachine* play = manager->StateMachine(SceneType::GamePlay);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(manager->PresentingSceneFSM(), play);
  EXPECT_EQ(manager->StateMachine(SceneType::NewGamePlay), play);
  EXPECT_EQ(manager->StateMachine(SceneType::TriviaGamePlay), play);
  EXPECT_EQ(current(), SceneType::NewGamePlay);
  EXPECT_EQ(controller(SceneType::NewGamePlay)->Count("appear"), 1);
  EXPECT_EQ(controller(SceneType::GamePlay)->Count("appear"), 0);
}

// Index 8 is the gap between the last screen and Undefined, so neither value has a row. Unlike a
// switch dropped by the guard, which still stores its view name, a refused one leaves the name at
// "HomeView".
TEST_F(Switches, ASwitchToNoScreenIsRefused) {
  GameData* data = SceneObject::Create("GameData")->AddComponent<GameData>();
  Build();
  Settle();
  LogCapture log;
  manager->SwitchTo(SceneType::Undefined);
  manager->SwitchTo(static_cast<SceneType>(8));
  h.RunFor(0.15);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_EQ(data->CurrentView(), "HomeView");
  // The one change is the first presentation, Undefined to Home.
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(manager->StateMachine(SceneType::Undefined), nullptr);
}

}  // namespace
}  // namespace tavlo::testing
