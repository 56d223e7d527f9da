// Finding the packaged content relative to the executable before the build's source folder.
#include "AssetsRoot.h"

#include <system_error>

namespace tavlo {

#ifndef TAVLO_INSTALLED_ASSETS
// Joined onto the executable's folder with `/`, so an absolute path defined by the build replaces
// that folder entirely.
#define TAVLO_INSTALLED_ASSETS "../share/tavlo"
#endif

std::filesystem::path FindAssetsRoot(const std::filesystem::path& executable,
                                     const std::filesystem::path& builtIn) {
  const std::filesystem::path bin = executable.parent_path();
  for (const std::filesystem::path& candidate : {bin / "assets", bin / TAVLO_INSTALLED_ASSETS, builtIn}) {
    std::error_code ec;
    // Passing `ec` makes a failed lookup count as false instead of throwing, so the next candidate
    // is tried.
    if (std::filesystem::is_regular_file(candidate / "settings.json", ec))
      return candidate.lexically_normal();
  }
  return builtIn;
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Given an empty path, FindAssetsRoot looks for "assets" relative to the working directory.
  return ec ? std::filesystem::path() : self;
}

}  // namespace tavlo
