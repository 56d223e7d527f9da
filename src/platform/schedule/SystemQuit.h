// The system's request to end the game (SIGTERM, SIGINT): noted by a signal handler, acted on by the frame
// loop.
#pragma once

namespace tavlo {

// The handlers only set a flag, which is all a signal handler may safely do; the frame loop sees it
// through Engine::quitRequested() and ends the game the way closing it does (objects shut down, the
// store closed). A second signal while the game is still ending ends the process at once.
class SystemQuit {
 public:
  // Installs the handlers for SIGTERM and SIGINT and unblocks both for this thread (a launcher may
  // have started the game with them blocked).
  static void InstallSignalHandlers();
  static bool Requested();
  // The same request from code (tests).
  static void Request();
  // Forgets a request (tests, and a new session in one process).
  static void Reset();
};

}  // namespace tavlo
