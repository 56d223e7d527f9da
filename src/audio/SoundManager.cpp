// The sound manager: the clip cache, the effect source and the interface source.
#include "audio/SoundManager.h"

#include "audio/AudioSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/AudioSource.h"

namespace tavlo {

// Serves sound requests through static entry points that report the request, then pass it to the
// current instance if there is one and sound is on. Effects and interface clicks use separate
// sources but share one clip cache, and Awake prepares only the effect source.
void SoundManager::Awake() {
  Instance = this;
  audioSourceEffect = gameObject->GetComponent<AudioSource>();
  if (!audioSourceEffect) audioSourceEffect = gameObject->AddComponent<AudioSource>();
  audioSourceEffect->volume = kEffectVolume;
  audioSourceEffect->playOnAwake = false;
  audioSourceEffect->loop = false;
}

std::shared_ptr<const AudioClip> SoundManager::clipForName(const std::string& name) {
  if (auto it = soundDictionary.find(name); it != soundDictionary.end()) return it->second;
  // The cache key is the bare name; the folder is added only for loading, so "hint" loads
  // "AudioClip/hint".
  auto clip = Resources::LoadAudioClip(kClipFolder + name);
  soundDictionary.emplace(name, clip);
  return clip;
}

void SoundManager::PlayAudioEffect(const std::string& name, bool loop) {
  if (effectRequested) effectRequested(name, loop);
  if (Instance && AudioSettings::SoundOn()) Instance->PlayEffect(name, loop);
}

void SoundManager::PlayEffect(const std::string& name, bool loop) {
  if (!audioSourceEffect) return;
  audioSourceEffect->clip = clipForName(name);
  // Set on every call because the source is shared: a looping effect would otherwise leave the
  // next one looping.
  audioSourceEffect->loop = loop;
  audioSourceEffect->Play();
}

void SoundManager::StopAudioEffect() {
  // Interface clicks play on, since only the effect source is stopped.
  if (Instance && Instance->audioSourceEffect) Instance->audioSourceEffect->Stop();
}

const char* SoundManager::UIClipName(UIAFX afxType) {
  switch (afxType) {
    case UIAFX::play_click:
    case UIAFX::next_click:
      return "play";
    case UIAFX::buy_click:
    case UIAFX::close_click:
    case UIAFX::ui_click:
      break;
  }
  return "click";
}

void SoundManager::PlayUISoundEffect(UIAFX afxType) { PlayUIAudio(UIClipName(afxType)); }

void SoundManager::PlayUIAudio(const std::string& name) {
  if (uiRequested) uiRequested(name);
  if (Instance && AudioSettings::SoundOn()) Instance->PlayInterface(name);
}

void SoundManager::PlayInterface(const std::string& name) {
  if (!uiAudioSource) {
    // Added without looking for an existing source first, as that lookup could return the effect
    // source.
    uiAudioSource = gameObject->AddComponent<AudioSource>();
    uiAudioSource->volume = kInterfaceVolume;
    uiAudioSource->playOnAwake = false;
    uiAudioSource->loop = false;
  }
  uiAudioSource->clip = clipForName(name);
  uiAudioSource->Play();
}

}  // namespace tavlo
