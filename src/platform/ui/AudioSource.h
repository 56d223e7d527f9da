// A sound player component: clip, volume, pitch, loop, play state advancing with the frame, and a hook
// through which the front end actually plays sound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/resources/Resources.h"

namespace tavlo {

class AudioSource;

// What the front end is asked to do. `source` is valid for the duration of the call only.
struct AudioCommand {
  // Release: the source is going away; the front end must drop every reference to it.
  enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause, Release };
  Kind kind;
  AudioSource* source;
  const AudioClip* clip;  // Play / PlayOneShot; may be null (a clip name with nothing loaded)
  float volume;           // the source's volume (times the one-shot scale), 0 when muted
  float pitch;
  bool loop;
};

// The engine keeps the play state itself (headless runs need it): time advances by real frame time
// times pitch; a clip of known length ends after it (loops wrap); a clip of unknown length (0) ends at
// the next frame unless it loops, and then plays until Stop. One-shots count towards isPlaying.
// The front end reads volume/mute every frame for sounds it is playing, until the source's Release.
class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource&) = default;
  ~AudioSource() override;

  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  // The front end's player; unset (headless) = silent.
  static inline std::function<void(const AudioCommand&)> output;

  // Loads the clip by name through Resources (empty: no clip).
  void SetClip(const std::string& name);
  std::string clipName() const { return clip ? clip->name : std::string(); }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);

  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Send(AudioCommand::Kind kind, const AudioClip* c, float volumeScale = 1);
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float remaining;
  };
  bool playing_ = false;
  bool paused_ = false;
  int playFrame_ = -1;
  std::vector<OneShot> oneShots_;
};

}  // namespace tavlo
