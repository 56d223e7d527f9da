// Test helper: an audio device that records what the engine's sources ask it to play.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/AudioSource.h"

namespace tavlo::testing {

// Installs itself as the front end's output while it lives.
class RecordingAudio {
 public:
  struct Played {
    const AudioSource* source;
    std::string clip;  // the clip's resource name ("AudioClip/letter0")
    float volume;
    bool loop;
  };

  RecordingAudio() {
    AudioSource::output = [this](const AudioCommand& c) {
      if (c.kind == AudioCommand::Kind::Play || c.kind == AudioCommand::Kind::PlayOneShot)
        played.push_back({c.source, c.clip ? c.clip->name : std::string(), c.volume, c.loop});
      else if (c.kind == AudioCommand::Kind::Stop)
        stopped.push_back(c.source);
    };
  }
  ~RecordingAudio() { AudioSource::output = nullptr; }
  RecordingAudio(const RecordingAudio&) = delete;
  RecordingAudio& operator=(const RecordingAudio&) = delete;

  // The clips played, in order, with "AudioClip/" left off; only those of `source` when it is given.
  std::vector<std::string> Clips(const AudioSource* source = nullptr) const {
    std::vector<std::string> names;
    for (const Played& p : played)
      if (!source || p.source == source) names.push_back(Short(p.clip));
    return names;
  }
  int Count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const Played& p) { return Short(p.clip) == clip; }));
  }
  void Clear() {
    played.clear();
    stopped.clear();
  }

  std::vector<Played> played;
  std::vector<const AudioSource*> stopped;

 private:
  static std::string Short(const std::string& name) {
    const std::string folder = "AudioClip/";
    return name.rfind(folder, 0) == 0 ? name.substr(folder.size()) : name;
  }
};

}  // namespace tavlo::testing
