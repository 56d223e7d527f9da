// The device check: decorations on at start-up on this desktop, and the tall-screen rule read from the
// window, again after every resize.
#include "uikit/SystemInfoAccess.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo {
namespace {

// Tests the tall-screen rule first as a plain function of width and height, then through a live
// component that has to follow the window's size. The results are read from static members, so the
// second case resets them before it starts and again at its end.
TEST(SystemInfoAccess, AScreenIsTallWhenItIsAtLeastAbout16To9) {
  struct Case {
    int width, height;
    bool vertical;
  } const cases[] = {
      {1080, 1920, true}, {1080, 1900, false}, {1080, 2340, true},  {540, 960, true},
      {768, 1024, false}, {1080, 1910, true},  {1920, 1080, false}, {0, 100, false},
  };
  // The table brackets the limit: 1910 / 1080 = 1.769 counts as tall and 1900 / 1080 = 1.759 does
  // not, with 16/9 at 1.778. A width of 0 must give false.
  for (const Case& c : cases)
    EXPECT_EQ(SystemInfoAccess::IsVertical(c.width, c.height), c.vertical) << c.width << " x " << c.height;
}

TEST(SystemInfoAccess, TheCheckKeepsDecorationsOnAndFollowsTheWindow) {
  HeadlessEngine h;
  SystemInfoAccess::Reset();
  EXPECT_TRUE(SystemInfoAccess::isDeviceHighPerformance) << "on from start-up";
  Screen::SetSize(1080, 1920);
  auto* access = SceneObject::Create("SystemInfoAccess")->AddComponent<SystemInfoAccess>();
  EXPECT_EQ(SystemInfoAccess::Instance, access);
  EXPECT_TRUE(SystemInfoAccess::isVerticalScreen);
  EXPECT_TRUE(SystemInfoAccess::isDeviceHighPerformance) << "no platform version rules them out here";
  // Nothing is called on the component here: the flag has to change through the resize alone. 1024
  // / 768 = 1.33 is below the limit.
  Screen::SetSize(768, 1024);
  EXPECT_FALSE(SystemInfoAccess::isVerticalScreen);
  Screen::SetSize(540, 960);
  EXPECT_TRUE(SystemInfoAccess::isVerticalScreen);
  Screen::Reset();
  SystemInfoAccess::Reset();
}

}  // namespace
}  // namespace tavlo
