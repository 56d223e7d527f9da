// The frame loop of a run without a window (--headless, or no display).
#pragma once

#include "Options.h"

namespace tavlo {

class HeadlessEngine;

// Steps `headless` for `options.seconds`, or with --screenshot the frames the window steps for the
// same picture (at --after 0 the first frame). Stops early, in the frame it came, when the game or
// the system asks to quit; false then.
bool RunHeadlessFrames(HeadlessEngine& headless, const Options& options);

}  // namespace tavlo
