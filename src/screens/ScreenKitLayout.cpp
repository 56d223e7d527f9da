// Reading the screen kit's components from a layout file's component entries.
#include "screens/ScreenKitLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/CoinDisplays.h"
#include "screens/UIViewController.h"
#include "screens/ViewComponents.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;

// Teaches LayoutComponents to build the screen kit's components: each type name gets a reader that
// adds the component to the element and copies its fields. Values come through the LayoutContext,
// which supplies defaults and takes fault reports, so one bad reference does not stop the rest of
// a component from being set up. Child references are handled in two ways: some are stored as path
// text for the component to resolve later, while the price badges look their children up at once.
// RegisterScreenKitLayoutComponents is the single entry point and has to run before a layout that
// uses these names is read.
std::vector<std::string> Paths(const Json& fields, std::string_view name, LayoutContext& context) {
  std::vector<std::string> out;
  for (const Json& entry : context.Array(fields, name)) {
    // An empty string counts as a fault, just like a value of another type. The good entries keep
    // their order: ["A", "", 3, "B"] gives A and B with two faults.
    if (entry.is_string() && !entry.get<std::string>().empty())
      out.push_back(entry.get<std::string>());
    else
      context.Fault(std::string(name) + ": an entry is not a child path; skipped");
  }
  return out;
}

// A child of `element` named by the field `name` (a path below the element), or null: the layout is
// built children first, so the child already exists when its parent's components are read.
template <class T>
WeakRef<T> Child(SceneObject* element, const Json& fields, std::string_view name, LayoutContext& c) {
  const std::string path = c.String(fields, name, "");
  // A field that is absent or empty is an optional reference left out, so it gives null without a
  // fault; only a path that leads nowhere is reported.
  if (path.empty()) return {};
  SceneObject* child = element->FindChild(path);
  if (!child) {
    c.Fault("field \"" + std::string(name) + "\": no child \"" + path + "\"");
    return {};
  }
  // A SceneObject is the child itself, not a component on it. The compile-time test keeps
  // GetComponent from being instantiated for that type.
  if constexpr (std::is_same_v<T, SceneObject>) {
    return child;
  } else {
    T* component = child->GetComponent<T>();
    if (!component) c.Fault("field \"" + std::string(name) + "\": the child \"" + path + "\" has no Text");
    return component;
  }
}

// The booster price badges: free uses in one child, the price in another.
template <class Badge>
void RegisterPriceBadge(const char* type) {
  // One reader serves the three badges, so each Badge type must have these four members under the
  // same names. A reference that fails stays null and the other three are still read.
  LayoutComponents::Register(type, [](SceneObject* element, const Json& fields, LayoutContext& c) {
    auto* badge = element->AddComponent<Badge>();
    badge->freeText = Child<Text>(element, fields, "freeText", c);
    badge->priceText = Child<Text>(element, fields, "priceText", c);
    badge->FreeGo = Child<SceneObject>(element, fields, "FreeGo", c);
    badge->PriceGo = Child<SceneObject>(element, fields, "PriceGo", c);
  });
}

// The coin counter's balance and the booster buttons' price badges.
void RegisterCoinDisplayLayoutComponents() {
  LayoutComponents::Register("PlayerCoinText", [](SceneObject* element, const Json&, LayoutContext& c) {
    // Components are added in the order of the layout's entries, so the Text has to be listed
    // earlier on the same element. The fault is only a report: the component is added either way.
    if (!element->GetComponent<Text>()) c.Fault("PlayerCoinText needs a Text before it");
    element->AddComponent<PlayerCoinText>();
  });
  RegisterPriceBadge<HintPriceObject>("HintPriceObject");
  RegisterPriceBadge<ShufflePriceObject>("ShufflePriceObject");
  RegisterPriceBadge<FanPriceObject>("FanPriceObject");
}

}  // namespace

void RegisterScreenKitLayoutComponents() {
  LayoutComponents::Register("UIViewAnimatableButton",
                             [](SceneObject* element, const Json& fields, LayoutContext& c) {
                               auto* button = element->AddComponent<UIViewAnimatableButton>();
                               // These paths are kept as text and not looked up here, so a wrong
                               // one raises no fault while the layout is read.
                               button->enterPaths = Paths(fields, "EnterAnimationControlObject", c);
                               button->evacuatePaths = Paths(fields, "EvacuateAnimationControlObject", c);
                             });
  LayoutComponents::Register("UIViewButton", [](SceneObject* element, const Json& fields, LayoutContext& c) {
    auto* button = element->AddComponent<UIViewButton>();
    button->pointerDownImagePath = c.String(fields, "pointerDownImage", "");
    // Both effects are on unless the layout turns them off.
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
        // A path whose key is absent from the layout is left empty.
        view->backgroundShadowPath = c.String(fields, "BackgroundShadow", "");
        view->appearPath = c.String(fields, "settingViewAppearAnimationObject", "");
        view->disappearPath = c.String(fields, "settingViewDisppearAnimationObject", "");
      });
  LayoutComponents::Register(
      "UIViewController", [](SceneObject* element, const Json& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<UIViewController>();
        // The fallback is the value the new component already holds, so the default is kept in the
        // class alone.
        controller->CoinAnimationDuration =
            c.Float(fields, "CoinAnimationDuration", controller->CoinAnimationDuration);
      });
  LayoutComponents::Register("UIViewControllerTap",
                             [](SceneObject* element, const Json& fields, LayoutContext& c) {
                               const std::string action = c.String(fields, "action", "");
                               // The action is checked before the component is added, so an
                               // unknown name leaves the element without a tap component instead
                               // of one that has nothing to run.
                               if (!UIViewControllerTap::Find(action)) {
                                 c.Fault("no toolbar action \"" + action + "\"; the button does nothing");
                                 return;
                               }
                               element->AddComponent<UIViewControllerTap>()->action = action;
                             });
  RegisterCoinDisplayLayoutComponents();
}

}  // namespace tavlo
