// Drawing with the software device: the test card against its golden image, fonts, the text cache, and
// the shortcuts of the frame (a full-frame background, art copied at its own size).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
#include "platform/sdl/Painter.h"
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

DrawImage Plain(float x, float y, float w, float h, Color color, ClipRect clip = std::nullopt) {
  DrawImage im;
  im.corners = {Vector2{x, y}, Vector2{x, y + h}, Vector2{x + w, y + h}, Vector2{x + w, y}};
  im.color = color;
  im.clip = clip;
  return im;
}

// Straight RGBA of pixel (x, y), rows from the top.
std::vector<int> PixelAt(const Pixmap& pm, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(pm.width) + static_cast<size_t>(x)) * 4;
  return {pm.rgba[i], pm.rgba[i + 1], pm.rgba[i + 2], pm.rgba[i + 3]};
}

Pixmap DrawOnce(SoftwareRenderDevice& device, const DrawList& list) {
  device.BeginFrame(list.canvasSize);
  device.Draw(list);
  device.EndFrame();
  return device.Capture();
}

// What lies under a background that covers the whole frame never shows, so it is not drawn; a background
// that lets anything through (translucent, clipped, smaller than the frame) hides nothing.
TEST(Drawing, AFullFrameOpaqueBackgroundHidesWhatCameBeforeIt) {
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  struct Case {
    const char* name;
    DrawImage background;
    int hidden;
    std::vector<int> underRed;   // where the first rectangle lies
    std::vector<int> elsewhere;  // where only the background lies
  } cases[] = {
      {"opaque over the frame", Plain(0, 0, 100, 100, blue), 1, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"beyond the frame", Plain(-20, -20, 140, 140, blue), 1, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"translucent", Plain(0, 0, 100, 100, Color{0, 0, 1, 0.5f}), 0, {127, 0, 128, 255}, {0, 0, 128, 255}},
      {"clipped to half",
       Plain(0, 0, 100, 100, blue, Rect(0, 50, 100, 50)),
       0,
       {255, 0, 0, 255},
       {0, 0, 255, 255}},
      {"smaller than the frame", Plain(0, 0, 100, 99, blue), 0, {0, 0, 255, 255}, {0, 0, 255, 255}},
  };
  auto expectNear = [](const std::vector<int>& actual, const std::vector<int>& expected,
                       const std::string& what) {
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 2) << what << ", channel " << i;
  };
  for (const Case& c : cases) {
    SoftwareRenderDevice device(100, 100);
    ASSERT_TRUE(device.ok());
    DrawList list;
    list.canvasSize = {100, 100};
    list.commands = {Plain(10, 10, 20, 20, red), c.background, Plain(40, 40, 20, 20, green)};
    const Pixmap frame = DrawOnce(device, list);
    EXPECT_EQ(device.painter().hiddenCommands(), c.hidden) << c.name;
    expectNear(PixelAt(frame, 20, 80), c.underRed, std::string(c.name) + " under the red rectangle");
    expectNear(PixelAt(frame, 90, 10), c.elsewhere, std::string(c.name) + " beside it");
    expectNear(PixelAt(frame, 50, 50), {0, 255, 0, 255}, std::string(c.name) + " on top");
  }
}

// Art that keeps its size is copied at its texture's own size from the second frame on, in the same
// place; art that changes size every frame (a tween) keeps drawing from its size bucket.
TEST(Drawing, ArtThatKeepsItsSizeIsDrawnAtItsOwnSize) {
  Engine engine;
  RegisterGameArt();
  SceneObject* owner = SceneObject::Create("Art");
  SoftwareRenderDevice device(100, 100);
  ASSERT_TRUE(device.ok());
  auto frameWith = [&](float side) {
    DrawList list;
    list.canvasSize = {100, 100};
    DrawImage art = Plain(20.3f, 30.6f, side, side, Color::white());
    art.sprite.name = "art:plate?color=#FFFFFF";
    art.sprite.artKey = "plate?color=#FFFFFF";
    art.source = owner;
    list.commands = {Plain(0, 0, 100, 100, Color::black()), art};
    return DrawOnce(device, list);
  };
  // The columns and rows the art covers (any pixel brighter than the black background).
  auto extent = [](const Pixmap& pm) {
    int x0 = pm.width, x1 = -1, y0 = pm.height, y1 = -1;
    for (int y = 0; y < pm.height; ++y)
      for (int x = 0; x < pm.width; ++x)
        if (PixelAt(pm, x, y)[0] > 128) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    return std::vector<int>{x0, x1, y0, y1};
  };
  const Pixmap scaled = frameWith(40);
  EXPECT_EQ(device.painter().artDrawnAtOwnSize(), 0) << "a face seen for the first time may be a tween's";
  const Pixmap own = frameWith(40);
  EXPECT_EQ(device.painter().artDrawnAtOwnSize(), 1);
  const std::vector<int> a = extent(scaled), b = extent(own);
  ASSERT_GE(a[1], 0) << "the art shows";
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1) << "edge " << i << " stays where it was";
  for (float side : {41.f, 42.f, 43.f}) frameWith(side);
  EXPECT_EQ(device.painter().artDrawnAtOwnSize(), 1) << "a face that changes size is scaled";
  frameWith(43);
  EXPECT_EQ(device.painter().artDrawnAtOwnSize(), 2);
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

// A frame that first shows much new art may leave itself undrawn while the art is painted on other
// threads, so no frame stalls; the art's painter is held by a gate the test opens (a guard deadline
// keeps a fault from hanging the run). Never the first frame, never for a few pieces, and never for
// more than kMaxArtWaitFrames frames in a row.
TEST(Drawing, NewArtIsPaintedInTheBackgroundWhileFramesWait) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int calls = 0;
  };
  auto gate = std::make_shared<Gate>();
  ArtKit::RegisterShape("test/held", [gate](const art::ArtKey&, int w, int h) {
    std::unique_lock lock(gate->mutex);
    ++gate->calls;
    gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->open; });
    Pixmap pm;
    pm.width = w;
    pm.height = h;
    pm.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 0; i < pm.rgba.size(); i += 4) pm.rgba[i + 1] = pm.rgba[i + 2] = 0;  // red
    return pm;
  });
  auto setOpen = [&](bool open) {
    std::lock_guard lock(gate->mutex);
    gate->open = open;
    gate->changed.notify_all();
  };
  // `pieces` squares of held art side by side, each its own piece (the key differs).
  auto artList = [](const std::string& batch, int pieces) {
    DrawList list;
    list.canvasSize = {100, 100};
    for (int i = 0; i < pieces; ++i) {
      DrawImage im = Plain(static_cast<float>(i) * 10, 0, 10, 10, Color::white());
      im.sprite.name = "art:test/held?" + batch + "=" + std::to_string(i);
      im.sprite.artKey = "test/held?" + batch + "=" + std::to_string(i);
      list.commands.push_back(im);
    }
    return list;
  };
  SoftwareRenderDevice device(100, 100);
  ASSERT_TRUE(device.ok());
  SdlPainter& painter = device.painter();
  painter.paintArtInBackground = true;
  auto frame = [&](const DrawList& list) {
    painter.Begin(list.canvasSize, 100, 100);
    const bool drawn = painter.Draw(list);
    if (drawn) painter.End();
    return drawn;
  };
  const int many = static_cast<int>(SdlPainter::kBackgroundArtPieces);

  // The first frame draws whatever it needs, the gate open.
  setOpen(true);
  EXPECT_TRUE(frame(artList("first", many)));
  const Pixmap first = device.Capture();
  EXPECT_EQ(PixelAt(first, 5, 95), (std::vector<int>{255, 0, 0, 255}));

  // A whole screen of new art: the frames wait while it is painted, then show it.
  setOpen(false);
  const DrawList screen = artList("screen", many);
  EXPECT_FALSE(frame(screen));
  EXPECT_FALSE(frame(screen));
  setOpen(true);
  painter.FinishArt();
  EXPECT_TRUE(frame(screen));
  {
    std::lock_guard lock(gate->mutex);
    EXPECT_EQ(gate->calls, 2 * many);  // each piece painted once, the drawn frame found them all
  }

  // A few new pieces are painted where the frame draws them.
  EXPECT_TRUE(frame(artList("few", many - 1)));

  // A frame that must be drawn (a capture) waits for a batch still being painted.
  setOpen(false);
  const DrawList captured = artList("captured", many);
  EXPECT_FALSE(frame(captured));
  painter.paintArtInBackground = false;
  setOpen(true);
  EXPECT_TRUE(frame(captured));
  painter.paintArtInBackground = true;

  // Held for longer than the waiting frames allow: the frame after them draws.
  setOpen(false);
  const DrawList slow = artList("slow", many);
  for (int i = 0; i < SdlPainter::kMaxArtWaitFrames; ++i) EXPECT_FALSE(frame(slow)) << "frame " << i;
  setOpen(true);
  EXPECT_TRUE(frame(slow));
}

}  // namespace
}  // namespace tavlo
