// Sound through SDL_mixer: clips under "AudioClip/" loaded and registered, AudioSource commands played.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/resources/Resources.h"
#include "platform/ui/AudioSource.h"

namespace tavlo {

// One per front end. Without an audio device the game runs silent: Open fails (logged once), no clip
// is registered (so Resources hands out silent placeholders) and commands are ignored.
class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device and installs the AudioSource output hook.
  bool Open();
  void Close();
  bool available() const { return open_; }

  // Decodes a WAV or OGG file; nullopt (logged) when it cannot.
  std::optional<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name);
  // Loads every .wav and .ogg under <assetsRoot>/AudioClip/ (subfolders too) and registers each as
  // "AudioClip/<relative path without extension>". Returns how many were registered.
  int RegisterClips(const std::filesystem::path& assetsRoot);
  // The same on a thread of its own, so the window shows its first frame without waiting for the
  // music to decode: each clip joins Resources as soon as it is decoded, and a sound asked for before
  // its clip has joined is silent. Close waits for it (and skips what is left).
  void RegisterClipsInBackground(const std::filesystem::path& assetsRoot);
  // Waits until the background registration has finished (tests, Close).
  void WaitForClips();

  void Handle(const AudioCommand& command);
  // Once per frame after the engine's step: follows volume and mute of looping and still-running
  // sounds, and forgets channels that finished.
  void Update();

  // Channels sounding now (tests).
  int playingChannels() const;
  // The channel playing `source`'s main sound, or -1.
  int ChannelOf(const AudioSource* source) const;
  // Mixer volume 0..128 of a channel (tests).
  int ChannelVolume(int channel) const;

  static constexpr int kChannels = 32;

 private:
  struct Voice {
    AudioSource* source;  // identity only, except while the engine still counts the sound as playing
    int channel;
    bool oneShot;
    bool loop;
    bool paused = false;
    double startTime;
    float length;
  };
  void StopVoices(const AudioSource* source, bool oneShotsToo);
  // The clip files under the assets root: file and name.
  static std::vector<std::pair<std::filesystem::path, std::string>> ClipFiles(
      const std::filesystem::path& root);
  bool LoadAndRegister(const std::filesystem::path& file, const std::string& name);
  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::vector<Voice> voices_;
  std::vector<std::pair<std::string, float>> registered_;  // clips this mixer loaded: name, length
  std::mutex registeredMutex_;
  std::thread loader_;
  std::atomic<bool> stopLoading_{false};
};

}  // namespace tavlo
