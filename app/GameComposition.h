// The composition root: which scene holds which services, and the hooks between the subsystems.
#pragma once

#include "screens/GameScenes.h"

namespace tavlo {

class SceneObject;

// What a run may put in place of the game's own parts. The game passes nothing; a test stands in
// its own screen controllers.
struct GameComposition {
  ScreenBuilders screens;
  // The main scene's first screen; a run that starts on another screen (a test of the play screen)
  // asks for it here.
  SceneType firstScreen = SceneType::Home;
};

// The layout kit: every component reader, then the packaged layouts as templates "UI/<Name>". Safe to
// call again; main calls it once the assets are found, and every composition calls it.
void RegisterLayoutKit();

// Wires the hooks the loading page and the application controller call into the configuration
// holder, and registers the loading scene and the main scene; the game then loads kLoadingSceneName.
// Calling it again (a test's next case) wires and registers afresh.
void ComposeGame(const GameComposition& composition);
// The game as it ships: nothing stood in. (An overload, not a default argument: clang 14 leaves the
// default-built array of std::function undefined in the caller's object file.)
void ComposeGame();

// The services of each scene, under `parent`, in the order they must publish and start.
void BuildLoadingServices(SceneObject* parent);
void BuildMainServices(SceneObject* parent);
// A board shown without the main scene (the --board-only run): the configuration in force read at
// once, for prices and rewards; the progress store; the scene services; a word dictionary.
void BuildBoardOnlyServices(SceneObject* parent);

}  // namespace tavlo
