// PlayerPrefs over a PrefsBackend: a read cache holding the store's values with this run's changes,
// writes through at once, and a writer thread for the writes the store cannot take right now.
#include "platform/store/PlayerPrefs.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/Application.h"
#include "platform/store/SqlitePrefsBackend.h"

namespace tavlo {
namespace {

using Clock = std::chrono::steady_clock;

// How long a write on the caller's thread (the frame) may wait for another process's lock before
// it is queued instead.
constexpr std::chrono::milliseconds kFrameLockWait{4};
// The writer thread waits longer for the lock per try, then pauses before the next try: briefly
// behind a lock, longer on a store that refused (a full disk does not clear up in milliseconds).
constexpr std::chrono::milliseconds kWriterLockWait{500};
constexpr std::chrono::milliseconds kBusyPause{50};
constexpr std::chrono::milliseconds kRefusedPause{2000};

struct PrefsState {
  // Game code is single-threaded, but a worker finishing a download may record a value, and the
  // writer thread takes the queue.
  std::mutex mutex;
  std::unique_ptr<PrefsBackend> backend;
  // The backend's values with every change of this run, queued ones included; a read never fails
  // mid-game because the disk hiccuped.
  PrefsMap cache;
  bool explicitlyOpened = false;
  // No store could be read at the opened path, so this run's values live in memory only.
  bool storeMissing = false;

  // Changes not yet in the backend. While it is not empty, or the writer holds a batch taken from
  // it, nothing else writes to the backend, so changes land in the order they were made.
  PrefsChanges pending;
  bool writing = false;
  // The backend refused the latest write (not just waited for a lock).
  bool refused = false;
  // Tries of the writer are numbered as they start; the number of the last refused one.
  uint64_t triesStarted = 0;
  uint64_t lastRefusedTry = 0;
  bool hurry = false;  // a Flush waits: try now, not after the pause
  // Open Batch scopes, and what they changed so far; handed to Submit as one when the count drops
  // to 0.
  int batchDepth = 0;
  PrefsChanges batched;
  bool stop = false;
  std::condition_variable wake;      // to the writer
  std::condition_variable progress;  // to Flush: a try ended
  std::thread writer;

  ~PrefsState() {
    std::unique_lock<std::mutex> lock(mutex);
    StopWriter(lock);
  }

  // Caller holds the mutex through `lock`.
  void StopWriter(std::unique_lock<std::mutex>& lock) {
    if (!writer.joinable()) return;
    stop = true;
    wake.notify_all();
    lock.unlock();
    writer.join();
    lock.lock();
    stop = false;
  }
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

std::string Reason(const std::string& reason) { return reason.empty() ? "" : " (" + reason + ")"; }
std::string Reason(const PrefsBackend& backend) { return Reason(backend.lastError()); }

// Caller holds the mutex.
void NoteRefused(PrefsState& state, const std::string& what, const std::string& reason) {
  if (state.refused) return;  // once, not on every write of a full disk
  state.refused = true;
  Debug::LogError("PlayerPrefs: could not " + what + Reason(reason) +
                  "; this run's changes are kept in memory and saved once the store takes writes again");
}

void RunWriter(PrefsState& state) {
  std::unique_lock<std::mutex> lock(state.mutex);
  while (!state.stop) {
    if (state.pending.empty()) {
      state.wake.wait(lock, [&] { return state.stop || !state.pending.empty(); });
      continue;
    }
    PrefsChanges batch = std::move(state.pending);
    state.pending = PrefsChanges();
    state.writing = true;
    state.hurry = false;
    const uint64_t attempt = ++state.triesStarted;
    PrefsBackend* backend = state.backend.get();
    // Reads and new changes go on while this try waits for the lock or the disk.
    lock.unlock();
    const PrefsWrite result = backend->Write(batch, Clock::now() + kWriterLockWait);
    const std::string error = result == PrefsWrite::Refused ? backend->lastError() : "";
    lock.lock();
    state.writing = false;
    if (result == PrefsWrite::Written) {
      if (state.refused)
        Debug::Log("PlayerPrefs: the store takes writes again; this run's changes are saved");
      state.refused = false;
    } else {
      batch.Add(std::move(state.pending));
      state.pending = std::move(batch);
      if (result == PrefsWrite::Refused) {
        state.lastRefusedTry = attempt;
        NoteRefused(state, "save this run's changes", error);
      }
    }
    state.progress.notify_all();
    if (result != PrefsWrite::Written) {
      state.wake.wait_for(lock, result == PrefsWrite::Busy ? kBusyPause : kRefusedPause,
                          [&] { return state.stop || state.hurry; });
    }
  }
}

// Caller holds the mutex, and the cache already shows `change`.
void Submit(PrefsState& state, PrefsChanges change, const std::string& what) {
  if (state.batchDepth > 0) {
    state.batched.Add(std::move(change));
    return;
  }
  PrefsBackend& backend = *state.backend;
  if (backend.readOnly()) {
    // Kept so that Close can report what this run could not save.
    state.pending.Add(std::move(change));
    return;
  }
  if (!state.pending.empty() || state.writing) {
    state.pending.Add(std::move(change));
    state.wake.notify_one();
    return;
  }
  const PrefsWrite result = backend.Write(change, Clock::now() + kFrameLockWait);
  if (result == PrefsWrite::Written) return;
  state.pending = std::move(change);
  if (result == PrefsWrite::Refused) NoteRefused(state, what, backend.lastError());
  if (!state.writer.joinable()) state.writer = std::thread([&state] { RunWriter(state); });
  state.wake.notify_one();
}

// Caller holds the mutex through `lock`. True when every change is in the backend.
bool FlushLocked(PrefsState& state, std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
  auto done = [&] { return state.pending.empty() && !state.writing; };
  if (done()) return true;
  if (!state.backend || state.backend->readOnly() || !state.writer.joinable()) return false;
  const uint64_t begun = state.triesStarted;
  while (!done()) {
    // A store that refused a try made after this flush began will refuse the next one too.
    if (state.lastRefusedTry > begun) return false;
    state.hurry = true;
    state.wake.notify_one();
    if (state.progress.wait_until(lock, deadline) == std::cv_status::timeout) return done();
  }
  return true;
}

// Caller holds the mutex through `lock`. Writes what is queued for the current backend, within
// kCloseWait, and stops the writer; what could not be written is reported as lost.
void Retire(PrefsState& state, std::unique_lock<std::mutex>& lock) {
  // A store swapped inside a batch: what the batch changed so far belongs to the old store.
  if (state.backend && !state.batched.empty()) state.pending.Add(std::move(state.batched));
  state.batched = PrefsChanges();
  if (!state.backend) return;
  FlushLocked(state, lock, Clock::now() + PlayerPrefs::kCloseWait);
  state.StopWriter(lock);
  if (!state.pending.empty()) {
    Debug::LogError("PlayerPrefs: " + std::to_string(state.pending.size()) +
                    " changes of this run could not be saved" + Reason(*state.backend));
  }
  state.pending = PrefsChanges();
  state.refused = false;
  state.hurry = false;
  state.triesStarted = state.lastRefusedTry = 0;
}

// Caller holds the mutex through `lock`.
void Install(PrefsState& state, std::unique_lock<std::mutex>& lock, std::unique_ptr<PrefsBackend> backend,
             bool explicitlyOpened) {
  Retire(state, lock);
  state.cache.clear();
  state.storeMissing = false;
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
  state.storeMissing = true;
}

// Caller holds the mutex through `lock`.
PrefsBackend& Backend(PrefsState& state, std::unique_lock<std::mutex>& lock) {
  if (!state.backend) {
    Debug::LogWarning(
        "PlayerPrefs: used before a store was opened; values are kept in memory and lost at exit");
    Install(state, lock, std::make_unique<MemoryPrefsBackend>(), false);
  }
  return *state.backend;
}

void Write(std::string_view key, PrefValue value) {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  Backend(state, lock);
  auto it = state.cache.find(key);
  if (it == state.cache.end()) {
    state.cache.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  PrefsChanges change;
  change.Set(key, std::move(value));
  Submit(state, std::move(change), "store " + ForLog(key));
}

template <typename T>
T Read(std::string_view key, T def) {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  Backend(state, lock);
  auto it = state.cache.find(key);
  if (it == state.cache.end()) return def;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return def;
}

}  // namespace

PlayerPrefs::Batch::Batch() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  ++state.batchDepth;
}

PlayerPrefs::Batch::~Batch() {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (--state.batchDepth > 0 || state.batched.empty()) return;
  PrefsChanges changes = std::move(state.batched);
  state.batched = PrefsChanges();
  const std::string what = "store " + std::to_string(changes.size()) + " changes made together";
  Backend(state, lock);
  Submit(state, std::move(changes), what);
}

bool PlayerPrefs::Open(const std::string& path) {
  std::unique_ptr<SqlitePrefsBackend> backend = SqlitePrefsBackend::Open(path);
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (!backend) {
    Debug::LogError("PlayerPrefs: no store at " + path + "; this run's values are kept in memory only");
    Install(state, lock, std::make_unique<MemoryPrefsBackend>(), false);
    state.storeMissing = true;
    return false;
  }
  Install(state, lock, std::move(backend), true);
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
  std::unique_lock<std::mutex> lock(state.mutex);
  Install(state, lock, std::move(backend), true);
}

void PlayerPrefs::Close() { SetBackend(nullptr); }

bool PlayerPrefs::IsOpen() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.explicitlyOpened;
}

bool PlayerPrefs::CanSave() {
  PrefsState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.storeMissing || state.refused) return false;
  return !state.backend || !state.backend->readOnly();
}

bool PlayerPrefs::Flush(std::chrono::milliseconds maxWait) {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  return FlushLocked(state, lock, Clock::now() + maxWait);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  Backend(state, lock);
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
  std::unique_lock<std::mutex> lock(state.mutex);
  Backend(state, lock);
  auto it = state.cache.find(key);
  if (it != state.cache.end()) state.cache.erase(it);
  PrefsChanges change;
  change.Delete(key);
  Submit(state, std::move(change), "delete " + ForLog(key));
}

void PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  Backend(state, lock);
  state.cache.clear();
  PrefsChanges change;
  change.DeleteAll();
  Submit(state, std::move(change), "delete all keys");
}

}  // namespace tavlo
