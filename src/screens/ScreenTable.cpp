// The table of the main scene's screens.
#include "screens/ScreenTable.h"

#include <array>

#include "screens/CalendarView.h"
#include "screens/ChapterSelectView.h"
#include "screens/CompleteGameView.h"
#include "screens/HomeView.h"
#include "screens/PlayGameView.h"
#include "screens/SceneStateMachines.h"
#include "screens/SelectLevelView.h"

namespace tavlo {

namespace {

// Keeps the main scene's screens in one constant table and finds a screen's row by its type. The
// Make template supplies a plain function pointer per machine class, which lets the rows be
// compile-time constants; a machine made this way starts with an empty controller reference.
// Lookups return pointers into the table, which stay valid for the whole run.
template <class Machine>
std::unique_ptr<UISceneStateMachine> Make(Behaviour* host) {
  return std::make_unique<Machine>(ViewControllerRef{}, host);
}

using T = SceneType;
// The boards without a factory are reached through the machine owner: for NewGamePlay, look up
// GamePlay's row and use its factory. Callers must therefore check the factory and the builder for
// null. The array size has to grow with each added row, or the table does not compile.
constexpr std::array<ScreenRow, 8> kScreens = {{
    // type, name, object, view, machine owner, machine, rebind, bonus words, builder
    {T::Home, "Home", "HomeView", "HomeView", T::Home, Make<HomeStateMachine>, false, false, BuildHomeScreen},
    {T::GamePlay, "GamePlay", "GamePlayView", "GamePlayView", T::GamePlay, Make<PlayStateMachine>, true, true,
     BuildPlayScreen},
    {T::GameComplete, "GameComplete", "GameCompleteView", "GameCompleteView", T::GameComplete,
     Make<CompleteGameStateMachine>, false, false, BuildCompleteScreen},
    {T::LevelSelect, "LevelSelect", "SelectLevelView", "SelectLevelView", T::LevelSelect,
     Make<LevelStateMachine>, false, false, BuildLevelScreen},
    {T::ChapterSelect, "ChapterSelect", "SelectChapterView", "SelectChapterView", T::ChapterSelect,
     Make<ChapterStateMachine>, false, false, BuildChapterScreen},
    {T::Calendar, "Calendar", "CalendarView", "Calendar", T::Calendar, Make<CalendarStateMachine>, false,
     false, BuildCalendarScreen},
    {T::NewGamePlay, "NewGamePlay", "NewGamePlayView", "GamePlayView", T::GamePlay, nullptr, true, true,
     BuildPlayScreen},
    {T::TriviaGamePlay, "TriviaGamePlay", "TriviaGamePlayView", "GamePlayView", T::GamePlay, nullptr, true,
     true, nullptr},
}};

}  // namespace

std::span<const ScreenRow> ScreenTable() { return kScreens; }

const ScreenRow* FindScreen(SceneType type) {
  for (const ScreenRow& row : kScreens)
    if (row.type == type) return &row;
  return nullptr;
}

const char* SceneTypeName(SceneType type) {
  // Undefined has no row, so it is named before the lookup.
  if (type == SceneType::Undefined) return "Undefined";
  const ScreenRow* row = FindScreen(type);
  return row ? row->typeName : "SceneType(?)";
}

}  // namespace tavlo
