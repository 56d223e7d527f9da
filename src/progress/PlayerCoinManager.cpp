// Booster charges and coin credits, all through GameData's balance.
#include "progress/PlayerCoinManager.h"

#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {
namespace {

// The configured reward, or 0 (with a log line) before any document is in force.
float Reward(float ConfigClass::*member) {
  // Every reward is looked up through this one null check, and the member pointer picks the field,
  // so callers never dereference a missing configuration.
  if (!GameConfig::config) {
    Debug::LogWarning("PlayerCoinManager: no configuration in force, crediting 0");
    return 0;
  }
  return (*GameConfig::config).*member;
}

// Without a GameData instance the charge is logged and dropped; callers get no result, so they
// cannot tell.
void Spend(float cost) {
  if (GameData::Instance)
    GameData::Instance->SpendCoin(cost);
  else
    Debug::LogError("PlayerCoinManager: no GameData, charge of " + std::to_string(cost) + " dropped");
}

void Credit(float amount) {
  if (GameData::Instance)
    GameData::Instance->GetCoin(amount);
  else
    Debug::LogError("PlayerCoinManager: no GameData, credit of " + std::to_string(amount) + " dropped");
}

}  // namespace

void PlayerCoinManager::Start() {
  if (GUIEventHandler::Instance) {
    // Start is the only place that subscribes, so GUIEventHandler must have set its Instance by
    // then for completed videos to be credited.
    rewardVideo_ =
        GUIEventHandler::Instance->onRewardVideoCompleted.Subscribe([this] { PlayerWatchRewardVideo(); });
  }
}

void PlayerCoinManager::PlayerUseAHint() {
  if (GameData::FreeHintCount() > 0) {
    // Returning here keeps a free use from also costing coins; the test above stops the count at
    // 0.
    GameData::SetFreeHintCount(GameData::FreeHintCount() - 1);
    return;
  }
  // Read at each paid hint: a price of 50 with a multiplier of 1.5 charges 75.
  const float multiply = GameData::Instance ? GameData::Instance->HintCostMultiply() : 1.0f;
  Spend(GameData::priceForHint() * multiply);
}

void PlayerCoinManager::PlayerUseAFan() {
  if (GameData::FreeWholeWordCount() > 0) {
    GameData::SetFreeWholeWordCount(GameData::FreeWholeWordCount() - 1);
    return;
  }
  Spend(GameData::priceForFan());
}

void PlayerCoinManager::PlayerUseAShuffle() {
  if (GameData::FreeShuffleCount() > 0) {
    GameData::SetFreeShuffleCount(GameData::FreeShuffleCount() - 1);
    return;
  }
  Spend(GameData::priceForShuffle());
}

void PlayerCoinManager::PlayerFindBonusWord(int bonusWordCnt) {
  Credit(Reward(&ConfigClass::bonus_coins) * static_cast<float>(bonusWordCnt));
}

void PlayerCoinManager::PlayerFinishChapter(bool doubleReward) {
  // IsAllLevelComplete() supplies the preference key, not a yes or no answer.
  if (GameData::UnlockLevel() == LevelData::MaxLevel())
    PlayerPrefs::SetInt(GameData::IsAllLevelComplete(), 1);
  // With a reward of 100 and a video reward of 30, a doubled claim credits 170 here, which with
  // the video's 30 makes 200.
  const float reward = Reward(&ConfigClass::chapter_reward_coins);
  // The doubling video has already paid video_reward_coins, so the claim pays the rest of 2x.
  Credit(doubleReward ? 2 * reward - Reward(&ConfigClass::video_reward_coins) : reward);
}

void PlayerCoinManager::PlayerWatchRewardVideo() { Credit(Reward(&ConfigClass::video_reward_coins)); }

}  // namespace tavlo
