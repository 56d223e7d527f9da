// The one way game code asks for a sound effect by clip name ("letter0", "word_right", "hint", ...).
#pragma once

#include <functional>
#include <string>

namespace tavlo {

// Game code calls PlayAudioEffect wherever a sound belongs, so every call is in place before the
// sound manager's scene object and its clips exist. Until then a request plays nothing and logs
// nothing: the board is fully playable in silence, and a missing sound is not an error.
class SoundManager {
 public:
  // Plays clip "AudioClip/<name>" on the effect source (a new effect cuts the previous one off).
  static void PlayAudioEffect(const std::string& name, bool loop = false) {
    if (effectRequested) effectRequested(name, loop);
  }
  // Plays clip "AudioClip/<name>" on the interface source ("click", "play"), beside the effects.
  static void PlayUIAudio(const std::string& name) {
    if (uiRequested) uiRequested(name);
  }
  // Told about every request; tests record the sounds a play asked for. Nothing is installed in the game.
  static inline std::function<void(const std::string& name, bool loop)> effectRequested;
  static inline std::function<void(const std::string& name)> uiRequested;
};

}  // namespace tavlo
