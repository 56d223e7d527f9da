// The coin sounds: requested from the sound manager once each coin's delay has passed.
#include "audio/CoinSoundControl.h"

#include "audio/SoundManager.h"

namespace tavlo {

void CoinSoundControl::Play(float delay) {
  if (delay <= 0) {
    SoundManager::PlayAudioEffect(kCoinClip);
    return;
  }
  Invoke("PlayCoin", delay, [] { SoundManager::PlayAudioEffect(kCoinClip); });
}

}  // namespace tavlo
