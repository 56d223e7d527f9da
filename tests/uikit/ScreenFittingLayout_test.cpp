// The screen-fitting components read from layout entries: fields landing, element paths from the layout's
// root, faults counted with safe defaults, and copies that look their paths up in their own layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFixtures.h"
#include "uikit/BackgroundControl.h"
#include "uikit/LayoutComponents.h"
#include "uikit/ScreenFitting.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;
using testing::Box;

// Every test starts with an emptied reader registry that holds just the screen-fitting readers,
// and empties it again at the end. Both sides matter because the registry is static and would
// carry readers over from one test to the next.
struct LayoutFixture {
  HeadlessEngine h;
  LayoutFixture() {
    LayoutComponents::Reset();
    RegisterScreenFittingLayoutComponents();
  }
  ~LayoutFixture() {
    LayoutComponents::Reset();
    ResetScreenFitting();
  }
  // Adds the component of `entry` to `element`, read as the element at `elementPath` of "UI/Test".
  static int Read(SceneObject* element, const std::string& elementPath, const char* entry) {
    const Json fields = Json::parse(entry);
    // A new context for each call keeps the returned fault count to this one entry.
    LayoutContext context{"UI/Test", elementPath};
    const LayoutComponentReader* reader = LayoutComponents::Find(fields["type"].get<std::string>());
    // An ASSERT would not compile in a function that returns a value, so the null case is recorded
    // here and guarded on the next line.
    EXPECT_NE(reader, nullptr) << entry;
    if (reader) (*reader)(element, fields, context);
    return context.faults;
  }
};

TEST(ScreenFittingLayout, EveryComponentHasAReaderUnderItsClassName) {
  LayoutFixture f;
  for (const char* type : {"AspectRatioFitter", "ScaleController", "GUIViewScaler", "CanvasMatch",
                           "AspectRatioFillView", "AspectScaleRect", "ExpandView", "GUIAutoLayout",
                           "MaskScale", "WaterFallAdjust", "Loading", "BackgroundControl"})
    EXPECT_NE(LayoutComponents::Find(type), nullptr) << type;
}

TEST(ScreenFittingLayout, FieldsLandInTheComponents) {
  LayoutFixture f;
  SceneObject* element = SceneObject::Create("Element");
  // All entries go onto the same element, each adding a component of a different type, and 0 means
  // that no field was counted as a fault.
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "ScaleController", "Scale": [0.5, 2, 1]})"), 0);
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "GUIViewScaler", "designedWidth": 720})"), 0);
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "AspectRatioFitter", "aspectMode": "EnvelopeParent",
                                          "aspectRatio": 0.75})"),
            0);
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "GUIAutoLayout", "constraint": "EqualHeight",
                                          "aspectRatio": 0.5, "constant": 12})"),
            0);
  EXPECT_EQ(element->GetComponent<ScaleController>()->Scale, Vector3(0.5f, 2, 1));
  EXPECT_EQ(element->GetComponent<GUIViewScaler>()->designedWidth, 720);
  EXPECT_EQ(element->GetComponent<AspectRatioFitter>()->aspectMode,
            AspectRatioFitter::AspectMode::EnvelopeParent);
  EXPECT_EQ(element->GetComponent<AspectRatioFitter>()->aspectRatio, 0.75f);
  auto* layout = element->GetComponent<GUIAutoLayout>();
  EXPECT_EQ(layout->constraint, GUIAutoLayout::Constraint::EqualHeight);
  EXPECT_EQ(layout->aspectRatio, 0.5f);
  EXPECT_EQ(layout->constant, 12);
}

// Root ─ Panel ─ Host (the component), Root ─ Masks ─ {Top, Bottom}: paths start at Root.
TEST(ScreenFittingLayout, ElementPathsStartAtTheLayoutsRoot) {
  LayoutFixture f;
  Screen::SetSize(768, 1024);
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* host = SceneObject::Create("Host", SceneObject::Create("Panel", root));
  SceneObject* masks = SceneObject::Create("Masks", root);
  SceneObject* top = Box("Top", masks, {0, 0, 100, 100});
  Box("Bottom", masks, {0, 0, 100, 10});
  // Host sits two levels below Root and has no Masks child, so the paths resolve only when the
  // lookup climbs to Root first. The root's own name is left out of them.
  EXPECT_EQ(f.Read(host, "Root/Panel/Host",
                   R"({"type": "MaskScale", "mask1": "Masks/Top", "mask2": "Masks/Bottom"})"),
            0);
  f.h.Step();
  // The window is wider than 9:16, so the mask grows by 1080 / 768 = 1.40625, from 100 to 140.625.
  // An unresolved path would have left it at 100.
  EXPECT_FLOAT_EQ(top->rectTransform()->rect().height, 100 * 1080.f / 768.f);
  // The fixture's destructor does not restore the window, so this test has to.
  Screen::Reset();
}

TEST(ScreenFittingLayout, ACopyLooksItsPathsUpInItsOwnLayout) {
  LayoutFixture f;
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* host = SceneObject::Create("Host", root);
  Box("Reference", root, {0, 0, 300, 100});
  f.Read(host, "Root/Host", R"({"type": "GUIAutoLayout", "ReferenceObject": "Reference"})");
  f.h.Step();  // the original has looked its path up
  // The copy is made after the original resolved its reference, the case in which a copied pointer
  // could still lead into the original layout.
  SceneObject* copy = Instantiate(root);
  f.h.Step();
  auto* copied = copy->FindChild("Host")->GetComponent<GUIAutoLayout>();
  // This one is an ASSERT because the next line dereferences the reference.
  ASSERT_NE(copied->ReferenceObject.get(), nullptr);
  // Both layouts hold an element named Reference, so only its ancestry tells which one was found.
  EXPECT_TRUE(copied->ReferenceObject->gameObject->IsChildOf(copy));
}

TEST(ScreenFittingLayout, BadFieldsAreFaultsWithSafeDefaults) {
  LayoutFixture f;
  SceneObject* element = SceneObject::Create("Element");
  // Zero is rejected by the reader and replaced by the reference width, so the component never
  // receives it from a layout.
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "GUIViewScaler", "designedWidth": 0})"), 1);
  EXPECT_EQ(element->GetComponent<GUIViewScaler>()->designedWidth, Screen::referenceWidth);
  // Each bad field counts separately: a number where a mode name belongs, and a negative ratio.
  // They fall back to None and 1.
  EXPECT_EQ(
      f.Read(element, "Element", R"({"type": "AspectRatioFitter", "aspectMode": 3, "aspectRatio": -1})"), 2);
  EXPECT_EQ(element->GetComponent<AspectRatioFitter>()->aspectMode, AspectRatioFitter::AspectMode::None);
  EXPECT_EQ(element->GetComponent<AspectRatioFitter>()->aspectRatio, 1);
  // An unknown constraint name and a number in place of a path make two faults, and the constraint
  // falls back to EqualWidth.
  EXPECT_EQ(f.Read(element, "Element",
                   R"({"type": "GUIAutoLayout", "constraint": "Sideways", "ReferenceObject": 4})"),
            2);
  EXPECT_EQ(element->GetComponent<GUIAutoLayout>()->constraint, GUIAutoLayout::Constraint::EqualWidth);
  // Only the 7 is a fault. The bad item is dropped while "A" stays, which leaves a list of one.
  EXPECT_EQ(f.Read(element, "Element",
                   R"({"type": "WaterFallAdjust", "sprayTrans": "S", "waterfallTrans": ["A", 7]})"),
            1);
  EXPECT_EQ(element->GetComponent<WaterFallAdjust>()->waterfallTrans.size(), 1u);
  // A list with a single path is itself a fault, although the path is a valid string.
  EXPECT_EQ(f.Read(element, "Element", R"({"type": "Loading", "waterFall": ["Narrow"]})"), 1);
}

TEST(ScreenFittingLayout, TheBackgroundImageMayBeAnotherElement) {
  LayoutFixture f;
  SceneObject* root = SceneObject::Create("Root");
  Image* image = SceneObject::Create("Picture", root)->AddComponent<Image>();
  SceneObject* host = SceneObject::Create("Host", root);
  f.Read(host, "Root/Host", R"({"type": "BackgroundControl", "backgroundImage": "Picture"})");
  // No frame has run yet, so the call itself has to find Picture by its path. Host has no Image of
  // its own, and the name "sea.png" loses its extension and gains the "bg/" prefix.
  host->GetComponent<BackgroundControl>()->SetBackgrounImage("sea.png");
  EXPECT_EQ(image->spriteName, "bg/sea");
}

}  // namespace
}  // namespace tavlo
