// The one way game code asks for a sound by clip name ("letter0", "word_right", "hint", ...).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Singleton.h"
#include "platform/resources/Resources.h"

namespace tavlo {

class AudioSource;

// The click sound kinds of the interface's buttons.
enum class UIAFX { buy_click = 0, close_click = 1, ui_click = 2, play_click = 3, next_click = 4 };

// Scene singleton on an element holding the effect source. Game code calls the static entry points
// wherever a sound belongs, with or without the manager in the scene: without it (or with the "Sound"
// setting off) a request plays nothing, and the board stays fully playable in silence.
class SoundManager : public SingleInstance<SoundManager> {
 public:
  static constexpr const char* kClipFolder = "AudioClip/";
  static constexpr float kEffectVolume = 0.6f;
  static constexpr float kInterfaceVolume = 1.0f;

  // Clip name -> loaded clip, filled on first use; a clip that is not packaged stays here as null, so
  // it is looked for once.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> soundDictionary;
  AudioSource* audioSourceEffect = nullptr;
  // Created on first use, beside the effect source, so an interface click never cuts an effect off.
  AudioSource* uiAudioSource = nullptr;

  std::shared_ptr<const AudioClip> clipForName(const std::string& name);

  // Plays clip "AudioClip/<name>" on the effect source: a new effect cuts the previous one off.
  static void PlayAudioEffect(const std::string& name, bool loop = false);
  static void StopAudioEffect();
  // "click" for buy_click, close_click and ui_click; "play" for play_click and next_click.
  static void PlayUISoundEffect(UIAFX afxType);
  static const char* UIClipName(UIAFX afxType);
  // Plays clip "AudioClip/<name>" on the interface source ("click", "play").
  static void PlayUIAudio(const std::string& name);

  // Told about every request, whether it sounds or not; tests record the sounds a play asked for.
  static inline std::function<void(const std::string& name, bool loop)> effectRequested;
  static inline std::function<void(const std::string& name)> uiRequested;

  void Awake() override;
  void OnEnable() override { Instance = this; }

 private:
  void PlayEffect(const std::string& name, bool loop);
  void PlayInterface(const std::string& name);
};

}  // namespace tavlo
