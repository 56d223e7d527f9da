// Process-wide flags that the progress store sets and the home and chapter screens read.
//
// The screens own these flags by name (HomeViewManager::isBackFormDaily, ChapterSelectView::FinishSeries
// and ::FinishChapter); they live here so the progress store does not depend on the screens. A screen
// class exposes them as references, e.g. `static inline bool& FinishSeries =
// ChapterSelectFlags::FinishSeries;`.
#pragma once

namespace tavlo {

struct HomeViewFlags {
  // Set when the player comes back from the daily challenge; a level change then keeps the saved
  // state of the level (GameInfoHolder's current-level setter).
  static inline bool isBackFormDaily = false;
};

struct ChapterSelectFlags {
  // The chapter screen celebrates a finished series or chapter on its next appearance and clears them.
  static inline bool FinishSeries = false;
  static inline bool FinishChapter = false;
};

}  // namespace tavlo
