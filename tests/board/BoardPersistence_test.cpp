// Tests of the level in progress in the store: the layout text, restoring a board (also after the game
// was killed), layouts that no longer fit the level, word colours, the whole-word reveal, and the daily
// level kept apart from the normal one.
#include "board/BoardPersistence.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "PlayFixtures.h"
#include "board/LevelWord.h"
#include "board/RewardLetterManager.h"
#include "board/WordLetters.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "platform/ui/Graphic.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/LevelKeys.h"
#include "support/ForkedGame.h"
#include "support/ListedStore.h"

namespace tavlo {
namespace {

using testing::BoardSnapshot;
using testing::Play;

// Distinct letters: a generated layout passes every shape rule quickly.
const std::vector<std::string> kWords = {"CAT", "DOG", "EMU", "FLY", "HEN"};
constexpr int kLetters = 15;
constexpr int kWordCount = 5;

std::vector<std::vector<std::string>> LettersOf(const std::vector<std::string>& words) {
  std::vector<std::vector<std::string>> out;
  for (const auto& w : words) out.push_back(SplitWordLetters(w));
  return out;
}

std::string StoredLayoutText() { return PlayerPrefs::GetString(GameData::TavloLevelLayoutKey(), ""); }

// The blocks under the board that are in play (returned ones are parked, inactive, in the pool).
int BlocksOnBoard(TavloLetterLayout* board) {
  int n = 0;
  for (const auto& child : board->letterParent->children())
    if (child->activeSelf() && child->GetComponent<TavloLetter>()) ++n;
  return n;
}

TEST(LayoutString, ExampleRoundTrips) {
  const std::string example = "DOG,1,0 1 0 0,0 0 1 0,0 0 1 1;CAT,0,1 0 2 3,1 0 2 4,1 0 2 5;1";
  const std::vector<std::string> words = {"CAT", "DOG"};
  std::string why;
  auto layout =
      ParseLayoutString(example, words, LettersOf(words), LetterGrid::kRows, LetterGrid::kColumns, &why);
  ASSERT_TRUE(layout) << why;
  ASSERT_EQ(layout->words.size(), 2u);
  EXPECT_EQ(layout->words[0].word, "DOG");  // the stored order is kept
  EXPECT_EQ(layout->words[0].index, 1);
  EXPECT_TRUE(layout->words[0].cells[0].hinted);
  EXPECT_FALSE(layout->words[0].cells[1].hinted);
  EXPECT_TRUE(layout->words[1].cells[2].found);
  EXPECT_EQ(layout->words[1].cells[2].row, 2);
  EXPECT_EQ(layout->words[1].cells[2].column, 5);
  EXPECT_EQ(layout->colorIndex, 1);
  EXPECT_EQ(FormatLayoutString(*layout), example);
  // CAT and DOG alone get a 4 × 4 board, where column 5 does not exist.
  EXPECT_FALSE(ParseLayoutString(example, words, LettersOf(words), 4, 4));
}

TEST(LayoutString, RejectsTextThatDoesNotFitTheLevel) {
  const std::vector<std::string> words = {"CAT", "DOG", "EMU"};
  const std::string valid =
      "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1";
  ASSERT_TRUE(ParseLayoutString(valid, words, LettersOf(words), 4, 4));
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"two entries for three words", "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;1"},
      {"four entries", valid.substr(0, valid.size() - 1) + "EMU,2;1"},
      {"no colour counter", valid.substr(0, valid.size() - 1)},
      {"counter not a number", valid.substr(0, valid.size() - 1) + "x"},
      {"counter out of range", valid.substr(0, valid.size() - 1) + "17"},
      {"another word at an index",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,2,1 0 1 0,1 0 1 1,1 0 1 2;EMU,1,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"word index outside the list",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,3,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"word index not a number",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,+2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"a word stored twice",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;CAT,0,0 0 1 0,0 0 1 1,0 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"a cell missing",
       "CAT,0,0 0 0 0,0 0 0 1;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"a cell too many",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2,0 0 0 3;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"three numbers",
       "CAT,0,0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"two spaces",
       "CAT,0,0 0  0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"a flag of 2",
       "CAT,0,2 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"row below the grid",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 4 1;1"},
      {"column right of the grid",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 4;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"negative row",
       "CAT,0,0 0 -1 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 1;1"},
      {"huge column",
       "CAT,0,0 0 0 99999999999,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 3 "
       "1;1"},
      {"two letters in one cell",
       "CAT,0,0 0 0 0,0 0 0 1,0 0 0 2;DOG,1,1 0 1 0,1 0 1 1,1 0 1 2;EMU,2,0 0 2 0,0 0 2 1,0 0 0 1;1"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseLayoutString(c.text, words, LettersOf(words), 4, 4, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(BoardPersistence, StoresOneEntryPerWordAndTheCounter) {
  Play p(kWords, false);
  auto* board = p.s.board;
  std::string text = StoredLayoutText();
  auto parts = SplitKeepEmpty(text, ';');
  ASSERT_EQ(parts.size(), kWordCount + 1u) << text;
  EXPECT_EQ(parts.back(), "0");

  p.SwipeWord(1);
  p.h.RunFor(1);
  text = StoredLayoutText();
  auto layout = ParseLayoutString(text, kWords, LettersOf(kWords), TavloLetterLayout::curHeight,
                                  TavloLetterLayout::curWidth);
  ASSERT_TRUE(layout) << text;
  EXPECT_EQ(layout->colorIndex, 1);
  EXPECT_EQ(PlayerPrefs::GetString(GameData::TavloColorKey()), "1");  // no leading ","
  for (const StoredLayoutWord& w : layout->words) {
    const auto& blocks = *board->wordLayoutDic.Find(w.index);
    ASSERT_EQ(w.cells.size(), blocks.size());
    for (size_t k = 0; k < blocks.size(); ++k) {
      EXPECT_EQ(w.cells[k].found, w.index == 1) << w.word << k;
      EXPECT_EQ(w.cells[k].row, blocks[k]->myLetterVertex->heightIndex);
      EXPECT_EQ(w.cells[k].column, blocks[k]->myLetterVertex->widthIndex);
    }
  }

  // A shuffle stores the new places with the same flags.
  board->Shuffle();
  auto shuffled = ParseLayoutString(StoredLayoutText(), kWords, LettersOf(kWords),
                                    TavloLetterLayout::curHeight, TavloLetterLayout::curWidth);
  ASSERT_TRUE(shuffled);
  for (const StoredLayoutWord& w : shuffled->words) {
    const auto& blocks = *board->wordLayoutDic.Find(w.index);
    for (size_t k = 0; k < blocks.size(); ++k) {
      EXPECT_EQ(w.cells[k].found, w.index == 1);
      EXPECT_EQ(w.cells[k].row, blocks[k]->myLetterVertex->heightIndex);
      EXPECT_EQ(w.cells[k].column, blocks[k]->myLetterVertex->widthIndex);
    }
  }
}

TEST(BoardPersistence, ShowingTheLevelAgainRestoresIt) {
  Play p(kWords, false);
  auto* board = p.s.board;
  std::vector<std::pair<std::string, int>> markers;
  board->createMarkerOnLoad = [&](const std::string& w, int i) { markers.emplace_back(w, i); };
  p.SwipeWord(2);
  p.h.RunFor(1);
  TavloLetter* hinted = p.Block(0, 1);
  hinted->SetHintState(true);
  board->SaveLayout();
  const std::string before = BoardSnapshot(board);
  const Color hintColour = hinted->letterBG->color;

  board->GameInit();
  p.h.RunFor(3.5);
  EXPECT_EQ(BoardSnapshot(board), before);
  EXPECT_EQ(BlocksOnBoard(board), kLetters);
  EXPECT_TRUE(p.Block(0, 1)->isHintWord);
  EXPECT_EQ(p.Block(0, 1)->letterBG->color, hintColour);
  // The hinted letter shows in its slot, the found word's slot is found.
  EXPECT_EQ(board->levelWordObjList[2]->myState, LevelWordState::Right);
  ASSERT_EQ(board->lineRectStack.size(), 1u);
  EXPECT_EQ(board->lineRectStack[0], p.Block(2, 1));
  EXPECT_EQ(markers, (std::vector<std::pair<std::string, int>>{{"EMU", 2}}));
  // Every cell of the grid links to the block that stands on it.
  for (int w = 0; w < kWordCount; ++w)
    for (int k = 0; k < 3; ++k) {
      TavloLetter* b = p.Block(w, k);
      EXPECT_EQ(b->myLetterVertex->myTavloLetter.get(), b);
      EXPECT_EQ(b->myLetterVertex->belongIndex, w);
      EXPECT_EQ(b->myLetterVertex->wordIndex, k);
      EXPECT_EQ(b->myRect->anchoredPosition, b->curPos);
    }

  // The restored board plays on: the next word takes the next colour, and the stored colour list grows.
  p.SwipeWord(0);
  p.h.RunFor(1);
  EXPECT_TRUE(p.Block(0, 0)->isRightWord);
  EXPECT_EQ(board->wordColorDic.at(0), 1);
  EXPECT_EQ(PlayerPrefs::GetString(GameData::TavloColorKey()), "2,0");
}

TEST(BoardPersistence, LayoutThatNoLongerFitsGivesAFreshLevel) {
  struct Case {
    const char* name;
    std::function<void(const std::string& stored)> spoil;
  } cases[] = {
      {"two entries",
       [](const std::string& s) {
         auto parts = SplitKeepEmpty(s, ';');
         PlayerPrefs::SetString(
             GameData::TavloLevelLayoutKey(),
             std::string(parts[0]) + ";" + std::string(parts[1]) + ";" + std::string(parts.back()));
       }},
      {"another word",
       [](const std::string& s) {
         std::string t = s;
         t.replace(t.find("DOG"), 3, "CAT");
         PlayerPrefs::SetString(GameData::TavloLevelLayoutKey(), t);
       }},
      {"cell outside the grid",
       [](const std::string& s) {
         // The last cell of the last entry moves to column 12.
         std::string t = s;
         const size_t end = t.rfind(';');
         const size_t space = t.rfind(' ', end);
         t.replace(space + 1, end - space - 1, "12");
         PlayerPrefs::SetString(GameData::TavloLevelLayoutKey(), t);
       }},
      {"cell outside the level's grid",
       [](const std::string& s) {
         // Within the board's 13 x 12, one column right of the grid this level is laid out on.
         std::string t = s;
         const size_t end = t.rfind(';');
         const size_t space = t.rfind(' ', end);
         t.replace(space + 1, end - space - 1, std::to_string(TavloLetterLayout::curWidth));
         PlayerPrefs::SetString(GameData::TavloLevelLayoutKey(), t);
       }},
      {"found word without colour",
       [](const std::string&) { PlayerPrefs::SetString(GameData::TavloColorKey(), ""); }},
      {"words changed since it was stored",
       [](const std::string&) { PlayerPrefs::SetInt(GameData::LevelWordHash(), 12345); }},
  };
  for (const auto& c : cases) {
    Play p(kWords, false);
    auto* board = p.s.board;
    p.SwipeWord(1);
    p.h.RunFor(1);
    ASSERT_EQ(p.s.matched->matchedLevelWord.size(), 1u);
    c.spoil(StoredLayoutText());
    LogCapture log;
    board->GameInit();
    p.h.RunFor(3.5);
    EXPECT_TRUE(log.Contains("ignored", LogLevel::Warning)) << c.name;
    EXPECT_EQ(BlocksOnBoard(board), kLetters) << c.name;
    for (int w = 0; w < kWordCount; ++w)
      for (int k = 0; k < 3; ++k) EXPECT_FALSE(p.Block(w, k)->isRightWord) << c.name;
    EXPECT_TRUE(p.s.matched->matchedLevelWord.empty()) << c.name;
    EXPECT_TRUE(board->wordColorDic.empty()) << c.name;
    EXPECT_FALSE(PlayerPrefs::HasKey(GameData::TavloColorKey())) << c.name;
    EXPECT_EQ(TavloLetterLayout::colorIndex, 0) << c.name;
    // The fresh layout is stored in place of the spoilt one.
    EXPECT_TRUE(ParseLayoutString(StoredLayoutText(), kWords, LettersOf(kWords), TavloLetterLayout::curHeight,
                                  TavloLetterLayout::curWidth))
        << c.name;
    // Finding a word starts the colour list again.
    p.SwipeWord(2);
    p.h.RunFor(1);
    EXPECT_EQ(PlayerPrefs::GetString(GameData::TavloColorKey()), "2") << c.name;
    // The new layout is the one the level comes back with.
    const std::string played = BoardSnapshot(board);
    board->GameInit();
    p.h.RunFor(3.5);
    EXPECT_EQ(BoardSnapshot(board), played) << c.name;
  }
}

TEST(BoardPersistence, WordColourListKeepsTheFirstPosition) {
  Play p(kWords, false);
  auto* board = p.s.board;
  struct Case {
    const char* stored;
    std::map<int, int> colours;
  } cases[] = {
      {"", {}},
      {"2", {{2, 0}}},
      {"2,0,2,1", {{2, 0}, {0, 1}, {1, 3}}},
      {"1,x,0", {{1, 0}, {0, 2}}},
  };
  for (const auto& c : cases) {
    board->wordColorDic.clear();
    PlayerPrefs::SetString(GameData::TavloColorKey(), c.stored);
    board->LoadWordCorlor();
    EXPECT_EQ(board->wordColorDic, c.colours) << c.stored;
  }
}

TEST(BoardPersistence, WholeWordRevealComesBack) {
  Play p(kWords, false);
  auto* board = p.s.board;
  board->revealIndex = 1;
  board->SaveRevalWord();
  EXPECT_EQ(PlayerPrefs::GetInt(GameData::TavloWholeWordKey()), 1);

  board->GameInit();
  EXPECT_FALSE(board->UpOrDown);  // the blocks enter from below
  EXPECT_EQ(board->revealIndex, -1);
  p.h.RunFor(3.5);
  board->LoadRevealWholeWord();
  EXPECT_EQ(board->revealIndex, 1);
  EXPECT_EQ(board->levelWordObjList[1]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board->levelWordObjList[0]->myState, LevelWordState::Origin);

  // The plain board shows it in the tray.
  std::vector<std::string> tray;
  Subscription sub =
      p.s.picked->onPickupWordChange.Subscribe([&](const std::string& w) { tray.push_back(w); });
  board->revealIndex = -1;
  board->TavloLetterLayout::LoadRevealWholeWord();
  EXPECT_TRUE(board->isWholeWordShow);
  EXPECT_EQ(tray, std::vector<std::string>{"DOG"});

  // A stored index that names no word changes nothing.
  PlayerPrefs::SetInt(GameData::TavloWholeWordKey(), 7);
  board->revealIndex = -1;
  board->isWholeWordShow = false;
  LogCapture log;
  board->TavloLetterLayout::LoadRevealWholeWord();
  board->LoadRevealWholeWord();
  EXPECT_EQ(board->revealIndex, -1);
  EXPECT_FALSE(board->isWholeWordShow);
  EXPECT_EQ(tray.size(), 1u);
  EXPECT_TRUE(log.Contains("names no", LogLevel::Warning));

  PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
  EXPECT_FALSE(board->GetIsWholeWordShowOnLoad());
  EXPECT_TRUE(board->UpOrDown);
}

// ---- the first level on the tutorial's fixed grid ----

// Swipes over the blocks of word `w` and lets the found word's animation end.
void FindWord(HeadlessEngine& h, TavloLetterLayout* board, int w) {
  std::vector<Vector2> points;
  for (TavloLetter* b : *board->wordLayoutDic.Find(w)) points.push_back(b->rectTransform()->position().xy());
  h.Swipe(points);
  h.RunFor(1);
}

TEST(BoardPersistence, FirstLevelComesBackOnTheGridItWasMadeOn) {
  const std::vector<std::string> words = {"SUN", "RAIN", "SNOW"};  // 11 letters: a computed 4 x 4 grid
  struct Case {
    const char* name;
    GuideLayoutTable table;
    bool tutorialShown;  // the layout is generated on the computed grid instead of taken from the table
    int rows, columns;
    float letterSize;
  };
  // The tutorial's tables, each reaching the last row or column of its grid.
  GuideLayoutTable fourByFive{
      {{{0, 2}, {0, 3}, {0, 4}}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, {{2, 1}, {2, 2}, {2, 3}, {3, 3}}},
      4,
      5,
      184.8f};
  GuideLayoutTable fiveBySix{
      {{{0, 0}, {0, 1}, {0, 2}}, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}, {{4, 5}, {4, 4}, {4, 3}, {3, 3}}},
      5,
      6,
      154};
  const Case cases[] = {
      {"4 x 5", fourByFive, false, 4, 5, 184.8f},
      {"5 x 6", fiveBySix, false, 5, 6, 154},
      {"replayed after the tutorial", fourByFive, true, 4, 4, 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::UseInMemory();
    BonusWordCheck::Reset();
    if (c.tutorialShown) PlayerPrefs::SetInt("First_Play_Level_1", 1);
    HeadlessEngine h;
    double now = 0;
    BoardScene s = BuildBoardScene(testing::Level(words, 1));
    s.board->millisecondClock = [&now] { return now += 0.05; };
    s.board->guideLayoutSource = [&c] { return std::optional<GuideLayoutTable>(c.table); };
    h.RunFor(3.5);
    ASSERT_EQ(TavloLetterLayout::curHeight, c.rows);
    ASSERT_EQ(TavloLetterLayout::curWidth, c.columns);
    ASSERT_FLOAT_EQ(TavloLetterLayout::letterSize, c.letterSize);
    FindWord(h, s.board, 1);
    ASSERT_EQ(s.matched->matchedLevelWord, std::vector<std::string>{"RAIN"});
    // From here on the tutorial has been shown, as when the game comes back to the level later.
    PlayerPrefs::SetInt("First_Play_Level_1", 1);

    // The level shown again, then once more after a shuffle laid it out anew on the same grid.
    for (bool shuffled : {false, true}) {
      SCOPED_TRACE(shuffled ? "shuffled" : "as laid out");
      if (shuffled) {
        s.board->Shuffle();
        h.RunFor(2);
      }
      const std::string before = BoardSnapshot(s.board);
      s.board->GameInit();
      h.RunFor(3.5);
      EXPECT_EQ(BoardSnapshot(s.board), before);
      EXPECT_EQ(TavloLetterLayout::curHeight, c.rows);
      EXPECT_EQ(TavloLetterLayout::curWidth, c.columns);
      EXPECT_FLOAT_EQ(TavloLetterLayout::letterSize, c.letterSize);
      EXPECT_EQ(BlocksOnBoard(s.board), 11);
      EXPECT_EQ(s.board->levelWordObjList[1]->myState, LevelWordState::Right);
    }
  }
}

// ---- the daily level beside the normal one ----

// The answer slots as letters: O origin, L letters shown, R revealed word, F found.
std::string SlotStates(TavloLetterLayout* board) {
  std::string out;
  for (const LevelWord* slot : board->levelWordObjList) out += "OLRF"[static_cast<int>(slot->myState)];
  return out;
}

bool IsDailyKey(const std::string& key) {
  for (const char* part : {"_daily_", "_Daily_", "_IsDailyComplete", "_DailyLevelIndex"})
    if (key.find(part) != std::string::npos) return true;
  return false;
}

TEST(BoardPersistence, DailyAndNormalLevelsPlayedInTurnKeepTheirOwnState) {
  testing::ListedStore store;
  BonusWordCheck::Reset();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  GameData::SetFreeWholeWordCount(9);
  struct NormalModeAfter {
    ~NormalModeAfter() { GameData::curGameMode = GameMode::Normal; }
  } restoreMode;
  HeadlessEngine h;
  double now = 0;
  const auto normal = testing::Level(kWords, 12);
  const auto daily = testing::Level({"BOX", "JAR", "KIT", "PUN", "WEB"}, 150);
  daily->LevelName = "Level \"150\"";
  BoardScene s = BuildBoardScene(normal);
  s.board->millisecondClock = [&now] { return now += 0.05; };
  Text* title = SceneObject::Create("Title", s.root)->AddComponent<Text>();
  s.board->levelTitle = title;
  h.RunFor(3.5);

  // The play screen showing `level` in `mode`: the found words are read, the board starts, and the
  // whole-word reveal comes back after the title intro.
  auto show = [&](const std::shared_ptr<WordLevel>& level, GameMode mode) {
    GameData::curGameMode = mode;
    s.matched->currentLevel = level;
    s.board->currentLevel = level;
    s.matched->OnNextBtnClick();
    s.board->GameInit();
    h.RunFor(3.5);
    s.board->LoadRevealWholeWord();
  };

  // Normal level: one word found, the next missing one revealed.
  FindWord(h, s.board, 2);
  s.board->RandomRevealOneWord();
  h.RunFor(2);
  const std::string normalBoard = BoardSnapshot(s.board);
  const std::string normalSlots = SlotStates(s.board);
  ASSERT_EQ(normalSlots, "ROFOO");

  // The daily level starts fresh with its title hidden; another word found, two revealed.
  show(daily, GameMode::Daily);
  EXPECT_EQ(title->text, "????? \"???\"");
  EXPECT_EQ(SlotStates(s.board), "OOOOO");
  EXPECT_TRUE(s.matched->matchedLevelWord.empty());
  FindWord(h, s.board, 0);
  s.board->RandomRevealOneWord();
  h.RunFor(2);
  s.board->RandomRevealOneWord();
  h.RunFor(2);
  const std::string dailyBoard = BoardSnapshot(s.board);
  const std::string dailySlots = SlotStates(s.board);
  ASSERT_EQ(dailySlots, "FRROO");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    show(normal, GameMode::Normal);
    EXPECT_EQ(title->text, "Level 12");
    EXPECT_EQ(BoardSnapshot(s.board), normalBoard);
    EXPECT_EQ(SlotStates(s.board), normalSlots);
    show(daily, GameMode::Daily);
    EXPECT_EQ(BoardSnapshot(s.board), dailyBoard);
    EXPECT_EQ(SlotStates(s.board), dailySlots);
  }

  // A new day: the daily keys go, every other key stays as it was.
  const PrefsMap before = store.All();
  PrefsMap kept;
  int dailyKeys = 0;
  for (const auto& [key, value] : before) {
    if (IsDailyKey(key))
      ++dailyKeys;
    else
      kept.emplace(key, value);
  }
  for (const char* key :
       {"en_daily_matched_level_word", "en_daily_unmatched_level_word", "en_daily_Tavlo_WordColor",
        "en_daily_Tavlo_CurrentLevelLayout", "en_daily__Tavlo_WholeWord", "en_Daily_0_RevealLevelWord_Key"})
    EXPECT_TRUE(before.count(key)) << key;
  EXPECT_GE(dailyKeys, 6);
  GameData::ClearDailyPlayerPers();
  EXPECT_EQ(store.All(), kept);

  show(daily, GameMode::Daily);
  EXPECT_EQ(SlotStates(s.board), "OOOOO");
  EXPECT_TRUE(s.matched->matchedLevelWord.empty());
  show(normal, GameMode::Normal);
  EXPECT_EQ(BoardSnapshot(s.board), normalBoard);
  EXPECT_EQ(SlotStates(s.board), normalSlots);
}

// ---- a game killed in the middle of a level ----

// A board scene on the current store; `resume` keeps the level's found words. With `coins` the
// progress store and the coin manager join it, at a price of 10 coins for each booster.
struct Session {
  static constexpr float kPrice = 10;
  HeadlessEngine h;
  BoardScene s;
  GameData* data = nullptr;
  double now = 0;
  Session(const std::vector<std::string>& words, bool resume, bool coins = false) {
    BonusWordCheck::Reset();
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    if (coins) {
      data = testing::AddCoinStore(kPrice);
    }
    s = BuildBoardScene(testing::Level(words, 12), resume);
    s.board->millisecondClock = [this] { return now += 0.05; };
    h.RunFor(3.5);
  }
  ~Session() {
    if (data) GameData::configSource = nullptr;
  }
  Vector2 Centre(int w, int k) {
    return (*s.board->wordLayoutDic.Find(w))[static_cast<size_t>(k)]->rectTransform()->position().xy();
  }
  int HintedBlocks() {
    int n = 0;
    for (const auto& [w, blocks] : s.board->wordLayoutDic)
      for (const TavloLetter* b : blocks) n += b->isHintWord ? 1 : 0;
    return n;
  }
};

// Runs in the child: finds word 0, starts a selection over word 1 without releasing, reports the
// board and waits to be killed.
[[noreturn]] void PlayAndWait(const std::string& path, int reportFd) {
  Debug::SetQuiet(true);
  if (!PlayerPrefs::Open(path)) _exit(3);
  Session game(kWords, false);
  const std::vector<TavloLetter*> word0 = *game.s.board->wordLayoutDic.Find(0);
  std::vector<Vector2> points;
  for (TavloLetter* b : word0) points.push_back(b->rectTransform()->position().xy());
  game.h.Swipe(points);
  game.h.RunFor(1);
  game.h.Press(game.Centre(1, 0));
  game.h.Step();
  game.h.MoveTo(game.Centre(1, 1));
  game.h.Step();
  if (game.s.picked->pickupedWords.size() != 2) _exit(4);
  if (!testing::WriteReport(reportFd, BoardSnapshot(game.s.board))) _exit(5);
  while (true) pause();
}

TEST(BoardPersistence, KilledGameResumesTheLevel) {
  testing::StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  std::string before;
  ASSERT_TRUE(testing::PlayedAndEnded(path, PlayAndWait, &before, SIGKILL));
  EXPECT_NE(before.find("found CAT"), std::string::npos) << before;

  ASSERT_TRUE(PlayerPrefs::Open(path));
  {
    Session game(kWords, true);
    EXPECT_EQ(BoardSnapshot(game.s.board), before);
    EXPECT_EQ(BlocksOnBoard(game.s.board), kLetters);
    // The half-made selection is gone: its blocks are plain again.
    EXPECT_TRUE(game.s.picked->pickupedWords.empty());
    for (int k = 0; k < 2; ++k) {
      const TavloLetter* b = (*game.s.board->wordLayoutDic.Find(1))[static_cast<size_t>(k)];
      EXPECT_FALSE(b->isSelected);
      EXPECT_EQ(b->letterBG->color, Color::white());
    }
    EXPECT_EQ(game.s.board->levelWordObjList[0]->myState, LevelWordState::Right);
  }

  // A stored layout of another word list (two entries for three words) is not used.
  PlayerPrefs::SetString(GameData::TavloLevelLayoutKey(),
                         "CAT,0,1 0 0 0,1 0 0 1,1 0 0 2;DOG,1,0 0 1 0,0 0 1 1,0 0 1 2;1");
  {
    Session game(kWords, true);
    EXPECT_EQ(BlocksOnBoard(game.s.board), kLetters);
    EXPECT_TRUE(game.s.matched->matchedLevelWord.empty());
    EXPECT_EQ(SplitKeepEmpty(StoredLayoutText(), ';').size(), kWordCount + 1u);
  }
}

// Runs in the child: taps the hint with 100 coins and reports at once, while the hint's dot is still
// on its way to the letter, then waits to be killed.
[[noreturn]] void HintAndWait(const std::string& path, int reportFd) {
  Debug::SetQuiet(true);
  if (!PlayerPrefs::Open(path)) _exit(3);
  Session game(kWords, false, true);
  game.data->SetCoinBalance(100);
  game.s.board->RandomRevealOneLetter();
  if (game.HintedBlocks() != 1) _exit(4);
  if (!testing::WriteReport(reportFd, std::to_string(game.data->CoinBalance()))) _exit(5);
  while (true) pause();
}

TEST(BoardPersistence, AGameKilledRightAfterAHintKeepsBothTheChargeAndTheLetterOrNeither) {
  testing::StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  std::string balanceAfterTap;
  ASSERT_TRUE(testing::PlayedAndEnded(path, HintAndWait, &balanceAfterTap, SIGKILL));
  EXPECT_EQ(balanceAfterTap, std::to_string(100 - Session::kPrice)) << "the tap charges the hint at once";

  ASSERT_TRUE(PlayerPrefs::Open(path));
  Session game(kWords, true, true);
  const float balance = game.data->CoinBalance();
  const int hinted = game.HintedBlocks();
  EXPECT_TRUE((balance == 100 - Session::kPrice && hinted == 1) || (balance == 100 && hinted == 0))
      << balance << " coins with " << hinted << " hinted letters";
  // The store took the tap's transaction before the report, so it is the first of the two.
  EXPECT_EQ(hinted, 1);
}

// Each booster's charge and the state it stores go to the store as one transaction.
TEST(BoardPersistence, ABoosterStoresItsStateAndItsChargeInOneWrite) {
  const std::string balance = GameConfig::kCoinBalanceKey;
  testing::ListedStore store;
  Session game(kWords, false, true);
  game.data->SetCoinBalance(100);
  auto writesWith = [&](const std::string& key) {
    std::vector<std::vector<std::string>> out;
    for (const auto& keys : store.Writes())
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back(keys);
    return out;
  };
  auto one = [](const std::vector<std::string>& a, const std::string& b) {
    return std::find(a.begin(), a.end(), b) != a.end();
  };
  struct Case {
    const char* booster;
    std::function<void()> use;
    std::string state;  // the key the booster stores at the tap
  } cases[] = {
      {"hint", [&] { game.s.board->RandomRevealOneLetter(); }, GameData::TavloLevelLayoutKey()},
      {"whole word", [&] { game.s.board->RandomRevealOneWord(); }, GameData::TavloWholeWordKey()},
      {"shuffle", [&] { game.s.board->OnShuffleBtnClick(); }, GameData::TavloLevelLayoutKey()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.booster);
    store.ClearWrites();
    const float before = game.data->CoinBalance();
    c.use();
    EXPECT_EQ(game.data->CoinBalance(), before - Session::kPrice);
    const auto charged = writesWith(balance);
    ASSERT_EQ(charged.size(), 1u);
    EXPECT_TRUE(one(charged[0], c.state)) << ::testing::PrintToString(charged[0]);
    EXPECT_EQ(writesWith(c.state).size(), 1u);
    game.h.RunFor(1.5);
  }
}

// The level is the player's frontier level 12 (a multiple of 4), so every word has a coin letter;
// word 0's is its first letter, the one the next hint reveals.
void MakeCoinLevel(Session& game) {
  GameData::SetUnlockLevel(12);
  GameInfoHolder* holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
  holder->SetCurrentLevel(testing::Level(kWords, 12));
  game.h.Step();
  std::string info;
  for (int w = 0; w < kWordCount; ++w) info += std::to_string(w) + ",0;";
  PlayerPrefs::SetString(GameData::RewardLetterInfo_Key(), info + "12");
  PlayerPrefs::DeleteKey(GameData::RewardLetterCount_Key());
  game.s.board->PlaceRewardLetters();
}

// Runs in the child: taps the hint on a coin letter with 100 coins and reports the stored balance
// and coin-letter count while the dot is still on its way, then waits to be killed.
[[noreturn]] void HintACoinLetterAndWait(const std::string& path, int reportFd) {
  Debug::SetQuiet(true);
  if (!PlayerPrefs::Open(path)) _exit(3);
  Session game(kWords, false, true);
  MakeCoinLevel(game);
  TavloLetter* coin = (*game.s.board->wordLayoutDic.Find(0))[0];
  if (!coin->isRewardLetter) _exit(4);
  game.data->SetCoinBalance(100);
  float shown = -1;
  Subscription counter = game.data->onCoinBalanceChange.Subscribe([&] { shown = game.data->CoinBalance(); });
  game.s.board->RandomRevealOneLetter();
  if (!coin->isHintWord || !coin->isRewardLetter) _exit(7);  // the dot has not landed
  // What the counter was told at the tap: the charge only; the coin shows when the dot lands.
  if (shown != 100 - Session::kPrice) _exit(8);
  const std::string report = std::to_string(game.data->CoinBalance()) + " " +
                             std::to_string(PlayerPrefs::GetInt(GameData::RewardLetterCount_Key(), -1));
  if (!testing::WriteReport(reportFd, report)) _exit(5);
  while (true) pause();
}

TEST(BoardPersistence, ACoinLetterUnderAHintIsPaidByTheTapEvenWhenTheGameIsKilledBeforeTheDotLands) {
  testing::StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  std::string atTap;
  ASSERT_TRUE(testing::PlayedAndEnded(path, HintACoinLetterAndWait, &atTap, SIGKILL));
  const float paid = 100 - Session::kPrice + RewardLetterManager::kCoinsPerLetter;
  EXPECT_EQ(atTap, std::to_string(paid) + " " + std::to_string(kWordCount - 1));

  ASSERT_TRUE(PlayerPrefs::Open(path));
  Session game(kWords, true, true);
  EXPECT_EQ(game.data->CoinBalance(), paid);
  EXPECT_EQ(game.HintedBlocks(), 1);
  EXPECT_TRUE((*game.s.board->wordLayoutDic.Find(0))[0]->isHintWord);
  EXPECT_EQ(PlayerPrefs::GetInt(LevelKeys::Current().RewardLetterCount_Key(12), -1), kWordCount - 1);
}

// The whole-word reveal comes back when the restored board has entered: the revealed slots show
// and the next tap goes on after the last revealed word instead of paying for the first one again.
TEST(BoardPersistence, AWholeWordRevealIsBackAfterARestart) {
  PlayerPrefs::UseInMemory();
  {
    Session game(kWords, false, true);
    game.data->SetCoinBalance(100);
    game.s.board->RandomRevealOneWord();
    game.s.board->RandomRevealOneWord();
    game.h.RunFor(1.5);
    ASSERT_EQ(game.s.board->revealIndex, 1);
  }
  Session game(kWords, true, true);
  TestNewModeLayout& board = *game.s.board;
  EXPECT_EQ(board.revealIndex, 1);
  EXPECT_EQ(board.levelWordObjList[0]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board.levelWordObjList[1]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board.levelWordObjList[2]->myState, LevelWordState::Origin);
  board.RandomRevealOneWord();
  EXPECT_EQ(board.revealIndex, 2);
  EXPECT_EQ(game.data->CoinBalance(), 100 - 3 * Session::kPrice);
}

}  // namespace
}  // namespace tavlo
