// Answer words of a level and the catalogue lookups from a level to its series and a series to its chapter.
#include "content/WordLevel.h"

#include "content/ChapterData.h"

namespace tavlo {

namespace {
const WordChapterList& CurrentCatalogue() {
  static const WordChapterList kNone;
  return ChapterData::Instance ? ChapterData::Instance->allChapters : kNone;
}
}  // namespace

const std::vector<std::string>& WordLevel::LevelWords() {
  if (!puzzleItems) puzzleItems = GetLevelWordArray();
  return *puzzleItems;
}

std::vector<std::string> WordLevel::GetLevelWordArray() const {
  std::vector<std::string> out;
  out.reserve(PuzzleItems.size());
  for (const auto& item : PuzzleItems) out.push_back(item.puzzle);
  return out;
}

std::shared_ptr<WordSeries> WordLevel::Series() { return Series(CurrentCatalogue()); }

std::shared_ptr<WordSeries> WordLevel::Series(const WordChapterList& chapters) {
  if (m_series) return m_series;
  for (const auto& chapter : chapters) {
    if (!chapter) continue;
    for (const auto& series : chapter->wordSeriesInChapter) {
      if (series && series->firstLevelAtSet <= order && order <= series->lastLevelAtSet) {
        m_series = series;
        return m_series;
      }
    }
  }
  // Beyond the catalogue: fall back without caching, so the level finds its real series once a
  // longer catalogue is built.
  if (chapters.empty() || !chapters.front() || chapters.front()->wordSeriesInChapter.empty()) return nullptr;
  return chapters.front()->wordSeriesInChapter.front();
}

std::shared_ptr<WordChapter> WordSeries::Chapter() const { return Chapter(CurrentCatalogue()); }

std::shared_ptr<WordChapter> WordSeries::Chapter(const WordChapterList& chapters) const {
  for (const auto& chapter : chapters)
    if (chapter && chapter->package_name == wordChapterName) return chapter;
  return chapters.empty() ? nullptr : chapters.front();
}

}  // namespace tavlo
