// The headless frame loop: the frames a screenshot is taken after, and an early end on request.
#include "HeadlessRun.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include "platform/core/MonotonicClock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/WebRequest.h"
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

// A server that takes the connection and never answers: the request stays under way.
struct SilentServer {
  int fd = -1;
  int port = 0;
  SilentServer() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (fd >= 0) close(fd);
  }
};

// While a download is under way the run keeps to real time, so the answer can come within the run's
// time; without one, and once it is done, the frames run unpaced. The real clock is frozen and the
// pause is a fake that moves it.
TEST(HeadlessRun, FramesKeepToRealTimeOnlyWhileADownloadIsAwaited) {
  SilentServer server;
  ASSERT_GT(server.port, 0);
  MonotonicClock::Freeze(100);
  double slept = 0;
  int pauses = 0;
  const RealSleep fake = [&](double seconds) {
    slept += seconds;
    ++pauses;
    MonotonicClock::Advance(seconds);
  };
  Options options;
  options.seconds = 1;
  {
    HeadlessEngine h;
    EXPECT_TRUE(RunHeadlessFrames(h, options, fake));
    EXPECT_EQ(pauses, 0);
  }
  {
    HeadlessEngine h;
    std::shared_ptr<WebRequest> request =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(server.port) + "/never");
    ASSERT_EQ(WebRequest::InFlight(), 1);
    EXPECT_TRUE(RunHeadlessFrames(h, options, fake));
    EXPECT_EQ(pauses, 60);
    EXPECT_NEAR(slept, 1.0, 1e-6);
    EXPECT_NEAR(MonotonicClock::Seconds(), 101.0, 1e-6);
    request->Abort();
    request.reset();
    EXPECT_EQ(WebRequest::InFlight(), 0);
    pauses = 0;
    EXPECT_TRUE(RunHeadlessFrames(h, options, fake));
    EXPECT_EQ(pauses, 0);
  }
  MonotonicClock::UseSystemClock();
}

}  // namespace
}  // namespace tavlo
