// The screens of the main scene; a value is also the index of the screen's scene object.
#pragma once

#include <cstdint>

namespace tavlo {

enum class SceneType : int32_t {
  Home = 0,
  GamePlay = 1,
  GameComplete = 2,
  LevelSelect = 3,
  ChapterSelect = 4,
  Calendar = 5,
  NewGamePlay = 6,
  TriviaGamePlay = 7,
  // No previous screen: the source of the first change.
  Undefined = 9,
};

// Enough entries for every value above, so the screens' objects can be indexed by type.
inline constexpr int kSceneTypeSlots = 10;

inline constexpr int SceneIndex(SceneType type) { return static_cast<int>(type); }

// The three boards share one play screen controller.
inline constexpr bool IsPlayScene(SceneType type) {
  return type == SceneType::GamePlay || type == SceneType::NewGamePlay || type == SceneType::TriviaGamePlay;
}

// "Home", "GamePlay", ... for logs; "SceneType(n)" for a value outside the list.
const char* SceneTypeName(SceneType type);

}  // namespace tavlo
