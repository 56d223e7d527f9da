// Timing the start-up: the first frame, the frame that activates the main scene, the first playable board.
#include "StartupTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "board/GestureController.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/FrontEnd.h"
#include "screens/GameScenes.h"

namespace tavlo {

bool BoardIsPlayable() {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  // An empty dictionary must be refused here, because the loop below would find no refusing block
  // and call a bare board playable.
  if (!board || !board->gameObject->activeInHierarchy() || board->wordLayoutDic.empty()) return false;
  for (const auto& [index, blocks] : board->wordLayoutDic)
    for (const TavloLetter* block : blocks)
      if (!GestureController::BlockAcceptsPointer(block)) return false;
  return true;
}

int RunStartupTiming(DesktopFrontEnd& frontEnd, Engine& engine, double giveUpSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  // The first frame has no earlier one to measure, so it gets the nominal step.
  double dt = DesktopFrontEnd::kFrameSeconds;
  double longest = 0, mainSceneFrame = -1;
  for (int frame = 1;; ++frame) {
    if (!frontEnd.Frame(engine, dt)) return 1;
    const Clock::time_point now = Clock::now();
    // `last` is taken after the pacing sleep, so this is the frame's own work without the wait.
    const double spent = ms(now - last);
    if (frame == 1) {
      std::printf("%s\n", kStartupFirstFrameLine);
      std::fflush(stdout);
    } else {
      longest = std::max(longest, spent);
    }
    // Negative means not seen yet, so only the first frame that ends with the main scene active is
    // kept.
    if (mainSceneFrame < 0 && SceneManager::activeSceneName() == kMainSceneName) mainSceneFrame = spent;
    if (BoardIsPlayable()) {
      std::printf("%s after %d frames; main scene frame %.1f ms; longest frame %.1f ms\n", kStartupBoardLine,
                  frame, mainSceneFrame, longest);
      std::fflush(stdout);
      return 0;
    }
    // Tested after the board check, so a board that becomes playable in a frame running past the
    // limit (30000 ms by default) still returns 0.
    if (ms(now - start) > giveUpSeconds * 1000) {
      std::printf("tavlo-startup: no playable board after %.0f s\n", giveUpSeconds);
      return 1;
    }
    // Paced as the game's own loop is, so the screens take their usual time.
    if (spent < DesktopFrontEnd::kFrameSeconds * 1000)
      std::this_thread::sleep_for(
          std::chrono::duration<double, std::milli>(DesktopFrontEnd::kFrameSeconds * 1000 - spent));
    const Clock::time_point next = Clock::now();
    // The step covers work plus sleep, so game time follows real time, but a long loading frame
    // advances the game by at most kMaxFrameSeconds.
    dt = std::min(std::chrono::duration<double>(next - last).count(), DesktopFrontEnd::kMaxFrameSeconds);
    last = next;
  }
}

}  // namespace tavlo
