// The one place that charges boosters and credits coins; every change goes through GameData.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// Scene singleton on the persistent scene. Charges prefer a free use over coins; none of them checks
// affordability (the board does that before carrying a booster out).
class PlayerCoinManager : public SingleInstance<PlayerCoinManager> {
 public:
  // A free hint if one is left, else hint_coins x the hint multiplier at this moment.
  void PlayerUseAHint();
  // A free whole-word reveal if one is left, else wholeword_coins.
  void PlayerUseAFan();
  // A free shuffle if one is left, else shuffle_coins.
  void PlayerUseAShuffle();
  // Credits bonus_coins x bonusWordCnt.
  void PlayerFindBonusWord(int bonusWordCnt);
  // The series reward: chapter_reward_coins, or 2 x chapter_reward_coins - video_reward_coins when
  // claimed doubled after a video (which already credited video_reward_coins). Marks the language
  // complete when the player has reached its last level.
  void PlayerFinishChapter(bool doubleReward);
  // Credits video_reward_coins; follows every completed rewarded video from the first frame.
  void PlayerWatchRewardVideo();

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  void Start() override;

 private:
  Subscription rewardVideo_;
};

}  // namespace tavlo
