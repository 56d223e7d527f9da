// The layout readers of the screen kit's components (toolbar buttons, pop-up pieces, the controller).
#pragma once

namespace tavlo {

// Registers the readers of UIViewAnimatableButton, UIViewButton, GuiPopStackView,
// DisableApplicationEscape, GUIShadowViewController, AutoDestroyOnDisable, UIViewController and the
// engine's GraphicRaycaster.
// Object references are child paths relative to the element, resolved when the component starts.
void RegisterScreenKitLayoutComponents();

}  // namespace tavlo
