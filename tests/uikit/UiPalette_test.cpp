// Layout files paint from the palette by name: in colour fields and inside the art keys of sprites.
#include "uikit/UiPalette.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Graphic.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/LayoutComponents.h"
#include "uikit/LayoutLoader.h"

namespace tavlo {
namespace {

// Replaces @names with palette colours, first directly on strings and then through a layout built
// from JSON, where a name can stand in an Image's colour or inside its sprite key. A known name
// becomes # and eight hex digits; an unknown one stays in the text and is reported, through the
// out parameter in the first case and as a logged warning in the second.
TEST(UiPalette, NamesInTextBecomeTheirColoursAndUnknownNamesStay) {
  std::string unknown;
  EXPECT_EQ(UiPalette::Substitute("art:button?color=@booster&radius=0.5", &unknown),
            "art:button?color=#F5A623FF&radius=0.5");
  EXPECT_EQ(unknown, "");
  EXPECT_EQ(UiPalette::Substitute("art:plate?color=@badge", &unknown), "art:plate?color=#2E3B43E6");
  // An unknown name must not end the scan: @accent after it is still replaced, and the name is
  // reported without its @.
  EXPECT_EQ(UiPalette::Substitute("art:plate?color=@nope&x=@accent", &unknown),
            "art:plate?color=@nope&x=#48A078FF");
  EXPECT_EQ(unknown, "nope");
  EXPECT_EQ(UiPalette::Substitute("no names here"), "no names here");
}

TEST(UiPalette, LayoutColoursAndSpritesTakePaletteNames) {
  HeadlessEngine h;
  RegisterEngineLayoutComponents();
  // Created before Build, so that the warnings logged while building are counted.
  LogCapture log;
  SceneObject* root = LayoutLoader::Build("UI/PaletteTest", R"({
    "name": "Root",
    "children": [
      {"name": "Named", "components": [{"type": "Image", "color": "@ink", "sprite": "art:button?color=@bonus"}]},
      {"name": "Unknown", "components": [{"type": "Image", "color": "@nope", "sprite": "art:button?color=@nope"}]}
    ]})",
                                          nullptr);
  Image* named = root->FindChild("Named")->GetComponent<Image>();
  EXPECT_EQ(named->color, UiPalette::kInk);
  EXPECT_EQ(named->spriteName, "art:button?color=#5B8DEFFF");
  Image* unknown = root->FindChild("Unknown")->GetComponent<Image>();
  EXPECT_EQ(unknown->color, Color::white());    // the field's default
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // one line for each field
}

}  // namespace
}  // namespace tavlo
