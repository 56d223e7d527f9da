// The current chapter, series and level, and what completing a level records.
#include "progress/GameInfoHolder.h"

#include <algorithm>

#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/ScreenFlags.h"
#include "uikit/GameEventController.h"

namespace tavlo {
namespace {

// Keeps the current level in step with the stored LastPlayingLevelOrder. A completed level arrives
// through the hub: saveCompletedLevelInfo takes a snapshot of the position and of UnlockLevel,
// then advances the stored number and leaves currentLevel_ alone. GoToNextLevel later loads the
// level under that number, and GoToChapterSelectAction compares the new position with the
// snapshot.
size_t LevelCount() { return LevelData::Instance ? LevelData::Instance->allLevelsData.size() : 0; }

void Raise(Event<>& event) {
  if (event.HasListeners()) event();
}

}  // namespace

void GameInfoHolder::SetCurrentLevel(std::shared_ptr<WordLevel> value) {
  // With no level set before, nothing is cleared, so the restore at launch keeps the saved state
  // of the level in progress.
  if (currentLevel_ && value && currentLevel_->order != value->order) {
    GameData::SetLastPlayingLevelOrder(value->order);
    if (!HomeViewFlags::isBackFormDaily && !GameData::IsDailyMode()) {
      GameData::ResetMatchedWord();
      PlayerPrefs::DeleteKey(GameData::bonusDictionaryWordKey());
      // Raised before the assignment below, so a listener that calls currentLevel() still gets the
      // level being left.
      Raise(onCurrentLevelChange);
    }
  }
  currentLevel_ = std::move(value);
}

std::shared_ptr<WordLevel> GameInfoHolder::StoredPlayingLevel(size_t limit) const {
  const int order = GameData::LastPlayingLevelOrder();
  if (order < 1) {
    Debug::LogWarning("[GameInfoHolder] stored playing level " + std::to_string(order) +
                      " is not a level number; keeping the current level");
    return nullptr;
  }
  // Orders count from 1 and the list from 0: with 300 levels, order 300 reads index 299 and order
  // 301 gives nullptr.
  if (static_cast<size_t>(order) > limit || !LevelData::Instance) return nullptr;
  return LevelData::Instance->allLevelsData[static_cast<size_t>(order) - 1];
}

void GameInfoHolder::DeriveSeriesAndChapter() {
  currentSeries = currentLevel_ ? currentLevel_->Series() : nullptr;
  currentChapter = currentSeries ? currentSeries->Chapter() : nullptr;
}

void GameInfoHolder::RestorePlayingLevel() {
  std::shared_ptr<WordLevel> level = StoredPlayingLevel(LevelCount());
  if (!level) return;
  SetCurrentLevel(std::move(level));
  DeriveSeriesAndChapter();
}

void GameInfoHolder::OnLanguageChanged() {
  // The same bound as RestorePlayingLevel: a player on the last level of the new language must get
  // that language's record, not keep the previous language's level.
  std::shared_ptr<WordLevel> level = StoredPlayingLevel(LevelCount());
  if (!level) return;
  // Assigned directly: SetCurrentLevel would clear the saved state of a level in progress whenever
  // the two languages stand at different numbers.
  currentLevel_ = std::move(level);
  DeriveSeriesAndChapter();
}

void GameInfoHolder::saveCompletedLevelInfo() {
  if (GameData::IsDailyMode()) {
    PlayerPrefs::SetInt(GameData::IsDailyComplete_Key(), 1);
    Save();
    return;
  }
  completedLevel = currentLevel_;
  // Must be read before the order advances below, which can raise UnlockLevel. Finishing level 7
  // at the frontier records 7 here and leaves UnlockLevel at 8.
  lastUnlockLevel = GameData::UnlockLevel();
  lastSeriesName = currentSeries ? currentSeries->name : "";
  lastChapterName = currentChapter ? currentChapter->package_name : "";

  GameData::SetCompleteGameCount(GameData::CompleteGameCount() + 1);
  Raise(onCompletedLevelReport);

  GameData::SetLastPlayingLevelOrder(GameData::LastPlayingLevelOrder() + 1);
}

void GameInfoHolder::Save() {
  if (markDailyLevelDone)
    markDailyLevelDone();
  else
    Debug::LogWarning("[GameInfoHolder] no daily calendar to mark today's level done");
}

void GameInfoHolder::GoToNextLevel() {
  // The hub is told first, while the finished level is still the current one.
  if (GameEventController::Instance) GameEventController::Instance->BeforeGoToNextLevel();
  RestorePlayingLevel();
}

void GameInfoHolder::GoToChapterSelectAction() {
  GoToNextLevel();
  // An equal UnlockLevel means the completion opened nothing new, as when an earlier level is
  // replayed; only reaching the end of the list then counts as a finished chapter.
  if (lastUnlockLevel == GameData::UnlockLevel()) {
    // The clamp to 0 matters because a negative order cast to size_t would become huge and pass
    // the test.
    if (static_cast<size_t>(std::max(GameData::LastPlayingLevelOrder(), 0)) >= LevelCount())
      ChapterSelectFlags::FinishChapter = true;
  } else if (currentChapter && lastChapterName != currentChapter->package_name) {
    // Tested before the series, so a move that changes both sets only FinishChapter.
    ChapterSelectFlags::FinishChapter = true;
  } else if (currentSeries && lastSeriesName != currentSeries->name) {
    ChapterSelectFlags::FinishSeries = true;
  }
}

void GameInfoHolder::UnlockNewSeries() { Raise(onUnlockNewSeries); }
void GameInfoHolder::UnlockNewChapter() { Raise(onUnlockNewChapter); }

void GameInfoHolder::Start() {
  RestorePlayingLevel();
  Listen(LanguageService::ChangeLanguageEvent.Subscribe([this] { OnLanguageChanged(); }));
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onLevelCompleted.Subscribe([this] { saveCompletedLevelInfo(); });
  });
}

}  // namespace tavlo
