// The background music: one looping source of its own, following the "Music" setting.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tavlo {

class AudioSource;

class BGMControl : public Behaviour {
 public:
  static constexpr const char* kMusicClip = "background_music";
  // Under the effects, so the letters and the words stand out over the music.
  static constexpr float kVolume = 0.45f;

  // The element's source, added when the element has none.
  AudioSource* audioSource = nullptr;

  void Awake() override;
  // Plays the music when it is on, and follows the setting from now on.
  void Start() override;
  void OnSettingChange(const std::string& name, bool value);

 private:
  void PlayFromStart();
};

}  // namespace tavlo
