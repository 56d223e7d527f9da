// PlayerPrefs over a PrefsBackend, with a read cache that only ever holds what the store accepted.
#include "platform/store/PlayerPrefs.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/store/Application.h"
#include "platform/store/SqlitePrefsBackend.h"

namespace tavlo {
namespace {

struct PrefsState {
  // Game code is single-threaded, but a worker finishing a download may record a value.
  std::mutex mutex;
  std::unique_ptr<PrefsBackend> backend;
  // Mirrors the backend; a read never fails mid-game because the disk hiccuped.
  PrefsMap cache;
  bool explicitlyOpened = false;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

std::string ForLog(std::string_view key) {
  constexpr size_t kMax = 80;
  if (key.size() <= kMax) return "'" + std::string(key) + "'";
  return "'" + std::string(key.substr(0, kMax)) + "...'";
}

std::string Reason(const PrefsBackend& backend) {
  std::string reason = backend.lastError();
  return reason.empty() ? "" : " (" + reason + ")";
}

// Caller holds the mutex.
void Install(PrefsState& state, std::unique_ptr<PrefsBackend> backend, bool explicitlyOpened) {
  state.cache.clear();
  state.backend = std::move(backend);
  state.explicitlyOpened = explicitlyOpened && state.backend != nullptr;
  if (!state.backend) return;
  if (auto all = state.backend->All()) {
    state.cache = std::move(*all);
    return;
  }
  // Running on an empty view of a store we cannot read would write defaults over the player's
  // real values, so this run keeps its values in memory instead.
  Debug::LogError("PlayerPrefs: could not read the stored values" + Reason(*state.backend) +
                  "; this run's values are kept in memory only");
  state.backend = std::make_unique<MemoryPrefsBackend>();
  state.explicitlyOpened = false;
}

// Caller holds the mutex.
PrefsBackend& Backend(PrefsState& state) {
  if (!state.backend) {
    Debug::LogWarning(
        "PlayerPrefs: used before a store was opened; values are kept in memory and lost at exit");
    Install(state, std::make_unique<MemoryPrefsBackend>(), false);
  }
  return *state.backend;
}

void Write(std::string_view key, PrefValue value) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  PrefsBackend& backend = Backend(state);
  if (!backend.Set(key, value)) {
    Debug::LogError("PlayerPrefs: could not store " + ForLog(key) + "; it keeps its previous value" +
                    Reason(backend));
    return;
  }
  auto it = state.cache.find(key);
  if (it == state.cache.end()) {
    state.cache.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

template <typename T>
T Read(std::string_view key, T def) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  Backend(state);
  auto it = state.cache.find(key);
  if (it == state.cache.end()) return def;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return def;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
  std::unique_ptr<SqlitePrefsBackend> backend = SqlitePrefsBackend::Open(path);
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!backend) {
    Debug::LogError("PlayerPrefs: no store at " + path + "; this run's values are kept in memory only");
    Install(state, std::make_unique<MemoryPrefsBackend>(), false);
    return false;
  }
  Install(state, std::move(backend), true);
  return state.explicitlyOpened;  // false when its values could not be read
}

bool PlayerPrefs::OpenDefault() {
  // Open creates the folder as well; asking first gives the clearer log line when it cannot.
  Application::EnsurePersistentDataPath();
  return Open(Application::persistentDataPath() + "/" + kDefaultFileName);
}

void PlayerPrefs::UseInMemory() { SetBackend(std::make_unique<MemoryPrefsBackend>()); }

void PlayerPrefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  Install(state, std::move(backend), true);
}

void PlayerPrefs::Close() { SetBackend(nullptr); }

bool PlayerPrefs::IsOpen() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.explicitlyOpened;
}

bool PlayerPrefs::CanSave() { return true; }
bool PlayerPrefs::Flush(std::chrono::milliseconds) { return true; }

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  Backend(state);
  return state.cache.find(key) != state.cache.end();
}

int PlayerPrefs::GetInt(std::string_view key, int def) { return Read<int>(key, def); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Write(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Read<float>(key, def); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
  return Read<std::string>(key, std::move(def));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Write(key, PrefValue(std::in_place_type<std::string>, value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  PrefsBackend& backend = Backend(state);
  if (!backend.Delete(key)) {
    Debug::LogError("PlayerPrefs: could not delete " + ForLog(key) + "; it keeps its value" + Reason(backend));
    return;
  }
  auto it = state.cache.find(key);
  if (it != state.cache.end()) state.cache.erase(it);
}

void PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  PrefsBackend& backend = Backend(state);
  if (!backend.DeleteAll()) {
    Debug::LogError("PlayerPrefs: could not delete all keys; the store is unchanged" + Reason(backend));
    return;
  }
  state.cache.clear();
}

}  // namespace tavlo
