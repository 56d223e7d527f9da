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
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TouchArea2D.h"
#include "uikit/LayoutComponents.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// Turns the JSON entries of a layout into configured UI components. RegisterEngineLayoutComponents
// binds a reader to each component name; a reader takes the component already on the element or
// adds one, then overwrites the fields its entry names. Most reads pass the component's present
// value as the fallback, so an entry lists just what differs from the defaults or from a template.
// Values the readers reject go to LayoutContext::Fault and reading carries on with the next field,
// so one bad value does not cost the rest of the entry.
const std::vector<std::string_view> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};

// Reads the field `name` into `field` when the entry has it (the field's type picks the read).
void Set(LayoutContext& c, const Json& f, std::string_view name, float& field) {
  // The field is its own fallback: an entry without this name writes back the value that was
  // there, be it the component's default or one a template set.
  field = c.Float(f, name, field);
}
void Set(LayoutContext& c, const Json& f, std::string_view name, int& field) {
  field = c.Int(f, name, field);
}
void Set(LayoutContext& c, const Json& f, std::string_view name, bool& field) {
  field = c.Bool(f, name, field);
}
void Set(LayoutContext& c, const Json& f, std::string_view name, std::string& field) {
  field = c.String(f, name, field);
}
void Set(LayoutContext& c, const Json& f, std::string_view name, Vector2& field) {
  field = c.Vec2(f, name, field);
}
void Set(LayoutContext& c, const Json& f, std::string_view name, Color& field) {
  field = c.Colour(f, name, field);
}

// Ties a word to an enum value by its position in `names`, so each list must follow the order of
// its enum, counted from 0. With {"Simple", "Sliced", "Tiled", "Filled"} the word "Tiled" becomes
// the enum's value 2. Adding or reordering enum values means changing the list in the same way.
template <class E>
E ReadChoice(LayoutContext& c, const Json& f, std::string_view name,
             const std::vector<std::string_view>& names, E fallback) {
  return static_cast<E>(c.Choice(f, name, names, static_cast<int>(fallback)));
}

// A component of this type on the element: the one already there (a template's root) or a new one.
template <class T>
T* Ensure(SceneObject* element) {
  // Reusing the component lets an entry adjust what a template brought along instead of stacking a
  // second one beside it. It also means that two entries of one type on the same element write to
  // the same component, the later one winning field by field.
  if (T* existing = element->GetComponent<T>()) return existing;
  return element->AddComponent<T>();
}

// The fields that images and texts share through their base class; both readers call it before
// their own fields.
void ReadGraphic(Graphic* g, const Json& f, LayoutContext& c) {
  Set(c, f, "color", g->color);
  Set(c, f, "raycastTarget", g->raycastTarget);
}

void ReadImage(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* image = Ensure<Image>(e);
  ReadGraphic(image, f, c);
  // An art-kit key ("art:coin") or the resource path of a picture.
  // Colours in an art key may be palette names ("art:button?color=@accent").
  if (const std::string sprite = c.String(f, "sprite", ""); !sprite.empty()) {
    // Substitute reports a palette name it could not resolve through `unknown`. The sprite is set
    // in either case and the fault follows, so a misspelt colour is reported by name while the
    // image still receives its key. An empty "sprite" counts as missing, so an entry cannot clear
    // a template's picture this way.
    std::string unknown;
    image->SetSprite(UiPalette::Substitute(sprite, &unknown));
    if (!unknown.empty()) c.Fault("field \"sprite\": no palette colour @" + unknown);
  }
  // "type" names the component itself, so the image's own type is written "imageType".
  image->type = ReadChoice(c, f, "imageType", {"Simple", "Sliced", "Tiled", "Filled"}, image->type);
  image->fillMethod =
      ReadChoice(c, f, "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                 image->fillMethod);
  // Read into a local first, so that a value outside 0 to 3 never reaches the image: 4 is reported
  // and the image keeps the origin it had.
  const int origin = c.Int(f, "fillOrigin", image->fillOrigin);
  if (origin < 0 || origin > 3)
    c.Fault("field \"fillOrigin\" is not 0, 1, 2 or 3");
  else
    image->fillOrigin = origin;
  Set(c, f, "fillClockwise", image->fillClockwise);
  Set(c, f, "fillAmount", image->fillAmount);
  Set(c, f, "preserveAspect", image->preserveAspect);
}

void ReadText(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* text = Ensure<Text>(e);
  ReadGraphic(text, f, c);
  Set(c, f, "text", text->text);
  Set(c, f, "font", text->font);
  Set(c, f, "richText", text->richText);
  Set(c, f, "fontSize", text->fontSize);
  text->fontStyle =
      ReadChoice(c, f, "fontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"}, text->fontStyle);
  // kAnchors runs row by row from the top left, so "MiddleCenter" is index 4 (row 1 * 3 + column
  // 1). Layout groups read their childAlignment from the same list, so a change to its order
  // affects both.
  text->alignment = ReadChoice(c, f, "alignment", kAnchors, text->alignment);
  Set(c, f, "lineSpacing", text->lineSpacing);
  text->horizontalOverflow =
      ReadChoice(c, f, "horizontalOverflow", {"Wrap", "Overflow"}, text->horizontalOverflow);
  text->verticalOverflow = ReadChoice(c, f, "verticalOverflow", {"Wrap", "Overflow"}, text->verticalOverflow);
  Set(c, f, "resizeTextForBestFit", text->resizeTextForBestFit);
  Set(c, f, "resizeTextMinSize", text->resizeTextMinSize);
  Set(c, f, "resizeTextMaxSize", text->resizeTextMaxSize);
  // A language key ("key") is read by the content layer's reader of texts, which takes this one's place.
}

void ReadButton(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* button = Ensure<Button>(e);
  Set(c, f, "interactable", button->interactable);
  button->transition = ReadChoice(c, f, "transition", {"None", "ColorTint", "Scale"}, button->transition);
  Set(c, f, "pressedScale", button->pressedScale);
  // The check has to come before the lookup: `f` is const, and the const operator[] of the JSON
  // library must not be called with a key that is not there. The same holds for "padding" in
  // ReadLayoutGroup.
  if (f.contains("colors")) {
    const Json& colors = f["colors"];
    if (!colors.is_object()) {
      c.Fault("field \"colors\" is not an object");
    } else {
      // A reference into the button, so each Set below writes straight to its colour block. The
      // colours are read one by one: {"pressedColor": ...} alone leaves the other colours and the
      // multiplier as they were.
      Button::ColorBlock& b = button->colors;
      Set(c, colors, "normalColor", b.normalColor);
      Set(c, colors, "highlightedColor", b.highlightedColor);
      Set(c, colors, "pressedColor", b.pressedColor);
      Set(c, colors, "disabledColor", b.disabledColor);
      Set(c, colors, "colorMultiplier", b.colorMultiplier);
    }
  }
}

void ReadCanvas(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* canvas = Ensure<Canvas>(e);
  Set(c, f, "sortingOrder", canvas->sortingOrder);
  Set(c, f, "overrideSorting", canvas->overrideSorting);
}

void ReadCanvasGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* group = Ensure<CanvasGroup>(e);
  Set(c, f, "alpha", group->alpha);
  Set(c, f, "interactable", group->interactable);
  Set(c, f, "blocksRaycasts", group->blocksRaycasts);
  Set(c, f, "ignoreParentGroups", group->ignoreParentGroups);
}

// "padding": {"left", "right", "top", "bottom"}.
void ReadLayoutGroup(LayoutGroup* group, const Json& f, LayoutContext& c) {
  // Each side is read by itself, so {"left": 10} moves the left edge and keeps the other three.
  if (f.contains("padding")) {
    const Json& p = f["padding"];
    if (!p.is_object()) {
      c.Fault("field \"padding\" is not an object");
    } else {
      Set(c, p, "left", group->padding.left);
      Set(c, p, "right", group->padding.right);
      Set(c, p, "top", group->padding.top);
      Set(c, p, "bottom", group->padding.bottom);
    }
  }
  // Places the children as a block, with the same nine words as a text's alignment.
  group->childAlignment = ReadChoice(c, f, "childAlignment", kAnchors, group->childAlignment);
}

// One body for the horizontal and the vertical group. The fields it sets must exist under the same
// names in both types; a field that only one of them has needs a reader of its own.
template <class T>
void ReadLinearGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* group = Ensure<T>(e);
  ReadLayoutGroup(group, f, c);
  Set(c, f, "spacing", group->spacing);
  Set(c, f, "childForceExpandWidth", group->childForceExpandWidth);
  Set(c, f, "childForceExpandHeight", group->childForceExpandHeight);
  Set(c, f, "childControlWidth", group->childControlWidth);
  Set(c, f, "childControlHeight", group->childControlHeight);
  Set(c, f, "reverseArrangement", group->reverseArrangement);
}

void ReadGridLayoutGroup(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* grid = Ensure<GridLayoutGroup>(e);
  ReadLayoutGroup(grid, f, c);
  Set(c, f, "cellSize", grid->cellSize);
  Set(c, f, "spacing", grid->spacing);
  grid->startCorner = ReadChoice(c, f, "startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"},
                                 grid->startCorner);
  grid->startAxis = ReadChoice(c, f, "startAxis", {"Horizontal", "Vertical"}, grid->startAxis);
  grid->constraint =
      ReadChoice(c, f, "constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, grid->constraint);
  // Checked whatever the constraint is, so a count of 0 is reported even beside "Flexible". As
  // with fillOrigin, the local keeps a rejected number away from the grid, which stays at its
  // former count.
  const int count = c.Int(f, "constraintCount", grid->constraintCount);
  if (count < 1)
    c.Fault("field \"constraintCount\" is below 1");
  else
    grid->constraintCount = count;
}

void ReadLayoutElement(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* le = Ensure<LayoutElement>(e);
  Set(c, f, "ignoreLayout", le->ignoreLayout);
  Set(c, f, "minWidth", le->minWidth);
  Set(c, f, "minHeight", le->minHeight);
  Set(c, f, "preferredWidth", le->preferredWidth);
  Set(c, f, "preferredHeight", le->preferredHeight);
  Set(c, f, "flexibleWidth", le->flexibleWidth);
  Set(c, f, "flexibleHeight", le->flexibleHeight);
}

void ReadContentSizeFitter(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* fitter = Ensure<ContentSizeFitter>(e);
  // Both axes accept the same words, and their order here is the numeric order of the fit modes.
  const std::vector<std::string_view> modes = {"Unconstrained", "MinSize", "PreferredSize"};
  fitter->horizontalFit = ReadChoice(c, f, "horizontalFit", modes, fitter->horizontalFit);
  fitter->verticalFit = ReadChoice(c, f, "verticalFit", modes, fitter->verticalFit);
}

// A rect transform at a child path of the scroll view ("Viewport/Content").
RectTransform* ChildRect(SceneObject* e, const Json& f, std::string_view name, LayoutContext& c) {
  const std::string path = c.String(f, name, "");
  // A missing path is no fault: the caller simply keeps the link it has. Only a path that leads
  // nowhere is reported, and both cases return null.
  if (path.empty()) return nullptr;
  // The path starts at the scroll view's own element, not at the layout's root, and the child must
  // already exist when this reader runs.
  SceneObject* child = e->FindChild(path);
  if (!child) c.Fault("field \"" + std::string(name) + "\": no child \"" + path + "\"");
  return child ? child->rectTransform() : nullptr;
}

void ReadScrollRect(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* scroll = Ensure<ScrollRect>(e);
  // Assigned only when a rect was found, so a missing or wrong path does not wipe the link a
  // template's scroll view already has.
  if (RectTransform* content = ChildRect(e, f, "content", c)) scroll->content = content;
  if (RectTransform* viewport = ChildRect(e, f, "viewport", c)) scroll->viewport = viewport;
  Set(c, f, "horizontal", scroll->horizontal);
  Set(c, f, "vertical", scroll->vertical);
  scroll->movementType = ReadChoice(c, f, "movementType", {"Unrestricted", "Clamped"}, scroll->movementType);
  Set(c, f, "inertia", scroll->inertia);
  Set(c, f, "decelerationRate", scroll->decelerationRate);
}

void ReadTouchArea(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* area = Ensure<TouchArea2D>(e);
  Set(c, f, "offset", area->offset);
  Set(c, f, "size", area->size);
}

void ReadAudioSource(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* source = Ensure<AudioSource>(e);
  // The clip goes through its setter, while the other fields are written directly. Without a clip
  // in the entry the source keeps its own, so an entry can change just the volume of a template's
  // sound.
  if (const std::string clip = c.String(f, "clip", ""); !clip.empty()) source->SetClip(clip);
  Set(c, f, "volume", source->volume);
  Set(c, f, "pitch", source->pitch);
  Set(c, f, "loop", source->loop);
  Set(c, f, "mute", source->mute);
  Set(c, f, "playOnAwake", source->playOnAwake);
}

// A number for a constant, or [min, max].
void Set(LayoutContext& c, const Json& f, std::string_view name, MinMax& field) {
  // A missing field has to leave here. If it fell through to the constant branch, the fallback
  // field.min would become the whole value, and a default range of 2 to 5 would shrink to a
  // constant 2.
  const auto it = f.find(name);
  if (it == f.end()) return;
  if (it->is_array()) {
    // The pair is read as a vector, x for the lower end and y for the upper: [0.5, 2] becomes
    // MinMax(0.5, 2).
    const Vector2 range = c.Vec2(f, name, {field.min, field.max});
    field = MinMax(range.x, range.y);
  } else {
    field = MinMax(c.Float(f, name, field.min));
  }
}

// Fills a burst that was just created, so fields the entry omits keep the defaults of Burst and
// take nothing over from the burst before it.
void ReadBurst(const Json& entry, LayoutContext& c, ParticleSystem::Burst& burst) {
  Set(c, entry, "time", burst.time);
  Set(c, entry, "count", burst.count);
  Set(c, entry, "cycles", burst.cycles);
  Set(c, entry, "interval", burst.interval);
}

void ReadParticleSystem(SceneObject* e, const Json& f, LayoutContext& c) {
  auto* ps = Ensure<ParticleSystem>(e);
  Set(c, f, "duration", ps->duration);
  Set(c, f, "loop", ps->loop);
  Set(c, f, "playOnAwake", ps->playOnAwake);
  Set(c, f, "startDelay", ps->startDelay);
  Set(c, f, "startLifetime", ps->startLifetime);
  Set(c, f, "startSpeed", ps->startSpeed);
  Set(c, f, "startSize", ps->startSize);
  Set(c, f, "startRotation", ps->startRotation);
  Set(c, f, "startAngularVelocity", ps->startAngularVelocity);
  Set(c, f, "startColor", ps->startColor);
  Set(c, f, "startColorMax", ps->startColorMax);
  Set(c, f, "gravity", ps->gravity);
  Set(c, f, "maxParticles", ps->maxParticles);
  ps->simulationSpace = ReadChoice(c, f, "simulationSpace", {"Local", "World"}, ps->simulationSpace);
  Set(c, f, "useUnscaledTime", ps->useUnscaledTime);
  Set(c, f, "rateOverTime", ps->rateOverTime);
  const Json& bursts = c.Array(f, "bursts");
  // A list with entries replaces the component's bursts as a whole instead of adding to them: a
  // template with three bursts and an entry with one ends up with one. An empty list leaves the
  // template's bursts in place.
  if (!bursts.empty()) ps->bursts.clear();
  for (const Json& entry : bursts) {
    // Tested before emplace_back, so that a bad entry does not leave a default burst behind.
    if (!entry.is_object()) {
      c.Fault("a burst is not an object; left out");
      continue;
    }
    // The reference emplace_back returns holds only until the vector grows again; ReadBurst is
    // done with it before the next round.
    ReadBurst(entry, c, ps->bursts.emplace_back());
  }
  Set(c, f, "shapeRadius", ps->shapeRadius);
  Set(c, f, "arc", ps->arc);
  Set(c, f, "direction", ps->direction);
  Set(c, f, "sizeOverLifetimeEnd", ps->sizeOverLifetimeEnd);
  Set(c, f, "colorOverLifetimeEnd", ps->colorOverLifetimeEnd);
  Set(c, f, "speedDamping", ps->speedDamping);
}

}  // namespace

// Has to run before a layout that uses these names is read. The string is the word a layout writes
// as the component's "type", so renaming one breaks the layouts that use it.
void RegisterEngineLayoutComponents() {
  LayoutComponents::Register("Image", ReadImage);
  LayoutComponents::Register("Text", ReadText);
  LayoutComponents::Register("Button", ReadButton);
  LayoutComponents::Register("Canvas", ReadCanvas);
  LayoutComponents::Register("CanvasGroup", ReadCanvasGroup);
  // The mask takes no settings from the entry: naming it is enough to put it on the element.
  // EventTrigger below works the same way.
  LayoutComponents::Register("RectMask2D",
                             [](SceneObject* e, const Json&, LayoutContext&) { Ensure<RectMask2D>(e); });
  // The group type is fixed here as the template argument, which gives each direction its own
  // plain reader function.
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
  LayoutComponents::Register("ParticleSystem", ReadParticleSystem);
}

}  // namespace tavlo
