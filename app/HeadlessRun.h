// The frame loop of a run without a window (--headless, or no display).
#pragma once

#include <functional>

#include "Options.h"

namespace tavlo {

class HeadlessEngine;

// Waits the given real seconds (the run's own pause; tests pass a fake).
using RealSleep = std::function<void(double seconds)>;
void SleepRealSeconds(double seconds);

// Steps `headless` for `options.seconds`, or with --screenshot the frames the window steps for the
// same picture (at --after 0 the first frame). Stops early, in the frame it came, when the game or
// the system asks to quit; false then. While a download is under way the frames keep to real time
// (`sleep` fills what is left of each step), so a server's answer can arrive within the run's time as
// it would in the window; otherwise they run as fast as they can.
bool RunHeadlessFrames(HeadlessEngine& headless, const Options& options,
                       const RealSleep& sleep = SleepRealSeconds);

}  // namespace tavlo
