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

  // Installed by a front end that can capture; takes the full path of the PNG to write.
  static inline std::function<void(const std::filesystem::path&)> output;
};

}  // namespace tavlo
