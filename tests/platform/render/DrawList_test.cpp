// Tests of the draw list built from the scene: layer and hierarchy order, inherited alpha, skipping,
// geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {
namespace {

// Sets up small scenes of canvases, graphics, lines and particles under a live Engine, calls
// DrawListBuilder::Build() and checks the order, colour, clip and geometry of the commands it
// returns. Each command is a variant whose alternatives share a source pointer, so one generic
// visitor can read it, and Names turns the sources into a list that can be compared with a literal
// one. FindImage picks out a single image command when its fields matter. The names are read
// through those pointers, so the scene objects must still exist when a list is inspected.
const SceneObject* SourceOf(const DrawCommand& c) {
  return std::visit([](const auto& d) { return d.source; }, c);
}

// Keeps one entry per command in list order, so a single comparison checks what is drawn, what is
// skipped and in which sequence.
std::vector<std::string> Names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawCommand& c : list.commands) out.push_back(SourceOf(c)->name);
  return out;
}

// The order alone does not move a nested canvas: without override it is drawn in its parent's
// layer, whatever its sortingOrder.
SceneObject* CanvasObject(const std::string& name, int order, SceneObject* parent = nullptr,
                          bool override = false) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = order;
  c->overrideSorting = override;
  return o;
}

// Returns the component rather than the object, so callers that nest something under the image go
// through gameObject.
Image* ImageObject(const std::string& name, SceneObject* parent) {
  return SceneObject::Create(name, parent)->AddComponent<Image>();
}

// Returns the first image command with that name, or null when the image was skipped. The pointer
// refers into the list, so the list must outlive it.
const DrawImage* FindImage(const DrawList& list, const std::string& name) {
  for (const DrawCommand& c : list.commands)
    if (auto* d = std::get_if<DrawImage>(&c); d && d->source->name == name) return d;
  return nullptr;
}

// Layers are drawn by ascending order: A2 (-1), B (0), then A and C (both 5). The tie between A
// and C is settled by hierarchy order, where A comes first.
TEST(DrawList, LayersBySortingOrderThenHierarchy) {
  Engine engine;
  SceneObject* a = CanvasObject("A", 5);
  ImageObject("A1", a);
  // With override set, A2 leaves A's layer and is drawn at -1, before B at 0, although it sits
  // under A.
  SceneObject* a2 = CanvasObject("A2", -1, a, /*override=*/true);
  ImageObject("A2a", a2);
  SceneObject* a3 = CanvasObject("A3", 100, a, /*override=*/false);  // stays in A's layer
  ImageObject("A3a", a3);
  ImageObject("A4", a);
  SceneObject* b = CanvasObject("B", 0);
  auto* line = SceneObject::Create("BLine", b)->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0}, {10, 10}});
  line->sortingOrder = 1;  // above everything else in its layer
  SceneObject* b1 = ImageObject("B1", b)->gameObject;
  ImageObject("B1a", b1);
  SceneObject* c = CanvasObject("C", 5);
  ImageObject("C1", c);

  // The canvases yield no command themselves. BLine was created before B1 but comes after B1a
  // because of its order of 1, and A3a stays between its siblings A1 and A4 despite the 100 on its
  // canvas.
  EXPECT_EQ(Names(DrawListBuilder::Build()),
            (std::vector<std::string>{"A2a", "B1", "B1a", "BLine", "A1", "A3a", "A4", "C1"}));

  // The next build must pick up both changes: A4 moves ahead of A1 within the layer, and C at -2
  // now precedes A2 at -1.
  a->FindChild("A4")->SetAsFirstSibling();
  c->GetComponent<Canvas>()->sortingOrder = -2;
  EXPECT_EQ(Names(DrawListBuilder::Build()),
            (std::vector<std::string>{"C1", "A2a", "B1", "B1a", "BLine", "A4", "A1", "A3a"}));

  // Runs the same scene through a whole frame. The 8 commands are the eight names above, and the
  // 1080 x 1920 canvas puts the centre at (540, 960), which the geometry tests below rely on.
  NullRenderDevice device;
  RenderFrame(device);
  EXPECT_EQ(device.framesPresented, 1);
  EXPECT_EQ(device.commandsThisFrame, 8u);
  EXPECT_EQ(device.canvasSize, (Vector2{1080, 1920}));
}

// An image's final alpha is its own alpha times that of each enabled group above it, stopping
// after a group that ignores its parents. InHalf gives 0.8 * 0.5 = 0.4, InQuarter 1 * 0.5 * 0.5 =
// 0.25, and InOwn just 0.6.
TEST(DrawList, CanvasGroupAlphaIsInherited) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);
  auto* half = SceneObject::Create("Half", root);
  half->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* inHalf = ImageObject("InHalf", half);
  inHalf->color = {1, 0, 0, 0.8f};
  auto* quarter = SceneObject::Create("Quarter", half);
  quarter->AddComponent<CanvasGroup>()->alpha = 0.5f;
  ImageObject("InQuarter", quarter);
  auto* own = SceneObject::Create("Own", quarter);
  auto* ownGroup = own->AddComponent<CanvasGroup>();
  ownGroup->alpha = 0.6f;
  ownGroup->ignoreParentGroups = true;
  ImageObject("InOwn", own);
  auto* off = SceneObject::Create("Off", half);
  auto* offGroup = off->AddComponent<CanvasGroup>();
  offGroup->alpha = 0.1f;
  // If the disabled group still counted, the text below would come out at 0.1 * 0.5 = 0.05 instead
  // of 0.5.
  offGroup->SetEnabled(false);
  auto* text = SceneObject::Create("InOff", off)->AddComponent<Text>();
  text->text = "Hi";

  DrawList list = DrawListBuilder::Build();
  struct Case {
    const char* name;
    float alpha;
  } cases[] = {{"InHalf", 0.4f}, {"InQuarter", 0.25f}, {"InOwn", 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawImage* d = FindImage(list, c.name);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->color.a, c.alpha);
  }
  EXPECT_FLOAT_EQ(FindImage(list, "InHalf")->color.r, 1);  // only alpha fades
  // InOff is the last object in hierarchy order, so its text must be the last command.
  const DrawText* t = std::get_if<DrawText>(&list.commands.back());
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->color.a, 0.5f);  // the disabled group counts as absent
  // The command also carries the product of the groups by itself, apart from the text colour it
  // has already been multiplied into.
  EXPECT_FLOAT_EQ(t->groupAlpha, 0.5f);
  ASSERT_EQ(t->runs.size(), 1u);

  // A transparent group hides what is under it, except a group that ignores its parents.
  half->GetComponent<CanvasGroup>()->alpha = 0;
  // The builder cannot stop at a group with alpha 0: InHalf, InQuarter and InOff multiply to 0 and
  // vanish, but InOwn beneath them keeps its 0.6.
  EXPECT_EQ(Names(DrawListBuilder::Build()), (std::vector<std::string>{"InOwn"}));
}

TEST(DrawList, TextCarriesEveryStyleSettingOfItsText) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);
  auto* text = SceneObject::Create("Styled", root)->AddComponent<Text>();
  text->text = "Hi";
  text->fontSize = 52;
  text->fontStyle = Text::FontStyle::BoldAndItalic;
  text->alignment = TextAnchor::LowerRight;
  text->lineSpacing = 1.25f;
  text->horizontalOverflow = Text::Overflow::Overflow;
  text->verticalOverflow = Text::Overflow::Overflow;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 21;
  text->resizeTextMaxSize = 77;
  // Guards the comparison below: if the text still had the default style, a command that copied
  // nothing would match it too.
  ASSERT_NE(text->style(), TextStyle{});

  DrawList list = DrawListBuilder::Build();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawText* d = std::get_if<DrawText>(&list.commands[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->style(), text->style());
  EXPECT_TRUE(d->bold());
  EXPECT_TRUE(d->italic());
}

// Each object except Shown, UnderRevived and Sparks has its own reason to yield no command, so a
// name too many in the result points at the rule that broke.
TEST(DrawList, InactiveDisabledAndInvisibleAreSkipped) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);
  ImageObject("Shown", root);
  SceneObject* inactive = ImageObject("Inactive", root)->gameObject;
  ImageObject("UnderInactive", inactive);
  // Also hides UnderInactive, whose own active flag is never touched.
  inactive->SetActive(false);
  ImageObject("Disabled", root)->SetEnabled(false);
  ImageObject("Clear", root)->color = {1, 1, 1, 0};
  SceneObject::Create("EmptyText", root)->AddComponent<Text>();
  SceneObject* hidden = CanvasObject("HiddenCanvas", 0, root);
  hidden->GetComponent<Canvas>()->SetEnabled(false);
  ImageObject("UnderHidden", hidden);
  // An enabled canvas draws its graphics even under a disabled one, so the builder has to keep
  // walking below HiddenCanvas.
  SceneObject* revived = CanvasObject("Revived", 0, hidden);
  ImageObject("UnderRevived", revived);
  auto* ps = SceneObject::Create("Sparks", hidden)->AddComponent<ParticleSystem>();
  ps->Emit(1);  // not a canvas graphic: a disabled canvas does not hide it
  ps->SetEnabled(false);
  auto* line = SceneObject::Create("Line", root)->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0}});  // one point is no line
  SceneObject* doomed = ImageObject("Doomed", root)->gameObject;
  // No engine step runs between this call and the build, so a destroyed object has to drop out of
  // the list at once.
  Destroy(doomed);

  EXPECT_EQ(Names(DrawListBuilder::Build()), (std::vector<std::string>{"Shown", "UnderRevived"}));
  // Sparks comes last because it was added to HiddenCanvas after Revived, and the disabled canvas
  // still does not hide it.
  ps->SetEnabled(true);
  EXPECT_EQ(Names(DrawListBuilder::Build()), (std::vector<std::string>{"Shown", "UnderRevived", "Sparks"}));
}

TEST(DrawList, HiddenLayerIsNotDrawnWithItsSubtree) {
  Engine engine;
  SceneObject* canvas = CanvasObject("C", 0);
  Image* lower = ImageObject("Lower", canvas);
  ImageObject("LowerChild", lower->gameObject);
  ImageObject("Upper", canvas);
  // Only Lower's layer is changed. LowerChild keeps its own and disappears because the whole
  // subtree is left out, which is why resetting this one field brings both back.
  lower->gameObject->layer = SceneObject::kHiddenLayer;
  EXPECT_EQ(Names(DrawListBuilder::Build()), (std::vector<std::string>{"Upper"}));
  lower->gameObject->layer = SceneObject::kUILayer;
  EXPECT_EQ(Names(DrawListBuilder::Build()), (std::vector<std::string>{"Lower", "LowerChild", "Upper"}));
  // A copy keeps its layer.
  lower->gameObject->layer = SceneObject::kHiddenLayer;
  EXPECT_EQ(Instantiate(lower->gameObject, canvas)->layer, SceneObject::kHiddenLayer);
}

// Corners run bottom-left, top-left, top-right, bottom-right of the unturned image. The pivot is
// (540 + 10, 960 + 20), and a quarter turn maps an offset (x, y) to (-y, x). The bottom-left
// offset (-100, -50) after scaling thus becomes (50, -100), which lands on (600, 880).
TEST(DrawList, RotatedAndScaledImageCorners) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);  // 100 x 100 around the canvas centre (540, 960)
  Image* image = ImageObject("Turned", root);
  RectTransform* rt = image->rectTransform();
  rt->sizeDelta = {100, 50};
  rt->anchoredPosition = {10, 20};
  rt->localScale = {2, 2, 1};
  rt->localEulerAngles = {0, 0, 90};  // counter-clockwise
  DrawList list = DrawListBuilder::Build();
  const DrawImage* d = FindImage(list, "Turned");
  ASSERT_NE(d, nullptr);
  // Pivot at (550, 980); the 200 x 100 rectangle stands on end, its bottom-left corner now lower right.
  Quad want{Vector2{600, 880}, Vector2{500, 880}, Vector2{500, 1080}, Vector2{600, 1080}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(d->corners[i].x, want[i].x, 1e-3);
    EXPECT_NEAR(d->corners[i].y, want[i].y, 1e-3);
  }
}

// Nested masks intersect. Inner spans x 570..670 but the viewport ends at 640, so Plain's clip is
// 70 wide. Away spans x 990..1090, shares nothing with the viewport, and its image yields no
// command.
TEST(DrawList, ImageCarriesFillSpriteAndMask) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);
  SceneObject* viewport = SceneObject::Create("Viewport", root);
  viewport->AddComponent<RectMask2D>();
  viewport->rectTransform()->sizeDelta = {200, 100};  // x 440..640, y 910..1010
  Image* bar = ImageObject("Bar", viewport);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Radial90;
  bar->fillOrigin = 2;
  bar->fillClockwise = false;
  // Deliberately above the full amount: the command must carry it clamped to 1.
  bar->fillAmount = 1.4f;
  // Sets only the name. The part after "art:" becomes the art key, whereas Plain goes through
  // SetSprite and its command carries both the sprite and its name.
  bar->spriteName = "art:coin";
  SceneObject* inner = SceneObject::Create("Inner", viewport);
  inner->AddComponent<RectMask2D>();
  inner->rectTransform()->anchoredPosition = {80, 0};  // x 570..670, y 910..1010
  Image* plain = ImageObject("Plain", inner);
  plain->SetSprite("UI/frame");
  SceneObject* away = SceneObject::Create("Away", viewport);
  away->AddComponent<RectMask2D>();
  away->rectTransform()->anchoredPosition = {500, 0};  // outside the viewport
  ImageObject("MaskedAway", away);

  DrawList list = DrawListBuilder::Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Bar", "Plain"}));
  const DrawImage* d = FindImage(list, "Bar");
  EXPECT_EQ(d->type, Image::Type::Filled);
  EXPECT_EQ(d->fillMethod, Image::FillMethod::Radial90);
  EXPECT_EQ(d->fillOrigin, 2);
  EXPECT_FALSE(d->fillClockwise);
  EXPECT_FLOAT_EQ(d->fillAmount, 1);
  EXPECT_EQ(d->sprite.artKey, "coin");
  EXPECT_TRUE(d->sprite.isArt());
  ASSERT_TRUE(d->clip);
  EXPECT_EQ(*d->clip, Rect(440, 910, 200, 100));
  const DrawImage* p = FindImage(list, "Plain");
  EXPECT_FALSE(p->sprite.isArt());
  EXPECT_EQ(p->sprite.sprite, plain->sprite);
  EXPECT_EQ(p->sprite.name, "UI/frame");
  ASSERT_TRUE(p->clip);
  EXPECT_EQ(*p->clip, Rect(570, 910, 70, 100));
  bar->SetEnabled(false);
  // The name and the loaded sprite are both dropped, since an image counts as plain only when it
  // has neither.
  plain->spriteName.clear();
  plain->sprite = nullptr;
  // The list is a temporary that lives until the end of this statement, so the pointer into it
  // must not be kept.
  EXPECT_TRUE(FindImage(DrawListBuilder::Build(), "Plain")->sprite.isPlain());
}

TEST(DrawList, ParticlesAndLinesInWorldSpaceWithGroupAlpha) {
  Engine engine;
  SceneObject* root = CanvasObject("Root", 0);
  root->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* ps = SceneObject::Create("Sparks", root)->AddComponent<ParticleSystem>();
  // Keeps the system from starting by itself, so the three particles emitted below are the only
  // ones.
  ps->playOnAwake = false;
  ps->startSize = 8;
  ps->Emit(3);
  auto* line = SceneObject::Create("Trail", root)->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0}, {50, 0}, {50, 50}});
  line->startWidth = 2;
  line->endWidth = 6;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  line->loop = true;

  DrawList list = DrawListBuilder::Build();
  // All the particles of one system share a single command, and so do all the points of one line.
  ASSERT_EQ(list.commands.size(), 2u);
  const auto* parts = std::get_if<DrawParticles>(&list.commands[0]);
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->particles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Positions must arrive already converted to world space and in the system's own particle
    // order.
    EXPECT_EQ(parts->particles[i].position, ps->WorldPosition(ps->particles()[i]));
    EXPECT_FLOAT_EQ(parts->particles[i].size, 8);
    EXPECT_FLOAT_EQ(parts->particles[i].color.a, 0.5f);
  }
  EXPECT_EQ(parts->sprite.artKey, "particle/dot");
  const auto* l = std::get_if<DrawLine>(&list.commands[1]);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->loop);
  // Looping is passed on as a flag; the first point is not repeated at the end.
  ASSERT_EQ(l->points.size(), 3u);
  EXPECT_EQ(l->points[2], (Vector2{50, 50}));
  // Width is interpolated along the line: the middle point lies halfway, so it gets (2 + 6) / 2 =
  // 4. Colours run from start to end too, with only their alpha halved by the group.
  EXPECT_EQ(l->widths, (std::vector<float>{2, 4, 6}));
  EXPECT_EQ(l->colors.front(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(l->colors.back(), (Color{0, 0, 1, 0.5f}));
}

}  // namespace
}  // namespace tavlo
