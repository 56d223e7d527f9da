// Coin letters: on reward levels one block per word carries a coin that pays when its word is found
// or the letter is hinted; where the coins sit and how many are left survive a restart.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/OrderedMap.h"
#include "platform/core/Math.h"

namespace tavlo {

class TavloLetter;

class RewardLetterManager {
 public:
  static constexpr float kCoinsPerLetter = 2;
  static inline int rewardCount = 0;
  static inline std::map<int, int> rewardLetterDic;  // word index → letter position of its coin
  static inline OrderedMap<int, std::vector<TavloLetter*>> curWordLayoutDic;

  // Daily mode, or the frontier level when its number is a multiple of 4.
  static bool IsRewardLevel();
  // Chooses (or restores) the coin letters of the board's words and shows them.
  static void SetRewadLetter();
  static void SaveRewardCount(bool isWordMatch);
  static bool LoadRewardLetterInfo();
  // "w,k;" per coin, then the frontier level number.
  static std::string FormatRewardLetterInfo(const std::map<int, int>& dic, int unlockLevel);
  // A block's coin was paid: the coins fly to the counter and are credited (unless PayAhead credited
  // them already; then the counter shows them now).
  static void OnRewardLetterPaid(TavloLetter* block);
  // A hint was tapped on `block`: a coin on it is credited and counted now, with the hint's own
  // changes, while its badge and flight wait for the hint's dot. Nothing for a block without a coin.
  static void PayAhead(TavloLetter* block);
  static void CoinFlyAnim(TavloLetter* block);
  // The control point of a coin's path from S to E.
  static Vector3 CoinControlPoint(Vector3 start, Vector3 end);
};

}  // namespace tavlo
