// Tests of the SQLite store file: unreadable files moved aside, and values surviving kill -9.
#include "platform/store/SqlitePrefsBackend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "support/TestSeed.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::StoreSandbox;
using testing::WriteFile;

// Files in `dir` whose names start with `prefix`, sidecar journals excluded.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(entry.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A healthy store with enough rows to span many pages.
void WriteHealthyStore(const std::string& path) {
  auto backend = SqlitePrefsBackend::Open(path);
  ASSERT_NE(backend, nullptr);
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(backend->Set("k" + std::to_string(i), std::string(400, static_cast<char>('a' + i % 26))));
  }
}  // Closing the last connection folds the WAL into the file, so the bytes below are all of it.

void Overwrite(const std::string& path, size_t offset, size_t count, char fill) {
  std::string bytes = ReadFile(path);
  ASSERT_GE(bytes.size(), offset + count);
  bytes.replace(offset, count, std::string(count, fill));
  WriteFile(path, bytes);
}

// Runs `sql` on the database at `path`, creating it.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct CorruptCase {
  const char* name;
  std::function<void(const std::string&)> make;
};

std::vector<CorruptCase> CorruptCases() {
  return {
      {"text file",
       [](const std::string& p) { WriteFile(p, std::string(3000, 'x') + "\nnot a database\n"); }},
      {"garbled header",
       [](const std::string& p) {
         WriteHealthyStore(p);
         Overwrite(p, 0, 100, '\x5a');
       }},
      // The header is fine; only reading the pages shows the damage.
      {"garbled pages",
       [](const std::string& p) {
         WriteHealthyStore(p);
         Overwrite(p, 4096 * 2, 4096 * 3, '\xa5');
       }},
      {"truncated",
       [](const std::string& p) {
         WriteHealthyStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"someone else's table named prefs",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(
             sqlite3_exec(db,
                          "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
         sqlite3_close(db);
       }},
      // SQLite answers this one with a plain error, not a corruption code.
      {"a header naming an unknown schema format",
       [](const std::string& p) {
         WriteHealthyStore(p);
         Overwrite(p, 44, 4, '\xff');
       }},
      // A schema record damaged so that SQLite answers with out-of-memory (found by the store fuzzer).
      {"a schema SQLite runs out of memory on",
       [](const std::string& p) {
         WriteFile(p, ReadFile(TAVLO_SOURCE_ROOT "/fuzz/corpus/prefs_file_open/crash_schema_out_of_memory"));
       }},
      // SQLite opens a file whose header asks for an unknown write format read-only.
      {"a header naming an unknown write format",
       [](const std::string& p) {
         WriteHealthyStore(p);
         Overwrite(p, 18, 1, '\x03');
       }},
      // Pages that read fine but whose keys are out of order: a write would miss the stored key and
      // add a second row beside it, and the old value could come back at the next start.
      {"keys out of order",
       [](const std::string& p) {
         WriteHealthyStore(p);
         std::string bytes = ReadFile(p);
         const size_t at = bytes.find("k10");
         ASSERT_NE(at, std::string::npos);
         bytes.replace(at, 3, "kzz");
         WriteFile(p, bytes);
       }},
      // Files that look healthy but would lose what is written to them.
      {"a trigger that wipes every write",
       [](const std::string& p) {
         WriteHealthyStore(p);
         Exec(p, "CREATE TRIGGER wipe AFTER INSERT ON Prefs BEGIN DELETE FROM prefs; END;");
       }},
      {"a view named prefs",
       [](const std::string& p) {
         Exec(p, "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t;");
       }},
      {"someone else's table named PREFS",
       [](const std::string& p) {
         Exec(p, "CREATE TABLE PREFS (name TEXT, data BLOB); INSERT INTO PREFS VALUES (1, 2);");
       }},
  };
}

TEST(SqlitePrefsBackend, UnreadableFileIsMovedAsideAndFreshStoreStarts) {
  for (const CorruptCase& c : CorruptCases()) {
    SCOPED_TRACE(c.name);
    StoreSandbox sandbox;
    const std::string path = sandbox.path("prefs.sqlite");
    c.make(path);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string original = ReadFile(path);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_TRUE(log.Contains("unreadable", LogLevel::Error));
    EXPECT_TRUE(log.Contains(path + ".corrupt-", LogLevel::Error));

    const auto aside = FilesStartingWith(sandbox.dir(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the unreadable file must be kept as it was";

    EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();

    log.Clear();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(FilesStartingWith(sandbox.dir(), "prefs.sqlite.corrupt-").size(), 1u);
  }
}

TEST(SqlitePrefsBackend, SecondCorruptionDoesNotOverwriteTheFirstCopy) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  WriteFile(path, "first broken file, padded to look like something: " + std::string(200, '1'));
  auto first = SqlitePrefsBackend::Open(path);
  ASSERT_NE(first, nullptr);
  const std::string firstAside = first->movedAsidePath();
  first.reset();
  WriteFile(path, "second broken file, padded to look like something: " + std::string(200, '2'));
  auto second = SqlitePrefsBackend::Open(path);
  ASSERT_NE(second, nullptr);

  // Both usually happen within one second, so the copies share a timestamp and must still get
  // different names.
  EXPECT_NE(firstAside, "");
  EXPECT_NE(second->movedAsidePath(), "");
  EXPECT_NE(second->movedAsidePath(), firstAside);
  const auto aside = FilesStartingWith(sandbox.dir(), "prefs.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST(SqlitePrefsBackend, PathThatCannotBeAFileIsReportedNotMovedAside) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("a-folder");
  fs::create_directories(fs::path(path) / "inside");
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(path));
  EXPECT_TRUE(log.Contains(path, LogLevel::Error));
  EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
  EXPECT_TRUE(FilesStartingWith(sandbox.dir(), "a-folder.corrupt-").empty());
  // The game still runs, on values kept for this run only.
  PlayerPrefs::SetInt("x", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
  EXPECT_FALSE(PlayerPrefs::IsOpen());
}

TEST(SqlitePrefsBackend, OpenCreatesFoldersAndUsesWalJournal) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("deep/er/prefs.sqlite");
  {
    auto backend = SqlitePrefsBackend::Open(path);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->movedAsidePath(), "");
    ASSERT_TRUE(backend->Set("k", 1));
  }
  // WAL mode is recorded in the file header (bytes 18 and 19 are 2 for WAL).
  const std::string header = ReadFile(path).substr(0, 20);
  ASSERT_EQ(header.size(), 20u);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

// ---- Crash safety -------------------------------------------------------------------------

constexpr size_t kBigValueSize = 100 * 1024;

// Each counter gives a different, self-describing value: "<n>;" repeated past 100 KB.
std::string BigValue(int n) {
  const std::string unit = std::to_string(n) + ";";
  std::string value;
  value.reserve(kBigValueSize + unit.size());
  while (value.size() < kBigValueSize) value += unit;
  return value;
}

// Runs in the child: writes as fast as it can and reports, after each write has returned,
// the counter it just stored.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
  Debug::SetQuiet(true);
  if (!PlayerPrefs::Open(path)) _exit(3);
  int n = PlayerPrefs::GetInt("counter");
  for (int round = 0; round < 1000000; ++round) {
    ++n;
    PlayerPrefs::SetString("big", BigValue(n));
    PlayerPrefs::SetInt("counter", n);
    // The cache only takes a value the store accepted.
    if (PlayerPrefs::GetInt("counter") != n) _exit(4);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
  }
  _exit(0);
}

// Reads one counter from the child; false at end of stream or after a 10 s wait.
bool ReadReport(int fd, int* n) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 10000) <= 0) return false;
  size_t got = 0;
  char* out = reinterpret_cast<char*>(n);
  while (got < sizeof *n) {
    const ssize_t r = read(fd, out + got, sizeof *n - got);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

TEST(SqlitePrefsBackend, KilledWriterLeavesOldOrWholeNewValue) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  std::mt19937_64 random(testing::TestSeed());
  std::uniform_int_distribution<int> delayMs(10, 80);

  int lastCounter = 0;
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PlayerPrefs::Close();  // SQLite connections must not cross a fork.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path, fds[1]);
    }
    close(fds[1]);

    int acknowledged = 0;
    const bool started = ReadReport(fds[0], &acknowledged);
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (int n; ReadReport(fds[0], &n);) acknowledged = n;
    close(fds[0]);
    ASSERT_TRUE(started) << "the writer never reported a write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;
    EXPECT_GT(acknowledged, lastCounter);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a killed writer must not leave an unreadable file";
    const int counter = PlayerPrefs::GetInt("counter", -1);
    const std::string big = PlayerPrefs::GetString("big");
    PlayerPrefs::Close();

    // Per round the child stores big(n), then counter(n), then reports n.
    EXPECT_TRUE(counter == acknowledged || counter == acknowledged + 1)
        << "counter " << counter << " after the child reported " << acknowledged;
    const int bigCounter = std::atoi(big.c_str());
    EXPECT_TRUE(bigCounter == counter || bigCounter == counter + 1)
        << "big holds " << bigCounter << " with counter " << counter;
    EXPECT_TRUE(big == BigValue(bigCounter)) << "big is not one whole value (" << big.size() << " bytes)";
    lastCounter = counter;
  }
}

}  // namespace
}  // namespace tavlo
