// The window's size: who hears that it changed, and what they see when they do.
#include "platform/core/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo {
namespace {

TEST(Screen, ASizeChangeIsHeardOnceWithTheNewSize) {
  Screen::Reset();
  std::vector<Vector2> heard;  // the canvas each listener call saw
  Subscription watch = Screen::onSizeChanged.Subscribe([&] { heard.push_back(Screen::canvasSize()); });

  Screen::SetSize(1080, 1920);  // the size it has: nothing changed
  EXPECT_TRUE(heard.empty());
  Screen::SetSize(540, 1170);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(Screen::width, 540);
  EXPECT_NEAR(heard[0].y, 2340, 1e-3) << "listeners see the new shape";
  Screen::SetSize(540, 1170);
  EXPECT_EQ(heard.size(), 1u);
  Screen::SetSize(0, -5);  // a window has at least one pixel
  EXPECT_EQ(Screen::width, 1);
  EXPECT_EQ(Screen::height, 1);
  Screen::Reset();  // back to the reference window is a change too
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(Screen::width, Screen::kDefaultWidth);
}

}  // namespace
}  // namespace tavlo
