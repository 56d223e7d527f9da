// The background music: started when music is on, restarted when it is turned on, stopped when off.
#include "audio/BGMControl.h"

#include "audio/AudioSettings.h"
#include "audio/SoundManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/AudioSource.h"

namespace tavlo {

// Plays one looping clip on a source that Awake finds or adds, so Awake must run before anything
// plays. Start then checks the setting and subscribes, and later changes start or stop that same
// source.
void BGMControl::Awake() {
  audioSource = gameObject->GetComponent<AudioSource>();
  if (!audioSource) audioSource = gameObject->AddComponent<AudioSource>();
  // Playback waits for the setting check in Start.
  audioSource->playOnAwake = false;
  audioSource->loop = true;
  audioSource->volume = kVolume;
}

void BGMControl::Start() {
  if (AudioSettings::MusicOn()) PlayFromStart();
  if (AudioSettings::followChanges)
    Listen(AudioSettings::followChanges(
        [this](const std::string& name, bool value) { OnSettingChange(name, value); }));
}

// Other settings arrive through the same event, so they are filtered out by name.
void BGMControl::OnSettingChange(const std::string& name, bool value) {
  if (name != "Music" || !audioSource) return;
  if (value)
    PlayFromStart();
  else if (audioSource->isPlaying())
    audioSource->Stop();
}

void BGMControl::PlayFromStart() {
  audioSource->SetClip(std::string(SoundManager::kClipFolder) + kMusicClip);
  audioSource->time = 0;
  audioSource->Play();
}

}  // namespace tavlo
