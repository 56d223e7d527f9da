// The headless frame loop: fixed steps until the run's time is up or a quit is asked for.
#include "HeadlessRun.h"

#include <chrono>
#include <thread>

#include "platform/core/MonotonicClock.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ScreenCapture.h"

namespace tavlo {

void SleepRealSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

namespace {

// One fixed step; while a download is awaited the step also takes its length in real time, because
// the game's limit on the answer counts real time too and an unpaced run would be over first.
void Step(HeadlessEngine& headless, const RealSleep& sleep) {
  if (WebRequest::InFlight() == 0) {
    headless.Step();
    return;
  }
  const double start = MonotonicClock::Seconds();
  headless.Step();
  const double left = headless.fixedStep() - (MonotonicClock::Seconds() - start);
  if (left > 0) sleep(left);
}

}  // namespace

bool RunHeadlessFrames(HeadlessEngine& headless, const Options& options, const RealSleep& sleep) {
  Engine& engine = headless.engine();
  if (options.screenshot.empty()) {
    const double end = Time::unscaledTimeAsDouble + options.seconds - Time::kDueMargin;
    while (Time::unscaledTimeAsDouble < end) {
      Step(headless, sleep);
      if (engine.quitRequested()) return false;
    }
    return !engine.quitRequested();
  }
  while (!engine.quitRequested() &&
         ScreenCapture::StepFitsBefore(Time::unscaledTimeAsDouble, headless.fixedStep(), options.after))
    Step(headless, sleep);
  if (engine.quitRequested()) return false;
  Step(headless, sleep);  // the frame the picture shows
  return !engine.quitRequested();
}

}  // namespace tavlo
