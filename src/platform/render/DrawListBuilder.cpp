// The scene walk behind the draw list: layers, hierarchy order, inherited alpha and masks.
#include "platform/render/DrawListBuilder.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/ArtKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {
namespace {

// Turns the scene tree into a back-to-front list of draw commands. Build sends a Walker down from
// each root; sorting order, alpha and clip travel by value, so what a subtree changes never
// reaches its siblings. Visible images, texts, particles and lines are appended to one shared
// vector with their sort keys, and Build sorts that vector before moving the commands out.
// RenderFrame builds such a list and hands it to a device between BeginFrame and EndFrame.
struct WalkState {
  int order = 0;
  bool canvasOff = false;
  float alpha = 1;
  ClipRect clip;
};

// Sort key and command together. The canvas order decides first, then subOrder, which is a line's
// own sortingOrder and 0 for everything else, then the position in the walk. A line with
// sortingOrder -1 thus goes behind the images of its canvas order.
struct Keyed {
  int order;
  int subOrder;
  size_t sequence;
  DrawCommand command;
};

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that merely touch count as disjoint: x ranges 0..10 and 10..20 give x0 = x1 = 10
  // and no result.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect::MinMax(x0, y0, x1, y1);
}

// The clip as it stands; `empty` marks a subtree masked away entirely (nothing below can show).
struct Clip {
  // No value means unclipped, which is why a fully masked subtree needs its own flag.
  ClipRect rect;
  bool empty = false;
};

SpriteSource SourceFor(const std::string& name, const std::shared_ptr<const Sprite>& sprite) {
  SpriteSource s;
  s.name = name;
  s.artKey = ArtKit::ArtKeyOfSpriteName(name);
  // The sprite is left null when the name gives an art key, so a source never carries both.
  if (s.artKey.empty()) s.sprite = sprite;
  return s;
}

Color WithAlpha(Color c, float groupAlpha) {
  c.a *= groupAlpha;
  return c;
}

// Shrinks the corners to the sprite's aspect ratio inside the rectangle, centred, as preserveAspect asks.
Quad FitAspect(const RectTransform& rt, float spriteAspect) {
  Rect r = rt.rect();
  float w = r.width, h = r.height;
  if (w > 0 && h > 0 && spriteAspect > 0) {
    // A 200 x 100 rectangle with a square sprite becomes 100 wide and moves 50 to the right. The
    // fit happens in the local rectangle, before TransformPoint, so it also holds for rotated
    // elements. A side or aspect of zero leaves the rectangle as it is.
    if (w / h > spriteAspect) {
      float nw = h * spriteAspect;
      r.x += (w - nw) / 2;
      r.width = nw;
    } else {
      float nh = w / spriteAspect;
      r.y += (h - nh) / 2;
      r.height = nh;
    }
  }
  return {rt.TransformPoint({r.xMin(), r.yMin()}), rt.TransformPoint({r.xMin(), r.yMax()}),
          rt.TransformPoint({r.xMax(), r.yMax()}), rt.TransformPoint({r.xMax(), r.yMin()})};
}

class Walker {
 public:
  explicit Walker(std::vector<Keyed>& out) : out_(out) {}

  void Walk(const SceneObject* o, WalkState state, Clip clip) {
    // Returning here skips the children too, so one inactive, dying or hidden object removes its
    // whole subtree.
    if (!o->activeSelf() || o->pendingDestroy() || o->layer == SceneObject::kHiddenLayer) return;
    auto canvases = o->GetComponents<Canvas>();
    if (!canvases.empty()) {
      Canvas* enabled = nullptr;
      for (Canvas* c : canvases)
        if (c->enabled() && !enabled) enabled = c;
      // The first enabled Canvas on the object wins. If all of them are disabled, images and texts
      // below are off until a nested object has an enabled Canvas; objects without a Canvas keep
      // the inherited state.
      state.canvasOff = enabled == nullptr;
      if (enabled) state.order = enabled->effectiveSortingOrder();
    }
    float own = 1;
    bool ignoreParents = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      own *= g->alpha;
      ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
    // Groups on one object multiply, and one that ignores its parents is enough to drop the
    // inherited alpha: 0.5 under a parent at 0.5 gives 0.25, or 0.5 when ignoring.
    state.alpha = ignoreParents ? own : state.alpha * own;
    // Masks narrow the clip before the object's own components are emitted, so a mask clips its
    // own object as well as its children. Once empty, the clip stays empty for the subtree.
    for (RectMask2D* m : o->GetComponents<RectMask2D>()) {
      if (!m->enabled() || clip.empty) continue;
      Rect r = o->rectTransform()->worldRect();
      if (!clip.rect) {
        clip.rect = r;
      } else if (auto both = Intersect(*clip.rect, r)) {
        clip.rect = both;
      } else {
        clip.empty = true;
      }
    }
    // Emitting before descending puts a parent behind its children, and earlier siblings behind
    // later ones, within equal sort keys.
    if (!clip.empty) EmitComponents(o, state, clip.rect);
    for (const auto& child : o->children()) Walk(child.get(), state, clip);
  }

 private:
  void Push(int order, int subOrder, DrawCommand command) {
    // The vector only grows during the walk, so its size serves as a unique, rising sequence
    // number.
    out_.push_back({order, subOrder, out_.size(), std::move(command)});
  }

  void EmitComponents(const SceneObject* o, const WalkState& state, const ClipRect& clip) {
    for (const auto& c : o->components()) {
      Component* comp = c.get();
      if (auto* image = dynamic_cast<Image*>(comp)) {
        if (image->enabled() && !state.canvasOff) EmitImage(o, *image, state, clip);
      } else if (auto* text = dynamic_cast<Text*>(comp)) {
        if (text->enabled() && !state.canvasOff) EmitText(o, *text, state, clip);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
        // Particles and lines do not look at canvasOff; a disabled Canvas hides only images and
        // texts.
        if (ps->enabled()) EmitParticles(o, *ps, state, clip);
      } else if (auto* line = dynamic_cast<LineRenderer*>(comp)) {
        if (line->enabled()) EmitLine(o, *line, state, clip);
      }
    }
  }

  void EmitImage(const SceneObject* o, const Image& image, const WalkState& state, const ClipRect& clip) {
    DrawImage d;
    d.color = WithAlpha(image.color, state.alpha);
    if (d.color.a <= 0) return;
    d.sprite = SourceFor(image.spriteName, image.sprite);
    const RectTransform& rt = *o->rectTransform();
    // Only a loaded sprite has a size to fit here. Procedural art keeps the full corners, and the
    // preserveAspect flag is passed on with the command.
    if (image.preserveAspect && d.sprite.sprite && d.sprite.sprite->width > 0 && d.sprite.sprite->height > 0)
      d.corners = FitAspect(rt, static_cast<float>(d.sprite.sprite->width) / d.sprite.sprite->height);
    else
      d.corners = rt.GetWorldCorners();
    d.type = image.type;
    d.fillMethod = image.fillMethod;
    d.fillOrigin = image.fillOrigin;
    d.fillClockwise = image.fillClockwise;
    d.fillAmount = image.clampedFillAmount();
    d.preserveAspect = image.preserveAspect;
    d.textureOffset = image.mainTextureOffset;
    d.clip = clip;
    d.source = o;
    Push(state.order, 0, std::move(d));
  }

  void EmitText(const SceneObject* o, const Text& text, const WalkState& state, const ClipRect& clip) {
    if (text.text.empty()) return;
    DrawText d;
    d.color = WithAlpha(text.color, state.alpha);
    if (d.color.a <= 0) return;
    d.groupAlpha = state.alpha;
    d.corners = o->rectTransform()->GetWorldCorners();
    d.text = text.text;
    d.runs = text.Runs();
    d.font = text.font;
    d.style() = text.style();
    d.richText = text.richText;
    d.clip = clip;
    d.source = o;
    Push(state.order, 0, std::move(d));
  }

  void EmitParticles(const SceneObject* o, const ParticleSystem& ps, const WalkState& state,
                     const ClipRect& clip) {
    if (ps.particles().empty() || state.alpha <= 0) return;
    DrawParticles d;
    d.sprite = SourceFor(std::string(ArtKit::kSpritePrefix) + "particle/dot", nullptr);
    d.particles.reserve(ps.particles().size());
    for (const Particle& p : ps.particles()) {
      Color c = WithAlpha(ps.CurrentColor(p), state.alpha);
      float size = ps.CurrentSize(p);
      // Invisible particles are dropped one by one, and an emitter left with none adds no command.
      if (c.a <= 0 || size <= 0) continue;
      d.particles.push_back({ps.WorldPosition(p), size, p.rotation, c});
    }
    if (d.particles.empty()) return;
    d.clip = clip;
    d.source = o;
    Push(state.order, 0, std::move(d));
  }

  void EmitLine(const SceneObject* o, const LineRenderer& line, const WalkState& state,
                const ClipRect& clip) {
    // Two points are the minimum, since t below divides by n - 1.
    if (line.positionCount() < 2 || state.alpha <= 0) return;
    DrawLine d;
    d.points = line.WorldPositions();
    size_t n = d.points.size();
    bool visible = false;
    for (size_t i = 0; i < n; ++i) {
      // t follows the point's index, not the length along the line: five points get 0, 0.25, 0.5,
      // 0.75 and 1 however they are spaced.
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      d.widths.push_back(line.WidthAt(t));
      d.colors.push_back(WithAlpha(line.ColorAt(t), state.alpha));
      // One point with some alpha keeps the whole line, because its neighbouring segments may
      // still show.
      visible = visible || d.colors.back().a > 0;
    }
    if (!visible) return;
    d.loop = line.loop;
    d.clip = clip;
    d.source = o;
    Push(state.order, line.sortingOrder, std::move(d));
  }

  std::vector<Keyed>& out_;
};

}  // namespace

// Replaces whatever the list held, so a caller may reuse one. Each root starts afresh with order
// 0, full alpha and no clip.
void DrawListBuilder::Build(DrawList& out) {
  out.Clear();
  out.canvasSize = Screen::canvasSize();
  std::vector<Keyed> keyed;
  Walker walker(keyed);
  for (const SceneObject* root : World::Get().roots()) walker.Walk(root, WalkState{}, Clip{});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
    // The sequence is unique, so no two entries tie and overlapping elements keep the same order
    // from frame to frame.
    return a.sequence < b.sequence;
  });
  out.commands.reserve(keyed.size());
  for (Keyed& k : keyed) out.commands.push_back(std::move(k.command));
}

DrawList DrawListBuilder::Build() {
  DrawList list;
  Build(list);
  return list;
}

// The list lives until after EndFrame, so the device can refer to it throughout the frame but must
// not keep references to it afterwards.
void RenderFrame(RenderDevice& device) {
  DrawList list;
  DrawListBuilder::Build(list);
  device.BeginFrame(list.canvasSize);
  device.Draw(list);
  device.EndFrame();
}

}  // namespace tavlo
