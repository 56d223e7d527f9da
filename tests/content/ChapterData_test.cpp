// Tests of the catalogue: numbering, the cut at the first incomplete series, lookups, read errors, language
// rebuilds.
#include "content/ChapterData.h"

#include <gtest/gtest.h>

#include "content/ContentArchives.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

using testing::ContentRoot;

// Two chapters: "Spring" with series of 20 and 20 levels, "Summer" with one of 25.
const char* kCatalogue = R"([
  {"package_name": "Spring", "chapters": [
     {"digit_color": "112233", "levels": 20, "name": "Buds", "bgimg": "bg_buds.jpg", "fill_color": "aabbcc"},
     {"levels": 20, "name": "Blossom"}]},
  {"package_name": "Summer", "chapters": [{"levels": 25, "name": "Sun"}]}
])";

struct Range {
  int32_t first, last;
};

// Walks the chapters in order with next holding the first level number not yet covered, so a gap,
// an overlap or a wrong start shows at once. For series of 20, 20 and 25 levels next goes 1, 21,
// 41, 66.
void ExpectTiling(const WordChapterList& chapters) {
  int32_t next = 1;
  for (size_t a = 0; a < chapters.size(); ++a) {
    const WordChapter& chapter = *chapters[a];
    EXPECT_EQ(chapter.indexOfAllChapter, static_cast<int32_t>(a));
    EXPECT_EQ(chapter.firstLevelAtChapter, next);
    for (const auto& series : chapter.wordSeriesInChapter) {
      EXPECT_EQ(series->firstLevelAtSet, next);
      EXPECT_EQ(series->lastLevelAtSet, series->firstLevelAtSet + series->levels - 1);
      EXPECT_EQ(series->wordChapterName, chapter.package_name);
      next = series->lastLevelAtSet + 1;
    }
    // A chapter without series leaves next unchanged, so its last level is one less than its
    // first: after five levels it spans 6 to 5.
    EXPECT_EQ(chapter.lastLevelAtChapter, next - 1);
  }
}

std::vector<Range> SeriesRanges(const WordChapterList& chapters) {
  std::vector<Range> out;
  for (const auto& chapter : chapters)
    for (const auto& series : chapter->wordSeriesInChapter)
      out.push_back({series->firstLevelAtSet, series->lastLevelAtSet});
  return out;
}

// The level count of 65 is exactly 20 + 20 + 25, so nothing is cut. The numbering does not restart
// with the second chapter: Summer's one series runs from 41 to 65.
TEST(ChapterDataBuild, SeriesContinueTheGlobalNumberingAcrossChapters) {
  WordChapterList chapters;
  ASSERT_TRUE(ChapterData::BuildCatalogue(kCatalogue, 65, chapters));
  ASSERT_EQ(chapters.size(), 2u);
  ExpectTiling(chapters);
  auto ranges = SeriesRanges(chapters);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[1].first, 21);
  EXPECT_EQ(ranges[2].first, 41);
  EXPECT_EQ(ranges[2].last, 65);
  EXPECT_EQ(chapters[1]->firstLevelAtChapter, 41);
  const WordSeries& buds = *chapters[0]->wordSeriesInChapter[0];
  EXPECT_EQ(buds.digit_color, "112233");
  EXPECT_EQ(buds.bgimg, "bg_buds.jpg");
  EXPECT_EQ(buds.fill_color, "aabbcc");
  EXPECT_EQ(buds.name, "Buds");
}

TEST(ChapterDataBuild, CutAtTheFirstSeriesTheLevelListCannotFill) {
  struct Case {
    const char* what;
    std::string catalogue;
    size_t levelCount;
    size_t chapters;
    int32_t lastLevel;  // of the last chapter kept
  };
  // Cutting works on whole chapters: with 60 levels Sun would need 41 to 65, so Summer goes and
  // the catalogue ends at 40; with 39 even the complete series Buds is lost along with Blossom.
  // The huge count is 2^32 + 1, which would shrink to 1 in 32 bits and wrongly fit into ten
  // levels. Chapters without series need no levels, so whether they are kept depends on an earlier
  // cut alone.
  const Case cases[] = {
      {"all levels present", kCatalogue, 65, 2, 65},
      {"five levels short: the chapter holding 41-65 goes", kCatalogue, 60, 1, 40},
      {"exactly the first chapter", kCatalogue, 40, 1, 40},
      {"short inside the first chapter: nothing remains", kCatalogue, 39, 0, 0},
      {"no levels at all", kCatalogue, 0, 0, 0},
      {"a later complete chapter after a cut is not read",
       R"([{"package_name":"A","chapters":[{"levels":5}]},{"package_name":"B","chapters":[{"levels":50}]},
           {"package_name":"C","chapters":[]}])",
       10, 1, 5},
      {"an empty chapter ends before it starts",
       R"([{"package_name":"A","chapters":[{"levels":5}]},{"package_name":"B","chapters":[]},
           {"package_name":"C"}])",
       5, 3, 5},
      {"a negative count does not run the numbering backwards",
       R"([{"package_name":"A","chapters":[{"levels":5}]},{"package_name":"B","chapters":[{"levels":-3}]}])",
       10, 1, 5},
      {"a count that is not an integer ends the catalogue",
       R"([{"package_name":"A","chapters":[{"levels":5}]},{"package_name":"B","chapters":[{"levels":"7"}]}])",
       10, 1, 5},
      {"a huge count does not wrap", R"([{"package_name":"A","chapters":[{"levels":4294967297}]}])", 10, 0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordChapterList chapters;
    // A cut is a normal result: the call returns true even when no chapter remains.
    ASSERT_TRUE(ChapterData::BuildCatalogue(c.catalogue, c.levelCount, chapters));
    ASSERT_EQ(chapters.size(), c.chapters);
    ExpectTiling(chapters);
    if (!chapters.empty()) {
      EXPECT_EQ(chapters.back()->lastLevelAtChapter, c.lastLevel);
    }
  }
  WordChapterList chapters;
  ASSERT_TRUE(ChapterData::BuildCatalogue(R"([{"package_name":"A","chapters":[]}])", 0, chapters));
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_EQ(chapters[0]->firstLevelAtChapter, 1);
  EXPECT_EQ(chapters[0]->lastLevelAtChapter, 0);
}

TEST(ChapterDataBuild, TextThatIsNotAJsonArrayBuildsNothing) {
  // An empty text, an object, a lone bracket, a bare word and an array missing its closing
  // bracket. The level count of 100 rules out the cut as the reason for an empty result.
  for (const char* text : {"", "{}", "[", "nope", "[{\"package_name\": \"A\"}"}) {
    LogCapture log;
    WordChapterList chapters;
    EXPECT_FALSE(ChapterData::BuildCatalogue(text, 100, chapters)) << text;
    EXPECT_TRUE(chapters.empty());
    EXPECT_TRUE(log.Contains("not a JSON array", LogLevel::Error));
  }
}

TEST(ChapterDataLookup, SeriesOfALevelAndChapterOfASeries) {
  WordChapterList chapters;
  ASSERT_TRUE(ChapterData::BuildCatalogue(kCatalogue, 65, chapters));
  auto levelAt = [](int32_t order) {
    auto level = std::make_shared<WordLevel>();
    level->order = order;
    return level;
  };

  auto level30 = levelAt(30);
  // Level 30 lies in 21 to 40. The first lookup stores the series in m_series, which the next line
  // checks.
  EXPECT_EQ(level30->Series(chapters)->name, "Blossom");
  EXPECT_EQ(level30->m_series, chapters[0]->wordSeriesInChapter[1]);
  auto level41 = levelAt(41);
  EXPECT_EQ(level41->Series(chapters)->Chapter(chapters), chapters[1]);

  // Beyond every series: the first series of the first chapter, not cached.
  for (int32_t order : {66, 1000, 0, -1}) {
    auto beyond = levelAt(order);
    EXPECT_EQ(beyond->Series(chapters), chapters[0]->wordSeriesInChapter[0]) << order;
    EXPECT_EQ(beyond->m_series, nullptr) << order;
  }
  EXPECT_EQ(levelAt(5)->Series(WordChapterList{}), nullptr);

  // A series finds its chapter by wordChapterName. An unknown name falls back to the first
  // chapter, and an empty list gives null.
  WordSeries stray;
  stray.wordChapterName = "Autumn";
  EXPECT_EQ(stray.Chapter(chapters), chapters[0]);
  EXPECT_EQ(stray.Chapter(WordChapterList{}), nullptr);
  // With two chapters of the same name the first match wins, so the second chapter's own series
  // resolves to twins[0].
  WordChapterList twins;
  ASSERT_TRUE(ChapterData::BuildCatalogue(
      R"([{"package_name":"X","chapters":[{"levels":1}]},{"package_name":"X","chapters":[{"levels":1}]}])", 2,
      twins));
  EXPECT_EQ(twins[1]->wordSeriesInChapter[0]->Chapter(twins), twins[0]);
}

// The holders in a scene, with archives for English (65 levels) and German (40 levels), one catalogue
// of 20 + 20 | 25 levels for both.
class ChapterDataScene : public ::testing::Test {
 protected:
  // The language and triviaSwitch are static state that outlasts a test, so they are put back
  // before anything is loaded. The content member has already set the temporary assets root by
  // now, as the fixture's members are built before SetUp runs.
  void SetUp() override {
    LanguageService::Reset();
    LevelData::triviaSwitch = nullptr;
    content.WriteLevels("en", ContentRoot::NumberedLevels(65));
    content.WriteLevels("de", ContentRoot::NumberedLevels(40));
    content.WriteCatalogue({{"en", kCatalogue}, {"de", kCatalogue}});
  }
  void TearDown() override { LanguageService::Reset(); }

  // The catalogue's object is created first: only the start order keeps it behind the level list.
  void BuildScene() {
    SceneBuild build;
    chapters = SceneObject::Create("ChapterData")->AddComponent<ChapterData>();
    levels = SceneObject::Create("LevelData")->AddComponent<LevelData>();
  }

  Engine engine;
  ContentRoot content;
  LevelData* levels = nullptr;
  ChapterData* chapters = nullptr;
};

TEST_F(ChapterDataScene, StartBuildsTheCatalogueAfterTheLevelList) {
  BuildScene();
  EXPECT_EQ(ChapterData::Instance, chapters);  // published in Awake, before any Start
  EXPECT_EQ(LevelData::Instance, levels);
  engine.Step(0.1);
  EXPECT_EQ(levels->allLevelsData.size(), 65u);
  EXPECT_EQ(chapters->allChapters.size(), 2u);
  // Index 44 holds level 45, which lies in Sun's range of 41 to 65.
  auto series = levels->allLevelsData[44]->Series();
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->name, "Sun");
  EXPECT_EQ(series->Chapter()->package_name, "Summer");
}

TEST_F(ChapterDataScene, LanguageChangeRebuildsTheLevelListBeforeTheCatalogue) {
  BuildScene();
  engine.Step(0.1);
  // A listener that subscribes later (the current-level holder) must see both rebuilt.
  std::vector<std::pair<size_t, size_t>> seen;
  // Subscribed after the holders, so it records the sizes they leave behind on each change.
  Subscription probe = LanguageService::ChangeLanguageEvent.Subscribe(
      [&] { seen.emplace_back(levels->allLevelsData.size(), chapters->allChapters.size()); });

  // Were the catalogue rebuilt first, it would check German against the 65 English levels and keep
  // Summer, and on the way back check English against 40 and drop it.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(levels->allLevelsData.size(), 40u);
  ASSERT_EQ(chapters->allChapters.size(), 1u);
  EXPECT_EQ(chapters->allChapters[0]->lastLevelAtChapter, 40);
  LanguageService::SetCurrentLanguage(LanguageType::EN);
  EXPECT_EQ(chapters->allChapters.size(), 2u);
  EXPECT_EQ(seen, (std::vector<std::pair<size_t, size_t>>{{40, 1}, {65, 2}}));

  // Destroyed holders no longer listen.
  probe.Reset();
  // The probe is released first: it reads both holders, and its own subscription would keep the
  // listener count above zero.
  DestroyImmediate(levels->gameObject);
  DestroyImmediate(chapters->gameObject);
  EXPECT_EQ(LanguageService::ChangeLanguageEvent.listenerCount(), 0u);
  LanguageService::SetCurrentLanguage(LanguageType::DE);
}

TEST_F(ChapterDataScene, UnreadableCatalogueRaisesTheReadErrorAndLeavesItEmpty) {
  // Replaces the catalogue from SetUp with one encrypted under a password other than the
  // configured one, so the file is found but its entry cannot be read.
  content.WriteResource("Data/chapters",
                        testing::MakeZip({{"chapters_en.json", kCatalogue}}, {"9999999999zz"}));
  LogCapture log;
  BuildScene();
  engine.Step(0.1);  // Start logs the error; the scene goes on
  EXPECT_EQ(levels->allLevelsData.size(), 65u);
  EXPECT_TRUE(chapters->allChapters.empty());
  EXPECT_TRUE(log.Contains("文件读取发生错误", LogLevel::Error));

  // Called directly, the method lets out the exception that Start turns into a log line. A try
  // block rather than EXPECT_THROW gives access to both the text and the cause.
  try {
    chapters->CreaterWordChapterArray();
    ADD_FAILURE() << "no error raised";
  } catch (const CatalogueReadError& e) {
    EXPECT_STREQ(e.what(), "文件读取发生错误");
    EXPECT_FALSE(e.cause.empty());
  }
  EXPECT_TRUE(chapters->allChapters.empty());

  // A listener behind the catalogue still hears the language change.
  bool heard = false;
  // The archive is still unreadable, so the catalogue fails again during this change while the
  // level list moves on to the 40 German levels.
  Subscription probe = LanguageService::ChangeLanguageEvent.Subscribe([&] { heard = true; });
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_TRUE(heard);
  EXPECT_EQ(levels->allLevelsData.size(), 40u);
}

TEST_F(ChapterDataScene, MissingLanguageEntryLeavesTheCatalogueUnbuilt) {
  // The archive opens normally and lacks just the English entry, so the failure comes from the
  // lookup and not from the password.
  content.WriteCatalogue({{"de", kCatalogue}});
  LogCapture log;
  BuildScene();
  engine.Step(0.1);
  EXPECT_TRUE(chapters->allChapters.empty());
  EXPECT_TRUE(log.Contains("no entry 'chapters_en.json'"));
  // Levels without their catalogue are a content fault: progress falls back to the level list.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // With an empty catalogue there is no first series to fall back on, hence null.
  EXPECT_EQ(levels->allLevelsData[0]->Series(), nullptr);
  // The German entry exists, so the language change alone builds the catalogue, cut to Spring by
  // the 40 levels.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(chapters->allChapters.size(), 1u);
}

}  // namespace
}  // namespace tavlo
