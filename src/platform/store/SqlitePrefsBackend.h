// The preference store kept in one SQLite file, safe against the process being killed mid-write.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/store/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavlo {

// Durability: WAL journal with synchronous=NORMAL. A write returns only after its commit record
// is in the WAL file, which lives in the OS page cache once the call returns, so killing the
// process at any moment keeps every finished write and rolls back a half-made one. Only an OS
// crash or power cut can drop the last few commits (still never a torn value); FULL would
// fsync on every write to cover that too, at a cost the game pays on every SetInt.
//
// Lock waits: Write waits for another connection's write lock until the deadline it is given;
// Open, Get, All, Set, Delete and DeleteAll wait up to kLockWait.
class SqlitePrefsBackend : public PrefsBackend {
 public:
  static constexpr std::chrono::milliseconds kLockWait{2000};

  // Opens the database at `path`, creating the file, its parent folders and the table. A file
  // that is not a readable preference database is logged, renamed to
  // "<path>.corrupt-<UTC timestamp>" and replaced by a fresh store. An existing store that cannot
  // be written (a read-only folder or file, a full disk) is opened for reading only, logged, and
  // refuses every write. Returns nullptr (logged) when no store can be read at `path`, e.g. the
  // folder cannot be created or another process holds the file locked.
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path);

  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::optional<PrefValue> Get(std::string_view key) override;
  bool Set(std::string_view key, const PrefValue& value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::optional<PrefsMap> All() override;
  PrefsWrite Write(const PrefsChanges& changes, std::chrono::steady_clock::time_point lockDeadline) override;
  bool readOnly() const override { return readOnly_; }
  std::string lastError() const override { return lastError_; }

  const std::string& path() const { return path_; }
  // Where Open moved an unreadable file, or "" when the file was fine.
  const std::string& movedAsidePath() const { return movedAsidePath_; }

 private:
  enum class Access { ReadWrite, ReadOnly, Immutable };

  SqlitePrefsBackend() = default;
  // 0 on success, else the SQLite result code of the step that failed.
  int Setup(Access access);
  void Shutdown();
  bool Fail(const char* what);
  // Runs one cached statement to its end; the SQLite result code.
  int Step(sqlite3_stmt* stmt);
  int WriteKeys(const PrefsChanges& changes);
  // The busy handler: waits in short naps until lockDeadline_.
  static int WaitForLock(void* self, int attempts);

  std::string path_;
  std::string movedAsidePath_;
  std::string lastError_;
  bool readOnly_ = false;
  std::chrono::steady_clock::time_point lockDeadline_{};
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* deleteStmt_ = nullptr;
  sqlite3_stmt* deleteAllStmt_ = nullptr;
  sqlite3_stmt* allStmt_ = nullptr;
};

}  // namespace tavlo
