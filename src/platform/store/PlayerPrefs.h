// The key-value preference store the game keeps all player state in (PlayerPrefs.GetInt etc.).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/PrefsBackend.h"

namespace tavlo {

// One typed value per key. Setting a key with another type replaces the value and its type;
// reading a key as another type returns the default. Reads see every Set/Delete at once.
//
// Normally every Set/Delete is written through to the store, as its own transaction, before it
// returns, so there is nothing for Save to do. When the store cannot take a write now (another
// process holds its write lock, the disk is full, the file is read-only) the call still returns
// within a few milliseconds: the change stays visible to reads and is queued, and a writer thread
// retries the queue as one transaction, so the file only ever holds a state some moment of this
// run had (a store opened read-only is never retried: its queue is this run's only copy). A kill
// may lose queued changes, never a finished write. CanSave reports a store that
// refuses writes (the first refusal is logged) and Close waits a bounded time for the queue.
//
// Reads come from a copy of the store taken when it was opened, so one process must own a store
// file; a second writer's changes are not seen until the next Open.
class PlayerPrefs {
 public:
  // While one is alive, Set/Delete go to the cache at once (reads see them) but reach the store
  // together, as one transaction, when the outermost one ends: a kill in between keeps all of
  // them or none. A Batch opened inside another joins it. Meant for the game's thread; a change
  // another thread makes meanwhile joins the open batch too.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  static constexpr const char* kDefaultFileName = "prefs.sqlite";

  // Opens (creating) the SQLite store at `path`. A store that can be read but not written is
  // opened for reading: its values show, this run's changes cannot be saved. On failure (logged)
  // the values live in memory for this run and false is returned.
  static bool Open(const std::string& path);
  // Opens Application::persistentDataPath() + "/prefs.sqlite", creating the folder.
  static bool OpenDefault();
  // A fresh empty in-memory store, for tests and for running without saving.
  static void UseInMemory();
  // Takes over `backend` and its current contents. nullptr is the same as Close().
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
  // Writes what is queued (waiting up to kCloseWait; what is still queued then is logged as lost)
  // and releases the store. Using PlayerPrefs afterwards falls back to a fresh in-memory store.
  static void Close();
  // True when a store was opened, set or chosen (not the implicit fallback).
  static bool IsOpen();
  // False while this run's changes cannot be written to the store: it was opened for reading
  // only, it refused the last write, or no store could be read at the path Open was given. True
  // while writes only wait for another process's lock, and again once a refused queue is written.
  // Any thread.
  static bool CanSave();
  // Retries queued changes now and waits up to `maxWait` for them to reach the store; true when
  // every change is in it. Returns early when a retry is refused: waiting helps only a lock.
  static bool Flush(std::chrono::milliseconds maxWait);
  static constexpr std::chrono::milliseconds kCloseWait{2000};

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int def = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float def = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string def = "");
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save() {}
};

}  // namespace tavlo
