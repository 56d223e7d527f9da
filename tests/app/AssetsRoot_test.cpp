// Where the game finds its packaged content: next to the executable, in the install's share folder,
// then the source folder it was built from.
#include "AssetsRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

TEST(AssetsRoot, TheExecutablesOwnAssetsComeBeforeTheSourceFolder) {
  const fs::path top = fs::temp_directory_path() / ("tavlo-assets-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::vector<const char*> contentDirs;  // folders holding a settings.json, under `top`
    const char* expected;                  // under `top`
  } cases[] = {
      {"installed", {"prefix/share/tavlo", "source/assets"}, "prefix/share/tavlo"},
      {"moved with its assets",
       {"prefix/bin/assets", "prefix/share/tavlo", "source/assets"},
       "prefix/bin/assets"},
      // The share folder holds content but no settings: it is not taken.
      {"in the build tree", {"source/assets"}, "source/assets"},
      {"nothing anywhere", {}, "source/assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(top);
    fs::create_directories(top / "prefix/bin");
    fs::create_directories(top / "prefix/share/tavlo/Data");  // content, but no settings.json
    std::ofstream(top / "prefix/bin/tavlo") << "";
    for (const char* dir : c.contentDirs) {
      fs::create_directories(top / dir);
      std::ofstream(top / dir / "settings.json") << "{}";
    }
    EXPECT_EQ(FindAssetsRoot(top / "prefix/bin/tavlo", top / "source/assets"), top / c.expected);
  }
  fs::remove_all(top);
}

}  // namespace
}  // namespace tavlo
