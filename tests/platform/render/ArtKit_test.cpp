// Tests of the art kit: sizes, anti-aliased edges, shadows, determinism, the cache and the contact sheet.
#include "platform/render/ArtKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/render/ArtPaint.h"
#include "support/ArtChecks.h"

namespace tavlo {
namespace {

int AlphaAt(const Pixmap& pm, int x, int y) { return pm.At(x, y)[3]; }

// Lays every piece out on a phone-game background, for looking at the art (the path is printed).
Pixmap ContactSheet(const std::vector<std::string>& keys, int face, int cell) {
  int cols = 6;
  int rows = static_cast<int>((keys.size() + cols - 1) / cols);
  Pixmap sheet;
  sheet.width = cols * cell;
  sheet.height = rows * cell;
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      float t = static_cast<float>(y) / sheet.height;
      uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
      p[0] = static_cast<uint8_t>(92 - 40 * t);
      p[1] = static_cast<uint8_t>(120 - 50 * t);
      p[2] = static_cast<uint8_t>(200 - 60 * t);
      p[3] = 255;
    }
  for (size_t i = 0; i < keys.size(); ++i) {
    bool wide = keys[i] == "plate" || keys[i] == "panel";
    Pixmap art = ArtKit::Render(keys[i], wide ? face + face / 3 : face, wide ? face * 2 / 3 : face);
    int ox = static_cast<int>(i % cols) * cell + (cell - art.width) / 2;
    int oy = static_cast<int>(i / cols) * cell + (cell - art.height) / 2;
    for (int y = 0; y < art.height; ++y)
      for (int x = 0; x < art.width; ++x) {
        const uint8_t* s = art.At(x, y);
        uint8_t* d = &sheet.rgba[(static_cast<size_t>(oy + y) * sheet.width + ox + x) * 4];
        float a = s[3] / 255.f;
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::lround(s[k] * a + d[k] * (1 - a)));
      }
  }
  return sheet;
}

TEST(ArtKit, FaceSizeHonouredAndPadsAddUp) {
  const testing::FaceCase cases[] = {{"block", 120, 120, true}, {"block?color=#F5B041", 90, 60, true},
                                     {"plate", 300, 80, true},  {"arrow/left", 64, 64, false},
                                     {"button", 48, 40, true},  {"circle", 1, 1, false}};
  for (const testing::FaceCase& c : cases) testing::ExpectFaceAndPads(c);
}

TEST(ArtKit, EdgesAreAntiAliased) {
  // Across the right edge of a disc, alpha falls from opaque through partial values to nothing.
  for (const char* key : {"circle", "ring", "arrow/back"}) {
    SCOPED_TRACE(key);
    Pixmap pm = ArtKit::Render(key, 101, 101);
    int partial = 0;
    for (int y = 0; y < pm.height; ++y)
      for (int x = 0; x < pm.width; ++x) {
        int a = AlphaAt(pm, x, y);
        partial += a > 10 && a < 245;
      }
    EXPECT_GT(partial, 20);
  }
  Pixmap disc = ArtKit::Render("circle", 101, 101);
  // Off the centre line the rim crosses a pixel somewhere inside, never on a pixel boundary.
  int row = 30;
  EXPECT_EQ(AlphaAt(disc, 50, row), 255);
  EXPECT_EQ(AlphaAt(disc, 0, 0), 0);
  int partial = 0, last = 255;
  for (int x = 50; x < 101; ++x) {
    int a = AlphaAt(disc, x, row);
    EXPECT_LE(a, last);  // falls monotonically outwards
    last = a;
    partial += a > 0 && a < 255;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 3);  // an edge about one pixel wide, not a blur
}

TEST(ArtKit, BlockShadowFallsBelowTheFace) {
  Pixmap pm = ArtKit::Render("block?color=#5DADE2", 100, 100);
  ASSERT_GT(pm.padBottom, pm.padTop);
  int cx = pm.width / 2;
  // Just below the face there is soft shadow (partly transparent and dark); just above, far less.
  int below = pm.height - pm.padBottom + 2;
  int above = pm.padTop - 2;
  const uint8_t* b = pm.At(cx, below);
  EXPECT_GT(b[3], 20);
  EXPECT_LT(b[3], 255);
  EXPECT_LT(b[0] + b[1] + b[2], 3 * 80);
  if (above >= 0) {
    EXPECT_LT(AlphaAt(pm, cx, above), b[3]);
  }
  // The face is opaque and lighter at the top than at the bottom (the gradient).
  const uint8_t* top = pm.At(cx, pm.padTop + 8);
  const uint8_t* low = pm.At(cx, pm.padTop + 80);
  EXPECT_EQ(top[3], 255);
  EXPECT_EQ(low[3], 255);
  EXPECT_GT(top[0] + top[1] + top[2], low[0] + low[1] + low[2]);
}

TEST(ArtKit, ColourParameterChangesTheFace) {
  Pixmap orange = ArtKit::Render("block?color=#F5B041", 80, 80);
  Pixmap blue = ArtKit::Render("block?color=#3060F0", 80, 80);
  const uint8_t* o = orange.At(orange.width / 2, orange.padTop + 40);
  const uint8_t* b = blue.At(blue.width / 2, blue.padTop + 40);
  EXPECT_GT(o[0], o[2]);
  EXPECT_GT(b[2], b[0]);
}

TEST(ArtKit, DeterministicAndCached) {
  ArtKit::ClearCache();
  for (const std::string& key : ArtKit::AllKeys()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ArtKit::Render(key, 37, 41).rgba, ArtKit::Render(key, 37, 41).rgba);
  }
  auto a = ArtKit::Get("button", 64, 64);
  auto b = ArtKit::Get("button", 64, 64);
  auto c = ArtKit::Get("button", 65, 64);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(a->rgba, ArtKit::Render("button", 64, 64).rgba);
  EXPECT_EQ(ArtKit::cacheSize(), 2u);
}

TEST(ArtKit, StraightAlphaWithCleanTransparentPixels) {
  Pixmap pm = ArtKit::Render("arrow/up", 64, 64);
  for (size_t i = 0; i < pm.rgba.size(); i += 4)
    if (pm.rgba[i + 3] == 0) {
      ASSERT_EQ(pm.rgba[i] | pm.rgba[i + 1] | pm.rgba[i + 2], 0) << i;
    }
  // A white disc's partly covered edge is still white, not darkened by premultiplication.
  Pixmap x = ArtKit::Render("circle", 64, 64);
  int edge = 0;
  for (size_t i = 0; i < x.rgba.size(); i += 4) {
    if (x.rgba[i + 3] == 0 || x.rgba[i + 3] == 255) continue;
    ++edge;
    EXPECT_EQ(x.rgba[i], 255) << i;
  }
  EXPECT_GT(edge, 20);
}

TEST(ArtKit, UnknownKeyWarnsOnceAndGivesPlainWhite) {
  ArtKit::ClearCache();
  LogCapture log;
  Pixmap a = ArtKit::Render("no-such-art?color=#fff", 8, 4);
  ArtKit::Render("no-such-art", 8, 4);
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(a.rgba, std::vector<uint8_t>(8 * 4 * 4, 255));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_FALSE(ArtKit::IsKnownKey("no-such-art"));
  for (const std::string& key : ArtKit::AllKeys()) EXPECT_TRUE(ArtKit::IsKnownKey(key)) << key;
}

TEST(ArtKit, TheEngineAloneKnowsNoGameArt) {
  // The game registers its coins, stars and icons at start-up; this suite never does.
  for (const char* key : {"coin", "star", "lock", "chest", "icon/hint", "icon/shuffle"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(ArtKit::IsKnownKey(key));
  }
  for (const std::string& key : ArtKit::AllKeys()) EXPECT_NE(key.rfind("icon/", 0), 0u) << key;
}

// The left half opaque, the right half clear, like any real piece (the contact sheet checks both).
Pixmap HalfOpaque(int fw, int fh) {
  Pixmap pm;
  pm.width = fw;
  pm.height = fh;
  pm.rgba.assign(static_cast<size_t>(fw) * fh * 4, 0);
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw / 2 + 1; ++x)
      for (int k = 0; k < 4; ++k) pm.rgba[(static_cast<size_t>(y) * fw + x) * 4 + k] = 255;
  return pm;
}

TEST(ArtKit, ARegisteredShapeIsDrawnByItsPainterAndCanBeReplaced) {
  ArtKit::ClearCache();
  // The shape stays registered after this test (later ones draw every shape), so its painter owns
  // its counter rather than pointing into this test's frame.
  auto calls = std::make_shared<int>(0);
  auto solid = [calls](uint8_t red) {
    return [calls, red](const art::ArtKey& key, int fw, int fh) {
      ++*calls;
      Pixmap pm = HalfOpaque(fw, fh);
      pm.rgba[0] = key.Flag("dark", false) ? 0 : red;
      return pm;
    };
  };
  ASSERT_FALSE(ArtKit::IsKnownKey("test/ticket"));
  ArtKit::RegisterShape("test/ticket", solid(200), {"test/ticket", "test/ticket?dark=1"});
  EXPECT_TRUE(ArtKit::IsKnownKey("test/ticket?dark=1"));
  auto keys = ArtKit::AllKeys();
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], "test/ticket");  // samples in the order given, after the earlier shapes
  EXPECT_EQ(keys.back(), "test/ticket?dark=1");
  EXPECT_EQ(ArtKit::Render("test/ticket", 3, 2).rgba[0], 200);
  EXPECT_EQ(ArtKit::Render("test/ticket?dark=1", 3, 2).rgba[0], 0);  // the painter reads the key's parameters
  auto before = ArtKit::Get("test/ticket", 3, 2);
  EXPECT_EQ(*calls, 3);

  // Registering again replaces the painter and the samples, and cached art is drawn anew.
  ArtKit::RegisterShape("test/ticket", solid(90), {"test/ticket"});
  EXPECT_EQ(ArtKit::Get("test/ticket", 3, 2)->rgba[0], 90);
  EXPECT_EQ(before->rgba[0], 200);  // what a holder has stays valid
  EXPECT_EQ(ArtKit::AllKeys().size(), keys.size() - 1);
  EXPECT_EQ(*calls, 4);
}

// The pieces of a batch are painted side by side: each painter is held until a second one is inside,
// which only happens when they run at once; a guard deadline keeps one-at-a-time painting from
// hanging the run (it then fails).
TEST(ArtKit, PaintMissingPaintsABatchAtOnceAndCachesEachPieceOnce) {
  ArtKit::ClearCache();
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0, calls = 0;
    bool overlapped = false, open = false;
  };
  // Registered for the rest of the run (later tests draw every shape); opened at the end.
  auto gate = std::make_shared<Gate>();
  ArtKit::RegisterShape("test/gated", [gate](const art::ArtKey&, int fw, int fh) {
    std::unique_lock lock(gate->mutex);
    ++gate->calls;
    ++gate->inside;
    gate->changed.notify_all();
    gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->open || gate->inside >= 2; });
    if (gate->inside >= 2) gate->overlapped = gate->open = true;
    gate->changed.notify_all();
    --gate->inside;
    return HalfOpaque(fw, fh);
  });
  auto cachedBefore = ArtKit::Get("button", 8, 8);
  ArtKit::PaintMissing({{"test/gated?n=1", 4, 4},
                        {"test/gated?n=2", 4, 4},
                        {"test/gated?n=1", 4, 4},  // asked twice in one frame, painted once
                        {"button", 8, 8}},         // in the cache already
                       2);
  {
    std::lock_guard lock(gate->mutex);
    EXPECT_TRUE(gate->overlapped);
    EXPECT_EQ(gate->calls, 2);
    gate->open = true;
  }
  EXPECT_EQ(ArtKit::cacheSize(), 3u);
  EXPECT_EQ(ArtKit::Get("button", 8, 8).get(), cachedBefore.get());
  EXPECT_EQ(ArtKit::Get("test/gated?n=2", 4, 4)->rgba, HalfOpaque(4, 4).rgba);
  std::lock_guard lock(gate->mutex);
  EXPECT_EQ(gate->calls, 2);  // the frame's own Gets found the batch's art
}

TEST(ArtKit, SpriteNamesMapToArtKeysByPrefix) {
  EXPECT_EQ(ArtKit::ArtKeyOfSpriteName("art:block?color=#F5B041"), "block?color=#F5B041");
  EXPECT_EQ(ArtKit::ArtKeyOfSpriteName("UI/coin"), "");
  EXPECT_EQ(ArtKit::ArtKeyOfSpriteName("art:"), "");
  EXPECT_EQ(ArtKit::ArtKeyOfSpriteName(""), "");
}

TEST(ArtKit, BucketSizesNeverShrinkAndStayFew) {
  int previous = 0;
  std::set<int> distinct;
  for (float px = 1; px <= 1024; px += 0.5f) {
    int b = ArtKit::BucketSize(px);
    EXPECT_GE(b, static_cast<int>(std::ceil(px)));
    EXPECT_LE(b, std::max(33, static_cast<int>(px * 1.1f) + 1));
    EXPECT_GE(b, previous);
    previous = b;
    distinct.insert(b);
  }
  EXPECT_LT(distinct.size(), 32u + 8u * 5u + 2u);
}

TEST(ArtKit, ExpandQuadGrowsTheFaceByThePads) {
  Pixmap pm;
  pm.width = 140;
  pm.height = 130;
  pm.padLeft = pm.padRight = 20;
  pm.padTop = 10;
  pm.padBottom = 20;  // face 100 x 100
  // A face of 10 x 10 canvas units, turned 90 degrees counter-clockwise: bottom-left is now lower-right.
  std::array<Vector2, 4> face{Vector2{10, 0}, Vector2{0, 0}, Vector2{0, 10}, Vector2{10, 10}};
  auto q = ArtKit::ExpandQuad(face, pm);
  // u runs +y (2 units of pad each side), v runs -x (bottom 2, top 1).
  EXPECT_FLOAT_EQ(q[0].x, 12);
  EXPECT_FLOAT_EQ(q[0].y, -2);
  EXPECT_FLOAT_EQ(q[1].x, -1);
  EXPECT_FLOAT_EQ(q[1].y, -2);
  EXPECT_FLOAT_EQ(q[2].x, -1);
  EXPECT_FLOAT_EQ(q[2].y, 12);
}

TEST(ArtKit, PngEncodingRoundTripsTheHeader) {
  Pixmap pm = ArtKit::Render("ring", 20, 10);
  auto png = EncodePng(pm);
  ASSERT_GT(png.size(), pm.rgba.size());
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], pm.width);
  LogCapture log;
  Pixmap broken;
  broken.width = 4;
  broken.height = 4;
  EXPECT_TRUE(EncodePng(broken).empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(ArtKit, ContactSheetOfEveryPiece) {
  auto keys = ArtKit::AllKeys();
  Pixmap sheet = ContactSheet(keys, 150, 220);
  auto path = std::filesystem::temp_directory_path() / "tavlo_art_sheet.png";
  ASSERT_TRUE(WritePng(path.string(), sheet));
  std::cout << "art contact sheet: " << path.string() << "\n";
  // Every piece draws something inside its face, and none is the unknown-key placeholder.
  for (const std::string& key : keys) {
    testing::Coverage c = testing::CoverageOf(ArtKit::Render(key, 64, 64));
    EXPECT_GT(c.opaque, 64) << key;
    if (key.rfind("block", 0) != 0 && key != "plate" && key != "panel") {
      EXPECT_GT(c.clear, 64) << key;
    }
  }
}

}  // namespace
}  // namespace tavlo
