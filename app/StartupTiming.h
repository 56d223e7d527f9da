// The --startup-timing run: frames up to the first playable board, reported for the start-up benchmark.
#pragma once

namespace tavlo {

class DesktopFrontEnd;
class Engine;

// Lines the run prints on standard output, each as soon as it is true (the benchmark times them).
inline constexpr const char* kStartupFirstFrameLine = "tavlo-startup: first frame";
inline constexpr const char* kStartupBoardLine = "tavlo-startup: board playable";

// Whether the current board has its blocks and every one of them takes the pointer.
bool BoardIsPlayable();

// Runs paced frames: after the first one is presented prints kStartupFirstFrameLine; once the board is
// playable prints kStartupBoardLine with the frame count, the real duration of the frame that activated
// the main scene and of the longest frame after the first, and returns 0. Gives up (1) after
// `giveUpSeconds` of real time, or when the loop stops first.
int RunStartupTiming(DesktopFrontEnd& frontEnd, Engine& engine, double giveUpSeconds = 30);

}  // namespace tavlo
