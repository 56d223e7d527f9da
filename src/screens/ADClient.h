// The advertising policy as the screens ask it: which video is pending, whether one is ready, interstitials,
// banner.
#pragma once

#include <functional>

namespace tavlo {

// Which screen asked for the pending rewarded video; its reward handler ignores videos asked for by others.
enum class RewardType { Dialog = 0, Icon = 1, Daily = 2, LevelComplete = 3 };

// No advertising bridge is part of this build, so the answers are honest: no rewarded video is ever
// ready, no interstitial shows and the banner does not move. A bridge (or a test) installs its answers
// in `bridge`; the screens ask only through the operations below.
class ADClient {
 public:
  static inline RewardType rewardType = RewardType::Dialog;

  struct Bridge {
    std::function<bool()> rewardVideoReady;
    std::function<void()> showRewardVideo;
    std::function<void()> showInterstitial;
    std::function<void(bool)> setBanner;
  };
  static inline Bridge bridge;

  static bool RewardVideoReady() { return bridge.rewardVideoReady && bridge.rewardVideoReady(); }
  // Shows the ready video; the outcome arrives on GUIEventHandler's video events.
  static void TryShowRewardVideo() {
    if (RewardVideoReady() && bridge.showRewardVideo) bridge.showRewardVideo();
  }
  static void TryShowInterstitalAD() {
    if (bridge.showInterstitial) bridge.showInterstitial();
  }
  static void SetBannerPM(bool show) {
    if (bridge.setBanner) bridge.setBanner(show);
  }
};

}  // namespace tavlo
