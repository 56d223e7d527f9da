// The layout files' readers of the screen-fitting components, the background and the aspect-ratio fitter.
#include "platform/core/SceneObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "uikit/BackgroundControl.h"
#include "uikit/LayoutComponents.h"
#include "uikit/ScreenFitting.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// A size or ratio the component divides by.
float PositiveFloat(const Json& fields, std::string_view name, float fallback, LayoutContext& context) {
  // The comparison also turns down NaN. The fallback should itself be above 0, as it is returned
  // unchecked; the callers here pass 1 and the reference width. For designedWidth this matters
  // because GUIViewScaler::Start gives up on a value that is not above 0.
  const float value = context.Float(fields, name, fallback);
  if (value > 0) return value;
  context.Fault("field \"" + std::string(name) + "\" is not above 0");
  return fallback;
}

// For components that take nothing from the file: the reader ignores the JSON fields. A type that
// gains a setting needs a reader of its own.
template <class T>
void RegisterPlain(const char* type) {
  LayoutComponents::Register(
      type, [](SceneObject* element, const Json&, LayoutContext&) { element->AddComponent<T>(); });
}

}  // namespace

// The readers run later, when a layout is built, and get the new element, its fields and the
// context that collects faults. They set the fields right after AddComponent, in time for the
// components here that use them from Start on.
void RegisterScreenFittingLayoutComponents() {
  LayoutComponents::Register(
      "AspectRatioFitter", [](SceneObject* element, const Json& fields, LayoutContext& context) {
        auto* fitter = element->AddComponent<AspectRatioFitter>();
        // The chosen index is cast straight to the enum, so the names must stand in the order of
        // the enum's values.
        fitter->aspectMode = static_cast<AspectRatioFitter::AspectMode>(context.Choice(
            fields, "aspectMode",
            {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent", "EnvelopeParent"}, 0));
        fitter->aspectRatio = PositiveFloat(fields, "aspectRatio", 1, context);
      });
  LayoutComponents::Register(
      "ScaleController", [](SceneObject* element, const Json& fields, LayoutContext& context) {
        element->AddComponent<ScaleController>()->Scale = context.Vec3(fields, "Scale", {1, 1, 1});
      });
  LayoutComponents::Register("GUIViewScaler",
                             [](SceneObject* element, const Json& fields, LayoutContext& context) {
                               // The fallback equals the member's own default, so a rejected width
                               // leaves the scaler working against the reference canvas.
                               element->AddComponent<GUIViewScaler>()->designedWidth =
                                   PositiveFloat(fields, "designedWidth", Screen::referenceWidth, context);
                             });
  RegisterPlain<CanvasMatch>("CanvasMatch");
  // The view looks up its Image in Start, so the two may be listed in either order on the element.
  RegisterPlain<AspectRatioFillView>("AspectRatioFillView");
  RegisterPlain<AspectScaleRect>("AspectScaleRect");
  RegisterPlain<ExpandView>("ExpandView");
  LayoutComponents::Register(
      "GUIAutoLayout", [](SceneObject* element, const Json& fields, LayoutContext& context) {
        auto* layout = element->AddComponent<GUIAutoLayout>();
        // Index 0 is EqualWidth and 1 is EqualHeight, matching the values in
        // GUIAutoLayout::Constraint.
        layout->constraint = static_cast<GUIAutoLayout::Constraint>(
            context.Choice(fields, "constraint", {"EqualWidth", "EqualHeight"}, 0));
        // The reference is just read here and resolved in Start, by which time elements built
        // after this one exist as well.
        layout->ReferenceObject = ElementRef<>::Read(fields, "ReferenceObject", context);
        layout->aspectRatio = context.Float(fields, "aspectRatio", 1);
        layout->constant = context.Float(fields, "constant", 0);
      });
  LayoutComponents::Register("MaskScale",
                             [](SceneObject* element, const Json& fields, LayoutContext& context) {
                               auto* mask = element->AddComponent<MaskScale>();
                               // MaskScale::Start needs both masks; with one missing it fits
                               // neither.
                               mask->mask1 = ElementRef<>::Read(fields, "mask1", context);
                               mask->mask2 = ElementRef<>::Read(fields, "mask2", context);
                             });
  LayoutComponents::Register(
      "WaterFallAdjust", [](SceneObject* element, const Json& fields, LayoutContext& context) {
        auto* adjust = element->AddComponent<WaterFallAdjust>();
        adjust->sprayTrans = ElementRef<>::Read(fields, "sprayTrans", context);
        adjust->waterfallTrans = ElementRef<>::ReadList(fields, "waterfallTrans", context);
        // May be left out, unlike the spray; the adjustment then measures the screen's canvas.
        adjust->waterfallCanvas = ElementRef<>::Read(fields, "waterfallCanvas", context);
      });
  LayoutComponents::Register("Loading", [](SceneObject* element, const Json& fields, LayoutContext& context) {
    auto* loading = element->AddComponent<Loading>();
    // The order in the file matters: Loading::Fit shows the first on narrow screens and the second
    // on wide ones.
    loading->waterFall = ElementRef<>::ReadList(fields, "waterFall", context);
    // The component stays on the element after this fault. Its Start checks the count again and
    // skips the waterfalls, but still stores the screen size.
    if (loading->waterFall.size() != 2) context.Fault("field \"waterFall\" does not list two elements");
    loading->canvasRect = ElementRef<>::Read(fields, "canvasRect", context);
  });
  LayoutComponents::Register("BackgroundControl",
                             [](SceneObject* element, const Json& fields, LayoutContext& context) {
                               // Typed to an Image, where the other readers here use the default
                               // element reference.
                               element->AddComponent<BackgroundControl>()->backgroundImage =
                                   ElementRef<Image>::Read(fields, "backgroundImage", context);
                             });
}

}  // namespace tavlo
