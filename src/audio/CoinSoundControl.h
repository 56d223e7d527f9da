// The coin sounds of the coin flights: one request per coin, after the coin's own delay.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace tavlo {

class AudioSource;

// Scene singleton. Several coins sound at once, each on a source of its own: a coin that finds every
// source of its pool playing stays silent rather than waiting or cutting another coin off.
class CoinSoundControl : public SingleInstance<CoinSoundControl> {
 public:
  // Every coin source holds the same coin clip.
  static constexpr const char* kCoinClip = "coin";
  // The sources of each pool when the scene gives none.
  static constexpr int kPoolSources = 4;
  static constexpr float kVolume = 0.6f;

  std::vector<AudioSource*> coinAudio;
  std::vector<AudioSource*> coinDoneAudio;

  void PlayCoinSound(float delay) { Play(coinAudio, "PlayCoin", delay); }
  void PlayCoinDoneSound(float delay) { Play(coinDoneAudio, "PlayCoinDone", delay); }

  // Builds the two pools on child elements unless the scene set them.
  void Awake() override;
  void OnEnable() override { Instance = this; }

 private:
  void Play(const std::vector<AudioSource*>& pool, const char* method, float delay);
  void Sound(const std::vector<AudioSource*>& pool);
};

}  // namespace tavlo
