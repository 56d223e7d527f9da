// The storage seam under PlayerPrefs: typed values by key, and a map-backed store for tests.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavlo {

// One key holds exactly one of these; the alternative is the value's type.
using PrefValue = std::variant<int, float, std::string>;
// std::less<> so lookups can take a string_view without building a std::string.
using PrefsMap = std::map<std::string, PrefValue, std::less<>>;

// Changes not yet in a store, as the store should end up after all of them: optionally emptied, then
// each key set to its value or deleted (nullopt). A newer change of a key replaces the older one.
struct PrefsChanges {
  bool deleteAllFirst = false;
  std::map<std::string, std::optional<PrefValue>, std::less<>> keys;

  bool empty() const { return !deleteAllFirst && keys.empty(); }
  size_t size() const { return keys.size() + (deleteAllFirst ? 1 : 0); }
  void Set(std::string_view key, PrefValue value);
  void Delete(std::string_view key);
  void DeleteAll();
  // Puts `newer` on top of these changes.
  void Add(PrefsChanges&& newer);
};

enum class PrefsWrite {
  Written,
  // Another connection holds the store's write lock; the same write may succeed later.
  Busy,
  // The store cannot take it (read-only, full, failing); lastError() says why.
  Refused,
};

// Where preference values live. Every mutating call is all-or-nothing: it returns false and
// leaves the stored data as it was when the write could not be made durable.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // nullopt when the key is absent or could not be read.
  virtual std::optional<PrefValue> Get(std::string_view key) = 0;
  virtual bool Set(std::string_view key, const PrefValue& value) = 0;
  // Deleting an absent key succeeds.
  virtual bool Delete(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  // Every stored entry; nullopt when the store could not be read.
  virtual std::optional<PrefsMap> All() = 0;
  // Makes all of `changes` in one step (a store with transactions: all or nothing), waiting for
  // another connection's write lock no later than `lockDeadline`. This default goes through
  // Set/Delete/DeleteAll and stops at the first refusal.
  virtual PrefsWrite Write(const PrefsChanges& changes, std::chrono::steady_clock::time_point lockDeadline);
  // True when the store was opened for reading only: every Write is refused.
  virtual bool readOnly() const { return false; }

  // Why the last call failed, for the caller's log line.
  virtual std::string lastError() const { return {}; }
};

// Keeps everything in a map: for tests and for running without a data folder.
class MemoryPrefsBackend : public PrefsBackend {
 public:
  std::optional<PrefValue> Get(std::string_view key) override;
  bool Set(std::string_view key, const PrefValue& value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::optional<PrefsMap> All() override;

 private:
  PrefsMap values_;
};

}  // namespace tavlo
