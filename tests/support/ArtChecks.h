// Checks shared by the tests of the engine's art and of the game's art.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/render/ArtKit.h"

namespace tavlo::testing {

// A piece asked for at w × h: its face has that size, its pixels add up, and it has pads exactly
// when it is meant to reach outside its face (shadows, glows).
struct FaceCase {
  const char* key;
  int w, h;
  bool padded;
};

inline void ExpectFaceAndPads(const FaceCase& c) {
  SCOPED_TRACE(c.key);
  Pixmap pm = ArtKit::Render(c.key, c.w, c.h);
  EXPECT_EQ(pm.faceWidth(), c.w);
  EXPECT_EQ(pm.faceHeight(), c.h);
  EXPECT_EQ(pm.rgba.size(), static_cast<size_t>(pm.width) * pm.height * 4);
  EXPECT_EQ(pm.padLeft + pm.padRight + pm.padTop + pm.padBottom > 0, c.padded);
}

// How many pixels are mostly opaque and how many fully clear.
struct Coverage {
  int opaque = 0, clear = 0;
};

inline Coverage CoverageOf(const Pixmap& pm) {
  Coverage c;
  for (size_t i = 3; i < pm.rgba.size(); i += 4) {
    c.opaque += pm.rgba[i] > 128;
    c.clear += pm.rgba[i] == 0;
  }
  return c;
}

}  // namespace tavlo::testing
