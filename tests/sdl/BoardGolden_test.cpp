// The board as the window shows it (software device): a laid-out level, the same level with one word
// found and a selection in progress, and the answer panel in every slot state for three scripts,
// against their golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "board/BoardScene.h"
#include "board/LevelWord.h"
#include "board/MatchedWordHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "board/WordLetters.h"
#include "content/BonusWordCheck.h"
#include "content/WordLevel.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/PlayerPrefs.h"
#include "support/TestSeed.h"
#include "uikit/GameArt.h"

namespace tavlo {
namespace {

constexpr int kWidth = 540, kHeight = 960;

std::shared_ptr<WordLevel> GoldenLevel(std::vector<std::string> words) {
  auto level = std::make_shared<WordLevel>();
  level->order = 12;
  level->LevelName = "Level 12";
  level->puzzleItems = std::move(words);
  return level;
}

Vector2 Centre(TavloLetter* b) { return b->rectTransform()->position().xy(); }

// The stand-alone board of a level on the software device, past the entry: the blocks have flown in
// and the answer panel has faded in. The layout is random: `seed`, and a clock that never relaxes
// the checks, give the same board every time.
struct GoldenBoard {
  HeadlessEngine h;
  int fitted = (FitScreen(kWidth, kHeight), 0);
  SoftwareRenderDevice device{kWidth, kHeight};
  BoardScene s;
  double now = 0;

  GoldenBoard(std::vector<std::string> words, uint64_t seed) {
    PlayerPrefs::UseInMemory();
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    BonusWordCheck::Reset();
    Random::InitState(seed);
    RegisterGameArt();
    s = BuildBoardScene(GoldenLevel(std::move(words)));
    s.board->millisecondClock = [this] { return now += 0.001; };
    h.RunFor(4.5);
  }
  ~GoldenBoard() { Screen::Reset(); }
};

TEST(BoardGolden, LaidOutLevelAndAFoundWordWithASelectionInProgress) {
  GoldenBoard g({"PUZZLE", "LETTER", "BLOCK", "WORD", "GAME"}, 20240611);
  ASSERT_TRUE(g.device.ok());
  HeadlessEngine& h = g.h;
  BoardScene& s = g.s;
  RenderFrame(g.device);
  ExpectMatchesGolden(g.device.Capture(), "board_laid_out.png");

  // Spell "WORD" along its own blocks, let its bounce end, then drag over two blocks of "LETTER".
  std::vector<Vector2> word;
  for (TavloLetter* b : *s.board->wordLayoutDic.Find(3)) word.push_back(Centre(b));
  h.Swipe(word);
  h.RunFor(2);
  for (TavloLetter* b : *s.board->wordLayoutDic.Find(3)) ASSERT_TRUE(b->isRightWord);
  const auto& letter = *s.board->wordLayoutDic.Find(1);
  h.Press(Centre(letter[0]));
  h.Step();
  h.MoveTo(Centre(letter[1]));
  h.Step();
  h.MoveTo(Centre(letter[2]));
  h.RunFor(0.2);
  ASSERT_TRUE(letter[2]->isSelected);
  RenderFrame(g.device);
  ExpectMatchesGolden(g.device.Capture(), "board_word_found_selecting.png");
  h.Release();
  h.Step();
}

// Thai words with vowel signs and tone marks: every mark sits on its consonant's block, none on a
// block of its own, on the board and in the answer squares; one of them found.
TEST(BoardGolden, AThaiBoardShowsEveryMarkOnItsConsonantsBlock) {
  GoldenBoard g({"ช้าง", "เต่า", "น้ำตาล", "กุ้งแห้ง", "ห่าน"}, 20261225);
  ASSERT_TRUE(g.device.ok());
  for (const auto& [w, blocks] : g.s.board->wordLayoutDic)
    for (TavloLetter* b : blocks) EXPECT_EQ(SplitWordLetters(b->Letter()).size(), 1u) << b->Letter();
  std::vector<Vector2> word;
  for (TavloLetter* b : *g.s.board->wordLayoutDic.Find(0)) word.push_back(Centre(b));
  ASSERT_EQ(word.size(), 3u);  // ช้ า ง
  g.h.Swipe(word);
  g.h.RunFor(2);
  RenderFrame(g.device);
  ExpectMatchesGolden(g.device.Capture(), "board_thai_marks.png");
}

// Found words drawn as merged shapes: "CATS" straight along the top row, "PLANT" with a 2 × 2 square
// and a tail, "LAP" bent around PLANT's tail block, on the fixed first-level grid:
//   C A T S
//   A L P L
//   N T P A
struct ShapeCase {
  const char* name;
  float letterSize;
  const char* golden;
};

class FoundShapeGolden : public ::testing::TestWithParam<ShapeCase> {};

// The frame's pixel under canvas point `p`.
const uint8_t* PixelAt(const Pixmap& frame, Vector2 p) {
  const Vector2 canvas = Screen::canvasSize();
  const int x = std::clamp(static_cast<int>(p.x * frame.width / canvas.x), 0, frame.width - 1);
  const int y =
      std::clamp(static_cast<int>(frame.height - p.y * frame.height / canvas.y), 0, frame.height - 1);
  return frame.At(x, y);
}
int Distance(const uint8_t* a, const uint8_t* b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
  return d;
}

TEST_P(FoundShapeGolden, StraightBentAndSquareWordsShowNoSeam) {
  const ShapeCase& c = GetParam();
  HeadlessEngine h;
  FitScreen(kWidth, kHeight);
  SoftwareRenderDevice device{kWidth, kHeight};
  ASSERT_TRUE(device.ok());
  PlayerPrefs::UseInMemory();
  BonusWordCheck::Reset();
  RegisterGameArt();
  auto level = GoldenLevel({"CATS", "PLANT", "LAP"});
  level->order = 1;
  BoardScene s = BuildBoardScene(level);
  double now = 0;
  s.board->millisecondClock = [&now] { return now += 0.001; };
  const float size = c.letterSize;
  s.board->guideLayoutSource = [size] {
    GuideLayoutTable t;
    t.words = {
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}}, {{1, 3}, {2, 3}, {2, 2}}};
    t.rows = 3;
    t.columns = 4;
    t.letterSize = size;
    return std::optional<GuideLayoutTable>(t);
  };
  h.RunFor(4.5);
  ASSERT_EQ(TavloLetterLayout::letterSize, size);
  for (int w = 0; w < 3; ++w) {
    std::vector<Vector2> path;
    for (TavloLetter* b : *s.board->wordLayoutDic.Find(w)) path.push_back(Centre(b));
    h.Swipe(path);
    h.RunFor(2);
    for (TavloLetter* b : *s.board->wordLayoutDic.Find(w)) ASSERT_TRUE(b->isRightWord) << w;
  }
  RenderFrame(device);
  const Pixmap frame = device.Capture();
  ExpectMatchesGolden(frame, c.golden);

  // Between two neighbours of a word, along a line through the faces below the letters, the colour
  // runs on: left and right neighbours show the faces' own colour all the way, upper and lower ones
  // never the board behind them.
  auto at = [&](int r, int col) { return Centre((*LetterGraph::letterMap)[r][col].myTavloLetter.get()); };
  const float u = size * 0.3f;
  const float scale = (at(0, 1).x - at(0, 0).x) / size;
  const Vector2 background{at(0, 0).x, at(0, 0).y + size * scale};  // above the top row
  const uint8_t* back = PixelAt(frame, background);
  const std::pair<std::pair<int, int>, std::pair<int, int>> rows[] = {
      {{0, 0}, {0, 1}}, {{0, 2}, {0, 3}}, {{1, 0}, {1, 1}}, {{1, 1}, {1, 2}}, {{2, 2}, {2, 3}}};
  for (const auto& [a, b] : rows) {
    const Vector2 from = at(a.first, a.second) - Vector2{0, u * scale},
                  to = at(b.first, b.second) - Vector2{0, u * scale};
    const uint8_t* start = PixelAt(frame, from);
    for (float t = 0; t <= 1; t += 0.01f)
      ASSERT_LE(Distance(PixelAt(frame, from + (to - from) * t), start), 24)
          << "row join (" << a.first << "," << a.second << ")-(" << b.first << "," << b.second << ") at "
          << t;
  }
  const std::pair<std::pair<int, int>, std::pair<int, int>> columns[] = {
      {{1, 0}, {2, 0}}, {{1, 1}, {2, 1}}, {{1, 3}, {2, 3}}};
  for (const auto& [a, b] : columns) {
    for (float side : {-u, u}) {
      const Vector2 from = at(a.first, a.second) + Vector2{side * scale, 0},
                    to = at(b.first, b.second) + Vector2{side * scale, 0};
      for (float t = 0; t <= 1; t += 0.01f)
        ASSERT_GT(Distance(PixelAt(frame, from + (to - from) * t), back), 40)
            << "column join (" << a.first << "," << a.second << ")-(" << b.first << "," << b.second << ") at "
            << t;
    }
  }
  // The square's middle is filled.
  const Vector2 middle = (at(1, 0) + at(2, 1)) * 0.5f;
  EXPECT_GT(Distance(PixelAt(frame, middle), back), 40);
  Screen::Reset();
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, FoundShapeGolden,
                         ::testing::Values(ShapeCase{"Reference", 130, "board_found_shapes_130.png"},
                                           ShapeCase{"Small", 74, "board_found_shapes_74.png"}),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) {
                           return std::string(i.param.name);
                         });

// The rows of `frame` that the answer panel covers, with a margin for the plates' soft edges.
Pixmap PanelStrip(const Pixmap& frame, const TestNewModeLayout& board) {
  const Rect panel = board.wordPanel->rectTransform()->worldRect();
  const float scale = static_cast<float>(frame.height) / Screen::canvasSize().y;
  constexpr int kMargin = 12;
  const int top = std::clamp(static_cast<int>(std::floor(frame.height - panel.yMax() * scale)) - kMargin, 0,
                             frame.height - 1);
  const int bottom = std::clamp(static_cast<int>(std::ceil(frame.height - panel.yMin() * scale)) + kMargin,
                                top + 1, frame.height);
  Pixmap strip;
  strip.width = frame.width;
  strip.height = bottom - top;
  strip.rgba.assign(frame.rgba.begin() + static_cast<std::ptrdiff_t>(top) * frame.width * 4,
                    frame.rgba.begin() + static_cast<std::ptrdiff_t>(bottom) * frame.width * 4);
  return strip;
}

struct PanelCase {
  const char* name;
  std::vector<std::string> words;
  const char* golden;
};

class AnswerPanelGolden : public ::testing::TestWithParam<PanelCase> {};

// The answer panel in every slot state at once, over two rows or more: empty squares, a few revealed letters,
// a revealed word and found words in two colours, compared as the panel's strip of the frame (the
// board under it is left to the seed).
TEST_P(AnswerPanelGolden, EverySlotStateOverSeveralRows) {
  const PanelCase& c = GetParam();
  GoldenBoard g(c.words, testing::TestSeed());
  ASSERT_TRUE(g.device.ok());
  TestNewModeLayout& board = *g.s.board;
  ASSERT_GE(board.activeCount, 2) << c.name;
  ASSERT_GE(board.levelWordObjList.size(), 5u);
  // Slot 0 stays empty; slot 1 shows two letters, slot 2 its whole word; slots 3 and 4 are found.
  board.levelWordObjList[1]->SetRevealLetterState(1);
  board.levelWordObjList[2]->SetRevealState();
  board.levelWordObjList[3]->SetRightState(0, false);
  board.levelWordObjList[4]->SetRightState(5, false);
  g.h.Step();
  RenderFrame(g.device);
  ExpectMatchesGolden(PanelStrip(g.device.Capture(), board), c.golden);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AnswerPanelGolden,
    ::testing::Values(PanelCase{"Latin", {"CAT", "DOG", "BIRD", "FISH", "PARROT"}, "answer_panel_latin.png"},
                      PanelCase{"Japanese",
                                {"すみれ", "ひまわり", "たんぽぽ", "あさがお", "さくらんぼ", "つばき"},
                                "answer_panel_japanese.png"},
                      PanelCase{"Thai",
                                {"ดอกไม้", "ต้นไม้", "ภูเขา", "แม่น้ำ", "ทะเลสาบ", "ท้องฟ้า", "ดวงจันทร์"},
                                "answer_panel_thai.png"}),
    [](const ::testing::TestParamInfo<PanelCase>& panelInfo) { return std::string(panelInfo.param.name); });

}  // namespace
}  // namespace tavlo
