// The sound, music and notification switches, kept in the preference store.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// Scene singleton. The switches are static so that audio and notification code can read them before
// or without the settings object; every write raises SettingChange with "Sound", "Music" or
// "Notification" and the new value.
class GameSetting : public SingleInstance<GameSetting> {
 public:
  static constexpr const char* kSoundKey = "mirevale_sound_setting";
  static constexpr const char* kMusicKey = "mirevale_music_setting";
  static constexpr const char* kNotificationKey = "notification_setting";

  static inline Event<const std::string&, bool> SettingChange;

  static bool SoundOn();
  static void SetSoundOn(bool value);
  static bool MusicOn();
  static void SetMusicOn(bool value);
  static bool NotificaitonOn();
  static void SetNotificaitonOn(bool value);

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
};

}  // namespace tavlo
