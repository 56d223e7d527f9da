// The three settings switches: stored as booleans, announced on every change.
#include "progress/GameSetting.h"

#include "progress/GUIPlayerPrefs.h"

namespace tavlo {
namespace {

using GUI::DevPackage::GUIPlayerPrefs;

// Each setter goes through Store, which writes the preference before raising SettingChange, so a
// listener that reads the switch back finds the new value already stored. The event is raised even
// when the value written equals the old one.
void Store(const char* key, const char* eventText, bool value) {
  GUIPlayerPrefs::SetBool(key, value);
  if (GameSetting::SettingChange.HasListeners()) GameSetting::SettingChange(eventText, value);
}

}  // namespace

// The second argument is the default: a switch never written reads as on.
bool GameSetting::SoundOn() { return GUIPlayerPrefs::GetBool(kSoundKey, true); }
void GameSetting::SetSoundOn(bool value) { Store(kSoundKey, "Sound", value); }
bool GameSetting::MusicOn() { return GUIPlayerPrefs::GetBool(kMusicKey, true); }
void GameSetting::SetMusicOn(bool value) { Store(kMusicKey, "Music", value); }
bool GameSetting::NotificaitonOn() { return GUIPlayerPrefs::GetBool(kNotificationKey, true); }
void GameSetting::SetNotificaitonOn(bool value) { Store(kNotificationKey, "Notification", value); }

}  // namespace tavlo
