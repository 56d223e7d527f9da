// The coin sounds: each request, once its delay has passed, takes the first idle source of its pool.
#include "audio/CoinSoundControl.h"

#include "audio/AudioSettings.h"
#include "audio/SoundManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/AudioSource.h"

namespace tavlo {
namespace {

// Sounds coins from two pools of sources, which Awake fills where they are still empty. A request
// passes through Play, which calls Sound at once for a zero or negative delay and otherwise
// schedules it; Sound reports the request before looking for a source.
std::vector<AudioSource*> BuildPool(SceneObject* parent, const std::string& name) {
  std::vector<AudioSource*> pool;
  for (int i = 0; i < CoinSoundControl::kPoolSources; ++i) {
    auto* source = SceneObject::Create(name + std::to_string(i), parent)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->volume = CoinSoundControl::kVolume;
    source->SetClip(std::string(SoundManager::kClipFolder) + CoinSoundControl::kCoinClip);
    pool.push_back(source);
  }
  return pool;
}

}  // namespace

void CoinSoundControl::Awake() {
  Instance = this;
  if (coinAudio.empty()) coinAudio = BuildPool(gameObject, "CoinAudio");
  if (coinDoneAudio.empty()) coinDoneAudio = BuildPool(gameObject, "CoinDoneAudio");
}

void CoinSoundControl::Play(const std::vector<AudioSource*>& pool, const char* method, float delay) {
  if (delay <= 0) {
    Sound(pool);
    return;
  }
  // The pool is captured by reference, so it must outlive the delay; both callers pass a member
  // vector.
  Invoke(method, delay, [this, &pool] { Sound(pool); });
}

void CoinSoundControl::Sound(const std::vector<AudioSource*>& pool) {
  if (SoundManager::effectRequested) SoundManager::effectRequested(kCoinClip, false);
  // Read when the delay ends, so switching sound off in the meantime silences a coin already
  // requested.
  if (!AudioSettings::SoundOn()) return;
  for (AudioSource* source : pool) {
    if (source && !source->isPlaying()) {
      source->Play();
      return;
    }
  }
}

}  // namespace tavlo
