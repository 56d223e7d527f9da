// Compares a software-rendered frame with its golden image under tests/fixtures/golden/.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/sdl/Devices.h"

namespace tavlo {

inline std::string GoldenPath(const std::string& name) {
  return std::string(TAVLO_TEST_FIXTURES) + "/golden/" + name;
}

// Small differences (font hinting of another FreeType, rounding) are allowed per pixel; a moved,
// missing or recoloured element changes thousands of pixels by far more. TAVLO_UPDATE_GOLDEN=1
// rewrites the image after a deliberate change.
inline void ExpectMatchesGolden(const Pixmap& actual, const std::string& name) {
  const std::string path = GoldenPath(name);
  if (std::getenv("TAVLO_UPDATE_GOLDEN")) {
    ASSERT_TRUE(SavePng(actual, path));
    std::cout << "golden image rewritten: " << path << "\n";
    return;
  }
  Pixmap golden = LoadPng(path);
  ASSERT_EQ(golden.width, actual.width) << "missing or resized golden image " << path;
  ASSERT_EQ(golden.height, actual.height);
  constexpr int kChannelTolerance = 24;
  size_t off = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      if (std::abs(actual.rgba[i + c] - golden.rgba[i + c]) > kChannelTolerance) {
        ++off;
        break;
      }
  const size_t pixels = actual.rgba.size() / 4;
  if (off > pixels / 4000) {
    const std::string out = (std::filesystem::temp_directory_path() / ("tavlo_actual_" + name)).string();
    SavePng(actual, out);
    FAIL() << off << " of " << pixels << " pixels differ from " << path << "; this frame: " << out
           << " (TAVLO_UPDATE_GOLDEN=1 rewrites the golden image after a deliberate change)";
  }
}

}  // namespace tavlo
