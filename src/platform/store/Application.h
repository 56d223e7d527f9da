// Facts about the running application: the folder where it keeps the player's files, and its pauses.
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace tavlo {

class Application {
 public:
  // The folder for the player's files, without a trailing slash: the --data-dir override if set,
  // else $XDG_DATA_HOME/tavlo, else $HOME/.local/share/tavlo. Read fresh on each call, so a test
  // that changes the environment sees the change.
  static std::string persistentDataPath();
  // Overrides the folder (the --data-dir flag, tests). A relative path is made absolute now, so a
  // later change of working directory does not move the player's data. "" clears the override.
  static void SetPersistentDataPath(const std::string& dir);
  // Creates the folder and its parents. False (logged) when it cannot be created.
  static bool EnsurePersistentDataPath();

  // Raised by the front end with true when the application goes to the background (the window is
  // minimised or loses focus) and with false when it comes back; never twice in a row with the same
  // value. Raised between frames, on the main thread.
  static inline Event<bool> onApplicationPause;
};

}  // namespace tavlo
