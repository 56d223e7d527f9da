// Tests of a store that opens but cannot be written: a read-only disk, a full disk, a held write lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/FaultyDisk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FaultyDisk;
using testing::StoreSandbox;

// Long enough for any retry that can succeed; the writes under test never need the whole of it.
constexpr auto kLanded = 10s;
// A wait that ends while the cause (a held lock) is still there.
constexpr auto kBriefly = 20ms;

// The game a player left behind: a level, coins, a name. The store stays open.
void StoreAGameAndKeepOpen(const std::string& path) {
  ASSERT_TRUE(PlayerPrefs::Open(path));
  PlayerPrefs::SetInt("level", 7);
  PlayerPrefs::SetFloat("coins", 120.5f);
  PlayerPrefs::SetString("name", "ada");
}

void StoreAGame(const std::string& path) {
  StoreAGameAndKeepOpen(path);
  PlayerPrefs::Close();
}

void ExpectTheStoredGame() {
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("coins"), 120.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "ada");
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
}

// The stored game of a player, opened as a new run opens it; its path.
std::string OpenAStoredGame(const StoreSandbox& sandbox) {
  const std::string path = sandbox.path("prefs.sqlite");
  StoreAGame(path);
  EXPECT_TRUE(PlayerPrefs::Open(path));
  return path;
}

void ExpectTheGamePlayed() {
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
  EXPECT_EQ(PlayerPrefs::GetInt("new"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  EXPECT_EQ(PlayerPrefs::GetFloat("coins"), 120.5f);
}

// Plays a little: a level up, a new key, a deleted key. Reads see it at once.
void PlayALittle() {
  PlayerPrefs::SetInt("level", 8);
  PlayerPrefs::SetInt("new", 1);
  PlayerPrefs::DeleteKey("name");
  ExpectTheGamePlayed();
}

// Opens `path` on a healthy disk and expects a readable file without complaints.
void ReopenCleanly(const std::string& path) {
  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(path));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the file must be readable as it was left";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// ---- A disk that cannot be written ---------------------------------------------------------

struct ReadOnlyCase {
  const char* name;
  // Leaves the store at `path` as a player's earlier run did.
  std::function<void(const std::string& path, const StoreSandbox&)> leave;
};

std::vector<ReadOnlyCase> ReadOnlyCases() {
  return {
      // Closing folds the journal into the file and removes it, so reading needs no new file.
      {"closed normally", [](const std::string& path, const StoreSandbox&) { StoreAGame(path); }},
      // Copied while open: the game's commits are still in the journal next to the file.
      {"left with its journal, as a killed run leaves it",
       [](const std::string& path, const StoreSandbox& sandbox) {
         const std::string source = sandbox.path("running.sqlite");
         StoreAGameAndKeepOpen(source);
         for (const char* suffix : {"", "-wal"}) fs::copy_file(source + suffix, path + suffix);
         PlayerPrefs::Close();
         ASSERT_TRUE(fs::file_size(path + "-wal") > 0);
       }},
  };
}

TEST(UnwritableStore, ReadOnlyDiskShowsTheStoredGameAndKeepsThisRunsPlayInMemory) {
  for (const ReadOnlyCase& c : ReadOnlyCases()) {
    SCOPED_TRACE(c.name);
    StoreSandbox sandbox;
    const std::string path = sandbox.path("prefs.sqlite");
    c.leave(path, sandbox);
    if (::testing::Test::HasFatalFailure()) return;
    {
      FaultyDisk disk;
      disk.readOnly = true;
      ASSERT_TRUE(PlayerPrefs::Open(path));
      EXPECT_TRUE(PlayerPrefs::IsOpen());
      ExpectTheStoredGame();
      EXPECT_FALSE(PlayerPrefs::CanSave());
      PlayALittle();
      EXPECT_FALSE(PlayerPrefs::Flush(kBriefly)) << "nothing this run does can reach the file";
      EXPECT_FALSE(PlayerPrefs::CanSave());
      PlayerPrefs::Close();
    }
    // The file is as the earlier run left it.
    ReopenCleanly(path);
    ExpectTheStoredGame();
    EXPECT_TRUE(PlayerPrefs::CanSave());
  }
}

TEST(UnwritableStore, NewPlayerOnReadOnlyDiskPlaysInMemoryAndCannotSave) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  FaultyDisk disk;
  disk.readOnly = true;
  EXPECT_FALSE(PlayerPrefs::Open(path));
  EXPECT_FALSE(PlayerPrefs::CanSave());
  PlayerPrefs::SetInt("level", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
  EXPECT_FALSE(fs::exists(path));
}

// ---- A full disk ---------------------------------------------------------------------------

TEST(UnwritableStore, FullDiskKeepsThisRunsPlayAndSavesItWhenSpaceReturns) {
  StoreSandbox sandbox;
  FaultyDisk disk;
  const std::string path = OpenAStoredGame(sandbox);
  ASSERT_TRUE(PlayerPrefs::CanSave());

  disk.full = true;
  {
    LogCapture log;
    PlayALittle();
    EXPECT_FALSE(PlayerPrefs::CanSave());
    EXPECT_TRUE(log.Contains("'level'", LogLevel::Error)) << "the first refused write is reported";
    EXPECT_FALSE(PlayerPrefs::Flush(kBriefly));
    PlayerPrefs::SetInt("level", 9);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("level", 10);
    PlayerPrefs::SetString("name", "grace");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one report, not one per write";
  }
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 10);
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

  disk.full = false;
  EXPECT_TRUE(PlayerPrefs::Flush(kLanded));
  EXPECT_TRUE(PlayerPrefs::CanSave());
  PlayerPrefs::Close();

  ReopenCleanly(path);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 10);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "grace");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
  // The reopened store runs on the faulty disk too, which goes before the sandbox would close it.
  PlayerPrefs::Close();
}

TEST(UnwritableStore, DiskFullUntilQuitLosesThisRunsPlayButNotTheStoredGame) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  StoreAGame(path);
  {
    FaultyDisk disk;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    disk.full = true;
    PlayALittle();
    LogCapture log;
    PlayerPrefs::Close();
    EXPECT_GE(log.Count(LogLevel::Error), 1u) << "the lost changes are reported";
  }
  ReopenCleanly(path);
  ExpectTheStoredGame();
}

// ---- Another process holding the write lock ------------------------------------------------

// A second connection to the file that holds its write lock until released.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // What the file holds for `key` as this connection sees it; -1 when absent.
  int StoredInt(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(UnwritableStore, HeldWriteLockQueuesWritesThatLandOnceItIsReleased) {
  StoreSandbox sandbox;
  const std::string path = OpenAStoredGame(sandbox);

  LockHolder other(path);
  // Each write returns while the lock is still held: the frame does not wait for it.
  PlayALittle();
  EXPECT_TRUE(PlayerPrefs::CanSave()) << "a lock is released again; nothing is lost yet";
  EXPECT_FALSE(PlayerPrefs::Flush(kBriefly));
  EXPECT_EQ(other.StoredInt("level"), 7) << "nothing can be written past the lock";
  EXPECT_EQ(other.StoredInt("new"), -1);

  other.Release();
  EXPECT_TRUE(PlayerPrefs::Flush(kLanded));
  ExpectTheGamePlayed();
  PlayerPrefs::Close();

  ReopenCleanly(path);
  ExpectTheGamePlayed();
}

TEST(UnwritableStore, QuitFlushesWritesQueuedBehindALock) {
  StoreSandbox sandbox;
  const std::string path = OpenAStoredGame(sandbox);
  {
    LockHolder other(path);
    PlayALittle();
  }
  // The lock is free, but the queued writes may not have been retried yet: closing writes them.
  PlayerPrefs::Close();
  ReopenCleanly(path);
  ExpectTheGamePlayed();
}

}  // namespace
}  // namespace tavlo
