// The banner that tells the player, once per run, that their progress cannot be saved.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tavlo {

class SceneObject;

// Watches the preference store each frame. The first time it cannot save (a read-only or full
// disk), `banner` is shown for kShowSeconds; it is not shown again in this run, even if saving
// recovers and fails once more.
class ProgressNotSavedNotice : public Behaviour {
 public:
  static constexpr const char* kTextFile = "Game";
  static constexpr const char* kTextKey = "Progress_not_saved";
  static constexpr float kShowSeconds = 4;

  WeakRef<SceneObject> banner;

  void Update() override;

 private:
  bool told_ = false;
};

// The notice on a canvas of its own above every screen, its banner hidden until needed. The
// banner passes touches through to the screen under it.
ProgressNotSavedNotice* BuildProgressNotSavedNotice();

}  // namespace tavlo
