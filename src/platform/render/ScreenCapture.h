// Capturing the screen into a PNG file of the player's data folder (the support mail attaches it).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tavlo {

class ScreenCapture {
 public:
  // Asks the front end to write the current frame, at the end of this frame, as a PNG called
  // `fileName` in the persistent data folder. False (logged) when the name is not a plain file name,
  // the folder cannot be made, or no front end can capture (headless runs).
  static bool CaptureScreenshot(const std::string& fileName);

  // Where a capture called `fileName` goes; only plain file names are accepted, so a name from game
  // data can never write outside the data folder.
  static std::optional<std::filesystem::path> PathInDataFolder(const std::string& fileName);

  // For a picture after `after` seconds of game time in fixed steps of `step`: whether one more step
  // from game time `now` still fits before it. The frame stepped after the last step that fits is the
  // one captured, so at 0 it is the first frame. The window and the headless run both go by this.
  static bool StepFitsBefore(double now, double step, double after) { return now + step <= after + 1e-9; }

  // Installed by a front end that can capture; takes the full path of the PNG to write.
  static inline std::function<void(const std::filesystem::path&)> output;
};

}  // namespace tavlo
