// The SQLite preference store: schema, statements, and moving an unreadable file out of the way.
#include "platform/store/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// Stored in the kind column so that a float 2.0 and an int 2 stay different values.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// Keys can be anything a caller builds; keep log lines readable.
std::string ForLog(std::string_view key) {
  constexpr size_t kMax = 80;
  if (key.size() <= kMax) return "'" + std::string(key) + "'";
  return "'" + std::string(key.substr(0, kMax)) + "...'";
}

// Statements are cached, so each use must leave them reset and without pointers into the
// caller's strings (those are bound SQLITE_STATIC).
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

bool BindKey(sqlite3_stmt* stmt, int index, std::string_view key) {
  return sqlite3_bind_text64(stmt, index, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// nullopt for a row this code did not write (a hand-edited or foreign table).
std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn) {
  const int kind = sqlite3_column_int(stmt, kindColumn);
  const int storage = sqlite3_column_type(stmt, valueColumn);
  switch (kind) {
    case kKindInt: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return PrefValue(std::in_place_type<int>, static_cast<int>(v));
    }
    case kKindFloat:
      // SQLite stores a NaN as NULL.
      if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
      return PrefValue(static_cast<float>(sqlite3_column_double(stmt, valueColumn)));
    case kKindString: {
      if (storage != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
      const int bytes = sqlite3_column_bytes(stmt, valueColumn);
      return PrefValue(std::string(text ? text : "", static_cast<size_t>(bytes)));
    }
    default:
      return std::nullopt;
  }
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the database (and the journal files that belong to it, so SQLite can still open the
// copy with its last commits) to an unused "<path>.corrupt-<stamp>" name. "" on failure.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target;
  std::error_code ec;
  for (int n = 0;; ++n) {
    target = n == 0 ? base : base + "-" + std::to_string(n);
    if (fs::exists(target + "-wal", ec)) continue;
    // NOREPLACE so an earlier copy with the same stamp is never overwritten, even by a race.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) break;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {  // the file system cannot promise it; check first
      if (fs::exists(target, ec)) continue;
      if (std::rename(path.c_str(), target.c_str()) == 0) break;
    }
    Debug::LogError("PlayerPrefs: could not move the unreadable database " + path + " to " + target + ": " +
                    std::strerror(errno));
    return "";
  }
  // A stale WAL would be replayed into the fresh database, so it must not stay behind.
  for (const char* suffix : {"-wal", "-journal"}) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      Debug::LogError("PlayerPrefs: could not move " + path + suffix + " aside: " + ec.message());
      fs::remove(path + suffix, ec);
    }
  }
  fs::remove(path + "-shm", ec);
  return target;
}

// Errors that say the file's contents are the problem, as opposed to the system (locks, disk
// space, permissions, file handles) where moving a good file aside would lose the player's data.
bool IsContentError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Errors that say this file cannot be written here (permissions, a read-only mount, no space, a
// journal that cannot be created), while reading it may still work.
bool IsWriteError(int rc) {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

bool IsLockError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The path as an SQLite URI filename.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

}  // namespace

namespace {

// Byte 18 of a database header is the file format SQLite must know to write the file (1 rollback
// journal, 2 WAL); a larger one makes SQLite open the file read-only.
bool HasUnknownWriteFormat(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char header[20] = {};
  const ssize_t got = pread(fd, header, sizeof header, 0);
  close(fd);
  static const char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
  return got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kMagic, sizeof kMagic) == 0 &&
         header[18] > 2;
}

}  // namespace

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      Debug::LogError("PlayerPrefs: cannot create the folder " + parent.string() + ": " + ec.message());
      return nullptr;
    }
  }

  std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend());
  backend->path_ = path;
  int rc = backend->Setup(Access::ReadWrite);
  std::string writeError = backend->readOnly_ ? "the file is read-only" : "";
  if (rc != SQLITE_OK && IsWriteError(rc) && fs::is_regular_file(path, ec)) {
    // The player's game is still there to be read; only this run's changes cannot be kept.
    writeError = backend->lastError_;
    backend->Shutdown();
    rc = backend->Setup(Access::ReadOnly);
    // Reading a WAL database opens its journal, which a read-only folder cannot create. Without a
    // journal left behind the file alone holds every commit, so it can be read as it stands.
    if (rc != SQLITE_OK && !fs::exists(path + "-wal", ec)) {
      backend->Shutdown();
      rc = backend->Setup(Access::Immutable);
    }
  }
  if (rc == SQLITE_OK) {
    if (backend->readOnly_) {
      Debug::LogError("PlayerPrefs: cannot write the preference database " + path + " (" + writeError +
                      "); reading it, and this run's changes will not be saved");
    }
    return backend;
  }

  // A file that opens but holds something other than our table is as unusable as a corrupt one.
  const bool unreadable = IsContentError(rc) || rc == SQLITE_SCHEMA;
  const std::string reason = backend->lastError_;
  backend->Shutdown();
  if (!unreadable || !fs::is_regular_file(path, ec)) {
    Debug::LogError("PlayerPrefs: cannot open the preference database " + path + ": " + reason);
    return nullptr;
  }

  const std::string aside = MoveAside(path);
  if (aside.empty()) {
    Debug::LogError("PlayerPrefs: the preference database " + path + " is unreadable (" + reason +
                    ") and was left untouched");
    return nullptr;
  }
  Debug::LogError("PlayerPrefs: the preference database " + path + " is unreadable (" + reason +
                  "); moved it to " + aside + " and started a fresh store");
  backend->movedAsidePath_ = aside;
  rc = backend->Setup(Access::ReadWrite);
  if (rc != SQLITE_OK) {
    Debug::LogError("PlayerPrefs: cannot create a fresh preference database at " + path + ": " +
                    backend->lastError_);
    return nullptr;
  }
  return backend;
}

SqlitePrefsBackend::~SqlitePrefsBackend() { Shutdown(); }

int SqlitePrefsBackend::Setup(Access access) {
  auto fail = [this](int rc, const std::string& what) {
    lastError_ = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };

  readOnly_ = access != Access::ReadWrite;
  int rc = SQLITE_OK;
  switch (access) {
    case Access::ReadWrite:
      rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case Access::ReadOnly:
      rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
      break;
    case Access::Immutable:
      rc = sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      break;
  }
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game (or a tool) may hold the write lock for a moment.
  sqlite3_busy_handler(db_, &SqlitePrefsBackend::WaitForLock, this);
  lockDeadline_ = std::chrono::steady_clock::now() + kLockWait;

  // Nothing may write to the file before it is known to be ours: an unreadable file is moved
  // aside exactly as it was found. integrity_check is the first read, so a foreign file fails here,
  // and it also finds damage inside pages, which would otherwise only show mid-game. quick_check
  // is not enough: it misses keys out of order, where a write misses the stored key and adds a
  // second row, and the old value can come back at the next start. The store is small, so the
  // full check costs little.
  //
  // The statement is our own and valid, so a plain error on this first read can only come from what
  // the file holds (a header naming a schema format SQLite does not know, for one); that makes the
  // file unreadable, not the system. SQLite also answers some damaged schema records with
  // out-of-memory; a real shortage while reading a file this small is not plausible, and the file
  // is kept as it was found in any case.
  auto failCheck = [&fail](int checkRc) {
    const int code = fail(checkRc, "check");
    return code == SQLITE_ERROR || (code & 0xff) == SQLITE_NOMEM ? SQLITE_NOTADB : code;
  };
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return failCheck(rc);
  std::string verdict;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    verdict = text ? text : "";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return failCheck(rc);
  if (verdict != "ok") {
    // SQLite lists one problem per line; keep the log entry on one line.
    for (char& c : verdict) {
      if (c == '\n') c = ';';
    }
    if (verdict.size() > 300) verdict = verdict.substr(0, 300) + "...";
    lastError_ = "integrity check: " + verdict;
    return SQLITE_CORRUPT;
  }
  // A header that asks for a write format SQLite does not know makes it treat the file as read-only,
  // so no value would ever be stored: such a file is unreadable for a store. The header is read
  // itself, because a file the system keeps us from writing (a read-only disk, which is read as it
  // stands) looks the same to SQLite.
  if (HasUnknownWriteFormat(path_)) {
    lastError_ = "check: the file's header keeps SQLite from writing to it";
    return SQLITE_NOTADB;
  }

  // A table named prefs that lacks our columns belongs to something else. Names in SQL ignore case, so
  // "PREFS" is the same table.
  rc = sqlite3_prepare_v2(
      db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs' COLLATE NOCASE", -1,
      &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "read schema");
  rc = sqlite3_step(stmt);
  const bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "read schema");
  if (hasTable) {
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
      const int code = fail(rc, "read schema");
      // Plain SQLITE_ERROR here is "no such column"; busy or out-of-memory stay as they are.
      return code == SQLITE_ERROR ? SQLITE_SCHEMA : code;
    }
  }

  // A trigger on the table would change or refuse what is written, and a view or index holding its
  // name would keep the table from being created, all without the file looking damaged: such a file
  // is not ours either, and using it would lose every value written this run.
  rc = sqlite3_prepare_v2(db_,
                          "SELECT count(*) FROM sqlite_schema WHERE (type = 'trigger' AND tbl_name = 'prefs' "
                          "COLLATE NOCASE) OR (type <> 'table' AND name = 'prefs' COLLATE NOCASE)",
                          -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "read schema");
  rc = sqlite3_step(stmt);
  const bool hasForeignObjects = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "read schema");
  if (hasForeignObjects) {
    lastError_ = "read schema: the file has its own trigger or view on prefs";
    return SQLITE_SCHEMA;
  }

  if (readOnly_) {
    // Nothing to create; a store that never got its table reads as empty.
    rc = sqlite3_prepare_v2(
        db_,
        hasTable ? "SELECT kind, value FROM prefs WHERE key = ?1" : "SELECT 0, NULL WHERE ?1 IS NULL AND 0",
        -1, &getStmt_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    rc = sqlite3_prepare_v2(db_,
                            hasTable ? "SELECT key, kind, value FROM prefs" : "SELECT '', 0, NULL WHERE 0",
                            -1, &allStmt_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
    lastError_.clear();
    return SQLITE_OK;
  }

  rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "set journal mode");
  rc = sqlite3_step(stmt);
  std::string mode;
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    mode = text ? text : "";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "set journal mode");
  if (mode != "wal") {
    // The rollback journal is still atomic per write, only slower.
    Debug::LogWarning("PlayerPrefs: " + path_ + " could not use WAL journaling (got '" + mode + "')");
  }

  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "set synchronous");
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "create table");

  struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {
      {&getStmt_, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&setStmt_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&deleteStmt_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAllStmt_, "DELETE FROM prefs"},
      {&allStmt_, "SELECT key, kind, value FROM prefs"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v2(db_, s.sql, -1, s.target, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare");
  }
  // A read-only file opens for writing without complaint and refuses only the first write.
  readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
  lastError_.clear();
  return SQLITE_OK;
}

int SqlitePrefsBackend::WaitForLock(void* self, int) {
  const auto deadline = static_cast<SqlitePrefsBackend*>(self)->lockDeadline_;
  const auto now = std::chrono::steady_clock::now();
  if (now >= deadline) return 0;
  std::this_thread::sleep_for(
      std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(1)));
  return 1;
}

void SqlitePrefsBackend::Shutdown() {
  for (sqlite3_stmt** stmt : {&getStmt_, &setStmt_, &deleteStmt_, &deleteAllStmt_, &allStmt_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePrefsBackend::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  return false;
}

std::optional<PrefValue> SqlitePrefsBackend::Get(std::string_view key) {
  lockDeadline_ = std::chrono::steady_clock::now() + kLockWait;
  StatementUse use{getStmt_};
  if (!BindKey(getStmt_, 1, key)) {
    Fail("read");
    return std::nullopt;
  }
  const int rc = sqlite3_step(getStmt_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Fail("read");
    return std::nullopt;
  }
  auto value = ReadValue(getStmt_, 0, 1);
  if (!value) lastError_ = "read: the stored value of " + ForLog(key) + " is malformed";
  return value;
}

bool SqlitePrefsBackend::Set(std::string_view key, const PrefValue& value) {
  PrefsChanges changes;
  changes.Set(key, value);
  return Write(changes, std::chrono::steady_clock::now() + kLockWait) == PrefsWrite::Written;
}

bool SqlitePrefsBackend::Delete(std::string_view key) {
  PrefsChanges changes;
  changes.Delete(key);
  return Write(changes, std::chrono::steady_clock::now() + kLockWait) == PrefsWrite::Written;
}

bool SqlitePrefsBackend::DeleteAll() {
  PrefsChanges changes;
  changes.DeleteAll();
  return Write(changes, std::chrono::steady_clock::now() + kLockWait) == PrefsWrite::Written;
}

int SqlitePrefsBackend::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds and runs one statement per change; the first failing result code, with lastError_ set.
int SqlitePrefsBackend::WriteKeys(const PrefsChanges& changes) {
  if (changes.deleteAllFirst) {
    StatementUse use{deleteAllStmt_};
    if (const int rc = Step(deleteAllStmt_); rc != SQLITE_OK) {
      Fail("delete all");
      return rc;
    }
  }
  for (const auto& [key, value] : changes.keys) {
    sqlite3_stmt* stmt = value ? setStmt_ : deleteStmt_;
    StatementUse use{stmt};
    int rc = BindKey(stmt, 1, key) ? SQLITE_OK : SQLITE_RANGE;
    if (rc == SQLITE_OK && value) {
      if (const int* i = std::get_if<int>(&*value)) {
        rc = sqlite3_bind_int(stmt, 2, kKindInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*value)) {
        rc = sqlite3_bind_int(stmt, 2, kKindFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& text = std::get<std::string>(*value);
        rc = sqlite3_bind_int(stmt, 2, kKindString);
        if (rc == SQLITE_OK)
          rc = sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc == SQLITE_OK) rc = Step(stmt);
    if (rc != SQLITE_OK) {
      Fail(value ? "write" : "delete");
      return rc;
    }
  }
  return SQLITE_OK;
}

PrefsWrite SqlitePrefsBackend::Write(const PrefsChanges& changes,
                                     std::chrono::steady_clock::time_point lockDeadline) {
  if (readOnly_) {
    lastError_ = "write: the store was opened for reading only";
    return PrefsWrite::Refused;
  }
  if (changes.empty()) return PrefsWrite::Written;
  lockDeadline_ = lockDeadline;
  int rc;
  if (changes.size() == 1) {
    // A single statement in autocommit mode is its own transaction.
    rc = WriteKeys(changes);
  } else {
    // IMMEDIATE takes the write lock up front, so a busy store fails before anything is written.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Fail("write");
    } else {
      rc = WriteKeys(changes);
      if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail("write");
      }
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
  }
  if (rc == SQLITE_OK) return PrefsWrite::Written;
  return IsLockError(rc) ? PrefsWrite::Busy : PrefsWrite::Refused;
}

std::optional<PrefsMap> SqlitePrefsBackend::All() {
  lockDeadline_ = std::chrono::steady_clock::now() + kLockWait;
  StatementUse use{allStmt_};
  PrefsMap values;
  int rc;
  while ((rc = sqlite3_step(allStmt_)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(allStmt_, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(allStmt_, 0)));
    auto value = ReadValue(allStmt_, 1, 2);
    if (!value) {
      Debug::LogWarning("PlayerPrefs: ignoring the malformed stored value of " + ForLog(key) + " in " +
                        path_);
      continue;
    }
    values.insert_or_assign(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) {
    Fail("read all");
    return std::nullopt;
  }
  return values;
}

}  // namespace tavlo
