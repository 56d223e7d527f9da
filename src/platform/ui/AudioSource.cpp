// Audio source play state and the commands it sends to the front end.
#include "platform/ui/AudioSource.h"

#include <cmath>

#include "platform/core/Time.h"

namespace tavlo {

void AudioSource::Send(AudioCommand::Kind kind, const AudioClip* c, float volumeScale) {
  if (!output) return;
  output(AudioCommand{kind, this, c, mute ? 0.f : volume * volumeScale, pitch, loop});
}

void AudioSource::SetClip(const std::string& name) {
  clip = name.empty() ? nullptr : Resources::LoadAudioClip(name);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  playFrame_ = Time::frameCount;
  time = 0;
  Send(AudioCommand::Kind::Play, clip.get());
}

void AudioSource::Stop() {
  bool was = playing_ || paused_ || !oneShots_.empty();
  playing_ = paused_ = false;
  oneShots_.clear();
  time = 0;
  if (was) Send(AudioCommand::Kind::Stop, nullptr);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  Send(AudioCommand::Kind::Pause, nullptr);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  Send(AudioCommand::Kind::UnPause, nullptr);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  oneShots_.push_back({oneShot, oneShot->length});
  Send(AudioCommand::Kind::PlayOneShot, oneShot.get(), volumeScale);
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) {
  PlayOneShot(Resources::LoadAudioClip(name), volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

AudioSource::~AudioSource() {
  // Sent even when nothing plays: the front end may still be finishing a sound it started for us.
  Send(AudioCommand::Kind::Release, nullptr);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  float step = Time::unscaledDeltaTime * std::fabs(pitch);
  // A sound started during this frame has not played yet; it starts counting next frame.
  if (playing_ && playFrame_ != Time::frameCount) {
    float length = clip ? clip->length : 0.f;
    time += step;
    if (length > 0 && time >= length) {
      if (loop)
        time = std::fmod(time, length);
      else
        playing_ = false;
    } else if (length <= 0 && !loop) {
      playing_ = false;
    }
    if (!playing_) time = 0;
  }
  std::erase_if(oneShots_, [&](OneShot& s) {
    s.remaining -= step;
    return s.remaining <= 0;
  });
}

}  // namespace tavlo
