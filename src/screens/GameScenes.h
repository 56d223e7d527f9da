// The game's two engine scenes: the loading scene and the main scene "main_Test" with every screen.
#pragma once

#include <functional>

#include "screens/SceneType.h"

namespace tavlo {

class ApplicationSceneManager;
class SceneObject;

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMainSceneName = "main_Test";

// Fills the (initially inactive) scene object of one screen with its view and controller. A screen
// registers its builder before the main scene is built; a type without one gets an empty object.
using ScreenBuilder = std::function<void(SceneObject* screen)>;
void RegisterScreenBuilder(SceneType type, ScreenBuilder builder);
void ClearScreenBuilders();

// The name of a screen's scene object ("HomeView", "GamePlayView", ...); "" for Undefined.
const char* ScreenObjectName(SceneType type);

// Registers both scenes with the scene manager; the game starts by loading kLoadingSceneName.
void RegisterGameScenes();

// The scene singletons the board and the screens charge, credit and colour through: the UI event hub
// (videos, ratings), the coin manager and the series colours, under `parent`. The main scene builds
// them; so does a scene that plays a board without the main scene (screens/SceneServices.cpp).
void BuildSceneServices(SceneObject* parent);

// The scene builders themselves (they run inside the scene manager's build of the scene).
void BuildLoadingScene();
ApplicationSceneManager* BuildMainScene();

}  // namespace tavlo
