// Releasing a selection: right, wrong, wrong-length, found-before and bonus words, words spelled
// through other words' blocks, the last word, the combo count and the colours of many words.
#include <gtest/gtest.h>

#include "PlayFixtures.h"
#include "board/LevelWord.h"
#include "board/RewardLetterManager.h"
#include "board/TavloLetter.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"

namespace tavlo {
namespace {

using testing::Play;

// Three words from the same three letters, with word w on row w: TOP, OPT, POT from top to bottom.
// A swipe can therefore spell one word through the blocks of another, which many of the tests
// below use.
const std::vector<std::string> kWords = {"TOP", "OPT", "POT"};

// What the handler and the hub said during one release.
struct Heard {
  // Names in order of arrival, so comparing the list checks the order of the signals as well as
  // which were sent.
  std::vector<std::string> events;
  Subscriptions subs;
  // The lambdas capture this, so a Heard must stay where it was made. Declare it after its Play,
  // so its subscriptions end before the objects they listen to are destroyed.
  explicit Heard(Play& p) {
    auto* h = p.s.picked;
    subs += h->onWordLengthWrong.Subscribe([this] { events.push_back("length"); });
    subs += h->onPickupCorrectWord.Subscribe([this] { events.push_back("correct"); });
    subs += h->onPickupWrongWord.Subscribe([this] { events.push_back("wrong"); });
    subs += h->onPickupNewLevelWord.Subscribe([this](const std::string& w) { events.push_back("new " + w); });
    subs += h->onPickupExistedLevelWord.Subscribe(
        [this](const std::string& w) { events.push_back("existed " + w); });
    subs += h->onPickupNewDictionaryWord.Subscribe(
        [this](const std::string& w) { events.push_back("bonus " + w); });
    subs += h->onPickupExistedDictionaryWord.Subscribe(
        [this](const std::string& w) { events.push_back("bonus again " + w); });
    subs += p.s.hub->onWordReveal.Subscribe([this] { events.push_back("reveal"); });
    subs += p.s.hub->onWordCollectCompleted.Subscribe([this] { events.push_back("all found"); });
    subs += p.s.hub->afterAddWordAnimation.Subscribe([this] { events.push_back("animation over"); });
  }
};

TEST(WordCheck, ReleaseOutcomes) {
  // A wrong length raises both the length and the wrong signal, while a single letter raises just
  // the length one and keeps the sound of picking a letter. Both still end the streak.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    std::vector<std::string> events;
    std::string sound;
    bool found;
  } cases[] = {
      {"right word", {{0, 0}, {0, 1}, {0, 2}}, {"correct", "new TOP", "reveal"}, "word_right", true},
      {"wrong word", {{1, 0}, {1, 1}, {2, 1}}, {"wrong"}, "word_wrong", false},
      {"wrong length", {{1, 0}, {1, 1}}, {"length", "wrong"}, "word_wrong", false},
      {"one letter", {{1, 0}}, {"length"}, "letter0", false},
  };
  for (const auto& c : cases) {
    Play p(kWords);
    // Both counters start at 3, so a step up to 4 and a reset to 0 can each be told from a counter
    // that was left alone.
    PlayerPrefs::SetInt(PickupedLetterHandler::kBrilliancePointKey, 3);
    GameData::SetPlayingGameCombos(3);
    Heard heard(p);
    p.SwipeCells(c.cells);
    EXPECT_EQ(heard.events, c.events) << c.name;
    // Stops here if nothing was played, since back() on an empty list is undefined.
    ASSERT_FALSE(p.sounds.empty()) << c.name;
    EXPECT_EQ(p.sounds.back(), c.sound) << c.name;
    TavloLetter* first = p.At(c.cells[0].first, c.cells[0].second);
    EXPECT_EQ(first->isRightWord, c.found) << c.name;
    EXPECT_FALSE(first->isSelected) << c.name;
    EXPECT_TRUE(p.s.picked->pickupedWords.empty()) << c.name;
    EXPECT_EQ(p.s.picked->tempPlayingBrilliancePoint(), c.found ? 4 : 0) << c.name;
    EXPECT_EQ(GameData::PlayingGameCombos(), c.found ? 4 : 0) << c.name;
    EXPECT_EQ(p.s.matched->matchedLevelWord.size(), c.found ? 1u : 0u) << c.name;
  }
}

// Each new word of a streak earns the next step of the brilliance table; a word that breaks the streak
// starts it again from the first step.
TEST(WordCheck, CombosEarnTheStepsOfTheBrillianceTable) {
  // The first case climbs the table, 5 + 10 + 20 = 35. In the second, a wrong swipe comes between
  // two words, so the later word earns 5 again instead of 10.
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<int, int>>> swipes;
    int points;
  } cases[] = {
      {"three answer words in a row",
       {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}},
       5 + 10 + 20},
      {"a wrong word between",
       {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {2, 1}}, {{1, 0}, {1, 1}, {1, 2}}},
       5 + 5},
  };
  // The source is static and must be in place before points are earned; it is taken out again
  // after the loop so that later tests do not see this table.
  GameData::configSource = [] {
    ProgressConfig c;
    c.brilliance_number = {5, 10, 20};
    return std::optional<ProgressConfig>(c);
  };
  for (const auto& c : cases) {
    Play p(kWords);
    for (const auto& cells : c.swipes) p.SwipeCells(cells);
    EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), c.points) << c.name;
  }
  GameData::configSource = nullptr;
}

TEST(WordCheck, AWordFoundBeforeChangesNothing) {
  Play p(kWords);
  p.SwipeWord(0);  // TOP along the top row
  // Lets the animations of the first word finish, so the position noted next is one at rest.
  p.h.RunFor(1);
  const Vector2 before = Play::Centre(p.At(2, 0));
  Heard heard(p);
  // Row 2 reads P O T, so from right to left it gives TOP. The handler compares spelled words and
  // not blocks, which is why this counts as found before.
  p.SwipeCells({{2, 2}, {2, 1}, {2, 0}});  // TOP again, through word 2's blocks
  EXPECT_EQ(heard.events, (std::vector<std::string>{"correct", "existed TOP"}));
  EXPECT_EQ(p.sounds.back(), "word_already");
  // The repeat is reported as a correct word but still ends the streak that the first TOP began.
  EXPECT_EQ(p.s.picked->tempPlayingBrilliancePoint(), 0);
  EXPECT_FALSE(p.At(2, 0)->isRightWord);
  p.h.RunFor(1);  // the let-go blocks shake back to their cells
  EXPECT_EQ(Play::Centre(p.At(2, 0)), before) << "the board does not change";
  EXPECT_EQ(p.s.matched->matchedLevelWord, (std::vector<std::string>{"TOP"}));
}

TEST(WordCheck, AnswerSpelledThroughOtherWordsFindsItsOwnBlocksAndReLaysTheBoard) {
  Play p(kWords);
  // The blocks are fetched before the swipe because the board is laid out anew by it; afterwards
  // the same cell may hold another block.
  TavloLetter* top0 = p.Block(0, 0);
  TavloLetter* pot0 = p.Block(2, 0);
  Heard heard(p);
  p.SwipeCells({{0, 2}, {0, 1}, {0, 0}});  // P O T read right to left over word 0 ("TOP")
  EXPECT_EQ(heard.events, (std::vector<std::string>{"correct", "new POT", "reveal"}));
  // One entry per swiped letter, naming the word whose block was borrowed. All three came from
  // word 0.
  EXPECT_EQ(p.s.board->otherWordIndex, (std::vector<int>{0, 0, 0}));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(p.Block(2, k)->isRightWord) << "POT's own blocks are found";
    EXPECT_FALSE(p.Block(0, k)->isRightWord) << "TOP's blocks go back";
  }
  // The borrowed blocks are let go (Cancel). Their shake back is skipped while the re-layout moves them,
  // since a block does not shake during a shuffle move.
  EXPECT_FALSE(top0->isSelected) << "the borrowed blocks are let go";
  // Which of the two runs depends on whether the new layout gives this block another cell, so
  // either is accepted.
  EXPECT_TRUE(top0->isShuffleAnimPlay || top0->isShakeAnimPlay) << "and move back, by the re-layout";
  ASSERT_FALSE(p.s.board->lineRectStack.empty());
  // The marker uses the found word's own middle block, index 1 of 3, and not one of the blocks
  // under the finger.
  EXPECT_EQ(p.s.board->lineRectStack.back(), p.Block(2, 1)) << "the marker sits on the middle of POT";
  // The board was laid out anew: every block sits on the cell the new grid gives it.
  for (int w = 0; w < 3; ++w)
    for (int k = 0; k < 3; ++k) {
      TavloLetter* b = p.Block(w, k);
      ASSERT_TRUE(b->myLetterVertex);
      // Checks the grid and the dictionary against each other after the move: the vertex must lead
      // back to the block, and curPos must be the centre of that vertex's cell.
      EXPECT_EQ(b->myLetterVertex->myTavloLetter.get(), b);
      EXPECT_EQ(b->myLetterVertex->belongIndex, w);
      EXPECT_EQ(b->myLetterVertex->wordIndex, k);
      EXPECT_EQ(b->curPos,
                TavloLetterLayout::CellCentre(b->myLetterVertex->heightIndex, b->myLetterVertex->widthIndex));
    }
  EXPECT_TRUE(pot0->isRightWord);
  EXPECT_EQ(p.s.matched->matchedLevelWord, (std::vector<std::string>{"POT"}));
}

// The answer's own blocks become found without being swiped: a coin letter on them still pays, once.
TEST(WordCheck, ACoinLetterOfAnAnswerSpelledThroughOtherWordsPaysItsCoins) {
  Play p(kWords);
  GameData* data = testing::AddCoinStore(10);
  // The handler is shared by the class, so the one in place is kept and put back at the end.
  const auto paid = TavloLetter::rewardLetterPaid;
  TavloLetter::rewardLetterPaid = &RewardLetterManager::OnRewardLetterPaid;
  // The coin sits on POT's O, a block that the swipe over TOP's row never touches.
  TavloLetter* coin = p.Block(2, 1);
  coin->SetRewardLetter();
  ASSERT_TRUE(coin->isRewardLetter);
  const float before = data->CoinBalance();
  p.SwipeCells({{0, 2}, {0, 1}, {0, 0}});  // P O T over TOP's blocks: POT's own blocks are found
  // The coin is paid by the success animation and not by the release, so time must pass before the
  // balance is read.
  p.h.RunFor(1.5);
  EXPECT_TRUE(coin->isRightWord);
  EXPECT_FALSE(coin->isRewardLetter) << "the coin leaves the found block";
  // The exact sum matters: paying for the swiped block as well, or twice for this one, would give
  // more.
  EXPECT_FLOAT_EQ(data->CoinBalance(), before + RewardLetterManager::kCoinsPerLetter);
  TavloLetter::rewardLetterPaid = paid;
  GameData::configSource = nullptr;
}

// The last word sends two signals at different times: the level counts as complete inside the
// release, while the end of the animation follows later.
TEST(WordCheck, LastWordCompletesAtOnceAndEndsItsAnimationHalfASecondLater) {
  Play p(kWords);
  p.SwipeWord(0);
  p.SwipeWord(1);
  p.h.RunFor(1);
  Heard heard(p);
  p.SwipeWord(2);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"correct", "new POT", "reveal", "all found"}));
  // The lock is checked before time passes, because a swipe during the closing animation must
  // already be ignored.
  EXPECT_TRUE(p.s.gesture->disableGesture) << "all words found locks the board";
  // 0.45 s is still too early and 0.55 s is late enough, which brackets the half second without
  // relying on an exact frame.
  p.h.RunFor(0.45);
  EXPECT_EQ(heard.events.back(), "all found");
  p.h.RunFor(0.1);
  EXPECT_EQ(heard.events.back(), "animation over");
  EXPECT_TRUE(p.s.matched->levelCompleted());
}

TEST(WordCheck, FoundWordsAreStoredAndALevelLeftCompleteEndsOnReturn) {
  Play p(kWords);
  p.SwipeWord(0);
  EXPECT_EQ(PlayerPrefs::GetString("en_matched_level_word", ""), "TOP");
  // The words still to be found are joined with commas in level order, and the found one has moved
  // to the other key.
  EXPECT_EQ(PlayerPrefs::GetString("en_unmatched_level_word", ""), "OPT,POT");
  // Writes the store as if the level had been left with its last word found but not closed.
  // OnNextBtnClick must notice this without another swipe.
  PlayerPrefs::SetString("en_matched_level_word", "TOP,OPT,POT");
  int completes = 0, checks = 0;
  Subscription s = p.s.hub->onWordCollectCompleted.Subscribe([&] { ++completes; });
  p.s.matched->checkCompletedWord = [&] { ++checks; };
  p.s.matched->OnNextBtnClick();
  // The completion comes within 0.2 s and the follow-up check later, before 0.6 s. Looking between
  // them proves that they do not run together.
  p.h.RunFor(0.2);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(checks, 0);
  p.h.RunFor(0.4);
  EXPECT_EQ(checks, 1);
}

TEST(WordCheck, BonusWordsCountOnTheFrontierOnlyAndOnce) {
  Play p(kWords);
  NoBonusWords dictionary;
  // OPO can be spelled on the board but is not one of the level's words, so it reaches the
  // dictionary check.
  dictionary.knownWords = {"OPO"};
  // The dictionary is a local variable registered by address, so it must be uninstalled before the
  // test returns.
  BonusWordCheck::Install(&dictionary);
  int bonusReveals = 0;
  Subscription s = p.s.hub->onBonusWordReveal.Subscribe([&] { ++bonusReveals; });
  Heard heard(p);
  // Row 1 reads O P T and row 2 reads P O T; O and P from the first, then the O below, give OPO.
  const std::vector<std::pair<int, int>> opo = {{1, 0}, {1, 1}, {2, 1}};
  p.SwipeCells(opo);
  EXPECT_EQ(p.sounds.back(), "word_bonus");
  p.SwipeCells(opo);
  EXPECT_EQ(p.sounds.back(), "word_already");
  // From here the level is no longer the latest one. The same known word is now reported as wrong,
  // not as found again.
  p.s.picked->isLastPlayingLevel = [] { return false; };
  p.SwipeCells(opo);
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"correct", "bonus OPO", "correct", "bonus again OPO", "wrong"}));
  EXPECT_EQ(bonusReveals, 1);
  EXPECT_EQ(dictionary.playerDiscoveredBonusWord, (std::vector<std::string>{"OPO"}));
  // Bonus words are announced as correct but do not add to the streak.
  EXPECT_EQ(p.s.picked->tempPlayingBrilliancePoint(), 0);
  BonusWordCheck::Uninstall(&dictionary);
}

// The shake says "not a word": a bonus word is one, so its blocks go back to plain without it while a
// wrong word's blocks shake.
TEST(WordCheck, OnlyAWrongWordShakesItsBlocksBack) {
  // spelledBefore is the number of times the word is swiped before the swipe under test, which
  // turns a new bonus word into a repeated one.
  struct Case {
    const char* name;
    std::vector<std::string> known;
    int spelledBefore;
    bool shakes;
  } cases[] = {
      {"a word that is none", {}, 0, true},
      {"a new bonus word", {"OPO"}, 0, false},
      {"a bonus word found again", {"OPO"}, 1, false},
  };
  const std::vector<std::pair<int, int>> opo = {{1, 0}, {1, 1}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p(kWords);
    NoBonusWords dictionary;
    dictionary.knownWords = c.known;
    BonusWordCheck::Install(&dictionary);
    for (int i = 0; i < c.spelledBefore; ++i) {
      p.SwipeCells(opo);
      // Waits until the earlier swipe's animations are over, so a shake seen below can come from
      // the last swipe alone.
      p.h.RunFor(1);
    }
    p.SwipeCells(opo);
    for (auto [r, col] : opo) {
      TavloLetter* block = p.At(r, col);
      // Read straight after the release, as the shake is short and would be over if time were
      // allowed to pass.
      EXPECT_EQ(block->isShakeAnimPlay, c.shakes);
      EXPECT_FALSE(block->isSelected);
      EXPECT_EQ(block->letterBG->color, Color::white()) << "back to the plain look";
    }
    BonusWordCheck::Uninstall(&dictionary);
  }
}

TEST(WordCheck, WithTheProgressStoreBonusWordsCountOnlyOnThePlayersLatestLevel) {
  Play p(kWords);
  NoBonusWords dictionary;
  dictionary.knownWords = {"OPO"};
  BonusWordCheck::Install(&dictionary);
  // With this component present the latest level comes from stored progress, so the test sets no
  // isLastPlayingLevel of its own.
  GameInfoHolder* holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
  holder->SetCurrentLevel(testing::Level(kWords, 7));
  Heard heard(p);
  const std::vector<std::pair<int, int>> opo = {{1, 0}, {1, 1}, {2, 1}};
  // Unlocked 9 against played 7 means an old level, so OPO is wrong. With both at 7 the same swipe
  // counts, which shows that the value is read again at each release.
  PlayerPrefs::SetInt(GameData::UnlockLevelKey(), 9);  // level 7 was passed before
  p.SwipeCells(opo);
  PlayerPrefs::SetInt(GameData::UnlockLevelKey(), 7);
  p.SwipeCells(opo);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"wrong", "correct", "bonus OPO"}));
  BonusWordCheck::Uninstall(&dictionary);
  // Removed at once, so that the tests after this one run without a progress store.
  DestroyImmediate(holder->gameObject);
}

// The same OPO swipe as above with nothing installed: the check must cope with a missing
// dictionary and treat the word as wrong.
TEST(WordCheck, WithoutADictionaryNoWordIsABonusWord) {
  Play p(kWords);
  Heard heard(p);
  p.SwipeCells({{1, 0}, {1, 1}, {2, 1}});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"wrong"}));
}

TEST(WordCheck, TutorialWordIsTheOnlyOneAccepted) {
  Play p(kWords);
  // Written in small letters while the board uses capitals, so the comparison must ignore case.
  p.s.picked->RequestMatchWord = "opt";
  Heard heard(p);
  p.SwipeWord(0);  // TOP: an answer word, but not the requested one
  // A lone letter raises both length and wrong here, whereas without a requested word it raises
  // just the length signal.
  p.h.Press(Play::Centre(p.At(2, 2)));
  p.h.Release();   // a single letter
  p.SwipeWord(1);  // OPT
  EXPECT_EQ(heard.events,
            (std::vector<std::string>{"wrong", "length", "wrong", "correct", "new OPT", "reveal"}));
  EXPECT_FALSE(p.At(0, 0)->isRightWord);
  EXPECT_TRUE(p.At(1, 0)->isRightWord);
}

// The palette has 16 colours and starts again: word index 15 takes colour 15, and index 16 takes
// 16 - 16 = 0. The words are found in index order, so index and order of finding agree.
TEST(WordCheck, SeventeenthFoundWordTakesColourZero) {
  std::vector<std::string> words;
  const char* pool[] = {"ANT", "BEE", "CAT",  "DOG",  "EEL",  "FOX", "GNU", "HEN", "IBIS",
                        "JAY", "KOI", "LARK", "MOLE", "NEWT", "OWL", "PIG", "RAM"};
  for (const char* w : pool) words.push_back(w);
  Play p(words, false);
  for (int w = 0; w < 17; ++w) {
    p.SwipeWord(w);
    // Gives each word's animations time to end before the next swipe crosses the board.
    p.h.RunFor(0.8);
  }
  // If one swipe had failed, the colours after it would be shifted, so the count is confirmed
  // before they are read.
  ASSERT_EQ(p.s.matched->matchedLevelWord.size(), 17u);
  EXPECT_EQ(p.s.board->wordColorDic[15], 15);
  EXPECT_EQ(p.s.board->wordColorDic[16], 0);
}

}  // namespace
}  // namespace tavlo
