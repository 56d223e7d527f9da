// Word colours: the gradient blend, the counter that gives found words their colours, the fall-backs,
// and the series theme colours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BoardFixtures.h"
#include "board/BoardArt.h"
#include "board/ColorConfig.h"
#include "board/GradientColor.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "content/ChapterData.h"
#include "content/LanguageService.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "progress/GameInfoHolder.h"

namespace tavlo {
namespace {

using testing::Level;

// Compares the four channels with a tolerance of 1e-4, because blended colours are computed in
// floating point and an exact comparison could fail on rounding alone.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}

// Looks a colour up in reverse: it returns the first palette index whose letter colour is Near to
// c, or -1 when none matches, so a result of 0 or more means "this is a palette colour". The
// answer is unambiguous because the 17 begin colours differ, which a test below checks.
int PaletteIndexOf(Color c) {
  for (int i = 0; i < TavloLetterLayout::kColorCount; ++i)
    if (Near(c, TavloLetterLayout::GetLetterCorlorByIndex(i))) return i;
  return -1;
}

TEST(WordColors, PlayColorRunsFromBeginToEnd) {
  const GradientColor g{Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  struct Case {
    int i, n;
    Color expected;
  };
  // Blocks count from 1, and the expected values fit a blend factor of (i - 1) / (n - 1). Block 2
  // of 5 gives 1/4, so red falls to 0.75 and blue rises to 0.25. With n = 1 that division has no
  // value, hence the row for a single block.
  const Case cases[] = {
      {1, 1, g.BeginColor},  // a single block shows the begin colour
      {1, 5, g.BeginColor},
      {5, 5, g.Endolor},
      {2, 3, Color(0.5f, 0, 0.5f, 1)},  // the found-word press highlight
      {2, 5, Color(0.75f, 0, 0.25f, 1)},
      {2, 2, g.Endolor},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(g.GetPlayColor(c.i, c.n), c.expected)) << c.i << " of " << c.n;
  EXPECT_EQ(g.GetSuccessColor(), g.BeginColor);
}

TEST(WordColors, SeventeenthFoundWordTakesColourZeroAgain) {
  HeadlessEngine h;
  // The counter is static and keeps its value between tests, so it is set here before counting.
  TavloLetterLayout::colorIndex = 0;
  std::vector<int> given;
  for (int word = 1; word <= 18; ++word) {
    TavloLetterLayout::AddColorIndex();
    // A found word's colour is the counter minus one, read after the increment. The 16th word
    // leaves the counter at 16 and gets 15; the 17th leaves it at 1 and gets 0.
    given.push_back(TavloLetterLayout::colorIndex - 1);
  }
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
  EXPECT_EQ(given, expected) << "gradient 16 is shown while selecting but never given to a found word";
}

// The same through a block: 17 words found, and the block of the 17th shows and keeps colour 0.
TEST(WordColors, BlockOfTheSeventeenthWordShowsColourZero) {
  testing::Board b;
  b.board->currentLevel = Level({"CAT", "DOG", "BIRD"});
  b.board->GameInit();
  b.h.RunFor(4);
  TavloLetter* block = (*b.board->wordLayoutDic.Find(0))[0];
  // The expected 15 below needs the counter to stand at 0 after GameInit: sixteen increments bring
  // it to 16, and the block takes 16 - 1.
  for (int word = 1; word <= 16; ++word) TavloLetterLayout::AddColorIndex();
  // The flag is set by hand instead of swiping a word. Cancel on a block of a found word then
  // reads the counter afresh, which is why the second Cancel moves the same block from 15 to 0.
  block->isRightWord = true;
  block->Cancel();
  EXPECT_EQ(block->colorIndex, 15) << "the 16th word";
  TavloLetterLayout::AddColorIndex();
  block->Cancel();
  EXPECT_EQ(block->colorIndex, 0) << "the 17th word";
  EXPECT_TRUE(Near(block->letterBG->color, TavloLetterLayout::GetLetterCorlorByIndex(0)));
}

TEST(WordColors, PaletteMatchesTheDesignedFirstAndLastGradients) {
  // Spot checks on the designer's table: colour 0 (blue), 8 (red) and 16 (dark green).
  EXPECT_EQ(Text::FormatColor(TavloLetterLayout::GetGradientColorByIndex(0).BeginColor), "#0096FF");
  EXPECT_EQ(Text::FormatColor(TavloLetterLayout::GetGradientColorByIndex(0).Endolor), "#0039A4");
  EXPECT_EQ(Text::FormatColor(TavloLetterLayout::GetGradientColorByIndex(8).BeginColor), "#D70000");
  EXPECT_EQ(Text::FormatColor(TavloLetterLayout::GetGradientColorByIndex(16).Endolor), "#003A20");
  // A set drops duplicates, so a size of 17 proves that no two begin colours share a hex code.
  // PaletteIndexOf depends on this too.
  std::set<std::string> begins;
  for (int i = 0; i < TavloLetterLayout::kColorCount; ++i)
    begins.insert(Text::FormatColor(TavloLetterLayout::GetLetterCorlorByIndex(i)));
  EXPECT_EQ(begins.size(), 17u) << "every found word of a run of 16 looks different";
}

TEST(WordColors, IndicesPastThePaletteFallBackToARandomGradient) {
  HeadlessEngine h;
  std::set<int> seen;
  // The requested indices cycle through 17 to 21. A fall-back that tied each index to one fixed
  // colour could yield five colours at most, so finding more than eight shows that the choice
  // varies between calls.
  for (int k = 0; k < 200; ++k) {
    const int i = PaletteIndexOf(TavloLetterLayout::GetLetterCorlorByIndex(17 + k % 5));
    ASSERT_GE(i, 0);
    seen.insert(i);
  }
  EXPECT_GT(seen.size(), 8u) << "the fall-back is spread over the palette";
  // GetCurrentColor takes its index from the static counter, so 30 sends it past the palette as
  // well. The counter goes back to 0 afterwards to leave no odd value for later tests.
  TavloLetterLayout::colorIndex = 30;
  EXPECT_GE(PaletteIndexOf(TavloLetterLayout::GetCurrentColor()), 0);
  TavloLetterLayout::colorIndex = 0;
  // A negative index is handled differently from one past the end: it gives colour 0 and logs a
  // warning.
  LogCapture log;
  EXPECT_EQ(PaletteIndexOf(TavloLetterLayout::GetLetterCorlorByIndex(-1)), 0);
  EXPECT_TRUE(log.Contains("negative", LogLevel::Warning));
}

TEST(WordColors, SavedWordColourResetsPastTheLastGradient) {
  HeadlessEngine h;
  auto* board = SceneObject::Create("Board")->AddComponent<TavloLetterLayout>();
  // Maps a word's index to its saved colour index. 16 is still a valid gradient; 17 is the first
  // one past the palette and gives colour 0, not a random one. Word 5 has no entry at all.
  board->wordColorDic = {{0, 3}, {1, 16}, {2, 17}};
  EXPECT_EQ(PaletteIndexOf(board->GetWordLoadCorlor(0)), 3);
  EXPECT_EQ(PaletteIndexOf(board->GetWordLoadCorlor(1)), 16);
  EXPECT_EQ(PaletteIndexOf(board->GetWordLoadCorlor(2)), 0);
  EXPECT_GE(PaletteIndexOf(board->GetWordLoadCorlor(5)), 0)
      << "a word without a colour gets one of the palette";
}

TEST(WordColors, SlotPlatesFollowTheWordColours) {
  const auto plates = BoardArt::SlotPlates();
  ASSERT_EQ(plates.size(), 17u);
  EXPECT_NE(plates[0].find("#0096FF"), std::string::npos);
  EXPECT_NE(plates[15].find("#4390AD"), std::string::npos);
  // Out-of-range plate numbers on both sides fall back to plate 0, so a caller gets the same plate
  // every time, unlike the random letter colours.
  EXPECT_EQ(BoardArt::SlotPlate(-3), plates[0]);
  EXPECT_EQ(BoardArt::SlotPlate(99), plates[0]);
}

// ---- series theme colours ----

std::shared_ptr<WordSeries> Series(const std::string& name, const std::string& chapter,
                                   const std::string& fill) {
  auto s = std::make_shared<WordSeries>();
  s->name = name;
  s->wordChapterName = chapter;
  s->fill_color = fill;
  return s;
}

// A catalogue of 12 chapters of 5 series each: "S<chapter>-<k>"; chapter 11 repeats a name of chapter 0.
struct Themes {
  HeadlessEngine h;
  ChapterData* data = nullptr;
  GameInfoHolder* holder = nullptr;
  ColorConfig* config = nullptr;

  Themes() {
    PlayerPrefs::UseInMemory();
    data = SceneObject::Create("ChapterData")->AddComponent<ChapterData>();
    holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
    // This frame lets the two components finish starting before their catalogue is replaced by the
    // twelve chapters below.
    h.Step();
    data->allChapters.clear();
    for (int c = 0; c < 12; ++c) {
      auto chapter = std::make_shared<WordChapter>();
      chapter->package_name = "C" + std::to_string(c);
      // Kept equal to the position in allChapters, since the colour rules below depend on where a
      // chapter stands.
      chapter->indexOfAllChapter = c;
      for (int k = 0; k < 5; ++k) {
        const std::string name =
            c == 11 && k == 0 ? "S0-0" : "S" + std::to_string(c) + "-" + std::to_string(k);
        chapter->wordSeriesInChapter.push_back(Series(name, chapter->package_name, "123456"));
      }
      data->allChapters.push_back(chapter);
    }
    // Created after the catalogue is filled, so that the theme table is built from these series
    // names during the step.
    config = SceneObject::Create("ColorConfig")->AddComponent<ColorConfig>();
    h.Step();
  }
  // The config takes the series from the holder, not from an argument, so it has to be set there
  // before the colour is read.
  Color Current(std::shared_ptr<WordSeries> s) {
    holder->currentSeries = std::move(s);
    return config->currentSeriesColor();
  }
};

TEST(ColorConfig, ParseHtmlReadsEightHexDigits) {
  EXPECT_TRUE(Near(ColorUtils::ParseHtml("162677ff"), Color::FromBytes(0x16, 0x26, 0x77, 0xff)));
  EXPECT_TRUE(Near(ColorUtils::ParseHtml("0CB0E680"), Color::FromBytes(0x0c, 0xb0, 0xe6, 0x80)));
  LogCapture log;
  // The inputs fail on length or on a character. "#0cb0e6f" and "0cb0e6fg" do have eight
  // characters, but '#' and 'g' are not hex digits. Each failure gives white and one warning,
  // hence the five counted below.
  for (const char* bad : {"", "0cb0e6", "#0cb0e6f", "0cb0e6fg", "0cb0e6ff00"}) {
    EXPECT_EQ(ColorUtils::ParseHtml(bad), Color::white()) << bad;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
}

TEST(ColorConfig, ThemeTableCoversTheFirst48SeriesByPosition) {
  Themes t;
  // With five series per chapter, chapters 0 to 8 fill 45 places and S9-0 to S9-2 the last three,
  // so index 47 is S9-2.
  ASSERT_EQ(t.config->sceneName.size(), 48u);
  EXPECT_EQ(t.config->sceneName[47], "S9-2");
  EXPECT_EQ(t.config->getThemeColor("S0-0"), "ca45e6");
  EXPECT_EQ(t.config->getThemeColor("S9-2"), "0abfa1");
  EXPECT_EQ(t.config->getThemeColor("S9-3"), "0cb0e6") << "the 49th series is outside the table";
  EXPECT_EQ(t.config->specialSeriesList, (std::vector<int>{2, 4, 16, 26, 34}));
}

TEST(ColorConfig, SeriesColourComesFromTheTableOrFromTheSeriesAfterChapterNine) {
  Themes t;
  struct Case {
    std::shared_ptr<WordSeries> series;
    const char* expected;
  };
  // The chapter position decides before the name does. The last row is called S0-0, which the
  // table maps to ca45e6, yet chapter 11 uses its own fill. Table and fill colours have six digits
  // and gain "ff" as alpha.
  const Case cases[] = {
      {t.data->allChapters[0]->wordSeriesInChapter[1], "f255beff"},
      {t.data->allChapters[9]->wordSeriesInChapter[4],
       "0cb0e6ff"},  // in the first ten chapters, outside the table
      {t.data->allChapters[10]->wordSeriesInChapter[0],
       "123456ff"},  // chapter position 10: its own fill colour
      {t.data->allChapters[11]->wordSeriesInChapter[0], "123456ff"},  // even with a name from the table
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(t.Current(c.series), ColorUtils::ParseHtml(c.expected))) << c.series->name;
}

TEST(ColorConfig, DarkTextOnlyForTheSpecialChapters) {
  Themes t;
  const Color deepBlue = ColorUtils::ParseHtml("162677ff");
  for (int c = 0; c < 12; ++c) {
    t.holder->currentSeries = t.data->allChapters[static_cast<size_t>(c)]->wordSeriesInChapter[1];
    // Of the numbers in specialSeriesList (2, 4, 16, 26, 34), just 2 and 4 lie within the twelve
    // chapters here.
    const bool special = c == 2 || c == 4;
    EXPECT_EQ(t.config->textColorShouldBeDeepBlue(), special) << c;
    EXPECT_TRUE(Near(t.config->currentSeriesTextColor(), special ? deepBlue : Color::white())) << c;
  }
}

TEST(ColorConfig, ALanguageChangeRebuildsTheThemesAndForgetsTheCache) {
  Themes t;
  auto series = t.data->allChapters[0]->wordSeriesInChapter[0];
  // This first read also fills the cache. Without it, a colour left over from before the language
  // change would go unnoticed.
  ASSERT_TRUE(Near(t.Current(series), ColorUtils::ParseHtml("ca45e6ff")));
  LanguageService::ChangeLanguageEvent();
  // The catalogue rebuilt itself first (from whatever content this run has); the themes follow it.
  std::vector<std::string> names;
  for (const auto& chapter : t.data->allChapters)
    for (const auto& s : chapter->wordSeriesInChapter)
      if (names.size() < 48) names.push_back(s->name);
  EXPECT_EQ(t.config->sceneName, names);
  // Asked of the config instead of written as ca45e6, because the rebuilt catalogue need not have
  // S0-0 in its first place.
  const std::string expected = t.config->getThemeColor("S0-0") + "ff";
  EXPECT_TRUE(Near(t.config->currentSeriesColor(), ColorUtils::ParseHtml(expected)))
      << "the colour is computed again for the new catalogue";
}

}  // namespace
}  // namespace tavlo
