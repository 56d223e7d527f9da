// Where the player is in the catalogue (chapter, series, level) and the bookkeeping of a completed level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/ChapterData.h"
#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Scene singleton. Start restores the level in progress, so it starts after the level list and the
// catalogue (kExecutionOrder), and its language handler runs after theirs. The records point into
// the content holders' lists; after a rebuild they may be left over from the previous lists until
// the next restore.
//
// Start also subscribes saveCompletedLevelInfo to the hub's level-completed event; starting before
// GameData puts it ahead of GameData's ResetMatchedWord and ResetDictionaryBonus (the hub's event
// table).
class GameInfoHolder : public SingleInstance<GameInfoHolder> {
 public:
  static constexpr int kExecutionOrder = ChapterData::kExecutionOrder + 50;

  GameInfoHolder() { executionOrder = kExecutionOrder; }

  std::shared_ptr<WordChapter> currentChapter;
  std::shared_ptr<WordSeries> currentSeries;
  std::shared_ptr<WordLevel> completedLevel;  // the level just completed
  int32_t lastUnlockLevel = 0;                // UnlockLevel when that level was completed
  std::string lastSeriesName;
  std::string lastChapterName;

  Event<> onCurrentLevelChange;
  Event<> onUnlockNewSeries;
  Event<> onUnlockNewChapter;
  // Raised while a normal level's completion is recorded, after CompleteGameCount has grown and
  // before LastPlayingLevelOrder moves on: analytics and the board-variant counters listen here and
  // read lastUnlockLevel and LastPlayingLevelOrder.
  Event<> onCompletedLevelReport;

  // Marks today's daily level as done; installed by the daily calendar.
  static inline std::function<void()> markDailyLevelDone;

  const std::shared_ptr<WordLevel>& currentLevel() const { return currentLevel_; }
  // Changing to a level of another number moves LastPlayingLevelOrder to it and, outside the daily
  // challenge (and not when coming back from it), clears the saved state of the level left and
  // raises onCurrentLevelChange. The new level becomes current in every case.
  void SetCurrentLevel(std::shared_ptr<WordLevel> value);

  // Current level = level LastPlayingLevelOrder (through SetCurrentLevel), with its series and chapter.
  // A stored number outside the level list leaves everything as it was.
  void RestorePlayingLevel();
  // The same after a language change, without the side effects of SetCurrentLevel.
  void OnLanguageChanged();
  void saveCompletedLevelInfo();
  void Save();
  void GoToNextLevel();
  // GoToNextLevel, then sets the chapter screen's FinishChapter or FinishSeries when the completion
  // unlocked a new chapter or series.
  void GoToChapterSelectAction();
  void UnlockNewSeries();
  void UnlockNewChapter();

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  void Start() override;

 private:
  // The level LastPlayingLevelOrder names, or nullptr when it is outside the list (or beyond
  // `limit` levels, the upper bound callers allow).
  std::shared_ptr<WordLevel> StoredPlayingLevel(size_t limit) const;
  void DeriveSeriesAndChapter();

  std::shared_ptr<WordLevel> currentLevel_;
  GameEventLink hub_;
};

}  // namespace tavlo
