// The boosters on the board: hint, whole-word reveal and shuffle through their handlers, the dot's
// path, and what an unaffordable booster leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "PlayFixtures.h"
#include "board/BoardPersistence.h"
#include "board/HintParticle.h"
#include "board/LevelWord.h"
#include "board/RewardLetterManager.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/PlayerCoinManager.h"

namespace tavlo {
namespace {

using testing::Play;

// Builds boards with a known coin balance, sets off boosters through their handlers or development
// keys, runs simulated time and then checks blocks, balance, sounds and stored keys. BoosterPlay
// supplies price, coins and the list of failure events; CoinPlay builds on it and places coin
// letters once level, frontier and counter are set up. A hint's flag, the reveal index and the
// payment change at the call itself, while landing dots, completed words and moving blocks need
// frames, so the time run between two checks is part of what is checked.
const std::vector<std::string> kWords = {"TOP", "OPT", "POT"};
constexpr float kPrice = 10;

// A board with the progress store and the coin manager, prices of 10 coins and no free uses.
struct BoosterPlay : Play {
  GameData* data = nullptr;
  std::vector<std::string> failures;
  Subscriptions subs;

  // The balance is set after the first frame, so a test starts from exactly `coins`, whatever that
  // frame did to the store.
  explicit BoosterPlay(float coins, std::vector<std::string> words = kWords, bool fixed = true,
                       int order = 12)
      : Play(std::move(words), fixed, order) {
    data = testing::AddCoinStore(kPrice);
    h.Step();
    data->SetCoinBalance(coins);
    subs.Add(s.hub->OnFailToHint.Subscribe([this] { failures.push_back("hint"); }));
    subs.Add(s.hub->OnFailToFan.Subscribe([this] { failures.push_back("fan"); }));
    subs.Add(s.hub->OnFailToShuffle.Subscribe([this] { failures.push_back("shuffle"); }));
  }
  // configSource is static and would outlive the fixture, so it is cleared for whichever test runs
  // next.
  ~BoosterPlay() { GameData::configSource = nullptr; }

  // The flags come in letter order: {true, true, false} means the first two letters are hinted.
  // Word w must have blocks on the board, since the result of Find is dereferenced straight away.
  std::vector<bool> Hinted(int w) {
    std::vector<bool> out;
    for (TavloLetter* b : *s.board->wordLayoutDic.Find(w)) out.push_back(b->isHintWord);
    return out;
  }
};

// The ten points stand for t = 0.1 up to 1.0, so path[4] is the middle and the last point is the
// end itself. With S = (0, 0), E = (100, 200) and the control at (100, 0), the middle is x = 50 +
// 25 = 75, y = 50.
TEST(HintParticle, PathIsTheQuadraticCurveThroughTheCornerAboveTheEnd) {
  const Vector3 s{0, 0, 0}, e{100, 200, 0};
  const std::vector<Vector3> path = HintParticle::FlightPath(s, e);
  ASSERT_EQ(path.size(), 10u);
  EXPECT_EQ(path.back(), e);
  // t = 0.5 with control (E.x, S.y): 0.25 S + 0.5 C + 0.25 E.
  EXPECT_NEAR(path[4].x, 0.5f * 100 + 0.25f * 100, 1e-3);
  EXPECT_NEAR(path[4].y, 0.25f * 200, 1e-3);
  // t = 0.1 is the first point, not the start.
  EXPECT_NEAR(path[0].x, 2 * 0.1f * 0.9f * 100 + 0.01f * 100, 1e-3);
  EXPECT_NEAR(path[0].y, 0.01f * 200, 1e-3);
  EXPECT_GT(HintParticle::FlightSeconds(s, e), 0);
  EXPECT_LT(HintParticle::FlightSeconds(s, e), 1);
}

// A word that already shows a hint comes first, and within it the next letter without one is
// taken, so word 2 goes from one hinted letter to two. Word 0 would have been the scan's choice.
TEST(Boosters, HintGoesToTheWordThatAlreadyHasAHintedLetter) {
  {
    BoosterPlay p(100);
    p.Block(2, 0)->SetHintState(true);
    p.s.board->RandomRevealOneLetter();
    EXPECT_EQ(p.Hinted(2), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(p.Hinted(0), (std::vector<bool>{false, false, false}));
  }
  // With no hinted letter left the stored whole-word reveal is the next choice, then the scan.
  BoosterPlay q(100);
  PlayerPrefs::SetInt(GameData::TavloWholeWordKey(), 1);
  q.s.board->RandomRevealOneLetter();
  EXPECT_EQ(q.Hinted(1), (std::vector<bool>{true, false, false}));
  PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
  q.SwipeWord(0);
  q.h.RunFor(1);
  // Word 1's own hint has to go too: left in place, it would select the word by the first rule and
  // light up the second letter instead of the first.
  q.Block(1, 0)->isHintWord = false;
  q.Block(1, 0)->SetLetterState(false);
  q.s.board->RandomRevealOneLetter();  // word 0 is found: the scan goes on to word 1
  EXPECT_EQ(q.Hinted(1), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(q.Hinted(0), (std::vector<bool>{false, false, false}));
}

TEST(Boosters, TheDevelopmentKeyHintsAndTheDotLandsWithTheHintedLook) {
  BoosterPlay p(100);
  p.h.PressKey(KeyCode::H);
  TavloLetter* block = p.Block(0, 0);
  EXPECT_TRUE(block->isHintWord);
  p.h.RunFor(1.5);
  EXPECT_EQ(block->letterBG->color, TavloLetterLayout::GetCurrentColor());
  EXPECT_NE(std::find(p.sounds.begin(), p.sounds.end(), "hint"), p.sounds.end());
  // The landed hint is in the stored layout, so a restored board shows it.
  const TestNewModeLayout& board = *p.s.board;
  const auto stored =
      ParseLayoutString(PlayerPrefs::GetString(GameData::TavloLevelLayoutKey(), ""), board.levelWords,
                        board.AllWordLetters(), TavloLetterLayout::curHeight, TavloLetterLayout::curWidth);
  ASSERT_TRUE(stored.has_value());
  for (const StoredLayoutWord& word : stored->words)
    if (word.index == 0) {
      EXPECT_TRUE(word.cells[0].hinted && !word.cells[1].hinted);
    }
}

TEST(Boosters, HintingTheLastLetterCompletesTheWordLikeASwipeAndTheLevel) {
  BoosterPlay p(1000);
  int collected = 0, animationDone = 0;
  Subscription a = p.s.hub->onWordCollectCompleted.Subscribe([&] { ++collected; });
  Subscription b = p.s.hub->afterAddWordAnimation.Subscribe([&] { ++animationDone; });
  p.SwipeWord(1);
  p.h.RunFor(1);
  p.SwipeWord(2);
  p.h.RunFor(1);
  ASSERT_EQ(p.s.matched->matchedLevelWord.size(), 2u);
  // The three calls come without a frame between them. Each marks its letter at once, so the next
  // one moves on to the following letter without waiting for a dot.
  for (int i = 0; i < 3; ++i) p.s.board->RandomRevealOneLetter();
  EXPECT_EQ(p.Hinted(0), (std::vector<bool>{true, true, true}));
  // The checks at 0.7 s and 0.9 s bracket the completion: the word is still merely hinted at the
  // first and found at the second, so it does not complete at the call.
  p.h.RunFor(0.7);
  EXPECT_FALSE(p.Block(0, 0)->isRightWord);
  EXPECT_EQ(collected, 0);
  p.h.RunFor(0.2);
  for (TavloLetter* block : *p.s.board->wordLayoutDic.Find(0)) {
    EXPECT_TRUE(block->isRightWord);
    EXPECT_FALSE(block->isHintWord);
  }
  EXPECT_EQ(p.s.matched->matchedLevelWord.size(), 3u);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(p.s.board->wordColorDic.count(0), 1u);
  p.h.RunFor(1.5);
  EXPECT_EQ(animationDone, 1);
  EXPECT_EQ(p.s.board->levelWordObjList[0]->myState, LevelWordState::Right);
  // A found word takes no more hints.
  const auto before = p.sounds.size();
  p.s.board->RandomRevealOneLetter();
  EXPECT_EQ(p.sounds.size(), before);
}

// Unlike the plain board's walk, this one has an end, because revealed words stay in their slots.
// A found word counts as shown: 0, 1 and 3 are revealed, 2 is found, and IsAllWordRevealed is
// true.
TEST(Boosters, PanelWholeWordTapsWalkTheMissingSlotsUntilEveryOneShows) {
  BoosterPlay p(100, {"TOP", "OPT", "POT", "TOT"}, false);
  TestNewModeLayout& board = *p.s.board;
  p.SwipeWord(2);
  p.h.RunFor(1);
  board.RandomRevealOneWord();
  EXPECT_EQ(board.revealIndex, 0);
  p.h.RunFor(1.5);
  EXPECT_EQ(board.levelWordObjList[0]->myState, LevelWordState::RevealWord);
  board.RandomRevealOneWord();
  EXPECT_EQ(board.revealIndex, 1);
  board.RandomRevealOneWord();  // word 2 is found: word 3
  EXPECT_EQ(board.revealIndex, 3);
  EXPECT_EQ(PlayerPrefs::GetInt(GameData::TavloWholeWordKey()), 3);
  EXPECT_EQ(board.levelWordObjList[2]->myState, LevelWordState::Right);
  p.h.RunFor(1.5);
  EXPECT_TRUE(board.IsAllWordRevealed());
  const float paid = p.data->CoinBalance();
  board.RandomRevealOneWord();  // every slot shows: ignored
  EXPECT_EQ(p.data->CoinBalance(), paid);
}

// The plain board shows the word in the tray; its walk is called on the board's own blocks.
TEST(Boosters, PlainBoardWholeWordWalkStartsAgainAfterTheLastWord) {
  BoosterPlay p(100, {"TOP", "OPT", "POT", "TOT"}, false);
  std::vector<std::string> tray;
  Subscription sub =
      p.s.picked->onPickupWordChange.Subscribe([&](const std::string& w) { tray.push_back(w); });
  TavloLetterLayout& plain = *p.s.board;
  p.SwipeWord(1);
  p.h.RunFor(1);
  tray.clear();
  std::vector<int> walk;
  for (int i = 0; i < 4; ++i) {
    // The qualified name runs the base class's own version on a TestNewModeLayout object, whatever
    // that class does in its own version.
    plain.TavloLetterLayout::RandomRevealOneWord();
    walk.push_back(plain.revealIndex);
    p.h.RunFor(1.5);
  }
  // Found word 1 is passed over, and after word 3 the walk returns to 0. Showing a word again
  // costs the full price, so four calls take 40 of the 100 coins.
  EXPECT_EQ(walk, (std::vector<int>{0, 2, 3, 0}));
  EXPECT_EQ(tray, (std::vector<std::string>{"TOP", "POT", "TOT", "TOP"}));
  EXPECT_TRUE(plain.isWholeWordShow);
  EXPECT_EQ(p.data->CoinBalance(), 100 - 4 * kPrice);
}

// The walk stands at word 2, and the one word after it is found. It does not turn back to words 0
// and 1, although they are still missing; in the test above it starts again from the last word
// itself.
TEST(Boosters, PlainBoardWholeWordDoesNothingWhenEveryWordAfterTheShownOneIsFound) {
  BoosterPlay p(100, {"TOP", "OPT", "POT", "TOT"}, false);
  TavloLetterLayout& plain = *p.s.board;
  p.SwipeWord(3);
  p.h.RunFor(1);
  for (int i = 0; i < 3; ++i) plain.TavloLetterLayout::RandomRevealOneWord();
  ASSERT_EQ(plain.revealIndex, 2);
  p.SwipeWord(2);
  p.h.RunFor(1);
  plain.isWholeWordShow = false;  // the shown word was found: the tray let it go
  LogCapture log;
  const float before = p.data->CoinBalance();
  plain.TavloLetterLayout::RandomRevealOneWord();
  EXPECT_EQ(plain.revealIndex, 2);
  EXPECT_FALSE(plain.isWholeWordShow);
  EXPECT_EQ(p.data->CoinBalance(), before);
  EXPECT_TRUE(log.Contains("未找到单词", LogLevel::Error));
}

// The shuffle moves the existing blocks, so their looks are remembered by block pointer. A block
// that was not on the board before would make before.at throw.
TEST(Boosters, ShuffleKeepsFoundAndHintedStatesAndColours) {
  BoosterPlay p(100, {"CAT", "DOG", "BIRD", "FISH"}, false);
  TestNewModeLayout& board = *p.s.board;
  p.SwipeWord(1);
  p.h.RunFor(1);
  board.RandomRevealOneLetter();
  p.h.RunFor(1.5);
  struct Look {
    std::string letter;
    bool found, hinted;
    int colour;
    Color background;
  };
  std::map<TavloLetter*, Look> before;
  for (const auto& [w, blocks] : board.wordLayoutDic)
    for (TavloLetter* b : blocks)
      before[b] = {b->Letter(), b->isRightWord, b->isHintWord, b->colorIndex, b->letterBG->color};
  // Makes sure there is a found and a hinted block at all; otherwise the comparisons after the
  // shuffle would show little.
  ASSERT_TRUE(p.Block(1, 0)->isRightWord);
  ASSERT_TRUE(p.Block(0, 0)->isHintWord);
  p.h.PressKey(KeyCode::S);
  EXPECT_TRUE(board.isShuffleAnimPlaying);
  board.OnShuffleBtnClick();  // a second tap while it plays changes nothing
  p.h.RunFor(1.2);
  EXPECT_FALSE(board.isShuffleAnimPlaying);
  EXPECT_EQ(std::count(p.sounds.begin(), p.sounds.end(), "shuffle"), 1);
  for (const auto& [w, blocks] : board.wordLayoutDic) {
    for (size_t k = 0; k < blocks.size(); ++k) {
      TavloLetter* b = blocks[k];
      const Look& was = before.at(b);
      EXPECT_EQ(b->Letter(), was.letter);
      EXPECT_EQ(b->isRightWord, was.found);
      EXPECT_EQ(b->isHintWord, was.hinted);
      EXPECT_EQ(b->colorIndex, was.colour);
      EXPECT_EQ(b->letterBG->color, was.background);
      EXPECT_EQ(b->myLetterVertex->belongIndex, w);
      EXPECT_EQ(b->myLetterVertex->wordIndex, static_cast<int>(k));
      EXPECT_EQ(b->myLetterVertex->myTavloLetter.get(), b);
    }
  }
}

// Every letter is drawn the right way round at every frame of the shuffle's turn: the quad the text is
// set on keeps its orientation (a mirrored letter's quad would be flipped), however far it has turned.
TEST(Boosters, TheShufflesTurnNeverShowsALetterMirrored) {
  BoosterPlay p(100, {"CAT", "DOG", "BIRD", "FISH"}, false);
  TestNewModeLayout& board = *p.s.board;
  p.h.PressKey(KeyCode::S);
  ASSERT_TRUE(board.isShuffleAnimPlaying);
  float mostTurned = 0;
  for (int frame = 0; frame < 40; ++frame) {
    p.h.Step();
    for (const DrawCommand& c : DrawListBuilder::Build().commands) {
      const auto* text = std::get_if<DrawText>(&c);
      if (!text || !text->source || !text->source->GetComponentInParent<TavloLetter>()) continue;
      // q[0] to q[3] runs along the baseline and q[0] to q[1] up the letter; their cross product
      // keeps its sign under rotation. Upright, (1, 0) and (0, 1) give 1; upside down, (-1, 0) and
      // (0, -1) still give 1; mirrored, (-1, 0) and (0, 1) give -1.
      const Quad& q = text->corners;
      const Vector2 across = q[3] - q[0], up = q[1] - q[0];
      EXPECT_GT(across.x * up.y - across.y * up.x, 0)
          << "frame " << frame << ": " << text->text << " mirrored";
      // How far the letter has turned: the angle of its baseline.
      const float turned = std::fabs(std::atan2(across.y, across.x) * Mathf::Rad2Deg);
      mostTurned = std::max(mostTurned, turned);
    }
  }
  // Guards the test itself: if the letters had not turned in the 40 frames, the orientation check
  // would pass without having seen anything.
  EXPECT_GT(mostTurned, 150) << "the letters turned right round while the test watched";
  p.h.RunFor(1);
  for (const auto& [w, blocks] : board.wordLayoutDic)
    for (TavloLetter* b : blocks) EXPECT_EQ(b->letterText->rectTransform()->lossyScale(), Vector3(1, 1, 1));
}

// Every booster gets a fresh board with 9 coins against a price of 10. The 1.5 s leave time for a
// delayed effect, so one that raises the failure and still acts later is caught too.
TEST(Boosters, NotEnoughCoinsRaisesTheFailureAndChargesNothing) {
  struct Case {
    const char* booster;
    void (*use)(TestNewModeLayout&);
  };
  const Case cases[] = {
      {"hint", [](TestNewModeLayout& b) { b.RandomRevealOneLetter(); }},
      {"fan", [](TestNewModeLayout& b) { b.RandomRevealOneWord(); }},
      {"shuffle", [](TestNewModeLayout& b) { b.OnShuffleBtnClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.booster);
    BoosterPlay p(kPrice - 1);
    c.use(*p.s.board);
    p.h.RunFor(1.5);
    EXPECT_EQ(p.failures, std::vector<std::string>{c.booster});
    EXPECT_EQ(p.data->CoinBalance(), kPrice - 1);
    EXPECT_EQ(p.s.board->HasAnyHintLetter(), -1);
    EXPECT_EQ(p.s.board->revealIndex, -1);
    EXPECT_FALSE(p.s.board->isShuffleAnimPlaying);
    EXPECT_TRUE(p.sounds.empty());
  }
}

// Level 8 of a 4-word level, the player's frontier at `unlock`; the coin letters placed again as a
// level start places them.
struct CoinPlay : BoosterPlay {
  // The base constructor has already built the board, so the coins are placed at the end, once
  // everything they need is set up. Both keys are deleted first, because stored places would be
  // restored instead of chosen again.
  explicit CoinPlay(int unlock) : BoosterPlay(100, {"CAT", "DOG", "BIRD", "FISH"}, false, 8) {
    GameData::SetUnlockLevel(unlock);
    GameInfoHolder* holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
    holder->SetCurrentLevel(testing::Level({"CAT", "DOG", "BIRD", "FISH"}, 8));
    target = SceneObject::Create("CoinCounter", s.root);
    target->tag = "CoinTarget";
    h.Step();
    PlayerPrefs::DeleteKey(GameData::RewardLetterInfo_Key());
    PlayerPrefs::DeleteKey(GameData::RewardLetterCount_Key());
    s.board->PlaceRewardLetters();
  }
  SceneObject* target = nullptr;
  // Searching with rfind at position 0 makes this a prefix test, and the capital C keeps
  // CoinCounter, also a child of the root, out of the count. Coins already marked for destruction
  // can still be children and are skipped.
  int FlyingCoins() {
    int n = 0;
    for (int i = 0; i < s.root->childCount(); ++i)
      if (s.root->GetChild(i)->name.rfind("coin", 0) == 0 && !s.root->GetChild(i)->pendingDestroy()) ++n;
    return n;
  }
  // A coin counts when the block is flagged and its coin object is active as well, so a flag and a
  // picture out of step show up as a missing coin.
  std::vector<int> CoinsPerWord() {
    std::vector<int> out;
    for (const auto& [w, blocks] : s.board->wordLayoutDic)
      out.push_back(static_cast<int>(std::count_if(blocks.begin(), blocks.end(), [](TavloLetter* b) {
        return b->isRewardLetter && b->coinRect->gameObject->activeSelf();
      })));
    return out;
  }
};

TEST(RewardLetters, LevelEightOnTheFrontierHasOneCoinPerWordAndAReplayHasNone) {
  {
    CoinPlay p(8);
    EXPECT_EQ(p.CoinsPerWord(), (std::vector<int>{1, 1, 1, 1}));
    const std::string stored = PlayerPrefs::GetString(GameData::RewardLetterInfo_Key(), "");
    EXPECT_EQ(stored, RewardLetterManager::FormatRewardLetterInfo(RewardLetterManager::rewardLetterDic, 8));
    EXPECT_EQ(PlayerPrefs::GetInt(GameData::RewardLetterCount_Key()), 4);
    // A restart restores the same places from the store.
    const std::map<int, int> placed = RewardLetterManager::rewardLetterDic;
    // The flags are cleared so that the coins counted afterwards must come from the second
    // placement.
    for (const auto& [w, blocks] : p.s.board->wordLayoutDic)
      for (TavloLetter* b : blocks) b->isRewardLetter = false;
    p.s.board->PlaceRewardLetters();
    EXPECT_EQ(RewardLetterManager::rewardLetterDic, placed);
    EXPECT_EQ(p.CoinsPerWord(), (std::vector<int>{1, 1, 1, 1}));
  }
  CoinPlay replay(9);
  EXPECT_EQ(replay.CoinsPerWord(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::RewardLetterInfo_Key()));
}

TEST(RewardLetters, StoredInfoThatDoesNotFitTheBoardIsPlacedAnew) {
  // The stored form is word,letter pairs split by semicolons, with the level number last. In turn
  // these carry level 9 on a level 8 board, lack word 3, name a word 7 that does not exist, put a
  // coin at letter 99 and have a letter that is no number.
  const std::string bad[] = {"0,0;1,0;2,0;3,0;9",  "0,0;1,0;2,0;8",     "0,0;1,0;2,0;7,0;8",
                             "0,0;1,0;2,0;3,99;8", "0,x;1,0;2,0;3,0;8", ""};
  CoinPlay p(8);
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    PlayerPrefs::SetString(GameData::RewardLetterInfo_Key(), text);
    EXPECT_FALSE(RewardLetterManager::LoadRewardLetterInfo());
  }
  PlayerPrefs::SetString(GameData::RewardLetterInfo_Key(), "0,2;1,1;2,3;3,0;8");
  EXPECT_TRUE(RewardLetterManager::LoadRewardLetterInfo());
  EXPECT_EQ(RewardLetterManager::rewardLetterDic, (std::map<int, int>{{0, 2}, {1, 1}, {2, 3}, {3, 0}}));
}

TEST(RewardLetters, ACoinOnAHintedBlockPaysAtOnceAndFliesToTheCounter) {
  CoinPlay p(8);
  // Hinting the k letters before the coin by hand makes the next hint fall on it: with k = 2,
  // letters 0 and 1 are hinted and letter 2 follows; with k = 0 the scan begins at word 0 anyway.
  const int k = RewardLetterManager::rewardLetterDic.at(0);
  for (int i = 0; i < k; ++i) p.Block(0, i)->SetHintState(true);
  // A free hint keeps the price out of the balance, so the difference measured later is the payout
  // alone.
  GameData::SetFreeHintCount(1);
  const float before = p.data->CoinBalance();
  p.s.board->RandomRevealOneLetter();
  TavloLetter* coinBlock = p.Block(0, k);
  ASSERT_TRUE(coinBlock->isHintWord);
  ASSERT_TRUE(p.h.RunUntil([&] { return !coinBlock->isRewardLetter; }, 2));  // the dot lands
  // Two coins fly to the counter and go when they arrive.
  EXPECT_EQ(p.FlyingCoins(), 2);
  p.h.RunFor(1);
  EXPECT_EQ(p.FlyingCoins(), 0);
  EXPECT_FALSE(coinBlock->coinRect->gameObject->activeSelf());
  EXPECT_EQ(p.data->CoinBalance(), before + 2);
  EXPECT_EQ(PlayerPrefs::GetInt(GameData::RewardLetterCount_Key()), 3);
  // A coin is never put on a hinted or found block.
  coinBlock->SetRewardLetter();
  EXPECT_FALSE(coinBlock->isRewardLetter);
}

// Four coin letters at 2 coins each make 8. The last word ends the level, and the count's key is
// then gone, not left at 0.
TEST(RewardLetters, FoundWordsPayTheirCoinsAndTheLevelEndDropsTheCount) {
  CoinPlay p(8);
  const float before = p.data->CoinBalance();
  for (int w = 0; w < 4; ++w) {
    p.SwipeWord(w);
    p.h.RunFor(1);
  }
  EXPECT_EQ(p.data->CoinBalance(), before + 4 * 2);
  EXPECT_EQ(p.CoinsPerWord(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::RewardLetterCount_Key()));
}

// Of 25 coins the first hint takes none, as it uses up the free one; the second hint and the
// shuffle take 10 each and leave 5.
TEST(Boosters, AFreeUseGoesBeforeCoinsAndCoinsAreSpentAfterward) {
  BoosterPlay p(25);
  GameData::SetFreeHintCount(1);
  p.s.board->RandomRevealOneLetter();
  EXPECT_EQ(GameData::FreeHintCount(), 0);
  EXPECT_EQ(p.data->CoinBalance(), 25);
  p.s.board->RandomRevealOneLetter();
  p.s.board->OnShuffleBtnClick();
  EXPECT_EQ(p.data->CoinBalance(), 5);
  EXPECT_TRUE(p.failures.empty());
}

}  // namespace
}  // namespace tavlo
