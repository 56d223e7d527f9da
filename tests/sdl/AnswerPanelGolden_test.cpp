// The answer panel as the window shows it (software device), in every slot state at once: empty
// squares, a few revealed letters, a revealed word and found words in two colours, over two rows, for a
// Latin and a Japanese level, against golden images of the panel's strip of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "board/BoardScene.h"
#include "board/LevelWord.h"
#include "board/TestNewModeLayout.h"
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

struct PanelCase {
  const char* name;
  std::vector<std::string> words;
  const char* golden;
};

// The rows of `frame` that the panel covers, with a margin for the plates' soft edges.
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

class AnswerPanelGolden : public ::testing::TestWithParam<PanelCase> {};

TEST_P(AnswerPanelGolden, EverySlotStateOverTwoRows) {
  const PanelCase& c = GetParam();
  HeadlessEngine h;
  FitScreen(kWidth, kHeight);
  SoftwareRenderDevice device(kWidth, kHeight);
  ASSERT_TRUE(device.ok());
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  BonusWordCheck::Reset();
  // The board under the panel is random; the strip compared here shows only the panel.
  Random::InitState(testing::TestSeed());
  RegisterGameArt();
  auto level = std::make_shared<WordLevel>();
  level->order = 12;
  level->LevelName = "Level 12";
  level->puzzleItems = c.words;
  BoardScene s = BuildBoardScene(level);
  double now = 0;
  s.board->millisecondClock = [&] { return now += 0.001; };
  h.RunFor(4.5);  // the blocks have flown in and the panel has faded in
  TestNewModeLayout& board = *s.board;
  ASSERT_EQ(board.activeCount, 2) << c.name;
  ASSERT_GE(board.levelWordObjList.size(), 5u);
  // Slot 0 stays empty; slot 1 shows two letters, slot 2 its whole word; slots 3 and 4 are found.
  board.levelWordObjList[1]->SetRevealLetterState(1);
  board.levelWordObjList[2]->SetRevealState();
  board.levelWordObjList[3]->SetRightState(0, false);
  board.levelWordObjList[4]->SetRightState(5, false);
  h.Step();
  RenderFrame(device);
  ExpectMatchesGolden(PanelStrip(device.Capture(), board), c.golden);
  Screen::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, AnswerPanelGolden,
    ::testing::Values(PanelCase{"Latin", {"CAT", "DOG", "BIRD", "FISH", "PARROT"}, "answer_panel_latin.png"},
                      PanelCase{"Japanese",
                                {"すみれ", "ひまわり", "たんぽぽ", "あさがお", "さくらんぼ", "つばき"},
                                "answer_panel_japanese.png"}),
    [](const ::testing::TestParamInfo<PanelCase>& panelInfo) { return std::string(panelInfo.param.name); });

}  // namespace
}  // namespace tavlo
