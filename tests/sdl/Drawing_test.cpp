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
#include "platform/render/ArtKit.h"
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

// A picture of four colours, one per quarter: red top left, green top right, blue bottom left, white
// bottom right. Where each lands shows how far the texture was shifted.
Pixmap Quarters(int w, int h) {
  Pixmap pm;
  pm.width = w;
  pm.height = h;
  pm.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      uint8_t* p = &pm.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  return pm;
}

TEST(Drawing, AShiftedTextureWrapsAroundInsideItsImage) {
  ArtKit::RegisterShape("test/quarters", [](const art::ArtKey&, int w, int h) { return Quarters(w, h); });
  enum Colour { R, G, B, W };
  struct Case {
    Vector2 offset;
    bool turned;  // the image turned half a turn: drawn as geometry instead of a copy
    // What shows at the face's left, middle and right (x 0.1, 0.6, 0.9), low and high (y 0.1, 0.9;
    // y up): [row][column].
    Colour low[3], high[3];
  } const cases[] = {
      {{0, 0}, false, {B, W, W}, {R, G, G}},        {{0.5f, 0}, false, {W, B, B}, {G, R, R}},
      {{0.25f, 0}, false, {B, W, B}, {R, G, R}},    {{0, 0.5f}, false, {R, G, G}, {B, W, W}},
      {{1.5f, -0.5f}, false, {G, R, R}, {W, B, B}}, {{0.25f, 0}, true, {R, G, R}, {B, W, B}},
  };
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  SoftwareRenderDevice device(100, 100);
  ASSERT_TRUE(device.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y
                                    << (c.turned ? " turned" : ""));
    DrawList list;
    list.canvasSize = {100, 100};
    DrawImage image;
    image.corners = c.turned ? Quad{Vector2{100, 100}, Vector2{100, 0}, Vector2{0, 0}, Vector2{0, 100}}
                             : Quad{Vector2{0, 0}, Vector2{0, 100}, Vector2{100, 100}, Vector2{100, 0}};
    image.color = Color::white();
    image.sprite.name = "art:test/quarters";
    image.sprite.artKey = "test/quarters";
    image.textureOffset = c.offset;
    list.commands.push_back(image);
    device.BeginFrame(list.canvasSize);
    device.Draw(list);
    device.EndFrame();
    const Pixmap frame = device.Capture();
    ASSERT_EQ(frame.width, 100);
    const int xs[3] = {10, 60, 90};
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 2; ++row) {
        // Pixel rows run down from the top: y 0.1 up is row 89, y 0.9 up is row 9.
        const int py = row == 0 ? 89 : 9;
        const Colour want = row == 0 ? c.low[column] : c.high[column];
        const uint8_t* p = frame.At(xs[column], py);
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(p[k], colours[want][k], 40) << "pixel " << xs[column] << ", " << py << " channel " << k;
      }
  }
}

}  // namespace
}  // namespace tavlo
