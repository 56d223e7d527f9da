// The game executable as the system runs it: a request to end it ends it cleanly.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqlitePrefsBackend.h"
#include "progress/GameConfig.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// A data folder of its own, removed afterwards.
struct DataFolder {
  fs::path path;
  explicit DataFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("tavlo-process-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// In a window (SDL's dummy driver) the game runs until it is told to end; SIGTERM and SIGINT end it
// with exit code 0 and the player's data stored (the language --language wrote before the first frame).
TEST(GameProcess, TheSystemsRequestToEndEndsTheGameWithItsDataStored) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int signal;
    bool stores;  // the board-only run keeps nothing
  } cases[] = {
      {"the game, SIGTERM", {}, SIGTERM, true},
      {"the game, SIGINT", {}, SIGINT, true},
      {"a board-only run, SIGTERM", {"--board-only", "1"}, SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder data("signal");
    std::vector<std::string> args = {"--data-dir", data.path.string(), "--language", "de"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::GameProcess game;
    ASSERT_TRUE(game.Start(args));
    ASSERT_TRUE(game.WaitForLine("Tavlo: window open", 60)) << "the game did not open its window";
    game.Signal(c.signal);
    EXPECT_EQ(game.Wait(60), std::optional<int>(0)) << "the game did not end by itself";
    const fs::path store = data.path / "prefs.sqlite";
    if (c.stores) {
      std::unique_ptr<SqlitePrefsBackend> prefs = SqlitePrefsBackend::Open(store.string());
      ASSERT_NE(prefs, nullptr);
      EXPECT_EQ(prefs->Get(GameConfig::LANGUAGE), std::optional<PrefValue>(PrefValue(1)));
    } else {
      EXPECT_FALSE(fs::exists(store));
    }
  }
}

}  // namespace
}  // namespace tavlo
