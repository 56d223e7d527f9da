// The "Sound" and "Music" switches as the audio components see them; the settings store sits above them.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace tavlo {

// The composition installs the settings store's switches and change event here. Unset, both read as
// on (the stored settings' default) and nothing announces a change.
struct AudioSettings {
  using ChangeHandler = std::function<void(const std::string& name, bool value)>;

  static inline std::function<bool()> soundOn;
  static inline std::function<bool()> musicOn;
  // Subscribes to the store's change event ("Sound", "Music", "Notification" and the new value).
  static inline std::function<Subscription(ChangeHandler)> followChanges;

  static bool SoundOn() { return !soundOn || soundOn(); }
  static bool MusicOn() { return !musicOn || musicOn(); }
};

}  // namespace tavlo
