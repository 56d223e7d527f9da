// The main scene's screens, one row each: their objects, view names, state machines and builders.
#pragma once

#include <memory>
#include <span>

#include "screens/SceneType.h"

namespace tavlo {

class Behaviour;
class SceneObject;
class UISceneStateMachine;

// Everything the scene build and the scene manager need to know about one screen. Adding a screen is
// a SceneType value, a row here and the screen's own files (its machine and its builder).
struct ScreenRow {
  SceneType type;
  const char* typeName;    // for logs
  const char* objectName;  // the screen's scene object
  const char* viewName;    // stored as the current view when the screen is switched to
  // The screen whose machine presents this one: the three boards share the play machine, which
  // works out on every use which of them it shows.
  SceneType machineOwner;
  // Creates the machine (owned by the scene manager, its timers on `host`); set on the owner's row.
  std::unique_ptr<UISceneStateMachine> (*makeMachine)(Behaviour* host);
  // The machine's type may change between uses, so its screen is activated and its controller bound
  // on every use, not only on the first.
  bool rebindOnEveryUse;
  // The screen adds to the found bonus words and lists them, so it reloads them when it is shown.
  bool listsFoundBonusWords;
  // Fills the screen's (inactive) object with its view and controller; null leaves it empty.
  void (*build)(SceneObject* screen);
};

// Every screen, in SceneType order.
std::span<const ScreenRow> ScreenTable();
// The row of `type`; null for Undefined and for values without a screen.
const ScreenRow* FindScreen(SceneType type);

}  // namespace tavlo
