// The map-backed preference store.
#include "platform/store/PrefsBackend.h"

namespace tavlo {

// Also replaces a recorded deletion, so deleting a key and then setting it ends up as just the
// set.
void PrefsChanges::Set(std::string_view key, PrefValue value) {
  auto it = keys.find(key);
  if (it == keys.end()) {
    keys.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void PrefsChanges::Delete(std::string_view key) {
  // After DeleteAll the key is gone anyway; without it the store may still hold the key.
  auto it = keys.find(key);
  if (deleteAllFirst) {
    if (it != keys.end()) keys.erase(it);
  } else if (it == keys.end()) {
    // The nullopt entry is an instruction to delete the key from the store, unlike a missing
    // entry, which leaves the stored value alone.
    keys.emplace(std::string(key), std::nullopt);
  } else {
    it->second = std::nullopt;
  }
}

// Earlier changes are dropped because the wipe would undo them; sets made afterwards collect in
// keys and are applied after it.
void PrefsChanges::DeleteAll() {
  keys.clear();
  deleteAllFirst = true;
}

void PrefsChanges::Add(PrefsChanges&& newer) {
  if (newer.deleteAllFirst) {
    *this = std::move(newer);
    return;
  }
  // Replaying through Set and Delete respects this object's own deleteAllFirst: a wipe followed by
  // a=1, with a newer delete of a on top, shrinks to the wipe alone.
  for (auto& [key, value] : newer.keys) {
    if (value) {
      Set(key, std::move(*value));
    } else {
      Delete(key);
    }
  }
}

// The wipe has to run before the keys, or it would erase values just set. The deadline is unused
// here, and Busy is not returned.
PrefsWrite PrefsBackend::Write(const PrefsChanges& changes, std::chrono::steady_clock::time_point) {
  if (changes.deleteAllFirst && !DeleteAll()) return PrefsWrite::Refused;
  for (const auto& [key, value] : changes.keys) {
    if (!(value ? Set(key, *value) : Delete(key))) return PrefsWrite::Refused;
  }
  return PrefsWrite::Written;
}

std::optional<PrefValue> MemoryPrefsBackend::Get(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryPrefsBackend::Set(std::string_view key, const PrefValue& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  return true;
}

bool MemoryPrefsBackend::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

bool MemoryPrefsBackend::DeleteAll() {
  values_.clear();
  return true;
}

// Returns a copy, so a caller may move the entries out without emptying this store.
std::optional<PrefsMap> MemoryPrefsBackend::All() { return values_; }

}  // namespace tavlo
