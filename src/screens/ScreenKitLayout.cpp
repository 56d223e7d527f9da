// Reading the screen kit's components from a layout file's component entries.
#include "screens/ScreenKitLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "screens/UIViewController.h"
#include "screens/ViewComponents.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> Paths(const Json& fields, std::string_view name, LayoutContext& context) {
  std::vector<std::string> out;
  for (const Json& entry : context.Array(fields, name)) {
    if (entry.is_string())
      out.push_back(entry.get<std::string>());
    else
      context.Fault(std::string(name) + ": an entry is not a child path; skipped");
  }
  return out;
}

}  // namespace

void RegisterScreenKitLayoutComponents() {
  LayoutComponents::Register("UIViewAnimatableButton",
                             [](SceneObject* element, const Json& fields, LayoutContext& c) {
                               auto* button = element->AddComponent<UIViewAnimatableButton>();
                               button->enterPaths = Paths(fields, "EnterAnimationControlObject", c);
                               button->evacuatePaths = Paths(fields, "EvacuateAnimationControlObject", c);
                             });
  LayoutComponents::Register("UIViewButton", [](SceneObject* element, const Json& fields, LayoutContext& c) {
    auto* button = element->AddComponent<UIViewButton>();
    button->pointerDownImagePath = c.String(fields, "pointerDownImage", "");
    button->ScaleWhenPointerClick = c.Bool(fields, "ScaleWhenPointerClick", true);
    button->DelayShowPointerDownImage = c.Bool(fields, "DelayShowPointerDownImage", true);
  });
  // A pop-up's canvas carries one, so the pop-up stack can take its input away while it is behind another.
  LayoutComponents::Register("GraphicRaycaster", [](SceneObject* element, const Json&, LayoutContext&) {
    element->AddComponent<GraphicRaycaster>();
  });
  LayoutComponents::Register("GuiPopStackView", [](SceneObject* element, const Json&, LayoutContext&) {
    element->AddComponent<GuiPopStackView>();
  });
  LayoutComponents::Register("DisableApplicationEscape",
                             [](SceneObject* element, const Json&, LayoutContext&) {
                               element->AddComponent<DisableApplicationEscape>();
                             });
  LayoutComponents::Register("AutoDestroyOnDisable", [](SceneObject* element, const Json&, LayoutContext&) {
    element->AddComponent<AutoDestroyOnDisable>();
  });
  LayoutComponents::Register(
      "GUIShadowViewController", [](SceneObject* element, const Json& fields, LayoutContext& c) {
        auto* view = element->AddComponent<GUIShadowViewController>();
        view->backgroundShadowPath = c.String(fields, "BackgroundShadow", "");
        view->appearPath = c.String(fields, "settingViewAppearAnimationObject", "");
        view->disappearPath = c.String(fields, "settingViewDisppearAnimationObject", "");
      });
  LayoutComponents::Register(
      "UIViewController", [](SceneObject* element, const Json& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<UIViewController>();
        controller->CoinAnimationDuration =
            c.Float(fields, "CoinAnimationDuration", controller->CoinAnimationDuration);
      });
}

}  // namespace tavlo
