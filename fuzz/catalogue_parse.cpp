// Fuzz target: the catalogue builder must never crash, and what it builds must tile the level numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/ChapterData.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // malformed catalogues are logged by design
  return 0;
}

// The first two bytes choose the length of the level list the catalogue is checked against.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t levelCount = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  tavlo::WordChapterList chapters;
  tavlo::ChapterData::BuildCatalogue(text, levelCount, chapters);
  int64_t next = 1;
  for (size_t a = 0; a < chapters.size(); ++a) {
    const auto& chapter = *chapters[a];
    if (chapter.indexOfAllChapter != static_cast<int32_t>(a) || chapter.firstLevelAtChapter != next)
      __builtin_trap();
    for (const auto& series : chapter.wordSeriesInChapter) {
      if (series->levels < 0 || series->firstLevelAtSet != next) __builtin_trap();
      if (series->lastLevelAtSet != series->firstLevelAtSet + series->levels - 1) __builtin_trap();
      if (series->lastLevelAtSet > static_cast<int64_t>(levelCount)) __builtin_trap();
      if (series->Chapter(chapters) == nullptr) __builtin_trap();
      next = series->lastLevelAtSet + 1;
    }
    if (chapter.lastLevelAtChapter != next - 1) __builtin_trap();
  }

  // A level inside a series finds that series; any other level falls back to the first series of the
  // first chapter, which may not exist.
  tavlo::WordLevel level;
  for (int32_t order : {1, static_cast<int32_t>(next - 1), static_cast<int32_t>(next), 0}) {
    level.order = order;
    level.m_series = nullptr;
    bool contained = false;
    for (const auto& chapter : chapters)
      for (const auto& s : chapter->wordSeriesInChapter)
        contained = contained || (s->firstLevelAtSet <= order && order <= s->lastLevelAtSet);
    const bool fallback = !chapters.empty() && !chapters.front()->wordSeriesInChapter.empty();
    auto series = level.Series(chapters);
    if ((contained || fallback) != (series != nullptr)) __builtin_trap();
    if (contained && !(series->firstLevelAtSet <= order && order <= series->lastLevelAtSet)) __builtin_trap();
  }
  return 0;
}
