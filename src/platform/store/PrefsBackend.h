// The storage seam under PlayerPrefs: typed values by key, and a map-backed store for tests.
#pragma once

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
