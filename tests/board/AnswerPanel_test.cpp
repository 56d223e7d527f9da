// The answer panel: rows and square size from the words, slots filling when a found word's letters
// land, and the slots of a restored level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "PlayFixtures.h"
#include "board/BoardArt.h"
#include "board/LevelWord.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {
namespace {

using testing::Play;

// The width a row's slots take, with one space counted after every slot, the last included. For
// CAT, DOG, BIRD and FISH at 64 that is 198 + 198 + 265 + 265 plus four spaces of 20, or 1006.
float RowUsedWidth(const TestNewModeLayout& board, int row) {
  float used = 0;
  for (const LevelWord* slot : board.levelWordObjList)
    if (slot->gameObject->parent() == board.rowRects[static_cast<size_t>(row)]->gameObject)
      used += board.widthSpace + slot->myRect->sizeDelta.x;
  return used;
}

// The panel's part of what the frame draws, back to front.
std::vector<DrawCommand> PanelCommands(const TestNewModeLayout& board) {
  std::vector<DrawCommand> panel;
  for (DrawCommand& c : DrawListBuilder::Build().commands) {
    // Every kind of draw command carries a source, so one generic visitor serves them all; a
    // command without a source object is left out.
    const SceneObject* source = std::visit([](const auto& d) { return d.source; }, c);
    if (source && source->IsChildOf(board.wordPanel)) panel.push_back(std::move(c));
  }
  return panel;
}

// Compares the upright boxes around the two shapes, so a rotated quad counts as large as its box.
bool Overlap(const Quad& a, const Quad& b) {
  auto box = [](const Quad& q) {
    Vector2 lo = q[0], hi = q[0];
    for (const Vector2& p : q) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return std::pair{lo, hi};
  };
  auto [alo, ahi] = box(a);
  auto [blo, bhi] = box(b);
  // Edges that merely meet do not count. Boxes spanning 0 to 64 and 64 to 128 fail the test 64 <
  // 63.99, so they are apart.
  constexpr float kTouch = 0.01f;
  return alo.x < bhi.x - kTouch && blo.x < ahi.x - kTouch && alo.y < bhi.y - kTouch && blo.y < ahi.y - kTouch;
}

// Walks the commands in drawing order and checks each shadow against the faces already drawn,
// since only those can be covered by it. At 64 a shadow is 80 wide, 16 more than its face, while
// the gap between squares is only 3.
TEST(AnswerPanel, NoSquaresShadowIsDrawnOverAnotherSquaresFace) {
  // Two rows, squares 64 apart by 3: each 1.25-times shadow reaches under its neighbours.
  Play p({"CAT", "DOG", "BIRD", "FISH", "PARROT"}, false);
  ASSERT_EQ(p.s.board->activeCount, 2);
  std::vector<std::pair<const WordLetter*, Quad>> facesSoFar;
  int shadows = 0;
  for (const DrawCommand& c : PanelCommands(*p.s.board)) {
    const auto* image = std::get_if<DrawImage>(&c);
    if (!image) continue;
    for (const LevelWord* slot : p.s.board->levelWordObjList)
      for (const WordLetter* square : slot->wordLetterList) {
        // The shadow is known by its exact object; any other image under the square is taken as
        // its face. This test must come first, or a shadow could be recorded as a face.
        if (image->source == square->myShadowRect->gameObject) {
          ++shadows;
          for (const auto& [other, face] : facesSoFar)
            EXPECT_FALSE(other != square && Overlap(image->corners, face))
                << "the shadow of a square of " << slot->word << " lies over a face drawn before it";
        } else if (image->source->IsChildOf(square->gameObject)) {
          facesSoFar.emplace_back(square, image->corners);
        }
      }
  }
  // 3 + 3 + 4 + 4 + 6 letters make 20 squares. The two counts also prove that the loop really met
  // the shadows and faces it was meant to compare.
  EXPECT_EQ(shadows, 20) << "every square keeps its shadow";
  EXPECT_EQ(facesSoFar.size(), 20u);
  for (const LevelWord* slot : p.s.board->levelWordObjList)
    for (const WordLetter* square : slot->wordLetterList)
      EXPECT_EQ(square->myShadowRect->sizeDelta, square->myRect->sizeDelta * WordLetter::ratio);
}

TEST(AnswerPanel, NothingSparklesInAPanelAtRest) {
  Play p({"TOP", "OPT", "POT"});
  // Counts particles, not commands, so a particle command with nothing in it adds nothing.
  auto particles = [](const std::vector<DrawCommand>& commands) {
    int n = 0;
    for (const DrawCommand& c : commands)
      if (const auto* d = std::get_if<DrawParticles>(&c)) n += static_cast<int>(d->particles.size());
    return n;
  };
  EXPECT_EQ(particles(DrawListBuilder::Build().commands), 0) << "empty slots, plain blocks";
  p.SwipeWord(1);
  p.h.RunFor(0.8);  // the letters land and the slot bursts
  // Looks at the panel alone, because the blocks of the board sparkle as well and would hide a
  // missing burst.
  EXPECT_GT(particles(PanelCommands(*p.s.board)), 0) << "the found word's burst";
  p.h.RunFor(3);
  EXPECT_EQ(particles(DrawListBuilder::Build().commands), 0) << "after the burst and the blocks' sparkle";
}

// Sets the found state directly, without a flight, so only the look of the filled slot is tested,
// across four scripts and one crowded panel.
TEST(AnswerPanel, AFoundWordReadsOnItsRoundedPlateInEveryScript) {
  struct Case {
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {{"CAT", "DOG", "BIRD", "FISH", "PARROT"}},
      {{"КОТ", "ДОМ", "ЛИСА"}},
      {{"แมว", "ปลา", "นก"}},
      {{"ねこ", "いぬ", "さかな"}},
      // Crowded: the squares shrink far below what text can be read at.
      {std::vector<std::string>(120, "ABCDEFGH")},
  };
  for (const Case& c : cases) {
    Play p(c.words, false);
    LevelWord* slot = p.s.board->levelWordObjList[1];
    slot->SetRightState(2, false);
    // Built after the board, because the square size is a shared static that laying out the board
    // sets.
    SCOPED_TRACE(slot->word + " in squares of " + std::to_string(TavloLetterLayout::levelWordSize));
    EXPECT_EQ(slot->bgImage->spriteName, BoardArt::SlotPlate(2)) << "the plate of the word's colour";
    const Text& text = *slot->wordText;
    EXPECT_TRUE(text.gameObject->activeInHierarchy());
    EXPECT_EQ(text.text, slot->word);
    // Two lower bounds work together: at squares of 64 the second asks for at least 44 (64 times
    // 0.7, cut to a whole number), while in the crowded panel the fixed minimum is the one that
    // counts.
    EXPECT_GE(text.fontSize, LevelWord::kMinFoundTextSize);
    EXPECT_GE(text.fontSize, static_cast<int>(TavloLetterLayout::levelWordSize * 0.7f))
        << "as large as the slot allows";
    // A long word shrinks to the plate's width, never below the floor, and never wraps into lines.
    EXPECT_TRUE(text.resizeTextForBestFit);
    EXPECT_EQ(text.resizeTextMinSize, LevelWord::kMinFoundTextSize);
    EXPECT_EQ(text.horizontalOverflow, TextStyle::Overflow::Overflow);
  }
}

// Follows the choice of rows: the candidates give 45.15, 97.3 and 63.33, so two rows win, and the
// size is then capped at 64.
TEST(AnswerPanel, FiveWordsOfThreeToSixLettersTakeTwoRowsOfSixtyFourSquares) {
  Play p({"CAT", "DOG", "BIRD", "FISH", "PARROT"}, false);
  TestNewModeLayout& board = *p.s.board;
  // The arguments are the rows, then the letters and words for one row, rounded up: 20 letters and
  // 5 words over three rows become 7 and 2.
  EXPECT_NEAR(board.PanelLetterSize(1, 20, 5), 45.15f, 1e-3);
  EXPECT_NEAR(board.PanelLetterSize(2, 10, 3), 97.3f, 1e-3);
  EXPECT_NEAR(board.PanelLetterSize(3, 7, 2), 63.333f, 1e-3);
  EXPECT_FLOAT_EQ(TavloLetterLayout::levelWordSize, 64);
  EXPECT_EQ(board.activeCount, 2);
  EXPECT_EQ(board.rowRects[0]->childCount(), 4);
  EXPECT_EQ(board.rowRects[1]->childCount(), 1);
  EXPECT_FLOAT_EQ(RowUsedWidth(board, 0), 1006);
  // A row that is not needed is hidden but stays in the list.
  EXPECT_FALSE(board.rowRects[2]->gameObject->activeSelf());
  ASSERT_EQ(board.levelWordObjList.size(), 5u);
  const LevelWord* parrot = board.levelWordObjList[4];
  EXPECT_EQ(parrot->word, "PARROT");
  EXPECT_EQ(parrot->wordIndex, 4);
  EXPECT_EQ(parrot->wordLetterList.size(), 6u);
  // Six squares and the five gaps of 3 between them: 384 + 15 = 399.
  EXPECT_EQ(parrot->myRect->sizeDelta, Vector2(6 * 64 + 15, 64));
  EXPECT_EQ(parrot->wordLetterList[0]->myRect->sizeDelta, Vector2(64, 64));
  EXPECT_FALSE(parrot->wordLetterList[0]->revealed());
}

TEST(AnswerPanel, WordsThatDoNotFitGetMoreRowsBeforeSmallerSquares) {
  // Three nine-letter words: two rows look best, but two slots of 64 do not share a row.
  Play p({"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZA"}, false);
  // A nine-letter slot at 64 is 9 * 64 + 8 * 3 = 600 wide, so two of them with a space need 1220.
  // Taking a third row costs less than a point of size: 190 / 3 is 63.33.
  EXPECT_EQ(p.s.board->activeCount, 3);
  EXPECT_NEAR(TavloLetterLayout::levelWordSize, 190.f / 3, 1e-3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(p.s.board->rowRects[static_cast<size_t>(r)]->childCount(), 1);
}

TEST(AnswerPanel, SquaresNeverExceedSixtyFourAndAHopelessPanelStillListsEveryWord) {
  Play small({"AB", "CD"}, false);
  // Read before the second board is built, since that board overwrites the shared size.
  EXPECT_FLOAT_EQ(TavloLetterLayout::levelWordSize, 64);
  std::vector<std::string> many(120, "ABCDEFGH");
  // Capturing starts before the board is built, because the warning is logged while it lays out
  // its words.
  LogCapture log;
  Play crowded(many, false);
  EXPECT_EQ(crowded.s.board->levelWordObjList.size(), 120u);
  EXPECT_TRUE(log.Contains("do not fit the answer panel"));
}

TEST(AnswerPanel, AFoundWordsSlotFillsWhenItsLettersLand) {
  Play p({"TOP", "OPT", "POT"});
  LevelWord* slot = p.s.board->levelWordObjList[1];
  EXPECT_FALSE(slot->myBtn->interactable) << "an empty slot is not tappable";
  p.SwipeWord(1);
  EXPECT_EQ(slot->myState, LevelWordState::Right) << "marked at once";
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf()) << "the plate waits for the letters";
  p.h.RunFor(0.5);
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  p.h.RunFor(0.3);
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf());
  EXPECT_TRUE(slot->wordText->gameObject->activeSelf());
  EXPECT_FALSE(slot->hintRoot->gameObject->activeSelf());
  EXPECT_TRUE(slot->myBtn->interactable);
}

// The hook keeps the callback instead of calling it, so the test decides when the letters land.
TEST(AnswerPanel, AReplacedFlightFillsTheSlotThroughItsCallback) {
  Play p({"TOP", "OPT", "POT"});
  std::function<void()> land;
  // Starts at -1 because 0 is a valid slot index.
  int flown = -1;
  p.s.board->flyWordIntoSlot = [&](const std::string&, int index, RectTransform*, bool hint,
                                   std::function<void()> cb) {
    flown = index;
    EXPECT_FALSE(hint);
    land = std::move(cb);
  };
  p.SwipeWord(2);
  // Must hold before going on: without a flight, the callback called below would be empty.
  ASSERT_EQ(flown, 2);
  LevelWord* slot = p.s.board->levelWordObjList[2];
  // Much longer than the built-in flight takes, which shows that the slot waits for the callback
  // and not for a timer.
  p.h.RunFor(2);
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  land();
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf());
}

TEST(AnswerPanel, RestoredSlotsShowFoundAndRevealedWords) {
  Play p({"TOP", "OPT", "POT"});
  TestNewModeLayout& board = *p.s.board;
  // Word 1 counts as found, with colour 3.
  board.wordColorDic = {{1, 3}};
  // Entries 0 and 2 are usable; "x" is not a number and 7 is beyond the three words. Both bad
  // entries are logged and skipped, and the entry after them is still read.
  PlayerPrefs::SetString(board.RevealLevelWordKey(), "0,x,7,2");
  LogCapture log;
  board.LoadLevelWordState();
  EXPECT_EQ(board.levelWordObjList[1]->myState, LevelWordState::Right);
  EXPECT_EQ(board.levelWordObjList[0]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board.levelWordObjList[2]->myState, LevelWordState::RevealWord);
  EXPECT_TRUE(board.levelWordObjList[0]->wordLetterList[2]->revealed());
  EXPECT_TRUE(log.Contains("'x'"));
  EXPECT_TRUE(log.Contains("'7'"));
  // Words 0 and 2 were revealed and word 1 was found, so a found word counts here too.
  EXPECT_TRUE(board.IsAllWordRevealed());
  // The key is spelled out because saved progress is looked up by it; a changed format would no
  // longer find what was stored.
  EXPECT_EQ(board.RevealLevelWordKey(), "en_Normal_0_RevealLevelWord_Key");
  board.SaveRevealLevelWord(1);
  // The new index is added to the stored text as it stands, so the unusable entries stay in it.
  EXPECT_EQ(PlayerPrefs::GetString(board.RevealLevelWordKey(), ""), "0,x,7,2,1");
}

// Starts a second level on the same board. The pools must count only the new words, so slots and
// squares that were not handed back would show as a higher number.
TEST(AnswerPanel, ANewLevelReturnsTheSlotsAndTheirSquares) {
  Play p({"CAT", "DOG", "BIRD", "FISH", "PARROT"}, false);
  p.s.board->currentLevel = testing::Level({"SUN", "RAIN"});
  p.s.board->GameInit();
  EXPECT_EQ(p.s.board->levelWordObjList.size(), 2u);
  EXPECT_EQ(p.s.board->levelWordObjPool->usedCount(), 2);
  // SUN and RAIN need 3 + 4 squares; with the 20 of the first level still held it would be 27.
  EXPECT_EQ(p.s.board->wordLtterObjPool->usedCount(), 7);
  EXPECT_EQ(p.s.board->activeCount, 1);
}

}  // namespace
}  // namespace tavlo
