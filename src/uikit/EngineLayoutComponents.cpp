// Readers from layout component entries to the engine's UI components.
#include "uikit/EngineLayoutComponents.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TouchArea2D.h"
#include "uikit/LayoutComponents.h"
#include "uikit/LocalizedText.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string_view> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};

template <class E>
E ReadChoice(LayoutContext& c, const Json& f, std::string_view name, const std::vector<std::string_view>& names,
             E fallback) {
  return static_cast<E>(c.Choice(f, name, names, static_cast<int>(fallback)));
}

// A component of this type on the element: the one already there (a template's root) or a new one.
template <class T>
T* Ensure(SceneObject* element) {
  if (T* existing = element->GetComponent<T>()) return existing;
  return element->AddComponent<T>();
}

void ReadGraphic(Graphic* g, const Json& f, LayoutContext& c) {
  g->color = c.Colour(f, "color", g->color);
  g->raycastTarget = c.Bool(f, "raycastTarget", g->raycastTarget);
}

void ReadImage(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* image = Ensure<Image>(e);
  ReadGraphic(image, f, c);
  // An art-kit key ("art:coin") or the resource path of a picture.
  if (const std::string sprite = c.String(f, "sprite", ""); !sprite.empty()) image->SetSprite(sprite);
  // "type" names the component itself, so the image's own type is written "imageType".
  image->type = ReadChoice(c, f, "imageType", {"Simple", "Sliced", "Tiled", "Filled"}, image->type);
  image->fillMethod = ReadChoice(c, f, "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                                 image->fillMethod);
  const int origin = c.Int(f, "fillOrigin", image->fillOrigin);
  if (origin < 0 || origin > 3)
    c.Fault("field \"fillOrigin\" is not 0, 1, 2 or 3");
  else
    image->fillOrigin = origin;
  image->fillClockwise = c.Bool(f, "fillClockwise", image->fillClockwise);
  image->fillAmount = c.Float(f, "fillAmount", image->fillAmount);
  image->preserveAspect = c.Bool(f, "preserveAspect", image->preserveAspect);
}

void ReadLocalizedText(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* localized = Ensure<LocalizedText>(e);
  localized->key = c.String(f, "key", localized->key);
  localized->isToUpper = c.Bool(f, "isToUpper", localized->isToUpper);
}

void ReadText(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* text = Ensure<Text>(e);
  ReadGraphic(text, f, c);
  text->text = c.String(f, "text", text->text);
  text->font = c.String(f, "font", text->font);
  text->richText = c.Bool(f, "richText", text->richText);
  text->fontSize = c.Int(f, "fontSize", text->fontSize);
  text->fontStyle = ReadChoice(c, f, "fontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"}, text->fontStyle);
  text->alignment = ReadChoice(c, f, "alignment", kAnchors, text->alignment);
  text->lineSpacing = c.Float(f, "lineSpacing", text->lineSpacing);
  text->horizontalOverflow = ReadChoice(c, f, "horizontalOverflow", {"Wrap", "Overflow"}, text->horizontalOverflow);
  text->verticalOverflow = ReadChoice(c, f, "verticalOverflow", {"Wrap", "Overflow"}, text->verticalOverflow);
  text->resizeTextForBestFit = c.Bool(f, "resizeTextForBestFit", text->resizeTextForBestFit);
  text->resizeTextMinSize = c.Int(f, "resizeTextMinSize", text->resizeTextMinSize);
  text->resizeTextMaxSize = c.Int(f, "resizeTextMaxSize", text->resizeTextMaxSize);
  // A language key: the words follow the player's language.
  if (f.contains("key") || f.contains("isToUpper")) ReadLocalizedText(e, f, c);
}

void ReadButton(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* button = Ensure<Button>(e);
  button->interactable = c.Bool(f, "interactable", button->interactable);
  button->transition = ReadChoice(c, f, "transition", {"None", "ColorTint", "Scale"}, button->transition);
  button->pressedScale = c.Float(f, "pressedScale", button->pressedScale);
  if (f.contains("colors")) {
    const Json& colors = f["colors"];
    if (!colors.is_object()) {
      c.Fault("field \"colors\" is not an object");
    } else {
      Button::ColorBlock& b = button->colors;
      b.normalColor = c.Colour(colors, "normalColor", b.normalColor);
      b.highlightedColor = c.Colour(colors, "highlightedColor", b.highlightedColor);
      b.pressedColor = c.Colour(colors, "pressedColor", b.pressedColor);
      b.disabledColor = c.Colour(colors, "disabledColor", b.disabledColor);
      b.colorMultiplier = c.Float(colors, "colorMultiplier", b.colorMultiplier);
    }
  }
}

void ReadCanvas(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* canvas = Ensure<Canvas>(e);
  canvas->sortingOrder = c.Int(f, "sortingOrder", canvas->sortingOrder);
  canvas->overrideSorting = c.Bool(f, "overrideSorting", canvas->overrideSorting);
}

void ReadCanvasGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* group = Ensure<CanvasGroup>(e);
  group->alpha = c.Float(f, "alpha", group->alpha);
  group->interactable = c.Bool(f, "interactable", group->interactable);
  group->blocksRaycasts = c.Bool(f, "blocksRaycasts", group->blocksRaycasts);
  group->ignoreParentGroups = c.Bool(f, "ignoreParentGroups", group->ignoreParentGroups);
}

// "padding": {"left", "right", "top", "bottom"}.
void ReadLayoutGroup(LayoutGroup* group, const Json& f, LayoutContext& c) {
  if (f.contains("padding")) {
    const Json& p = f["padding"];
    if (!p.is_object()) {
      c.Fault("field \"padding\" is not an object");
    } else {
      group->padding.left = c.Int(p, "left", group->padding.left);
      group->padding.right = c.Int(p, "right", group->padding.right);
      group->padding.top = c.Int(p, "top", group->padding.top);
      group->padding.bottom = c.Int(p, "bottom", group->padding.bottom);
    }
  }
  group->childAlignment = ReadChoice(c, f, "childAlignment", kAnchors, group->childAlignment);
}

template <class T>
void ReadLinearGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* group = Ensure<T>(e);
  ReadLayoutGroup(group, f, c);
  group->spacing = c.Float(f, "spacing", group->spacing);
  group->childForceExpandWidth = c.Bool(f, "childForceExpandWidth", group->childForceExpandWidth);
  group->childForceExpandHeight = c.Bool(f, "childForceExpandHeight", group->childForceExpandHeight);
  group->childControlWidth = c.Bool(f, "childControlWidth", group->childControlWidth);
  group->childControlHeight = c.Bool(f, "childControlHeight", group->childControlHeight);
  group->reverseArrangement = c.Bool(f, "reverseArrangement", group->reverseArrangement);
}

void ReadGridLayoutGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* grid = Ensure<GridLayoutGroup>(e);
  ReadLayoutGroup(grid, f, c);
  grid->cellSize = c.Vec2(f, "cellSize", grid->cellSize);
  grid->spacing = c.Vec2(f, "spacing", grid->spacing);
  grid->startCorner =
      ReadChoice(c, f, "startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, grid->startCorner);
  grid->startAxis = ReadChoice(c, f, "startAxis", {"Horizontal", "Vertical"}, grid->startAxis);
  grid->constraint =
      ReadChoice(c, f, "constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, grid->constraint);
  const int count = c.Int(f, "constraintCount", grid->constraintCount);
  if (count < 1)
    c.Fault("field \"constraintCount\" is below 1");
  else
    grid->constraintCount = count;
}

void ReadLayoutElement(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* le = Ensure<LayoutElement>(e);
  le->ignoreLayout = c.Bool(f, "ignoreLayout", le->ignoreLayout);
  le->minWidth = c.Float(f, "minWidth", le->minWidth);
  le->minHeight = c.Float(f, "minHeight", le->minHeight);
  le->preferredWidth = c.Float(f, "preferredWidth", le->preferredWidth);
  le->preferredHeight = c.Float(f, "preferredHeight", le->preferredHeight);
  le->flexibleWidth = c.Float(f, "flexibleWidth", le->flexibleWidth);
  le->flexibleHeight = c.Float(f, "flexibleHeight", le->flexibleHeight);
}

void ReadContentSizeFitter(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* fitter = Ensure<ContentSizeFitter>(e);
  const std::vector<std::string_view> modes = {"Unconstrained", "MinSize", "PreferredSize"};
  fitter->horizontalFit = ReadChoice(c, f, "horizontalFit", modes, fitter->horizontalFit);
  fitter->verticalFit = ReadChoice(c, f, "verticalFit", modes, fitter->verticalFit);
}

// A rect transform at a child path of the scroll view ("Viewport/Content").
RectTransform* ChildRect(SceneObject* e, const Json& f, std::string_view name, LayoutContext& c) {
  const std::string path = c.String(f, name, "");
  if (path.empty()) return nullptr;
  SceneObject* child = e->FindChild(path);
  if (!child) c.Fault("field \"" + std::string(name) + "\": no child \"" + path + "\"");
  return child ? child->rectTransform() : nullptr;
}

void ReadScrollRect(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* scroll = Ensure<ScrollRect>(e);
  if (RectTransform* content = ChildRect(e, f, "content", c)) scroll->content = content;
  if (RectTransform* viewport = ChildRect(e, f, "viewport", c)) scroll->viewport = viewport;
  scroll->horizontal = c.Bool(f, "horizontal", scroll->horizontal);
  scroll->vertical = c.Bool(f, "vertical", scroll->vertical);
  scroll->movementType = ReadChoice(c, f, "movementType", {"Unrestricted", "Clamped"}, scroll->movementType);
  scroll->inertia = c.Bool(f, "inertia", scroll->inertia);
  scroll->decelerationRate = c.Float(f, "decelerationRate", scroll->decelerationRate);
}

void ReadTouchArea(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* area = Ensure<TouchArea2D>(e);
  area->offset = c.Vec2(f, "offset", area->offset);
  area->size = c.Vec2(f, "size", area->size);
}

void ReadAudioSource(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* source = Ensure<AudioSource>(e);
  if (const std::string clip = c.String(f, "clip", ""); !clip.empty()) source->SetClip(clip);
  source->volume = c.Float(f, "volume", source->volume);
  source->pitch = c.Float(f, "pitch", source->pitch);
  source->loop = c.Bool(f, "loop", source->loop);
  source->mute = c.Bool(f, "mute", source->mute);
  source->playOnAwake = c.Bool(f, "playOnAwake", source->playOnAwake);
}

}  // namespace

void RegisterEngineLayoutComponents() {
  LayoutComponents::Register("Image", ReadImage);
  LayoutComponents::Register("Text", ReadText);
  LayoutComponents::Register("LocalizedText", ReadLocalizedText);
  LayoutComponents::Register("Button", ReadButton);
  LayoutComponents::Register("Canvas", ReadCanvas);
  LayoutComponents::Register("CanvasGroup", ReadCanvasGroup);
  LayoutComponents::Register("RectMask2D", [](SceneObject* e, const Json&, LayoutContext&) { Ensure<RectMask2D>(e); });
  LayoutComponents::Register("HorizontalLayoutGroup", ReadLinearGroup<HorizontalLayoutGroup>);
  LayoutComponents::Register("VerticalLayoutGroup", ReadLinearGroup<VerticalLayoutGroup>);
  LayoutComponents::Register("GridLayoutGroup", ReadGridLayoutGroup);
  LayoutComponents::Register("LayoutElement", ReadLayoutElement);
  LayoutComponents::Register("ContentSizeFitter", ReadContentSizeFitter);
  LayoutComponents::Register("ScrollRect", ReadScrollRect);
  LayoutComponents::Register("EventTrigger",
                             [](SceneObject* e, const Json&, LayoutContext&) { Ensure<EventTrigger>(e); });
  LayoutComponents::Register("TouchArea2D", ReadTouchArea);
  LayoutComponents::Register("AudioSource", ReadAudioSource);
}

}  // namespace tavlo
