// The bonus-word button and the flying letters on a real board: letters into the button and into the
// answer slots, rings, the shake, the coin payout and the scene manager's guard around each flight.
#include "screens/BonusWordBtn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameComposition.h"
#include "PlayScreenBoard.h"
#include "audio/CoinSoundControl.h"
#include "board/LevelWord.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/GameConfig.h"
#include "progress/WordDictionary.h"
#include "screens/FlyBonusWordController.h"
#include "uikit/LayoutLoader.h"

namespace tavlo::testing {
namespace {

// The button (its face shakes and takes the letters, its counter text), the coin counter the coins
// fly to, and four letter slots: the pieces a play screen's layout places.
constexpr const char* kLayout = R"({
  "name": "Play",
  "children": [
    {"name": "BonusBtn", "rect": {"anchoredPosition": [-380, -760], "sizeDelta": [140, 140]},
     "components": [{"type": "BonusWordBtn", "bonusWordNumberText": "BonusBtn/Count", "self": "BonusBtn/Face",
                     "coinAnimationDestination": "CoinCounter", "coinAnimationDuration": 0.5}],
     "children": [{"name": "Face"}, {"name": "Count", "components": [{"type": "Text"}]}]},
    {"name": "CoinCounter", "rect": {"anchoredPosition": [380, 860]}},
    {"name": "Letters",
     "components": [{"type": "FlyBonusWordController",
                     "wordText": ["Letters/L0", "Letters/L1", "Letters/L2", "Letters/L3"],
                     "wordTextRect": ["Letters/L0", "Letters/L1", "Letters/L2", "Letters/L3"]}],
     "children": [{"name": "L0", "components": [{"type": "Text"}]}, {"name": "L1", "components": [{"type": "Text"}]},
                  {"name": "L2", "components": [{"type": "Text"}]}, {"name": "L3", "components": [{"type": "Text"}]}]}
  ]
})";

// Must match the bonus_coins value in the configuration that SetUp accepts; the payout test
// multiplies by it.
constexpr float kBonusCoins = 2;

// The board of PlayScreenBoard; "POP" (up from the centre, then right along the top row) is its one
// bonus word.
class BonusWordPlay : public PlayScreenBoard {
 protected:
  void SetUp() override {
    PlayScreenBoard::SetUp();
    RegisterLayoutKit();
    GameConfig::config = GameConfig::Accept(R"({"bonus_coins": 2, "Update": {}})");
    // Records the requested sound names instead of playing them. The callback is static and holds
    // `this`, so it must not outlive the fixture.
    SoundManager::effectRequested = [this](const std::string& name, bool) { sounds.push_back(name); };
  }
  void TearDown() override {
    // Cleared before the base TearDown, so nothing that happens while the scene is taken down
    // writes to the `sounds` of a finished test.
    SoundManager::effectRequested = nullptr;
    PlayScreenBoard::TearDown();
  }

  // Builds the board first, then the services, then the layout with the button and the letters.
  // With `withLetters` false the letter controller is removed before the first frame runs, and
  // `letters` must not be used afterwards because it still points to the destroyed component.
  void BuildPlay(bool withLetters = true) {
    BuildPlayScreenBoard();
    data = SceneObject::Create("GameData")->AddComponent<GameData>();
    SceneObject::Create("PlayerCoinManager")->AddComponent<PlayerCoinManager>();
    SceneObject::Create("CoinSoundControl")->AddComponent<CoinSoundControl>();
    dictionary = SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
    // The three calls belong in this order: hand over the word text, wait for the workers, then
    // build the lookup table from the result.
    dictionary->SetBonusWordString("POP\n");
    dictionary->JoinWorkers();
    dictionary->InitBonusWordHashTable();
    ui = LayoutLoader::Build("UI/BonusWordTest", kLayout, nullptr);
    button = ui->GetComponentInChildren<BonusWordBtn>(true);
    letters = ui->GetComponentInChildren<FlyBonusWordController>(true);
    if (!withLetters) DestroyImmediate(letters->gameObject);
    h.RunFor(3.5);  // the blocks land
    // Drops the sounds of the landing blocks, so a test counts just what it causes itself.
    sounds.clear();
  }

  TavloLetter* At(int row, int column) { return (*LetterGraph::letterMap)[row][column].myTavloLetter.get(); }
  // Starts on the centre block, goes up to the top row and then right. Row 0 is the top row.
  void SwipePop() { SwipeBlocks({At(1, 1), At(0, 1), At(0, 2)}); }

  RectTransform* Element(const std::string& path) { return ui->FindChild(path)->rectTransform(); }
  RectTransform* Slot(int k) { return Element("Letters/L" + std::to_string(k)); }
  Text* SlotText(int k) { return Slot(k)->gameObject->GetComponent<Text>(); }
  // A slot counts while its object is active, so the list includes letters still waiting to set
  // off and letters that have arrived before the word is finished.
  std::vector<std::string> FlyingLetters() {
    std::vector<std::string> shown;
    for (int k = 0; k < 4; ++k)
      if (Slot(k)->gameObject->activeSelf()) shown.push_back(SlotText(k)->text);
    return shown;
  }
  std::string Counter() { return Element("BonusBtn/Count")->gameObject->GetComponent<Text>()->text; }
  // Looks at direct children of the button, which is where both the rings and the flying coins
  // appear.
  int ChildrenNamed(const std::string& name) {
    int n = 0;
    for (const auto& child : button->gameObject->children()) n += child->name == name ? 1 : 0;
    return n;
  }
  static float Gap(RectTransform* a, RectTransform* b) {
    return Vector3::Distance(a->position(), b->position());
  }
  int Count(const std::string& sound) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
  }

  SceneObject* ui = nullptr;
  BonusWordBtn* button = nullptr;
  FlyBonusWordController* letters = nullptr;
  WordDictionary* dictionary = nullptr;
  GameData* data = nullptr;
  std::vector<std::string> sounds;
};

// Letters set off 0.03 s apart and fly for 0.8 s, so the three of POP arrive at 0.80, 0.83 and
// 0.86 s. The slots, the counter, the guard and the rings all wait for the last arrival.
TEST_F(BonusWordPlay, ABonusWordFliesIntoTheButtonThenRingsSpreadAndTheCounterRises) {
  BuildPlay();
  EXPECT_EQ(Counter(), "");
  EXPECT_TRUE(FlyingLetters().empty());
  // Read before the swipe, so the comparison does not depend on what the board does with the block
  // once the word is found.
  const Vector3 pEnd = At(0, 2)->letterBG->rectTransform()->position();
  SwipePop();
  ASSERT_EQ(dictionary->playerDiscoveredBonusWord, std::vector<std::string>{"POP"});
  EXPECT_EQ(FlyingLetters(), (std::vector<std::string>{"P", "O", "P"}));
  // The release frame has moved the first letter already; the last waits for its 0.06 s.
  EXPECT_LT(Vector3::Distance(Slot(2)->position(), pEnd), 1.f) << "each letter starts on its block";
  EXPECT_FLOAT_EQ(Slot(2)->sizeDelta.x, TavloLetterLayout::letterSize);
  EXPECT_TRUE(manager->isPlayWordAnim);
  EXPECT_EQ(Counter(), "") << "the counter waits for the letters";

  // 0.82 s lies between the first arrival at 0.80 s and the last at 0.86 s, so this moment shows
  // one letter in and the word still unfinished.
  h.RunFor(0.82);  // the first letter has arrived, the last (0.06 s later) not yet
  RectTransform* face = Element("BonusBtn/Face");
  EXPECT_LT(Gap(Slot(0), face), 1.f);
  EXPECT_LT(Slot(0)->localScale.x, 0.01f) << "shrunk away on arrival";
  EXPECT_EQ(FlyingLetters().size(), 3u) << "the last letter is still on its way";
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(ChildrenNamed("BonusRing"), 0);

  // Brings the total to 0.88 s, just past the last arrival, and early enough that the rings are
  // still there to be counted.
  h.RunFor(0.06);
  EXPECT_TRUE(FlyingLetters().empty());
  EXPECT_FALSE(manager->isPlayWordAnim);
  EXPECT_EQ(Counter(), "1");
  EXPECT_EQ(button->BonusWordNumber, 1);
  EXPECT_EQ(ChildrenNamed("BonusRing"), BonusWordBtn::kRingCount);
  // A ring spreads for 0.3 s and the starts are spaced 0.05 s apart, so the last of them is done
  // after 0.5 s; the final 0.05 s is margin.
  h.RunFor(0.3 + 4 * 0.05 + 0.05);
  EXPECT_EQ(ChildrenNamed("BonusRing"), 0) << "each ring goes when it has spread";
}

// The button's face swings 25 to the right by 0.1 s, 25 to the left by 0.3 s and is back at rest
// by 0.4 s. No letters fly, no guard is set, and the count stays at 1.
TEST_F(BonusWordPlay, ABonusWordFoundAgainShakesTheButtonAndChangesNothingElse) {
  BuildPlay();
  SwipePop();
  // Long enough for the first flight (0.86 s) and its rings (another 0.5 s) to finish, so the
  // resting position read next is undisturbed and no old ring is counted later.
  h.RunFor(1.5);
  RectTransform* face = Element("BonusBtn/Face");
  const float x = face->localPosition().x;
  SwipePop();
  EXPECT_TRUE(FlyingLetters().empty()) << "nothing flies for a known word";
  EXPECT_FALSE(manager->isPlayWordAnim);
  const float step = 1.f / 60;  // the release frame has run already
  // The swipe's release already ran one frame of the shake, so one frame is taken off to land on
  // the peak at 0.1 s.
  h.RunFor(0.1 - step);
  EXPECT_NEAR(face->localPosition().x, x + 25, 0.5f);
  h.RunFor(0.2);
  EXPECT_NEAR(face->localPosition().x, x - 25, 0.5f);
  h.RunFor(0.1);
  EXPECT_NEAR(face->localPosition().x, x, 1e-3f);
  h.RunFor(0.5);
  EXPECT_EQ(dictionary->playerDiscoveredBonusWord.size(), 1u);
  EXPECT_EQ(Counter(), "1");
  EXPECT_EQ(ChildrenNamed("BonusRing"), 0);
}

// The number of coins does not follow the number of words: seven words still send five coins.
// These leave 0.1 s apart and fly for 0.5 s, and the full 7 * 2 = 14 is credited in one go when
// the last one lands.
TEST_F(BonusWordPlay, ThePayoutFliesFiveCoinsAndCreditsEveryCountedWordOnce) {
  BuildPlay();
  // Fills the discovered list directly instead of swiping seven words. The button learns of it
  // through UpdateText, which sets the count that the payout uses.
  dictionary->playerDiscoveredBonusWord = {"A1", "A2", "A3", "A4", "A5", "A6", "A7"};
  button->UpdateText();
  ASSERT_EQ(Counter(), "7");
  const float before = data->CoinBalance();
  button->DeliverBonusCredit();
  button->DeliverBonusCredit();  // asked twice: the words are still paid once
  EXPECT_EQ(ChildrenNamed("Coin"), 5);
  // Half of the 0.5 s that the layout sets as coinAnimationDuration. The first coin left at once,
  // so it is exactly at its midpoint.
  h.RunFor(0.25);
  // The first coin is half way: at its largest, fully shown, above the straight line to the counter.
  RectTransform* first = nullptr;
  for (const auto& child : button->gameObject->children())
    if (child->name == "Coin") {
      first = child->rectTransform();
      break;
    }
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->localScale.x, 0.7f, 0.02f);
  EXPECT_NEAR(first->gameObject->GetComponent<Image>()->color.a, 1.f, 0.05f);
  const Vector3 from = button->rectTransform()->position(), to = Element("CoinCounter")->position();
  // A straight flight would be at the average of the two heights now; the extra 100 requires a
  // clear arc.
  EXPECT_GT(first->position().y, (from.y + to.y) / 2 + 100);
  // The total is now 0.85 s, just before the last landing at 0.9 s, so neither the balance nor the
  // counter may have changed. The next 0.1 s passes that moment.
  h.RunFor(0.6);  // the last coin takes off at 0.4 s and lands at 0.9 s
  EXPECT_FLOAT_EQ(data->CoinBalance(), before) << "paid when the last coin is in";
  EXPECT_EQ(Counter(), "7");
  h.RunFor(0.1);
  EXPECT_FLOAT_EQ(data->CoinBalance(), before + 7 * kBonusCoins);
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(button->BonusWordNumber, 0);
  h.RunFor(0.2);
  EXPECT_EQ(ChildrenNamed("Coin"), 0);
  // Five coins with two sounds each make 10. A second payout started by the repeated request would
  // have raised this number.
  EXPECT_EQ(Count(CoinSoundControl::kCoinClip), 10) << "one sound as each coin sets off, one as it lands";
  // The first payout set the count back to 0, so a later request has nothing to pay and leaves the
  // balance alone.
  button->DeliverBonusCredit();
  h.RunFor(1);
  EXPECT_FLOAT_EQ(data->CoinBalance(), before + 7 * kBonusCoins) << "nothing is counted any more";
}

// A caller cannot count on the callback as a sign of completion: with a count of 0,
// PlayCoinAnimation returns without coins or sound and drops it.
TEST_F(BonusWordPlay, WithNoCountedWordsNoCoinFliesAndTheCallbackNeverRuns) {
  BuildPlay();
  ASSERT_EQ(button->BonusWordNumber, 0);
  int called = 0;
  button->PlayCoinAnimation([&] { ++called; });
  EXPECT_EQ(ChildrenNamed("Coin"), 0);
  h.RunFor(2);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(sounds.empty());
}

// Flights into an answer take 0.6 s with the same 0.03 s spacing, so the letters of OPT arrive at
// 0.60, 0.63 and 0.66 s. The slot's background stays hidden until the last one is in.
TEST_F(BonusWordPlay, AnAnswerWordsLettersFlyIntoItsSlotWhichTurnsRightWhenTheyArrive) {
  BuildPlay();
  LevelWord* slot = s.board->levelWordObjList[1];
  SwipeWord(1);
  EXPECT_EQ(FlyingLetters(), (std::vector<std::string>{"O", "P", "T"}));
  // The board has a letter flight of its own for when no controller is present; running both would
  // show the word twice.
  EXPECT_EQ(s.board->gameObject->FindChild("FlyingLetters"), nullptr) << "the board's own flight stays out";
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  h.RunFor(0.3);
  const Color orange = LevelWord::revealColor;
  EXPECT_NEAR(SlotText(0)->color.g, orange.g, 1e-4f) << "coloured on the way";
  EXPECT_NEAR(SlotText(0)->color.b, orange.b, 1e-4f);
  h.RunFor(0.3);  // the first letter is in (0.6 s), the last one lands at 0.66 s
  EXPECT_LT(Gap(Slot(0), slot->wordLetterList[0]->myRect), 1.f);
  // The letters shrink on the way from the size of a block letter to the size of a slot letter, so
  // the final scale is the ratio of the two.
  EXPECT_NEAR(Slot(0)->localScale.x, TavloLetterLayout::levelWordSize / TavloLetterLayout::letterSize, 1e-3f);
  EXPECT_EQ(FlyingLetters().size(), 3u);
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  h.RunFor(0.1);
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf()) << "the slot shows its word once the letters are in";
  EXPECT_TRUE(FlyingLetters().empty());
  // The slots are used again for later words, so the reveal colour has to be taken off or the next
  // word would set off already coloured.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(SlotText(k)->color, Color::white());
}

struct OwnBlocksCase {
  const char* name;
  bool trivia;  // the trivia board (a swiped word) or the answer panel (a word a hint completed)
};

class FromOwnBlocks : public BonusWordPlay, public ::testing::WithParamInterface<OwnBlocksCase> {};

// A word a hint completed, and any word found on the trivia board, flies from its own blocks (no
// selection is under way) into the squares of its answer: the panel's slot, or the matched card's.
TEST_P(FromOwnBlocks, TheLettersFlyFromTheWordsBlocksIntoItsAnswer) {
  BuildPlay();
  // Copies the list of block pointers, so the start positions can still be compared if the board
  // changes its own entry for word 2.
  std::vector<TavloLetter*> blocks = *s.board->wordLayoutDic.Find(2);
  LevelWord* answer = s.board->levelWordObjList[2];
  int landed = 0;
  // The trivia call names the answer to fly to. The panel call passes nullptr, and the letters
  // must still end up in the panel's slot for word 2.
  if (GetParam().trivia)
    letters->OnTriviaModeWordMatch("POT", 2, answer, false, [&] { ++landed; });
  else
    letters->OnNewModeWordMatch("POT", 2, nullptr, true, [&] { ++landed; });
  EXPECT_EQ(FlyingLetters(), (std::vector<std::string>{"P", "O", "T"}));
  for (int k = 0; k < 3; ++k)
    EXPECT_LT(Vector3::Distance(Slot(k)->position(),
                                blocks[static_cast<size_t>(k)]->letterBG->rectTransform()->position()),
              1.f);
  // No swipe is involved, so time runs from the call itself: 0.61 s is past the first arrival at
  // 0.60 s and short of the last at 0.66 s. The callback belongs to the last one.
  h.RunFor(0.61);  // the first letter is in; the last one lands at 0.66 s
  EXPECT_LT(Gap(Slot(0), answer->wordLetterList[0]->myRect), 1.f);
  EXPECT_EQ(landed, 0);
  h.RunFor(0.1);
  EXPECT_EQ(landed, 1);
}

INSTANTIATE_TEST_SUITE_P(Boards, FromOwnBlocks,
                         ::testing::Values(OwnBlocksCase{"HintOnThePanel", false},
                                           OwnBlocksCase{"TriviaCard", true}),
                         [](const ::testing::TestParamInfo<OwnBlocksCase>& c) {
                           return std::string(c.param.name);
                         });

struct GuardCase {
  const char* name;
  bool answerWord;
  double heldAt;  // a switch this long after the release is refused; 0.1 s later one is accepted
};

class SceneGuard : public BonusWordPlay, public ::testing::WithParamInterface<GuardCase> {};

// A bonus word is refused at 0.8 s and free at 0.9 s, around its landing at 0.86 s. An answer word
// is refused at 0.6 s and free at 0.7 s, around 0.66 s. The test asks for the switch again after
// the landing and does not rely on the refused request.
TEST_P(SceneGuard, SceneSwitchesWaitUntilTheLettersHaveLanded) {
  const GuardCase& c = GetParam();
  BuildPlay();
  if (c.answerWord)
    SwipeWord(0);
  else
    SwipePop();
  h.RunFor(c.heldAt);
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::GamePlay);
  h.RunFor(0.1);
  EXPECT_FALSE(manager->isPlayWordAnim);
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

// A bonus word's last letter lands 0.86 s after the release; an answer word's at 0.66 s, after the
// board's own word animation (0.5 s) is over.
INSTANTIATE_TEST_SUITE_P(Flights, SceneGuard,
                         ::testing::Values(GuardCase{"BonusWord", false, 0.8},
                                           GuardCase{"AnswerWord", true, 0.6}),
                         [](const ::testing::TestParamInfo<GuardCase>& param) { return param.param.name; });

// Both words need the same letter slots, so a new flight has to finish the old one first. However
// a flight ends, its callback runs once, which the final second confirms for both.
TEST_F(BonusWordPlay, AFlightCutShortLandsAtOnceAndReleasesTheGuard) {
  BuildPlay();
  int first = 0, second = 0;
  letters->OnNewModeWordMatch("TOP", 0, nullptr, true, [&] { ++first; });
  h.RunFor(0.2);
  letters->OnNewModeWordMatch("POT", 2, nullptr, true, [&] { ++second; });
  EXPECT_EQ(first, 1) << "the earlier word lands when its slots are taken";
  EXPECT_EQ(FlyingLetters(), (std::vector<std::string>{"P", "O", "T"}));
  // Finishing the first word must not leave the guard released, because the second word is in the
  // air by now.
  EXPECT_TRUE(manager->isPlayWordAnim);
  // Switching the object off in mid-flight would otherwise leave the guard set with no letters
  // left to clear it, and the scene could not be changed.
  letters->gameObject->SetActive(false);
  EXPECT_EQ(second, 1) << "a controller that goes away lands its word";
  EXPECT_FALSE(manager->isPlayWordAnim);
  h.RunFor(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// Without the controller both kinds of word still work. A bonus word is counted in the release
// frame with no guard set, and an answer word goes through the board's own flight, which fills the
// slot within 0.8 s.
TEST_F(BonusWordPlay, WithoutFlyingLettersTheButtonCountsAtOnceAndTheBoardFliesItself) {
  BuildPlay(false);
  SwipePop();
  EXPECT_EQ(Counter(), "1") << "no letters to wait for";
  EXPECT_FALSE(manager->isPlayWordAnim);
  h.RunFor(1);
  LevelWord* slot = s.board->levelWordObjList[1];
  SwipeWord(1);
  EXPECT_NE(s.board->gameObject->FindChild("FlyingLetters"), nullptr);
  h.RunFor(0.8);
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf());
}

// The layout has four slots and the word five letters. The first four letters fly, a warning names
// the word, and the callback still runs.
TEST_F(BonusWordPlay, AWordLongerThanTheSlotsFliesTheLettersThatFitAndStillLands) {
  BuildPlay();
  LogCapture log;
  int landed = 0;
  // The controller is called directly, so the selection that a swipe would leave is filled in by
  // hand to give the letters their starting blocks. It is cleared after the call so that the
  // following frames see no selection.
  PickupedLetterHandler::Instance->pickupedWords = {At(0, 0), At(0, 1), At(0, 2), At(1, 2), At(1, 1)};
  letters->OnFoundNewBonusWord("TOPTP", Element("BonusBtn/Face"), [&] { ++landed; });
  PickupedLetterHandler::Instance->pickupedWords.clear();
  EXPECT_EQ(FlyingLetters(), (std::vector<std::string>{"T", "O", "P", "T"}));
  EXPECT_TRUE(log.Contains("\"TOPTP\"", LogLevel::Warning));
  // The fourth letter leaves after 3 * 0.03 s and flies 0.8 s, arriving at 0.89 s; the 0.02 s is
  // margin.
  h.RunFor(0.8 + 3 * 0.03 + 0.02);
  EXPECT_EQ(landed, 1);
  EXPECT_TRUE(FlyingLetters().empty());
  EXPECT_FALSE(manager->isPlayWordAnim);
}

// Both components hear both tutorial types, but each type lifts just one object: the whole layout
// at order 12 or the letters at order 13. The raycaster comes with the canvas, and both have to go
// when the tutorial is dismissed.
TEST_F(BonusWordPlay, ItsTutorialsLiftTheButtonAndTheLettersAboveTheirOverlay) {
  BuildPlay();
  struct Case {
    const char* type;
    SceneObject* lifted;
    int order;
  } cases[] = {{"FirstFoundBonusWord", ui, 12}, {"FirstEnterGame1", letters->gameObject, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    button->OnGuideViewPresent("Hint");
    letters->OnGuideViewPresent("Hint");
    EXPECT_EQ(c.lifted->GetComponent<Canvas>(), nullptr) << "another tutorial lifts nothing";
    button->OnGuideViewPresent(c.type);
    letters->OnGuideViewPresent(c.type);
    Canvas* canvas = c.lifted->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, c.order);
    EXPECT_NE(c.lifted->GetComponent<GraphicRaycaster>(), nullptr);
    button->OnGuideViewDismiss(c.type);
    letters->OnGuideViewDismiss(c.type);
    // The removal gets one frame to take effect before it is checked.
    h.Step();
    EXPECT_EQ(c.lifted->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(c.lifted->GetComponent<GraphicRaycaster>(), nullptr);
  }
}

// Uses no fixture, so the test makes its own engine and resets the globals at both ends. A path
// that climbs out, a number in place of a path and a negative duration leave the defaults
// standing, and the wrong entry in wordText is dropped while its neighbour stays.
TEST(BonusWordLayout, MistakesInTheFieldsKeepTheDefaults) {
  HeadlessEngine h;
  ResetGameGlobals();
  RegisterLayoutKit();
  LogCapture log;
  SceneObject* root = LayoutLoader::Build("UI/Odd", R"({"name": "Odd", "children": [
    {"name": "Btn", "components": [{"type": "BonusWordBtn", "coinPrefab": "../coin", "CircelPrefab": 3,
                                    "coinAnimationDuration": -1}]},
    {"name": "Fly", "components": [{"type": "FlyBonusWordController", "wordText": ["Odd/A", 4],
                                    "wordTextRect": []}]}]})",
                                          nullptr);
  auto* button = root->GetComponentInChildren<BonusWordBtn>(true);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->coinPrefab, "UI/Coin");
  EXPECT_EQ(button->CircelPrefab, "UI/BonusRing");
  EXPECT_FLOAT_EQ(button->coinAnimationDuration, 0.5f);
  auto* letters = root->GetComponentInChildren<FlyBonusWordController>(true);
  ASSERT_NE(letters, nullptr);
  EXPECT_EQ(letters->wordText.size(), 1u);
  EXPECT_TRUE(letters->wordTextRect.empty());
  // A lower bound, so one mistake may be reported by more than one warning.
  EXPECT_GE(log.Count(LogLevel::Warning), 5u);
  // The warnings carry the layout's name, which is how a mistake is traced back to the layout it
  // sits in.
  EXPECT_TRUE(log.Contains("UI/Odd", LogLevel::Warning));
  ResetGameGlobals();
}

}  // namespace
}  // namespace tavlo::testing
