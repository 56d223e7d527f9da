// The headless frame loop: fixed steps until the run's time is up or a quit is asked for.
#include "HeadlessRun.h"

#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/ScreenCapture.h"

namespace tavlo {

bool RunHeadlessFrames(HeadlessEngine& headless, const Options& options) {
  Engine& engine = headless.engine();
  if (options.screenshot.empty())
    return !headless.RunUntil([&engine] { return engine.quitRequested(); }, options.seconds);
  while (!engine.quitRequested() &&
         ScreenCapture::StepFitsBefore(Time::unscaledTimeAsDouble, headless.fixedStep(), options.after))
    headless.Step();
  if (engine.quitRequested()) return false;
  headless.Step();  // the frame the picture shows
  return !engine.quitRequested();
}

}  // namespace tavlo
