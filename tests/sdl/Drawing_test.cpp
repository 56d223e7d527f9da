// Drawing with the software device: the test card against its golden image, fonts, and the text cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/schedule/Engine.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/ui/Graphic.h"
#include "uikit/GameArt.h"
#include "uikit/TestCard.h"

namespace tavlo {
namespace {

// The card shows the game's coins and stars, so the game's art is registered as at start-up.
Pixmap RenderCard(SoftwareRenderDevice& device) {
  RegisterGameArt();
  BuildTestCard();
  Engine::Current()->Step(1.0 / 60);
  RenderFrame(device);
  return device.Capture();
}

TEST(Drawing, TestCardMatchesGoldenImage) {
  Engine engine;
  FitScreen(540, 960);
  SoftwareRenderDevice device(540, 960);
  ASSERT_TRUE(device.ok());
  Pixmap actual = RenderCard(device);
  Screen::Reset();
  ExpectMatchesGolden(actual, "test_card.png");
}

TEST(Drawing, EveryLanguageRendersWithoutMissingGlyphs) {
  FontLibrary& fonts = FontLibrary::Get();
  ASSERT_TRUE(fonts.usable());
  for (FontFace face : {FontFace::Latin, FontFace::Thai, FontFace::Japanese})
    EXPECT_TRUE(fonts.file(face, false).found) << fonts.file(face, false).family;
  for (const std::string& word : TestCardWords()) {
    auto missing = fonts.MissingGlyphs(word);
    std::string codes;
    for (char32_t cp : missing) codes += " U+" + std::to_string(static_cast<unsigned>(cp));
    EXPECT_TRUE(missing.empty()) << word << " would show boxes for" << codes;
  }
  // The check itself catches a glyph no face has.
  EXPECT_FALSE(fonts.MissingGlyphs("A\xF0\x9F\x82\xA0").empty());  // a playing card symbol
}

TEST(Drawing, LinesSplitIntoRunsByFace) {
  FontLibrary& fonts = FontLibrary::Get();
  struct Case {
    std::string text;
    std::vector<FontFace> faces;
  } cases[] = {
      {"GOOD!", {FontFace::Latin}},
      {"Впечатляющий!", {FontFace::Latin}},
      {"ดี!", {FontFace::Thai, FontFace::Latin}},                // the Thai face has no "!": Latin draws it
      {"印象的!", {FontFace::Japanese}},                        // and with the Japanese one
      {"Level 12 ยอดเยี่ยม", {FontFace::Latin, FontFace::Thai}},  // the space and digits go with Latin
      {"12 ดี", {FontFace::Latin, FontFace::Thai}},
      {"良い! OK", {FontFace::Japanese, FontFace::Latin}},
  };
  for (const Case& c : cases) {
    auto runs = fonts.SplitRuns(c.text);
    std::vector<FontFace> faces;
    for (const FaceRun& r : runs) faces.push_back(r.face);
    EXPECT_EQ(faces, c.faces) << c.text;
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().begin, 0u);
    EXPECT_EQ(runs.back().end, c.text.size());
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].begin, runs[i - 1].end) << c.text;
  }
}

TEST(Drawing, UnchangedTextIsRasterisedOnce) {
  Engine engine;
  FitScreen(540, 960);
  SceneObject* root = SceneObject::Create("root");
  root->rectTransform()->Stretch();
  Text* text = SceneObject::Create("t", root)->AddComponent<Text>();
  text->text = "Hervorragend!";
  text->fontSize = 60;
  text->gameObject->rectTransform()->sizeDelta = {600, 100};
  SoftwareRenderDevice device(540, 960);
  for (int i = 0; i < 5; ++i) {
    engine.Step(1.0 / 60);
    RenderFrame(device);
  }
  EXPECT_EQ(device.painter().textRasterizations(), 1);
  // A colour fade keeps the pixels; new words make new ones.
  text->color.a = 0.5f;
  engine.Step(1.0 / 60);
  RenderFrame(device);
  EXPECT_EQ(device.painter().textRasterizations(), 1);
  text->text = "Spitze!";
  engine.Step(1.0 / 60);
  RenderFrame(device);
  EXPECT_EQ(device.painter().textRasterizations(), 2);
  Screen::Reset();
}

}  // namespace
}  // namespace tavlo
