// The headless frame loop: the frames a screenshot is taken after, and an early end on request.
#include "HeadlessRun.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/schedule/SystemQuit.h"
#include "support/QuitAtFrame.h"

namespace tavlo {
namespace {

// The frames the window steps for the same picture: those that fit before --after, then the one
// drawn. At --after 0 that is one frame, so the picture is not of an empty screen.
TEST(HeadlessRun, AScreenshotIsTakenAfterTheFramesTheWindowSteps) {
  struct Case {
    double after;
    int frames;
  } cases[] = {{0, 1}, {0.1, 7}, {1, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    HeadlessEngine h;
    Options options;
    options.screenshot = "unused.png";
    options.after = c.after;
    EXPECT_TRUE(RunHeadlessFrames(h, options));
    EXPECT_EQ(Time::frameCount, c.frames);
  }
}

// SIGTERM and SIGINT end the run in the frame they arrive, with or without a screenshot to take;
// the game asking to quit (the home screen's back key) does too.
TEST(HeadlessRun, TheSystemOrTheGameAskingToQuitEndsTheRun) {
  struct Case {
    const char* name;
    int signal;  // 0: the game asks
    bool screenshot;
  } cases[] = {{"SIGTERM", SIGTERM, false},
               {"SIGINT", SIGINT, false},
               {"SIGTERM before a screenshot", SIGTERM, true},
               {"the game", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemQuit::InstallSignalHandlers();
    {
      HeadlessEngine h;
      SceneObject::Create("Quitter")->AddComponent<testing::QuitAtFrame>()->signal = c.signal;
      Options options;
      options.seconds = 3600;
      if (c.screenshot) {
        options.screenshot = "unused.png";
        options.after = 3600;
      }
      EXPECT_FALSE(RunHeadlessFrames(h, options));
      EXPECT_EQ(Time::frameCount, 10);
    }
    SystemQuit::Reset();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }
}

}  // namespace
}  // namespace tavlo
