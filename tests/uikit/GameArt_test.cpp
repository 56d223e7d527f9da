// Tests of the game's own art: registered with the art kit, sized, anti-aliased, clean and deterministic.
#include "uikit/GameArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/ArtKit.h"
#include "support/ArtChecks.h"

namespace tavlo {
namespace {

const std::vector<std::string> kGameKeys = {"coin",           "star",
                                            "star?outline=1", "lock",
                                            "chest",          "chest?open=1",
                                            "icon/back",      "icon/bonus",
                                            "icon/calendar",  "icon/check",
                                            "icon/close",     "icon/dictionary",
                                            "icon/gift",      "icon/hint",
                                            "icon/home",      "icon/language",
                                            "icon/music",     "icon/play",
                                            "icon/plus",      "icon/reveal",
                                            "icon/settings",  "icon/share",
                                            "icon/shuffle",   "icon/sound_off",
                                            "icon/sound_on",  "gradient?from=#0096FF&to=#0039A4"};

class GameArt : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameArt(); }
};

TEST_F(GameArt, EveryPieceIsRegisteredOnceAndDrawsSomething) {
  std::vector<std::string> all = ArtKit::AllKeys();
  for (const std::string& key : kGameKeys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(ArtKit::IsKnownKey(key));
    EXPECT_EQ(std::count(all.begin(), all.end(), key), 1);
    testing::Coverage c = testing::CoverageOf(ArtKit::Render(key, 64, 64));
    EXPECT_GT(c.opaque, 64);  // not the unknown-key placeholder, and not empty
    EXPECT_GT(c.clear, 64);
  }
  // Registering again keeps one entry per piece.
  RegisterGameArt();
  EXPECT_EQ(ArtKit::AllKeys().size(), all.size());
}

TEST_F(GameArt, FaceSizeHonouredAndPadsAddUp) {
  const testing::FaceCase cases[] = {
      {"coin", 64, 64, false}, {"icon/settings", 48, 40, true}, {"star", 1, 1, false}};
  for (const testing::FaceCase& c : cases) testing::ExpectFaceAndPads(c);
}

TEST_F(GameArt, EdgesAreAntiAliased) {
  for (const char* key : {"coin", "icon/close"}) {
    SCOPED_TRACE(key);
    Pixmap pm = ArtKit::Render(key, 101, 101);
    int partial = 0;
    for (size_t i = 3; i < pm.rgba.size(); i += 4) partial += pm.rgba[i] > 10 && pm.rgba[i] < 245;
    EXPECT_GT(partial, 20);
  }
}

TEST_F(GameArt, DeterministicWithCleanTransparentPixels) {
  for (const std::string& key : kGameKeys) {
    SCOPED_TRACE(key);
    Pixmap pm = ArtKit::Render(key, 37, 41);
    EXPECT_EQ(pm.rgba, ArtKit::Render(key, 37, 41).rgba);
    for (size_t i = 0; i < pm.rgba.size(); i += 4)
      if (pm.rgba[i + 3] == 0) {
        ASSERT_EQ(pm.rgba[i] | pm.rgba[i + 1] | pm.rgba[i + 2], 0) << i;
      }
  }
}

TEST_F(GameArt, IconsAreWhiteUntilGivenAColour) {
  // An Image's colour tints an icon, so the icon itself is white where it is opaque; a colour
  // parameter paints it instead.
  Pixmap white = ArtKit::Render("icon/hint", 64, 64);
  Pixmap red = ArtKit::Render("icon/hint?color=#FF0000", 64, 64);
  int whiteOpaque = 0, redOpaque = 0;
  for (size_t i = 0; i < white.rgba.size(); i += 4) {
    if (white.rgba[i + 3] == 255 && white.rgba[i] > 200 && white.rgba[i + 2] > 200) ++whiteOpaque;
    if (red.rgba[i + 3] == 255 && red.rgba[i] > 200 && red.rgba[i + 2] < 40) ++redOpaque;
  }
  EXPECT_GT(whiteOpaque, 100);
  EXPECT_GT(redOpaque, 100);
}

TEST_F(GameArt, GradientRunsFromItsFirstColourOnTheLeftToItsSecondOnTheRight) {
  // Square corners, so the ends are painted edge to edge.
  Pixmap pm = ArtKit::Render("gradient?from=#FF0000&to=#0000FF&radius=0", 100, 20);
  ASSERT_EQ(pm.width, 100);
  const uint8_t* left = pm.At(1, 15);
  const uint8_t* right = pm.At(98, 15);
  EXPECT_GT(left[0], 230);
  EXPECT_LT(left[2], 25);
  EXPECT_LT(right[0], 25);
  EXPECT_GT(right[2], 230);
  const uint8_t* middle = pm.At(50, 15);
  EXPECT_NEAR(middle[0], middle[2], 20);
}

}  // namespace
}  // namespace tavlo
