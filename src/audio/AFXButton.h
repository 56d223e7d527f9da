// The click sound of a button: its kind decides the clip.
#pragma once

#include "audio/SoundManager.h"
#include "platform/core/Component.h"

namespace tavlo {

class AFXButton : public Cloneable<AFXButton> {
 public:
  UIAFX UIAFXType = UIAFX::ui_click;

  // Adds the click handler to the button on its element, if there is one.
  void Start() override;
};

// The layout reader of "AFXButton" entries ({"type": "AFXButton", "UIAFXType": "play_click"}).
void RegisterAudioLayoutComponents();

}  // namespace tavlo
