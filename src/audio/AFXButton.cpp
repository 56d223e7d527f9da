// The click sound of a button, and its layout reader.
#include "audio/AFXButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

// Links a button's click to an interface sound. The layout reader sets the kind, and the handler
// made in Start reads it at click time.
void AFXButton::Start() {
  auto* button = gameObject->GetComponent<Button>();
  if (!button) return;
  Listen(button->onClick.Subscribe([this] { SoundManager::PlayUISoundEffect(UIAFXType); }));
}

void RegisterAudioLayoutComponents() {
  LayoutComponents::Register(
      "AFXButton", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* sound = element->AddComponent<AFXButton>();
        // The choice is cast straight to UIAFX, so the names must keep the enum's order:
        // "play_click" is 3.
        sound->UIAFXType = static_cast<UIAFX>(c.Choice(
            fields, "UIAFXType", {"buy_click", "close_click", "ui_click", "play_click", "next_click"},
            static_cast<int>(UIAFX::ui_click)));
      });
}

}  // namespace tavlo
