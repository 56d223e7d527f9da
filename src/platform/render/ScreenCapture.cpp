// Capturing the screen into a PNG file of the player's data folder.
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/store/Application.h"

namespace tavlo {

std::optional<std::filesystem::path> ScreenCapture::PathInDataFolder(const std::string& fileName) {
  std::filesystem::path name(fileName);
  // The backslash is tested apart because outside Windows it is an ordinary character that
  // std::filesystem doesn't treat as a separator.
  bool plain = !fileName.empty() && name.is_relative() && !name.has_parent_path() && fileName != "." &&
               fileName != ".." && fileName.find('\\') == std::string::npos;
  if (!plain) {
    Debug::LogError("[ScreenCapture] refused file name '" + fileName +
                    "': only a plain file name is allowed");
    return std::nullopt;
  }
  if (!Application::EnsurePersistentDataPath()) return std::nullopt;
  return std::filesystem::path(Application::persistentDataPath()) / name;
}

bool ScreenCapture::CaptureScreenshot(const std::string& fileName) {
  // The name is checked before the front end, so a bad name is refused in headless runs as well.
  auto path = PathInDataFolder(fileName);
  if (!path) return false;
  if (!output) {
    Debug::LogWarning("[ScreenCapture] no front end can capture the screen; '" + fileName + "' not written");
    return false;
  }
  // The callback returns nothing: true means the request was handed over, not that the file
  // exists.
  output(*path);
  return true;
}

}  // namespace tavlo
