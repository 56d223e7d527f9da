// The map-backed preference store.
#include "platform/store/PrefsBackend.h"

namespace tavlo {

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

std::optional<PrefsMap> MemoryPrefsBackend::All() { return values_; }

}  // namespace tavlo
