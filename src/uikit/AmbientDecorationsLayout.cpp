// The layout files' readers of the ambient decorations.
#include <string>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "uikit/AmbientDecorations.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// Time does not run backwards: a negative number of seconds is a fault.
float Seconds(const Json& fields, std::string_view name, float fallback, LayoutContext& context) {
  // Zero is accepted. A negative value is reported and replaced by the fallback, so the component
  // is still set up: a fadeDuration of -2 becomes 1.
  const float value = context.Float(fields, name, fallback);
  if (value >= 0) return value;
  context.Fault("field \"" + std::string(name) + "\" is negative");
  return fallback;
}

}  // namespace

// Must run before a layout naming these components is read. Each reader adds its component to the
// element and fills it from the fields; a field left out takes the fallback given with it.
void RegisterAmbientDecorationLayoutComponents() {
  LayoutComponents::Register("DynamicCloud", [](SceneObject* element, const Json& fields,
                                                LayoutContext& context) {
    // A share, not a number out of a hundred: 0.02 is 2% of the parent's width per second.
    // Negative values are allowed, since the sign gives the direction.
    element->AddComponent<DynamicCloud>()->cloudSpeedPercent = context.Float(fields, "cloudSpeedPercent", 0);
  });
  LayoutComponents::Register(
      "DynamicBirdController", [](SceneObject* element, const Json& fields, LayoutContext& context) {
        auto* birds = element->AddComponent<DynamicBirdController>();
        // Only the references are read at this point; the controller resolves them in its Start.
        birds->crowd = ElementRef<ParticleSystem>::ReadList(fields, "crowd", context);
        // The component's own default is the fallback, and since a refused value is not assigned,
        // the default of 33 also stays in place after a fault.
        const float interval = context.Float(fields, "playInterval", birds->playInterval);
        // A release every frame or none at all is no flock now and then.
        if (interval > 0)
          birds->playInterval = interval;
        else
          context.Fault("field \"playInterval\" is not above 0");
        // The weight has to stay below 1 to keep the varied interval above zero: 0.9 with 33
        // seconds still leaves at least 3.3, while 1 could bring the next release down to no wait
        // at all.
        const float bias = context.Float(fields, "randomIntervalBiasWeight", birds->randomIntervalBiasWeight);
        if (bias >= 0 && bias < 1)
          birds->randomIntervalBiasWeight = bias;
        else
          context.Fault("field \"randomIntervalBiasWeight\" is not within 0 and 1");
      });
  LayoutComponents::Register("ScrollImage",
                             [](SceneObject* element, const Json& fields, LayoutContext& context) {
                               auto* scroll = element->AddComponent<ScrollImage>();
                               // Any sign is accepted: a negative speed scrolls the other way and
                               // 0 leaves the picture still.
                               scroll->scrollSpeed = context.Float(fields, "scrollSpeed", 0);
                               scroll->isVertical = context.Bool(fields, "isVertical", false);
                             });
  LayoutComponents::Register("TwinkleLight",
                             [](SceneObject* element, const Json& fields, LayoutContext& context) {
                               auto* light = element->AddComponent<TwinkleLight>();
                               // The three times before the fade may be left out and are then 0.
                               // If the fade is set to 0 as well, a round has no length and the
                               // routine waits one frame per round instead.
                               light->startDelay = Seconds(fields, "startDelay", 0, context);
                               light->darkDuration = Seconds(fields, "darkDuration", 0, context);
                               light->lightDuration = Seconds(fields, "lightDuration", 0, context);
                               light->fadeDuration = Seconds(fields, "fadeDuration", 1, context);
                               float alpha = context.Float(fields, "targetAlpha", 1);
                               // An alpha out of range is reported and moved to the nearer bound
                               // instead of the fallback: 1.4 becomes 1 and -0.2 becomes 0.
                               if (alpha < 0 || alpha > 1) {
                                 context.Fault("field \"targetAlpha\" is not an alpha within 0..1");
                                 alpha = alpha < 0 ? 0.f : 1.f;
                               }
                               light->targetAlpha = alpha;
                             });
}

}  // namespace tavlo
