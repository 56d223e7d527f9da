// Tests of the layout loader: placement, components, templates, bad files, lookups, labels, registration.
#include "uikit/LayoutLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "content/LanguageFixtures.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ScrollRect.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {
namespace {

// The warnings of one build, and a check that each names the file and the element it is about.
struct Warnings {
  LogCapture log;
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log.entries())
      if (e.level == LogLevel::Warning) out.push_back(e.message);
    return out;
  }
  bool OneNaming(std::string_view file, std::string_view element) const {
    const auto all = lines();
    if (all.size() != 1) return false;
    return all[0].find(file) != std::string::npos && all[0].find(element) != std::string::npos;
  }
};

// Instantiate by resource path (a bare literal would pick the component copy).
SceneObject* Template(const std::string& path, SceneObject* parent = nullptr) {
  return Instantiate(path, parent);
}

std::string Dump(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

class LayoutLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    LayoutComponents::Reset();
    RegisterEngineLayoutComponents();
  }
  void TearDown() override {
    World::Get().Clear();
    LayoutComponents::Reset();
    Resources::Reset();
    ResetGameGlobals();
  }
  HeadlessEngine h;
};

TEST_F(LayoutLoaderTest, RectFieldsLandWhereTheFileSays) {
  Warnings w;
  SceneObject* root = LayoutLoader::Build("UI/Rects", R"({
    "name": "Rects", "rect": {"stretch": true},
    "children": [
      {"name": "Placed", "rect": {"anchorMin": [0, 1], "anchorMax": [0.5, 1], "pivot": [0, 1],
                                  "anchoredPosition": [12, -34], "sizeDelta": [56, 78],
                                  "scale": [2, 3], "rotation": 90}},
      {"name": "Inset", "rect": {"stretch": [10, 20, 30, 40], "pivot": [0.25, 0.75], "scale": 0.5}},
      {"name": "Deep", "rect": {"scale": [1, 2, 4]}},
      {"name": "Untouched"}
    ]})",
                                          nullptr);
  ASSERT_TRUE(w.lines().empty()) << Dump(w.lines());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->rectTransform()->worldRect().size(), Vector2(1080, 1920));

  struct Case {
    const char* path;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 scale;
    float rotation;
  };
  const Vector2 centre{0.5f, 0.5f};
  const Case cases[] = {
      {"Placed", {0, 1}, {0.5f, 1}, {0, 1}, {12, -34}, {56, 78}, {2, 3, 1}, 90},
      // Stretched: insets from the left, bottom, right and top edges, pivot kept.
      {"Inset", {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, -25}, {-40, -60}, {0.5f, 0.5f, 1}, 0},
      {"Deep", centre, centre, centre, {0, 0}, {100, 100}, {1, 2, 4}, 0},
      {"Untouched", centre, centre, centre, {0, 0}, {100, 100}, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* o = root->FindChild(c.path);
    ASSERT_NE(o, nullptr);
    const RectTransform* rt = o->rectTransform();
    EXPECT_EQ(rt->anchorMin, c.anchorMin);
    EXPECT_EQ(rt->anchorMax, c.anchorMax);
    EXPECT_EQ(rt->pivot, c.pivot);
    EXPECT_EQ(rt->anchoredPosition, c.anchoredPosition);
    EXPECT_EQ(rt->sizeDelta, c.sizeDelta);
    EXPECT_EQ(rt->localScale, c.scale);
    EXPECT_EQ(rt->localEulerAngles.z, c.rotation);
  }
  // The inset element's edges sit at its insets from the canvas's edges, whatever its pivot.
  const RectTransform* inset = root->FindChild("Inset")->rectTransform();
  EXPECT_EQ(inset->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(inset->offsetMax(), Vector2(-30, -40));
  EXPECT_EQ(inset->rect().size(), Vector2(1080 - 10 - 30, 1920 - 20 - 40));
}

TEST_F(LayoutLoaderTest, WrongValuesKeepTheirDefaultsAndNameTheElement) {
  struct Case {
    const char* what;
    const char* child;  // one child element of the root "Root"
    const char* element;
  };
  const Case cases[] = {
      {"a number too large for a float", R"({"name": "Big", "rect": {"sizeDelta": [1e39, 5]}})", "Root/Big"},
      {"a text for a position", R"({"name": "Pos", "rect": {"anchoredPosition": "left"}})", "Root/Pos"},
      {"a misspelt rect field", R"({"name": "Typo", "rect": {"anchoredPostion": [1, 2]}})", "Root/Typo"},
      {"a misspelt element field", R"({"name": "Kids", "childern": []})", "Root/Kids"},
      {"a bad stretch", R"({"name": "Str", "rect": {"stretch": [1, 2]}})", "Root/Str"},
      {"a bad scale", R"({"name": "Sc", "rect": {"scale": "big"}})", "Root/Sc"},
      {"rect not an object", R"({"name": "R", "rect": [0, 0]})", "Root/R"},
      {"an unknown colour", R"({"name": "Img", "components": [{"type": "Image", "color": "purple-ish"}]})",
       "Root/Img"},
      {"an unknown image type", R"({"name": "Img", "components": [{"type": "Image", "imageType": "Bent"}]})",
       "Root/Img"},
      {"a font size as text", R"({"name": "T", "components": [{"type": "Text", "fontSize": "big"}]})",
       "Root/T"},
      {"a name with a slash", R"({"name": "A/B"})", "Root/A_B"},
      {"a component without type", R"({"name": "C", "components": [{"color": "#FFFFFF"}]})", "Root/C"},
      {"a component that is not an object", R"({"name": "C", "components": [3]})", "Root/C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Warnings w;
    SceneObject* root = LayoutLoader::Build(
        "UI/Wrong", std::string(R"({"name": "Root", "children": [)") + c.child + "]}", nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_TRUE(w.OneNaming("UI/Wrong", c.element)) << Dump(w.lines());
    const RectTransform* rt = root->GetChild(0)->rectTransform();
    EXPECT_EQ(rt->sizeDelta, Vector2(100, 100));
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
    if (const Image* image = root->GetChild(0)->GetComponent<Image>()) {
      EXPECT_EQ(image->color, Color::white());
      EXPECT_EQ(image->type, Image::Type::Simple);
    }
    if (const Text* text = root->GetChild(0)->GetComponent<Text>()) {
      EXPECT_EQ(text->fontSize, TextStyle{}.fontSize);
    }
    DestroyImmediate(root);
  }
}

TEST_F(LayoutLoaderTest, UnknownComponentIsLeftOutAndTheElementStillBuilt) {
  Warnings w;
  SceneObject* root = LayoutLoader::Build("UI/Odd", R"({
    "name": "Odd",
    "children": [{"name": "Star", "rect": {"sizeDelta": [40, 50]},
                  "components": [{"type": "Sparkler", "rate": 3}, {"type": "Image", "color": "#FF0000"}],
                  "children": [{"name": "Inner"}]}]})",
                                          nullptr);
  EXPECT_TRUE(w.OneNaming("UI/Odd", "Odd/Star")) << Dump(w.lines());
  EXPECT_TRUE(w.log.Contains("Sparkler"));
  SceneObject* star = root->FindChild("Star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->rectTransform()->sizeDelta, Vector2(40, 50));
  ASSERT_NE(star->GetComponent<Image>(), nullptr);
  EXPECT_EQ(star->GetComponent<Image>()->color, Color::FromBytes(255, 0, 0));
  EXPECT_NE(root->FindChild("Star/Inner"), nullptr);
  // Only the rect transform, the image and nothing for the unknown type.
  EXPECT_EQ(star->components().size(), 2u);
}

TEST_F(LayoutLoaderTest, ReadersOfOtherPartsPlugInByTypeName) {
  struct Spinner : Cloneable<Spinner> {
    float duration = 0;
  };
  LayoutComponents::Register("Spinner",
                             [](SceneObject* e, const nlohmann::ordered_json& f, LayoutContext& c) {
                               e->AddComponent<Spinner>()->duration = c.Float(f, "duration", 1);
                             });
  Warnings w;
  SceneObject* root = LayoutLoader::Build(
      "UI/Spin", R"({"name": "Spin", "components": [{"type": "Spinner", "duration": 0.25}]})", nullptr);
  EXPECT_TRUE(w.lines().empty()) << Dump(w.lines());
  ASSERT_NE(root->GetComponent<Spinner>(), nullptr);
  EXPECT_EQ(root->GetComponent<Spinner>()->duration, 0.25f);
}

TEST_F(LayoutLoaderTest, EngineComponentsTakeTheirFields) {
  Warnings w;
  SceneObject* root = LayoutLoader::Build("UI/Parts", R"({
    "name": "Parts",
    "components": [{"type": "Canvas", "sortingOrder": 7, "overrideSorting": true},
                   {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}],
    "children": [
      {"name": "Icon", "components": [{"type": "Image", "sprite": "art:coin", "imageType": "Filled",
                                       "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.3,
                                       "preserveAspect": true, "raycastTarget": false, "color": "#10203040"}]},
      {"name": "Title", "components": [{"type": "Text", "text": "Hello", "fontSize": 50, "fontStyle": "Bold",
                                        "alignment": "MiddleRight", "resizeTextForBestFit": true,
                                        "resizeTextMinSize": 20, "resizeTextMaxSize": 60, "font": "Serif"}]},
      {"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
      {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "View/Items", "viewport": "View",
                                          "horizontal": false}],
       "children": [{"name": "View", "children": [{"name": "Items"}]}]},
      {"name": "Lost", "components": [{"type": "ScrollRect", "content": "Nowhere"}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "loop": false, "startSpeed": [100, 300],
                                         "startSize": 24, "startColor": "#FFD23F", "simulationSpace": "Local",
                                         "rateOverTime": 0, "bursts": [{"time": 0.2, "count": 30}]}]}
    ]})",
                                          nullptr);
  // Only the scroll view whose content is not there complains.
  EXPECT_TRUE(w.OneNaming("UI/Parts", "Parts/Lost")) << Dump(w.lines());
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 7);
  EXPECT_TRUE(root->GetComponent<Canvas>()->overrideSorting);
  EXPECT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_FALSE(root->GetComponent<CanvasGroup>()->interactable);

  const Image* icon = root->FindChild("Icon")->GetComponent<Image>();
  EXPECT_EQ(icon->spriteName, "art:coin");
  EXPECT_EQ(icon->type, Image::Type::Filled);
  EXPECT_EQ(icon->fillMethod, Image::FillMethod::Vertical);
  EXPECT_EQ(icon->fillOrigin, 1);
  EXPECT_EQ(icon->fillAmount, 0.3f);
  EXPECT_TRUE(icon->preserveAspect);
  EXPECT_FALSE(icon->raycastTarget);
  EXPECT_EQ(icon->color, Color::FromBytes(0x10, 0x20, 0x30, 0x40));

  const Text* title = root->FindChild("Title")->GetComponent<Text>();
  EXPECT_EQ(title->text, "Hello");
  EXPECT_EQ(title->fontSize, 50);
  EXPECT_EQ(title->fontStyle, TextStyle::FontStyle::Bold);
  EXPECT_EQ(title->alignment, TextAnchor::MiddleRight);
  EXPECT_TRUE(title->resizeTextForBestFit);
  EXPECT_EQ(title->resizeTextMinSize, 20);
  EXPECT_EQ(title->resizeTextMaxSize, 60);
  EXPECT_EQ(title->font, "Serif");

  EXPECT_FALSE(root->FindChild("Go")->GetComponent<Button>()->interactable);
  ScrollRect* scroll = root->FindChild("Scroll")->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content.get(), root->FindChild("Scroll/View/Items")->rectTransform());
  EXPECT_EQ(scroll->viewport.get(), root->FindChild("Scroll/View")->rectTransform());
  EXPECT_FALSE(scroll->horizontal);
  EXPECT_EQ(root->FindChild("Lost")->GetComponent<ScrollRect>()->content.get(), nullptr);

  const ParticleSystem* sparks = root->FindChild("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(sparks->loop);
  EXPECT_EQ(sparks->startSpeed.min, 100);
  EXPECT_EQ(sparks->startSpeed.max, 300);
  EXPECT_EQ(sparks->startSize.min, 24);
  EXPECT_EQ(sparks->startSize.max, 24);
  EXPECT_EQ(sparks->startColor, Color::FromBytes(0xFF, 0xD2, 0x3F));
  EXPECT_EQ(sparks->simulationSpace, ParticleSystem::SimulationSpace::Local);
  EXPECT_EQ(sparks->rateOverTime, 0);
  ASSERT_EQ(sparks->bursts.size(), 1u);
  EXPECT_EQ(sparks->bursts[0].time, 0.2f);
  EXPECT_EQ(sparks->bursts[0].count, 30);
}

class LayoutFiles : public LayoutLoaderTest {
 protected:
  void SetUp() override {
    LayoutLoaderTest::SetUp();
    Resources::SetRoot(content.root());
  }
  void Write(const std::string& name, const std::string& text) { content.WriteText("UI/" + name, text); }
  testing::LanguageContent content;
};

TEST_F(LayoutFiles, RecursiveAndMissingTemplatesAreRefusedWithOneLine) {
  Write("A.json", R"({"name": "A", "children": [{"name": "HoldsB", "template": "UI/B"}]})");
  Write("B.json", R"({"name": "B", "children": [{"name": "HoldsA", "template": "UI/A"}]})");
  Write("Self.json", R"({"name": "Self", "children": [{"name": "Again", "template": "UI/Self"}]})");
  Write("Gap.json", R"({"name": "Gap", "children": [{"name": "Hole", "template": "UI/NotThere"},
                                                     {"name": "Escape", "template": "../B"}]})");
  LayoutLoader::RegisterPackagedLayouts();
  {
    Warnings w;
    SceneObject* a = Template("UI/A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(w.OneNaming("UI/B", "B/HoldsA")) << Dump(w.lines());
    // B's root takes the name of the element that holds it; its A is an empty stand-in.
    SceneObject* inner = a->FindChild("HoldsB/HoldsA");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->childCount(), 0);
  }
  {
    Warnings w;
    SceneObject* self = Template("UI/Self");
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(w.OneNaming("UI/Self", "Self/Again")) << Dump(w.lines());
    ASSERT_NE(self->FindChild("Again"), nullptr);
    EXPECT_EQ(self->FindChild("Again")->childCount(), 0);
  }
  {
    Warnings w;
    SceneObject* gap = Template("UI/Gap");
    ASSERT_NE(gap, nullptr);
    const auto lines = w.lines();
    ASSERT_EQ(lines.size(), 2u) << Dump(lines);
    EXPECT_NE(lines[0].find("Gap/Hole"), std::string::npos);
    EXPECT_NE(lines[0].find("UI/NotThere"), std::string::npos);
    EXPECT_NE(lines[1].find("Gap/Escape"), std::string::npos);
    EXPECT_NE(gap->FindChild("Hole"), nullptr);
    EXPECT_NE(gap->FindChild("Escape"), nullptr);
  }
}

TEST_F(LayoutFiles, ATemplateIsWrittenOnceAndItsRootTakesTheElementsPlace) {
  Write("Chip.json", R"({"name": "Chip", "rect": {"sizeDelta": [80, 40], "pivot": [0, 0]},
                         "components": [{"type": "Image", "color": "#00FF00"}],
                         "children": [{"name": "Label", "components": [{"type": "Text", "text": "chip"}]}]})");
  Write("Bar.json", R"({"name": "Bar", "children": [
      {"name": "Left", "template": "UI/Chip", "rect": {"anchoredPosition": [-200, 0]}},
      {"name": "Right", "template": "UI/Chip", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [120, 40]},
       "active": false, "tag": "Chips", "components": [{"type": "Image", "color": "#0000FF"}, {"type": "Button"}]}]})");
  LayoutLoader::RegisterPackagedLayouts();
  Warnings w;
  SceneObject* bar = Template("UI/Bar");
  ASSERT_TRUE(w.lines().empty()) << Dump(w.lines());
  SceneObject* left = bar->FindChild("Left");
  SceneObject* right = bar->FindChild("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(bar->childCount(), 2);
  // The template's own placement stays where the element does not say otherwise.
  EXPECT_EQ(left->rectTransform()->sizeDelta, Vector2(80, 40));
  EXPECT_EQ(left->rectTransform()->pivot, Vector2(0, 0));
  EXPECT_EQ(left->rectTransform()->anchoredPosition, Vector2(-200, 0));
  EXPECT_EQ(right->rectTransform()->sizeDelta, Vector2(120, 40));
  EXPECT_EQ(left->GetComponent<Image>()->color, Color::FromBytes(0, 255, 0));
  // The element's entries set the template root's own components rather than adding second ones.
  EXPECT_EQ(right->GetComponents<Image>().size(), 1u);
  EXPECT_EQ(right->GetComponent<Image>()->color, Color::FromBytes(0, 0, 255));
  EXPECT_NE(right->GetComponent<Button>(), nullptr);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_EQ(right->tag, "Chips");
  EXPECT_EQ(right->FindChild("Label")->GetComponent<Text>()->text, "chip");

  // A layout whose root is another's template: the lookup names the file it was built from.
  Write("BigChip.json", R"({"name": "BigChip", "template": "UI/Chip", "rect": {"scale": 2}})");
  LayoutLoader::RegisterPackagedLayouts();
  SceneObject* big = Template("UI/BigChip");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->name, "BigChip");
  ASSERT_EQ(big->GetComponents<LayoutSource>().size(), 1u);
  EXPECT_EQ(big->GetComponent<LayoutSource>()->file, "UI/BigChip");
  EXPECT_NE(FindLayoutComponent<Text>(big, "Label"), nullptr);
  EXPECT_TRUE(w.lines().empty()) << Dump(w.lines());
}

TEST_F(LayoutFiles, BadFilesStillBuildANamedRootWithOneLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* element;  // what the line names besides the file
    int children;         // of the root built
  };
  std::string deep = R"({"name": "Deep")";
  std::string closing = "}";
  for (int i = 0; i < 200; ++i) {
    deep += R"(, "children": [{"name": "D")";
    closing += "]}";
  }
  deep += closing;
  // Many elements at the limit, each with children: still one line.
  std::string bush = R"({"name": "Bush")";
  for (int i = 0; i < LayoutLoader::kMaxDepth - 2; ++i) bush += R"(, "children": [{"name": "B")";
  bush += R"(, "children": [)";
  for (int i = 0; i < 20; ++i)
    bush += std::string(i ? "," : "") + R"({"name": "L", "children": [{"name": "X"}]})";
  bush += "]";
  for (int i = 0; i < LayoutLoader::kMaxDepth - 2; ++i) bush += "}]";
  bush += "}";
  std::string wide = R"({"name": "Wide", "children": [)";
  for (int i = 0; i < LayoutLoader::kMaxElements + 10; ++i)
    wide += std::string(i ? "," : "") + R"({"name": "W"})";
  wide += "]}";
  const Case cases[] = {
      {"not JSON", "{\"name\": \"Bad\", ", "Bad", 0},
      {"binary", std::string("\x00\xff\xfe{", 4), "Bad", 0},
      {"a list at the top", R"([{"name": "Bad"}])", "Bad", 0},
      {"no name", R"({"children": [{"name": "Kept"}]})", "Bad", 1},
      {"a name that is not a text", R"({"name": 5, "children": [{"name": "Kept"}]})", "Bad", 1},
      {"a child that is not an object", R"({"name": "Bad", "children": ["x", {"name": "Kept"}]})", "Bad", 1},
      {"children not a list", R"({"name": "Bad", "children": {"name": "X"}})", "Bad", 0},
      {"absurd depth", deep, "Deep", 1},
      {"absurd depth, wide at the limit", bush, "Bush/B/B", 1},
      {"absurd size", wide, "Wide", LayoutLoader::kMaxElements - 1},
      {"larger than any layout", std::string(LayoutLoader::kMaxFileBytes + 1, ' '), "Bad", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Bad.json", c.text);
    Warnings w;
    SceneObject* root = LayoutLoader::Load("UI/Bad", nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(w.OneNaming("UI/Bad", c.element)) << Dump(w.lines());
    EXPECT_EQ(root->childCount(), c.children);
    EXPECT_EQ(root->GetComponent<LayoutSource>()->file, "UI/Bad");
    if (c.element == std::string("Bad")) {
      EXPECT_EQ(root->name, "Bad");
    }
    DestroyImmediate(root);
  }
  // A file that is gone builds an empty root with its name, so the screen still opens.
  Warnings w;
  SceneObject* missing = LayoutLoader::Load("UI/Gone", nullptr);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->name, "Gone");
  EXPECT_EQ(missing->childCount(), 0);
  EXPECT_TRUE(w.log.Contains("UI/Gone", LogLevel::Warning));
}

TEST_F(LayoutFiles, ControllersFindElementsOrHearWhichIsMissing) {
  Write("Toolbar.json", R"({"name": "Toolbar", "children": [{"name": "BottomBar", "children": [
      {"name": "Slot4", "components": [{"type": "Image"}]}, {"name": "Off", "active": false}]}]})");
  LayoutLoader::RegisterPackagedLayouts();
  SceneObject* toolbar = Template("UI/Toolbar");
  ASSERT_NE(toolbar, nullptr);
  {
    Warnings w;
    EXPECT_EQ(FindLayoutElement(toolbar, "BottomBar/Slot4"), toolbar->FindChild("BottomBar/Slot4"));
    EXPECT_NE(FindLayoutComponent<Image>(toolbar, "BottomBar/Slot4"), nullptr);
    EXPECT_NE(FindLayoutElement(toolbar, "BottomBar/Off"), nullptr) << "inactive elements are found too";
    EXPECT_EQ(FindLayoutElement(toolbar, ""), toolbar);
    EXPECT_TRUE(w.lines().empty()) << Dump(w.lines());
  }
  struct Case {
    const char* what;
    SceneObject* (*find)(const SceneObject*);
    const char* mentions;  // besides the file and the element
  };
  const Case cases[] = {
      {"missing", [](const SceneObject* r) { return FindLayoutElement(r, "BottomBar/Slot9"); }, "Slot9"},
      {"missing, asked for a component",
       [](const SceneObject* r) -> SceneObject* {
         Image* i = FindLayoutComponent<Image>(r, "BottomBar/Slot9");
         return i ? i->gameObject : nullptr;
       },
       "Slot9"},
      {"of the wrong type",
       [](const SceneObject* r) -> SceneObject* {
         Button* b = FindLayoutComponent<Button>(r, "BottomBar/Slot4");
         return b ? b->gameObject : nullptr;
       },
       "Button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Warnings w;
    EXPECT_EQ(c.find(toolbar), nullptr);
    const auto lines = w.lines();
    ASSERT_EQ(lines.size(), 1u) << Dump(lines);
    EXPECT_NE(lines[0].find("UI/Toolbar"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Toolbar/BottomBar/Slot"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
  }
  // A lookup from an element inside the layout still names the file.
  Warnings w;
  EXPECT_EQ(FindLayoutElement(toolbar->FindChild("BottomBar"), "Slot5"), nullptr);
  EXPECT_TRUE(w.OneNaming("UI/Toolbar", "BottomBar/Slot5")) << Dump(w.lines());
}

TEST_F(LayoutFiles, PackagedFolderIsRegisteredUnderUI) {
  Write("Toolbar.json", R"({"name": "Toolbar"})");
  Write("Level Done.json", R"({"name": "LevelDone"})");
  Write("README.md", "# not a layout");
  Write("Sub/Nested.json", R"({"name": "Nested"})");
  Warnings w;
  EXPECT_EQ(LayoutLoader::RegisterPackagedLayouts(), 2);
  EXPECT_TRUE(Resources::HasTemplate("UI/Toolbar"));
  EXPECT_TRUE(Resources::HasTemplate("UI/Level Done"));
  EXPECT_FALSE(Resources::HasTemplate("UI/README"));
  EXPECT_FALSE(Resources::HasTemplate("UI/Sub/Nested"));
  SceneObject* parent = SceneObject::Create("Screen");
  SceneObject* toolbar = Template("UI/Toolbar", parent);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->parent(), parent);
  EXPECT_EQ(toolbar->name, "Toolbar");
  EXPECT_EQ(toolbar->GetComponent<LayoutSource>()->file, "UI/Toolbar");
  EXPECT_EQ(Template("UI/Level Done")->name, "LevelDone");
  // Every composition registers again: quietly, and the templates still build.
  LayoutLoader::RegisterPackagedLayouts();
  EXPECT_TRUE(w.lines().empty()) << Dump(w.lines());
  EXPECT_NE(Template("UI/Toolbar"), nullptr);
}

// Keyed labels take the current language's interface texts when they start and on every change.
class LayoutLanguage : public LayoutFiles {
 protected:
  void SetUp() override {
    LayoutFiles::SetUp();
    PlayerPrefs::UseInMemory();
    PlayerPrefs::SetInt("language", 0);
    LanguageService::ResetToFirstUse();
  }
  void TearDown() override {
    LayoutFiles::TearDown();
    LanguageService::Reset();
  }
};

TEST_F(LayoutLanguage, KeyedTextsFollowTheLanguage) {
  Write("Dialog.json", R"({"name": "Dialog", "children": [
      {"name": "Play", "components": [{"type": "Text", "key": "Play", "isToUpper": true}]},
      {"name": "Close", "active": false, "components": [{"type": "Text", "key": "Close"}]},
      {"name": "Literal", "components": [{"type": "Text", "text": "Tavlo"}]},
      {"name": "Unknown", "components": [{"type": "Text", "text": "Designed", "key": "NoSuchKey"}]},
      {"name": "Bound", "components": [{"type": "Text"}, {"type": "LanguageText", "Key": "Close"}]}]})");
  ComposeGame();
  SceneObject* dialog = Template("UI/Dialog");
  ASSERT_NE(dialog, nullptr);
  h.Step();
  auto text = [&](const char* path) { return dialog->FindChild(path)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("Play"), "PLAY");
  EXPECT_EQ(text("Literal"), "Tavlo");
  EXPECT_EQ(text("Unknown"), "Designed");  // what the layout gave, where the language has no such key
  EXPECT_EQ(text("Bound"), "Close");

  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(text("Play"), "SPIELEN");
  EXPECT_EQ(text("Literal"), "Tavlo");
  EXPECT_EQ(text("Bound"), "Schließen");
  // Shown after the change: the current language's text when it first becomes active.
  dialog->FindChild("Close")->SetActive(true);
  h.Step();
  EXPECT_EQ(text("Close"), "Schließen");
  LanguageService::SetCurrentLanguage(LanguageType::EN);
  EXPECT_EQ(text("Close"), "Close");
  EXPECT_EQ(text("Play"), "PLAY");
}

TEST_F(LayoutLoaderTest, AKeyWithoutTheContentReadersLeavesTheDesignedText) {
  SceneObject* root = LayoutLoader::Build(
      "UI/Keys", R"({"name": "Keys", "components": [{"type": "Text", "text": "x", "key": "Menu_Title"}]})",
      nullptr);
  h.Step();
  EXPECT_EQ(root->GetComponent<Text>()->text, "x");
}

// The small popup in tests/fixtures/layouts: built from files, placed on the canvas, and pressable.
TEST_F(LayoutLoaderTest, FixturePopupOpensAndItsSharedButtonTakesAPress) {
  Resources::SetRoot(std::filesystem::path(TAVLO_TEST_FIXTURES) / "layouts");
  ASSERT_EQ(LayoutLoader::RegisterPackagedLayouts(), 2);
  Warnings w;
  SceneObject* popup = Template("UI/SamplePopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(w.lines().empty()) << Dump(w.lines());
  h.Step();
  EXPECT_EQ(Canvas::SortingOrderOf(popup->FindChild("Panel")), 20);
  Button* close = FindLayoutComponent<Button>(popup, "Panel/CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(FindLayoutComponent<Text>(popup, "Panel/CloseButton/Label")->text, "Close");
  EXPECT_NE(FindLayoutComponent<ScrollRect>(popup, "Panel/Words")->content.get(), nullptr);
  // The button sits 110 units above the panel's bottom edge, centred: panel centre (540, 1060),
  // panel bottom 1060 - 550 = 510.
  const Rect button = close->rectTransform()->worldRect();
  EXPECT_NEAR(button.center().x, 540, 0.01);
  EXPECT_NEAR(button.center().y, 510 + 110, 0.01);
  EXPECT_NEAR(button.width, 300, 0.01);
  int clicks = 0;
  auto subscription = close->onClick.Subscribe([&] { ++clicks; });
  h.Tap(button.center());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tavlo
