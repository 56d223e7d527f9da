// Where the coin letters go, how they are stored and restored, and the coins' flight to the counter.
#include "board/RewardLetterManager.h"

#include <algorithm>

#include "board/BoardPersistence.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "uikit/GUIBezierPathTool.h"

namespace tavlo {

namespace {
// Puts coin badges on the blocks of a reward board, keeps their positions and the number left in
// the preferences, and credits and animates the coins. SetRewadLetter restores the stored
// placement through LoadRewardLetterInfo or draws a new one, then writes it back. It also installs
// OnRewardLetterPaid as the callback a block runs when it releases its coin. PayAhead can credit a
// coin before that and marks the block, so the callback then only announces the balance. The state
// is static: it outlives a board and is replaced when the next reward board is set up.
constexpr const char* kLog = "[RewardLetterManager] ";
constexpr float kCoinScaleMin = 50.f / TavloLetterLayout::kReferenceLetterSize;
constexpr float kCoinScaleMax = 60.f / TavloLetterLayout::kReferenceLetterSize;
constexpr float kFlightSeconds = 0.6f;
// Fade-in and fade-out add up to the flight, 0.48 + 0.12 = 0.6 s, so the first coin turns
// transparent just as it arrives. Change the three together.
constexpr float kFadeInSeconds = 0.48f;
constexpr float kFadeOutSeconds = 0.12f;
constexpr float kDestroyAfterArrival = 0.1f;
}  // namespace

void TavloLetterLayout::PlaceRewardLetters() { RewardLetterManager::SetRewadLetter(); }

bool RewardLetterManager::IsRewardLevel() {
  if (GameData::IsDailyMode()) return true;
  // Level 8 leaves remainder 0 and has coins, level 10 leaves 2 and has none.
  return GameData::IsLastPlayingLevel() && GameData::UnlockLevel() % 4 == 0;
}

// Coins {0: 2, 1: 0} on level 8 give "0,2;1,0;8". No separator follows the level, so splitting at
// ';' yields one part more than there are coins.
std::string RewardLetterManager::FormatRewardLetterInfo(const std::map<int, int>& dic, int unlockLevel) {
  std::string out;
  for (const auto& [w, k] : dic) out += std::to_string(w) + "," + std::to_string(k) + ";";
  return out + std::to_string(unlockLevel);
}

void RewardLetterManager::SetRewadLetter() {
  // Installed before the early return, so blocks have the callback on ordinary levels too.
  TavloLetter::rewardLetterPaid = &RewardLetterManager::OnRewardLetterPaid;
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (!board || !IsRewardLevel()) return;
  rewardLetterDic.clear();
  // LoadRewardLetterInfo checks the stored text against this copy, so it has to be filled first.
  // The pointers in it still refer to the board's own blocks.
  curWordLayoutDic = board->wordLayoutDic;
  const int words = curWordLayoutDic.Count();
  rewardCount = words;
  const std::string countKey = GameData::RewardLetterCount_Key();
  if (PlayerPrefs::HasKey(countKey)) {
    rewardCount = PlayerPrefs::GetInt(countKey);
    // A stored count outside 0 to the number of words cannot belong to this board, so it falls
    // back to one coin per word.
    if (rewardCount < 0 || rewardCount > words) rewardCount = words;
  } else {
    SaveRewardCount(false);
  }
  if (!LoadRewardLetterInfo()) {
    rewardLetterDic.clear();
    int placed = 0;
    for (const auto& [w, blocks] : curWordLayoutDic) {
      // Words are served in layout order until the coins left are used up; a word without blocks
      // is skipped and uses none.
      if (placed >= rewardCount) break;
      if (blocks.empty()) continue;
      rewardLetterDic[w] = Random::Range(0, static_cast<int>(blocks.size()));
      ++placed;
    }
  }
  // SetRewardLetter refuses a block that is already found or hinted, so those flags have to be
  // restored before this loop, or a released coin would show again.
  for (const auto& [w, k] : rewardLetterDic) {
    const auto* blocks = curWordLayoutDic.Find(w);
    if (blocks && k >= 0 && k < static_cast<int>(blocks->size()))
      (*blocks)[static_cast<size_t>(k)]->SetRewardLetter();
  }
  PlayerPrefs::SetString(GameData::RewardLetterInfo_Key(),
                         FormatRewardLetterInfo(rewardLetterDic, GameData::UnlockLevel()));
}

bool RewardLetterManager::LoadRewardLetterInfo() {
  const std::string key = GameData::RewardLetterInfo_Key();
  if (!PlayerPrefs::HasKey(key)) return false;
  const std::string text = PlayerPrefs::GetString(key, "");
  const std::vector<std::string_view> parts = SplitKeepEmpty(text, ';');
  const std::optional<int> level = ParseStoredInt(parts.back());
  if (!level || *level != GameData::UnlockLevel()) return false;
  // One entry per word plus the level: a board of 3 words needs exactly 4 parts.
  if (static_cast<int>(parts.size()) != curWordLayoutDic.Count() + 1) return false;
  // Collected apart from rewardLetterDic, so a bad entry halfway leaves no partial placement
  // behind.
  std::map<int, int> entries;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::vector<std::string_view> pair = SplitKeepEmpty(parts[i], ',');
    // Plain ints, not optionals: GCC 12 at -O2 wrongly calls an optional read here uninitialised.
    int w = -1, k = -1;
    if (pair.size() == 2) {
      const std::optional<int> pw = ParseStoredInt(pair[0]), pk = ParseStoredInt(pair[1]);
      if (pw && pk) w = *pw, k = *pk;
    }
    // A pair that failed to parse still holds -1 here, so malformed text and positions off the
    // board are refused by the same test.
    const auto* blocks = w >= 0 ? curWordLayoutDic.Find(w) : nullptr;
    if (!blocks || k < 0 || k >= static_cast<int>(blocks->size())) {
      Debug::LogWarning(std::string(kLog) + "stored coin letters '" + text +
                        "' do not fit the board; placed anew");
      return false;
    }
    entries[w] = k;
  }
  rewardLetterDic = std::move(entries);
  return true;
}

void RewardLetterManager::SaveRewardCount(bool isWordMatch) {
  if (isWordMatch) rewardCount -= 1;
  // The stored number never drops below 0, and off reward levels nothing is written.
  if (IsRewardLevel()) PlayerPrefs::SetInt(GameData::RewardLetterCount_Key(), std::max(0, rewardCount));
}

void RewardLetterManager::OnRewardLetterPaid(TavloLetter* block) {
  CoinFlyAnim(block);
  // PayAhead has already credited the coins and lowered the count, so doing either again would
  // count the coin twice. Only the announcement is still due.
  if (block && block->rewardLetterPrepaid) {
    block->rewardLetterPrepaid = false;
    if (GameData::Instance) GameData::Instance->AnnounceCoinBalance();
    return;
  }
  if (GameData::Instance)
    GameData::Instance->GetCoin(kCoinsPerLetter);
  else
    Debug::LogError(std::string(kLog) + "no progress store: the coin letter's coins were not credited");
  SaveRewardCount(true);
}

void RewardLetterManager::PayAhead(TavloLetter* block) {
  // The prepaid flag makes a second tap on the same block do nothing.
  if (!block || !block->isRewardLetter || block->rewardLetterPrepaid) return;
  if (!GameData::Instance) return;  // paid, and logged, when the dot lands
  GameData::Instance->GetCoinUnannounced(kCoinsPerLetter);
  SaveRewardCount(true);
  block->rewardLetterPrepaid = true;
}

// Takes the lower-left corner of the box around both ends and goes 60% of the way from it to the
// midpoint. From (300, 0) to (100, 200) the corner is (100, 0), the midpoint (200, 100) and the
// result (160, 60), so the path bows toward the lower left. A start that is itself that corner
// gives a straight path.
Vector3 RewardLetterManager::CoinControlPoint(Vector3 s, Vector3 e) {
  const Vector3 m = (s + e) * 0.5f;
  const Vector3 k{std::min(s.x, e.x), std::min(s.y, e.y), s.z};
  return {k.x + (m.x - k.x) * 0.6f, k.y + (m.y - k.y) * 0.6f, s.z + (m.z - s.z) * 0.6f};
}

void RewardLetterManager::CoinFlyAnim(TavloLetter* block) {
  SceneObject* target = SceneObject::FindWithTag("CoinTarget");
  // Without a target only the flight is dropped; OnRewardLetterPaid goes on to the payment.
  if (!block || !block->coinRect || !target) return;
  // Without a coin artwork of its own the badge itself flies.
  const SceneObject* coinTemplate = block->coinPrefab ? block->coinPrefab : block->coinRect->gameObject;
  // The coins fly over everything: they go under the top of the block's canvas.
  SceneObject* layer = block->gameObject;
  while (layer->parent()) layer = layer->parent();
  const Vector3 badge = block->coinRect->position();
  const float halfWidth = block->coinRect->sizeDelta.x * 0.5f;
  const Vector3 end = target->rectTransform()->position();
  for (int k = 0; k < 2; ++k) {
    SceneObject* coin = Instantiate(coinTemplate, layer);
    RectTransform* rect = coin->rectTransform();
    const float scale = Random::Range(kCoinScaleMin, kCoinScaleMax);
    rect->localScale = {scale, scale, 1};
    // With the template's 44-unit badge each coin starts up to 22 units from the centre on both
    // axes, so the two seldom overlap exactly.
    const Vector3 start =
        badge + Vector3{Random::Range(-halfWidth, halfWidth), Random::Range(-halfWidth, halfWidth), 0};
    rect->SetPosition(start);
    coin->SetActive(true);
    const std::vector<Vector3> path =
        GUIBezierPathTool::bezierPathForPoints({start, CoinControlPoint(start, end), end}, 5);
    // The coin can be destroyed while its tween is still running, so the callback holds a weak
    // reference and checks it.
    WeakRef<SceneObject> flying = coin;
    DOPath(rect, path, kFlightSeconds)->SetDelay(0.1f * static_cast<float>(k))->OnComplete([flying] {
      if (SceneObject* c = flying.get()) Destroy(c, kDestroyAfterArrival);
    });
    if (Image* image = coin->GetComponent<Image>()) {
      Color c = image->color;
      c.a = 0;
      image->color = c;
      DOFade(image, 1, kFadeInSeconds)->SetDelay(0.02f * static_cast<float>(k));
      // Starts when the fade-in ends; both fades drive the same alpha and must not overlap.
      DOFade(image, 0, kFadeOutSeconds)->SetDelay(0.02f * static_cast<float>(k) + kFadeInSeconds);
    }
  }
}

}  // namespace tavlo
