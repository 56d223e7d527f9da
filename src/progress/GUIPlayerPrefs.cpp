// Booleans and dates kept in the preference store as integers and en-US text.
#include "progress/GUIPlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo::GUI::DevPackage {

// Converts booleans and dates to the integer and string entries of PlayerPrefs and back, while
// plain strings and integers pass straight through. No value is cached here, so a read reflects
// what the store holds at that moment.
GUIPlayerPrefs& GUIPlayerPrefs::Instance() {
  static GUIPlayerPrefs instance;
  return instance;
}

bool GUIPlayerPrefs::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }

void GUIPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(key, value);
}

std::string GUIPlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
  return PlayerPrefs::GetString(key, std::move(defaultValue));
}

void GUIPlayerPrefs::SetInt(std::string_view key, int value) { PlayerPrefs::SetInt(key, value); }

int GUIPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue);
}

void GUIPlayerPrefs::SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// The default is turned into 1 or 0 first, so an absent key and a stored number go through the
// same test: a stored 2 gives false even when the default is true.
bool GUIPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void GUIPlayerPrefs::SetDate(std::string_view key, const DateTime& value) {
  PlayerPrefs::SetString(key, value.ToString());
}

DateTime GUIPlayerPrefs::GetDate(std::string_view key, const DateTime& defaultValue) {
  std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return defaultValue;
  // Parsing fills a local, so a failed attempt cannot hand a half-filled date to the caller.
  DateTime parsed;
  if (!DateTime::TryParse(text, parsed)) {
    Debug::LogError("[GUIPlayerPrefs] the date stored under '" + std::string(key) + "' does not parse in " +
                    culture + ": '" + text + "'");
    return defaultValue;
  }
  return parsed;
}

}  // namespace tavlo::GUI::DevPackage
