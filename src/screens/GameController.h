// The step from the last found word to the level-complete screen.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// Scene singleton. After each found word's animation it checks whether the level is complete; if so
// it plays "win", raises the hub's level-completed event (progress is stored by its listeners) and
// moves to the level-complete screen after a short pause.
class GameController : public SingleInstance<GameController> {
 public:
  static constexpr float kDailyTitleSeconds = 1.2f;  // the daily level's title is revealed meanwhile
  static constexpr float kCompleteDelaySeconds = 0.5f;

  // Plays a named sound effect once (the sound manager installs it).
  static inline std::function<void(const std::string&)> playSoundEffect;
  // The daily board's level-title animation (the daily board installs it).
  static inline std::function<void()> playLevelTitleAnimation;

  void checkCompletedWord();
  Routine SwitchToCompleteScene();

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  // Follows the hub's end-of-word-animation event and takes the matched-word handler's hook for a
  // level that was already complete when the board came back.
  void Start() override;
};

}  // namespace tavlo
