// The board as the window shows it (software device): a laid-out level, and the same level with one
// word found and a selection in progress, against their golden images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "board/BoardScene.h"
#include "board/MatchedWordHandler.h"
#include "board/TavloLetter.h"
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
#include "uikit/GameArt.h"

namespace tavlo {
namespace {

constexpr int kWidth = 540, kHeight = 960;

std::shared_ptr<WordLevel> GoldenLevel() {
  auto level = std::make_shared<WordLevel>();
  level->order = 12;
  level->LevelName = "Level 12";
  level->puzzleItems = {"PUZZLE", "LETTER", "BLOCK", "WORD", "GAME"};
  return level;
}

Vector2 Centre(TavloLetter* b) { return b->rectTransform()->position().xy(); }

TEST(BoardGolden, LaidOutLevelAndAFoundWordWithASelectionInProgress) {
  HeadlessEngine h;
  FitScreen(kWidth, kHeight);
  SoftwareRenderDevice device(kWidth, kHeight);
  ASSERT_TRUE(device.ok());
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  BonusWordCheck::Reset();
  // The layout is random: one seed and a clock that never relaxes the checks give the same board.
  Random::InitState(20240611);
  RegisterGameArt();
  BoardScene s = BuildBoardScene(GoldenLevel());
  double now = 0;
  s.board->millisecondClock = [&] { return now += 0.001; };
  h.RunFor(4.5);  // the blocks have flown in and the answer panel has faded in
  RenderFrame(device);
  ExpectMatchesGolden(device.Capture(), "board_laid_out.png");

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
  RenderFrame(device);
  ExpectMatchesGolden(device.Capture(), "board_word_found_selecting.png");
  h.Release();
  h.Step();
  Screen::Reset();
}

}  // namespace
}  // namespace tavlo
