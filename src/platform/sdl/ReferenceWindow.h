// The least a program can do to show a frame: the yardstick the start-up benchmark measures the game by.
#pragma once

#include <cstdio>

namespace tavlo {

// Opens a window as the game's front end does (same size, flags and renderer), clears and presents one
// frame, writes `firstFrameLine` and a line feed to `out` (flushed), and closes. Returns the process exit
// code: 0, or 1 when no window could be opened.
int ShowOneReferenceFrame(int width, int height, const char* firstFrameLine, std::FILE* out);

}  // namespace tavlo
