// Reading the bonus-word button and the flying letters from a layout file's component entries.
#include "screens/BonusWordLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "screens/BonusWordBtn.h"
#include "screens/FlyBonusWordController.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;

// A template's resource path; a text that is no resource path keeps `fallback`.
std::string TemplatePath(const Json& fields, std::string_view name, const std::string& fallback,
                         LayoutContext& context) {
  std::string path = context.String(fields, name, fallback);
  // The check runs on the text after the fallback has been applied. A bad path is reported and
  // replaced, so the rest of the component is still read.
  if (Resources::IsValidPath(path)) return path;
  context.Fault("field \"" + std::string(name) + "\": \"" + path + "\" is not a resource path; \"" +
                fallback + "\" is used");
  return fallback;
}

}  // namespace

// Both readers work alike: they add the component to the element, then fill its fields from the
// entry. Where a fallback is passed, it is the member's present value, so the defaults stay in the
// component classes.
void RegisterBonusWordLayoutComponents() {
  LayoutComponents::Register("BonusWordBtn", [](SceneObject* element, const Json& fields, LayoutContext& c) {
    auto* button = element->AddComponent<BonusWordBtn>();
    button->bonusWordNumberText = ElementRef<Text>::Read(fields, "bonusWordNumberText", c);
    button->self = ElementRef<>::Read(fields, "self", c);
    button->coinPrefab = TemplatePath(fields, "coinPrefab", button->coinPrefab, c);
    button->coinAnimationDestination = ElementRef<>::Read(fields, "coinAnimationDestination", c);
    button->CircelPrefab = TemplatePath(fields, "CircelPrefab", button->CircelPrefab, c);
    button->selfTransform = ElementRef<>::Read(fields, "selfTransform", c);
    const float duration = c.Float(fields, "coinAnimationDuration", button->coinAnimationDuration);
    // Zero and negative durations keep the component's default, and so does a NaN, which fails
    // this comparison too. The fault text is built after the choice, so it shows the value that
    // stays in force.
    if (duration > 0)
      button->coinAnimationDuration = duration;
    else
      c.Fault("field \"coinAnimationDuration\" is not positive; it stays " +
              std::to_string(button->coinAnimationDuration));
  });
  LayoutComponents::Register("FlyBonusWordController",
                             [](SceneObject* element, const Json& fields, LayoutContext& c) {
                               auto* letters = element->AddComponent<FlyBonusWordController>();
                               letters->wordText = ElementRef<Text>::ReadList(fields, "wordText", c);
                               letters->wordTextRect = ElementRef<>::ReadList(fields, "wordTextRect", c);
                               // The two lists are read side by side, one entry per letter slot.
                               // With 5 texts and 4 rects the mismatch is reported, but both lists
                               // stay as they were read.
                               if (letters->wordText.size() != letters->wordTextRect.size())
                                 c.Fault("\"wordText\" and \"wordTextRect\" do not list as many slots");
                             });
}

}  // namespace tavlo
