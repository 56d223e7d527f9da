// The game's two engine scenes: the loading scene and the main scene "main_Test" with every screen.
#pragma once

#include <array>
#include <functional>

#include "screens/SceneType.h"

namespace tavlo {

class ApplicationSceneManager;
class LoadingScene;
class SceneObject;

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kMainSceneName = "main_Test";

// Fills the (initially inactive) scene object of one screen with its view and controller.
using ScreenBuilder = std::function<void(SceneObject* screen)>;
// Builders that take the place of the screen table's, by type (a stand-in controller in a test); an
// empty entry keeps the table's builder.
using ScreenBuilders = std::array<ScreenBuilder, kSceneTypeSlots>;
// Builds a scene's singletons under `parent`.
using SceneServicesBuilder = std::function<void(SceneObject* parent)>;

// The name of a screen's scene object ("HomeView", "GamePlayView", ...); "" for Undefined.
const char* ScreenObjectName(SceneType type);

// The scene builders (they run inside the scene manager's build of the scene). Which services each
// scene holds and how they are wired is the composition's choice (app/GameComposition.h); the
// services are built first, under the loading page's canvas and under the main scene's root.
LoadingScene* BuildLoadingScene(const SceneServicesBuilder& services = {});
ApplicationSceneManager* BuildMainScene(const SceneServicesBuilder& services,
                                        const ScreenBuilders& replacements = {});

}  // namespace tavlo
