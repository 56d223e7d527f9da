// The coin sounds of the coin flights: one request per coin, after the coin's own delay.
#pragma once

#include <string>

#include "platform/core/Singleton.h"

namespace tavlo {

// Scene singleton. Several coins sound at once; the sound manager plays each request.
class CoinSoundControl : public SingleInstance<CoinSoundControl> {
 public:
  // Every coin source holds the same coin clip.
  static constexpr const char* kCoinClip = "coin";

  void PlayCoinSound(float delay) { Play(delay); }
  void PlayCoinDoneSound(float delay) { Play(delay); }

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }

 private:
  void Play(float delay);
};

}  // namespace tavlo
