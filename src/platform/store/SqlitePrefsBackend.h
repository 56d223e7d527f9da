// The preference store kept in one SQLite file, safe against the process being killed mid-write.
#pragma once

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
class SqlitePrefsBackend : public PrefsBackend {
 public:
  // Opens the database at `path`, creating the file, its parent folders and the table. A file
  // that is not a readable preference database is logged, renamed to
  // "<path>.corrupt-<UTC timestamp>" and replaced by a fresh store. Returns nullptr (logged) when
  // no store can be opened at `path`, e.g. the folder is not writable or another process holds
  // the file locked.
  static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path);

  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::optional<PrefValue> Get(std::string_view key) override;
  bool Set(std::string_view key, const PrefValue& value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::optional<PrefsMap> All() override;
  std::string lastError() const override { return lastError_; }

  const std::string& path() const { return path_; }
  // Where Open moved an unreadable file, or "" when the file was fine.
  const std::string& movedAsidePath() const { return movedAsidePath_; }

 private:
  SqlitePrefsBackend() = default;
  // 0 on success, else the SQLite result code of the step that failed.
  int Setup();
  void Shutdown();
  bool Fail(const char* what);

  std::string path_;
  std::string movedAsidePath_;
  std::string lastError_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* deleteStmt_ = nullptr;
  sqlite3_stmt* deleteAllStmt_ = nullptr;
  sqlite3_stmt* allStmt_ = nullptr;
};

}  // namespace tavlo
