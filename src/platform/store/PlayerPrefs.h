// The key-value preference store the game keeps all player state in (PlayerPrefs.GetInt etc.).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/PrefsBackend.h"

namespace tavlo {

// One typed value per key. Setting a key with another type replaces the value and its type;
// reading a key as another type returns the default. Every Set/Delete is written through to the
// store before it returns, so there is nothing for Save to do. A write the store refuses is
// logged and leaves the previous value in place.
//
// Reads come from a copy of the store taken when it was opened, so one process must own a store
// file; a second writer's changes are not seen until the next Open.
class PlayerPrefs {
 public:
  static constexpr const char* kDefaultFileName = "prefs.sqlite";

  // Opens (creating) the SQLite store at `path`. On failure (logged) the values live in memory
  // for this run and false is returned.
  static bool Open(const std::string& path);
  // Opens Application::persistentDataPath() + "/prefs.sqlite", creating the folder.
  static bool OpenDefault();
  // A fresh empty in-memory store, for tests and for running without saving.
  static void UseInMemory();
  // Takes over `backend` and its current contents. nullptr is the same as Close().
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
  // Releases the store. Using PlayerPrefs afterwards falls back to a fresh in-memory store.
  static void Close();
  // True when a store was opened, set or chosen (not the implicit fallback).
  static bool IsOpen();
  // False while this run's changes cannot be written to the store.
  static bool CanSave();
  // Waits up to `maxWait` for changes not yet in the store; true when every change is in it.
  static bool Flush(std::chrono::milliseconds maxWait);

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
