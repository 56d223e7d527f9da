// The level and catalogue records: one level (WordLevel), its trivia words, and the series and chapters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo {

class WordSeries;
class WordChapter;

// The catalogue as the holders keep it: chapters in order, each owning its series. Records are shared so
// that a level, series or chapter held elsewhere (the current level) outlives a rebuild of the lists.
using WordChapterList = std::vector<std::shared_ptr<WordChapter>>;

enum class PuzzleDirection : int32_t { Horizontal = 0, Vertical = 1 };

// One answer word of a trivia level. Only `puzzle` and `wordclue` are read by the game; the placement
// fields travel with the file.
struct WordPuzzleItem {
  std::string puzzle;
  int32_t row = 0;
  int32_t column = 0;
  PuzzleDirection direction = PuzzleDirection::Horizontal;
  std::string wordclue;
};

// One level. `order` is the global 1-based level number of the current language; the level list holds
// level n at index n - 1.
class WordLevel {
 public:
  int32_t order = 0;
  std::string LevelName;
  // The answer words in file order. Absent (not merely empty) for a trivia level whose file carries
  // only "PuzzleItems"; LevelWords() fills it from them on first use.
  std::optional<std::vector<std::string>> puzzleItems;
  // Cache for Series(); never stored in files.
  std::shared_ptr<WordSeries> m_series;
  // Carried by the trivia file; nothing reads them.
  std::string words;
  int32_t rowLength = 0;
  int32_t columnLength = 0;
  std::vector<WordPuzzleItem> PuzzleItems;

  // The answer words. When `puzzleItems` is absent it is built once from the `puzzle` of each
  // `PuzzleItems` entry, in order, and kept.
  const std::vector<std::string>& LevelWords();
  // The `puzzle` strings of all `PuzzleItems` entries, in order.
  std::vector<std::string> GetLevelWordArray() const;

  // The series of the current catalogue (ChapterData) that contains `order`, cached in `m_series`.
  // A level beyond every series gets the first series of the first chapter, uncached; an empty or
  // missing catalogue gives nullptr.
  std::shared_ptr<WordSeries> Series();
  // The same lookup over a given catalogue.
  std::shared_ptr<WordSeries> Series(const WordChapterList& chapters);
};

// A series (also called a set) of consecutive levels inside a chapter.
class WordSeries {
 public:
  std::string wordChapterName;  // the owning chapter's package_name
  std::string digit_color;      // six hex digits, no "#", no alpha
  int32_t levels = 0;
  std::string name;
  std::string bgimg;       // file name; the part before the first "." names the background resource
  std::string fill_color;  // six hex digits, no "#", no alpha
  int32_t lastLevelAtSet = 0;
  int32_t firstLevelAtSet = 0;

  // The first chapter of the current catalogue (ChapterData) whose package_name equals
  // wordChapterName; the first chapter when none does; nullptr for an empty or missing catalogue.
  std::shared_ptr<WordChapter> Chapter() const;
  // The same lookup over a given catalogue.
  std::shared_ptr<WordChapter> Chapter(const WordChapterList& chapters) const;
};

class WordChapter {
 public:
  std::vector<std::shared_ptr<WordSeries>> wordSeriesInChapter;
  std::string package_name;  // display name, and the key by which a series finds its chapter
  int32_t indexOfAllChapter = 0;
  int32_t lastLevelAtChapter = 0;
  int32_t firstLevelAtChapter = 0;
};

// The root of the trivia level file.
struct LevelFileBean {
  std::vector<std::shared_ptr<WordLevel>> LevelItems;
};

}  // namespace tavlo
