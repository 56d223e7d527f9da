// The game executable as the system runs it: a request to end it ends it cleanly.
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The start-up benchmark's run: the first frame is reported, then the board of the level in progress
// once it takes a swipe, and the game ends by itself.
TEST(GameProcess, AStartupTimingRunReportsTheFirstFrameAndThePlayableBoardAndEnds) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const char* language : {"en", "hu"}) {
    SCOPED_TRACE(language);
    DataFolder data(std::string("startup-") + language);
    testing::GameProcess game;
    ASSERT_TRUE(game.Start({"--data-dir", data.path.string(), "--language", language, "--startup-timing"}));
    ASSERT_TRUE(game.WaitForLine("tavlo-startup: first frame", 60));
    ASSERT_TRUE(game.WaitForLine("tavlo-startup: board playable after", 60));
    EXPECT_EQ(game.Wait(60), std::optional<int>(0));
  }
}

// A board-only run on the data folder of a player with a level in progress leaves the player's store
// exactly as it was, to the byte, after a language flag, a board of its own and the system's request
// to end.
TEST(GameProcess, ABoardOnlyRunLeavesTheLevelInProgressAsItWas) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  DataFolder data("boardonly");
  const fs::path store = data.path / "prefs.sqlite";
  {
    std::unique_ptr<SqlitePrefsBackend> prefs = SqlitePrefsBackend::Open(store.string());
    ASSERT_NE(prefs, nullptr);
    // Level 1 of the packaged English levels half played: its layout, one found word, its colour.
    for (const auto& [key, value] : PrefsMap{{"en_last_playing_order", PrefValue(1)},
                                             {"en_Tavlo_CurrentLevelLayout", PrefValue(std::string("kept"))},
                                             {"en_Tavlo_WordColor", PrefValue(std::string("0"))},
                                             {"en_Tavlo_WholeWord", PrefValue(1)},
                                             {GameConfig::LANGUAGE, PrefValue(0)}})
      ASSERT_TRUE(prefs->Set(key, value));
  }
  auto bytes = [&store] {
    std::ifstream in(store, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = bytes();
  ASSERT_FALSE(before.empty());
  testing::GameProcess game;
  ASSERT_TRUE(game.Start({"--data-dir", data.path.string(), "--language", "de", "--board-only", "1"}));
  ASSERT_TRUE(game.WaitForLine("Tavlo: window open", 60)) << "the game did not open its window";
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(60), std::optional<int>(0)) << "the game did not end by itself";
  EXPECT_EQ(bytes(), before);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(data.path))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"prefs.sqlite"});
}

}  // namespace
}  // namespace tavlo
