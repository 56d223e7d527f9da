// The word tray and the notice banner above a board, built from their packaged layouts: the word being
// spelled, the whole-word reveal, the marks after a check and their reset, the notices and their slide.
#include "board/WordTray.h"

#include <gtest/gtest.h>

#include "GameComposition.h"
#include "PlayFixtures.h"
#include "board/UIGradient.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "uikit/LayoutLoader.h"
#include "uikit/UiPalette.h"

namespace tavlo {
namespace {

using testing::Play;

// The three words are anagrams, one per grid row, so an answer can also be spelled through the
// blocks of another word.
const std::vector<std::string> kWords = {"TOP", "OPT", "POT"};
// On the 3 × 3 grid (see PlayFixtures.h).
const std::vector<std::pair<int, int>> kTop = {{0, 0}, {0, 1}, {0, 2}};
const std::vector<std::pair<int, int>> kOpt = {{1, 0}, {1, 1}, {1, 2}};
// Row 2 reads P, O, T, so swiping it from right to left spells TOP a second time without touching
// row 0.
const std::vector<std::pair<int, int>> kTopAgain = {{2, 2}, {2, 1}, {2, 0}};  // through POT's blocks
// Takes O and P from row 1, then the O in the middle of row 2.
const std::vector<std::pair<int, int>> kOpo = {{1, 0}, {1, 1}, {2, 1}};       // no answer word
const std::vector<std::pair<int, int>> kTo = {{0, 0}, {0, 1}};                // no answer has 2 letters

// The board-only composition registers the layouts; the board scene then carries both pieces.
struct LayoutKit {
  LayoutKit() { RegisterLayoutKit(); }
};

// Base classes are constructed in the order they are listed. LayoutKit has to come before Play, so
// that the layouts are registered by the time Play builds the scene that uses them.
struct TrayPlay : LayoutKit, Play {
  PickupLetterTextController* tray = nullptr;
  GameNofitication* notice = nullptr;

  TrayPlay() : Play(kWords) {
    tray = s.tray;
    notice = s.notice;
    // These are EXPECT checks because a fatal ASSERT returns from its function, which GoogleTest
    // does not allow in a constructor.
    EXPECT_NE(tray, nullptr);
    EXPECT_NE(notice, nullptr);
  }
  // An unresolved reference counts as not shown, and so does an element hidden through an inactive
  // parent.
  static bool Active(const ElementRef<RectTransform>& element) {
    return element.get() && element.get()->gameObject->activeInHierarchy();
  }
  bool TrayShown() const { return Active(tray->PickupLetterTray); }
  bool CorrectShown() const { return Active(tray->correctAnimation); }
  bool WrongShown() const { return Active(tray->wrongAnimation); }
  std::string TrayText() const { return tray->pickupLetterText.get()->text; }
  // 0 is the banner's place on screen; larger values lie above it, where it waits.
  float BannerY() const { return notice->rt.get()->anchoredPosition.y; }
  // The tray shows the begin colour of gradient `index` and runs through that gradient.
  void ExpectColours(int index) const {
    const GradientColor& g = TavloLetterLayout::GetGradientColorByIndex(index);
    EXPECT_EQ(tray->textBackground.get()->color, g.BeginColor);
    UIGradient* gradient = tray->uIGradient.get();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->color1, g.BeginColor);
    EXPECT_EQ(gradient->color2, g.Endolor);
    // The sprite name is made from both colours and the radius, so a match shows that the image
    // was repainted and not just that the colour fields changed.
    EXPECT_EQ(gradient->GetComponent<Image>()->spriteName,
              UIGradient::SpriteName(g.BeginColor, g.Endolor, gradient->radius));
    EXPECT_FLOAT_EQ(tray->canvasGroup.get()->alpha, 1);
  }
};

TEST(WordTray, StartsEmptyAndFollowsTheSwipeInTheCurrentWordColours) {
  TrayPlay p;
  EXPECT_FALSE(p.TrayShown());
  EXPECT_FALSE(p.CorrectShown());
  EXPECT_FALSE(p.WrongShown());

  p.SwipeCells(kTop);  // the first word takes colour 0; the selection moves on to gradient 1
  p.h.RunFor(0.2);
  ASSERT_EQ(TavloLetterLayout::colorIndex, 1);
  // The pointer stays down from here to Release, so the tray is read in the middle of a selection,
  // before any check of the word.
  p.h.Press(Play::Centre(p.At(1, 0)));
  EXPECT_TRUE(p.TrayShown());
  EXPECT_EQ(p.TrayText(), "O");
  p.h.MoveTo(Play::Centre(p.At(1, 1)));
  p.h.MoveTo(Play::Centre(p.At(2, 1)));
  EXPECT_EQ(p.TrayText(), "OPO");
  EXPECT_EQ(p.tray->pickupWord(), "OPO");
  p.ExpectColours(1);
  // Back over the first block: the tray follows the roll-back.
  p.h.MoveTo(Play::Centre(p.At(1, 0)));
  // Moving back to the first block drops two letters at once: "OPO" becomes "O".
  p.h.RunFor(0.2);
  EXPECT_EQ(p.TrayText(), "O");
  p.h.Release();
}

TEST(WordTray, MarksEachCheckAndResetsAfterIt) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<int, int>>> before;  // swipes made first
    std::vector<std::pair<int, int>> swipe;
    // Both flags are false for a new answer and a new bonus word: those show no mark, and the tray
    // resets after kCorrectResetSeconds instead of kEffectSeconds.
    bool correct, wrong;
    float resetSeconds;
  } cases[] = {
      {"a word that is none", {}, kOpo, false, true, PickupLetterTextController::kEffectSeconds},
      {"an answer found again", {kTop}, kTopAgain, true, false, PickupLetterTextController::kEffectSeconds},
      {"a bonus word found again", {kOpo}, kOpo, true, false, PickupLetterTextController::kEffectSeconds},
      {"a new answer", {}, kTop, false, false, PickupLetterTextController::kCorrectResetSeconds},
      {"a new bonus word", {}, kOpo, false, false, PickupLetterTextController::kCorrectResetSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrayPlay p;
    // With knownWords left empty the dictionary accepts nothing, so OPO counts as no word. The
    // same swipe can therefore stand for a wrong word or a bonus word.
    NoBonusWords dictionary;
    // The bonus cases know OPO; the others keep it a word that is none.
    if (std::string(c.name).find("bonus") != std::string::npos) dictionary.knownWords = {"OPO"};
    // Installed before the first swipe, because the earlier swipes are checked against it too:
    // "found again" needs OPO to have been accepted once.
    BonusWordCheck::Install(&dictionary);
    for (const auto& swipe : c.before) {
      p.SwipeCells(swipe);
      // Gives the earlier word a second to finish its own effects, so that they are not mistaken
      // for the marks of the swipe under test.
      p.h.RunFor(1);
    }
    p.SwipeCells(c.swipe);
    EXPECT_EQ(p.CorrectShown(), c.correct);
    EXPECT_EQ(p.WrongShown(), c.wrong);
    EXPECT_TRUE(p.TrayShown()) << "the checked word stays until the reset";
    // size() counts bytes, which equals the number of blocks here because the letters are ASCII.
    EXPECT_EQ(p.TrayText().size(), c.swipe.size());
    // The two waits bracket the reset: everything must still show 0.05 s before it is due and be
    // gone 0.05 s after.
    p.h.RunFor(c.resetSeconds - 0.05);
    EXPECT_TRUE(p.TrayShown());
    EXPECT_EQ(p.CorrectShown(), c.correct);
    EXPECT_EQ(p.WrongShown(), c.wrong);
    p.h.RunFor(0.1);
    EXPECT_FALSE(p.TrayShown());
    EXPECT_FALSE(p.CorrectShown());
    EXPECT_FALSE(p.WrongShown());
    EXPECT_EQ(p.tray->pickupWord(), "");
    // The dictionary is a local of this round, so it must be uninstalled before it goes out of
    // scope, or the check would keep a dangling pointer.
    BonusWordCheck::Uninstall(&dictionary);
  }
}

TEST(WordTray, TheMarksLookDifferent) {
  TrayPlay p;
  // Returns the mark's sprite name, not a Color. The name contains the substituted palette colour,
  // which is what the two find calls below look for.
  auto colourOf = [](const ElementRef<RectTransform>& effect) {
    Image* mark = effect.get()->gameObject->FindChild("Mark")->GetComponent<Image>();
    return mark->spriteName;
  };
  const std::string correct = colourOf(p.tray->correctAnimation);
  const std::string wrong = colourOf(p.tray->wrongAnimation);
  EXPECT_NE(correct, wrong);
  EXPECT_NE(correct.find(UiPalette::Substitute("@accent")), std::string::npos) << correct;
  EXPECT_NE(wrong.find(UiPalette::Substitute("@wrong")), std::string::npos) << wrong;
  // The wrong mark shakes the bar and brings it back to its place.
  RectTransform* bar = p.tray->PickupLetterTray.get();
  // Taken before the swipe, as the reference for the shake. The final comparison is exact, so the
  // effect has to put the bar back on this very position and not merely near it.
  const Vector2 rest = bar->anchoredPosition;
  p.SwipeCells(kOpo);
  p.h.RunFor(0.1);
  EXPECT_NE(bar->anchoredPosition, rest);
  p.h.RunFor(0.6);
  EXPECT_EQ(bar->anchoredPosition, rest);
}

TEST(WordTray, ANewSelectionStopsThePendingMarkAndItsReset) {
  TrayPlay p;
  p.SwipeCells(kOpo);
  ASSERT_TRUE(p.WrongShown());
  // Short enough that the wrong mark's reset is still pending when the new press arrives.
  p.h.RunFor(0.2);
  p.h.Press(Play::Centre(p.At(2, 2)));
  EXPECT_FALSE(p.WrongShown());
  EXPECT_EQ(p.TrayText(), "T");
  // Waits beyond the moment when the first swipe's reset would have fired. Had the press not
  // cancelled it, the "T" would be gone by now.
  p.h.RunFor(PickupLetterTextController::kEffectSeconds + 0.2);
  EXPECT_TRUE(p.TrayShown()) << "the old reset must not empty the new selection";
  EXPECT_EQ(p.TrayText(), "T");
  p.h.Release();
}

TEST(WordTray, AnEmptyTrayShowsTheWholeWordRevealUntilThatWordIsFound) {
  TrayPlay p;
  TavloLetterLayout* board = p.s.board;
  // The index points into kWords. Setting the fields and calling SaveRevalWord puts the board into
  // the reveal state without going through a hint.
  board->revealIndex = 1;  // OPT
  board->isWholeWordShow = true;
  board->SaveRevalWord();

  p.SwipeCells(kOpo);  // a word that is none: its mark, then the reveal again
  p.h.RunFor(PickupLetterTextController::kEffectSeconds + 0.05);
  EXPECT_TRUE(p.TrayShown());
  EXPECT_EQ(p.TrayText(), "OPT");
  // The wrong word used up no colour, so the reveal still shows gradient 0. Finding TOP then takes
  // colour 0 and moves the reveal on to gradient 1.
  p.ExpectColours(0);

  p.SwipeCells(kTop);  // another word found: the reveal comes back in the next word colour
  p.h.RunFor(PickupLetterTextController::kCorrectResetSeconds + 0.05);
  EXPECT_EQ(p.TrayText(), "OPT");
  p.ExpectColours(1);

  p.SwipeCells(kOpt);  // the revealed word itself
  // The flag and the stored key are cleared as soon as the word is checked; the tray itself
  // empties later, after the reset delay.
  EXPECT_FALSE(board->isWholeWordShow);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::TavloWholeWordKey()));
  p.h.RunFor(PickupLetterTextController::kCorrectResetSeconds + 0.05);
  EXPECT_FALSE(p.TrayShown());
  EXPECT_EQ(p.tray->pickupWord(), "");
}

TEST(WordTray, AWordCompletedByHintsRecoloursTheRevealOfAnother) {
  TrayPlay p;
  GameData* data = testing::AddCoinStore(10);
  p.h.Step();
  data->SetCoinBalance(1000);
  p.s.board->revealIndex = 1;  // OPT shows in the tray
  p.s.board->isWholeWordShow = true;
  // With a reveal active, a reset fills the tray with the revealed word instead of hiding it.
  p.tray->ResetPickupWord();
  p.ExpectColours(0);
  // Three single-letter hints complete TOP without a swipe. Its blocks must still become a found
  // word and move the colour counter on, or the reveal of OPT would stay in gradient 0.
  for (int i = 0; i < 3; ++i) p.s.board->RandomRevealOneLetter();  // all of TOP
  p.h.RunFor(1.5);
  ASSERT_TRUE(p.Block(0, 0)->isRightWord);
  EXPECT_EQ(p.TrayText(), "OPT");
  p.ExpectColours(1);
  // configSource is static and would otherwise outlive this test.
  GameData::configSource = nullptr;
}

TEST(WordTray, OnThePanelBoardFindingTheStoredRevealDeletesIt) {
  // The panel board shows its reveal in the word's slot; only the stored key tells the tray.
  struct Case {
    const char* name;
    int stored;
    std::vector<std::pair<int, int>> swipe;
    // Whether the stored key survives the swipe.
    bool kept;
  } cases[] = {{"the revealed word", 1, kOpt, false}, {"another word", 1, kTop, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrayPlay p;
    // Writes just the key and leaves the board's isWholeWordShow alone, so the tray has nothing
    // but the stored index to compare the found word with.
    PlayerPrefs::SetInt(GameData::TavloWholeWordKey(), c.stored);
    p.SwipeCells(c.swipe);
    EXPECT_EQ(PlayerPrefs::HasKey(GameData::TavloWholeWordKey()), c.kept);
    p.h.RunFor(0.2);
    // Holds for both rows: even when the key is kept, the reveal does not come back in the tray.
    EXPECT_FALSE(p.TrayShown());
  }
}

TEST(WordTray, PopUpsTutorialsAndLeavingTheScreenEmptyIt) {
  TrayPlay p;
  // Leaves the pointer down on purpose, so that each event below hits an open selection. The
  // ASSERT ends just this lambda when it fails, not the whole test.
  auto spellOp = [&p] {
    p.h.Press(Play::Centre(p.At(1, 0)));
    p.h.MoveTo(Play::Centre(p.At(1, 1)));
    ASSERT_TRUE(p.TrayShown());
  };
  spellOp();
  p.tray->OnPopupViewOnScreen();
  EXPECT_FALSE(p.TrayShown());
  // The event emptied the tray but the pointer is still down. Releasing it and waiting a second
  // ends that swipe before the next one starts.
  p.h.Release();
  p.h.RunFor(1);

  spellOp();
  p.tray->OnGuideViewPresent(PickupLetterTextController::kFirstEnterGame2);  // the board stays playable
  EXPECT_TRUE(p.TrayShown());
  p.tray->OnGuideViewPresent("Hint");
  EXPECT_FALSE(p.TrayShown());
  p.h.Release();
  p.h.RunFor(1);

  spellOp();
  p.tray->OnViewWillDisappear();
  EXPECT_FALSE(p.TrayShown());
  p.h.Release();
}

TEST(WordTray, TheFirstTutorialLiftsTheTrayAboveItUntilADismissal) {
  TrayPlay p;
  SceneObject* tray = p.tray->PickupLetterTray.get()->gameObject;
  // The tray has no Canvas of its own at first, so the one found below must come from the
  // tutorial.
  ASSERT_EQ(tray->GetComponent<Canvas>(), nullptr);
  p.tray->OnGuideViewPresent(PickupLetterTextController::kFirstEnterGame1);
  Canvas* layer = tray->GetComponent<Canvas>();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->overrideSorting);
  EXPECT_EQ(Canvas::SortingOrderOf(tray), PickupLetterTextController::kTutorialSortingOrder);
  p.tray->OnGuideViewDismiss("Hint");  // another tutorial: the layer stays
  EXPECT_EQ(p.tray->tutorialLayer(), layer);
  // The layer was added for kFirstEnterGame1, and the dismissal of kFirstEnterGame2 takes it away:
  // the names need not match. "Hint" above leaves it in place.
  p.tray->OnGuideViewDismiss(PickupLetterTextController::kFirstEnterGame2);
  // Looks again one frame later, so that a removal carried out at the end of the frame has taken
  // effect.
  p.h.Step();
  EXPECT_EQ(tray->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(p.tray->tutorialLayer(), nullptr);
}

TEST(WordTray, ALayoutNamingAMissingElementIsLoggedAndTheRestWorks) {
  HeadlessEngine h;
  PlayerPrefs::UseInMemory();
  RegisterLayoutKit();
  // Must exist before Build, so that warnings logged while the references are resolved are caught.
  LogCapture log;
  // The layout breaks two references in different ways: "Bar/Label" names a child that does not
  // exist, while "canvasGroup" names an existing element that lacks the component.
  SceneObject* root = LayoutLoader::Build("UI/TrayTest", R"({
    "name": "Root",
    "components": [{"type": "PickupLetterTextController", "PickupLetterTray": "Bar",
                    "pickupLetterText": "Bar/Label", "canvasGroup": "Bar", "uIGradient": "Bar"}],
    "children": [{"name": "Bar", "components": [{"type": "Image"}, {"type": "UIGradient", "color1": "#FF0000"}]}]
  })",
                                          nullptr);
  auto* tray = root->GetComponent<PickupLetterTextController>();
  ASSERT_NE(tray, nullptr);
  h.Step();
  EXPECT_TRUE(log.Contains("Bar/Label", LogLevel::Warning)) << "the missing label is named";
  EXPECT_TRUE(log.Contains("CanvasGroup", LogLevel::Warning)) << "the element without the component";
  // Without a label or a canvas group the controller must still keep the word and switch the bar
  // on and off.
  tray->SetPickupWord("TOP");
  EXPECT_TRUE(root->FindChild("Bar")->activeSelf());
  EXPECT_EQ(tray->pickupWord(), "TOP");
  tray->SetPickupWord("");
  EXPECT_FALSE(root->FindChild("Bar")->activeSelf());
  // The gradient read its colour and painted its image.
  UIGradient* gradient = root->FindChild("Bar")->GetComponent<UIGradient>();
  // The layout gives "#FF0000" without alpha, which is read as fully opaque red.
  EXPECT_EQ(gradient->color1, Color(1, 0, 0, 1));
  EXPECT_EQ(root->FindChild("Bar")->GetComponent<Image>()->spriteName,
            UIGradient::SpriteName(gradient->color1, gradient->color2, gradient->radius));
}

// ---- the notice banner ----

class NoticeLanguages : public ::testing::Test {
 protected:
  // The language service is shared state, so it is reset after each of these tests, even when an
  // ASSERT ends one early.
  void TearDown() override { LanguageService::Reset(); }
  // The packaged interface texts of `language`.
  static void UseLanguage(LanguageType language) {
    // The order matters: the language is saved first, then the service is dropped to its first-use
    // state, and Instance() builds it again from the saved choice.
    PlayerPrefs::SetInt(LanguageService::kLanguageKey, static_cast<int>(language));
    LanguageService::ResetToFirstUse();
    LanguageService::Instance();
  }
};

TEST_F(NoticeLanguages, WrongLengthAndBonusFoundAgainShowTheirTexts) {
  struct Case {
    LanguageType language;
    const char* wrongLength;
    const char* bonusAgain;
  } cases[] = {
      {LanguageType::EN, "Wrong word length!", "Bonus word already found!"},
      {LanguageType::DE, "Falsche Wortlänge!", "Bonuswort schon gefunden!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageService::GetLanguageName(c.language));
    TrayPlay p;
    // The board already exists at this point. The expected texts still appear because a notice
    // looks its text up when it is shown.
    UseLanguage(c.language);
    NoBonusWords dictionary;
    dictionary.knownWords = {"OPO"};
    BonusWordCheck::Install(&dictionary);
    const float parked = p.BannerY();
    EXPECT_GT(parked, GameNofitication::kParkGap) << "waits above its place";

    p.SwipeCells(kTo);
    // The slide-in time plus a small margin: the banner rests at 0 and the hold has begun.
    p.h.RunFor(GameNofitication::kSlideSeconds + 0.1);
    EXPECT_EQ(p.notice->content.get()->text, c.wrongLength);
    EXPECT_FLOAT_EQ(p.BannerY(), 0);
    // Covers the rest of the hold and the slide back, so the banner must be at its starting height
    // again.
    p.h.RunFor(GameNofitication::kHoldSeconds + GameNofitication::kSlideSeconds + 0.1);
    EXPECT_FLOAT_EQ(p.BannerY(), parked);

    p.SwipeCells(kOpo);  // a new bonus word: no notice
    p.h.RunFor(0.3);
    // 0.3 s is long enough to see a slide under way, as the next test shows, so an unmoved banner
    // means that no notice was raised.
    EXPECT_FLOAT_EQ(p.BannerY(), parked);
    // The same swipe as before; what differs is that OPO has been found in the meantime.
    p.SwipeCells(kOpo);  // found again
    p.h.RunFor(GameNofitication::kSlideSeconds + 0.1);
    EXPECT_EQ(p.notice->content.get()->text, c.bonusAgain);
    EXPECT_FLOAT_EQ(p.BannerY(), 0);
    BonusWordCheck::Uninstall(&dictionary);
  }
}

TEST_F(NoticeLanguages, ASecondNoticeWhileOneSlidesChangesTheTextButNotTheSlide) {
  TrayPlay p;
  UseLanguage(LanguageType::EN);  // the texts of its own, whatever an earlier test left
  const float parked = p.BannerY();
  p.notice->ShowNotification(GameNofitication::kWrongWordLengthKey);
  p.h.RunFor(0.3);
  ASSERT_TRUE(p.notice->IsSliding());
  // Strictly between the waiting height and 0, so the second notice arrives while the banner is
  // still moving in.
  const float midway = p.BannerY();
  EXPECT_LT(midway, parked);
  EXPECT_GT(midway, 0);
  p.notice->ShowNotification(GameNofitication::kBonusWordAlreadyFoundKey);
  EXPECT_EQ(p.notice->content.get()->text, "Bonus word already found!");
  p.h.Step();
  // A restarted slide would put the banner back near its waiting height, above midway.
  EXPECT_LT(p.BannerY(), midway) << "the slide goes on, it does not start again";
  // The one slide ends 1.5 s after it began.
  p.h.RunFor(2 * GameNofitication::kSlideSeconds + GameNofitication::kHoldSeconds - 0.3);
  EXPECT_FLOAT_EQ(p.BannerY(), parked);
  EXPECT_FALSE(p.notice->IsSliding());
  // Once it is back, a notice slides it in again; a key the language has no text for is its own text.
  p.notice->ShowNotification("Not_a_packaged_notice!");
  // The lookup falls back to the key itself, so a missing text shows up on the banner instead of
  // leaving it blank.
  EXPECT_EQ(p.notice->content.get()->text, "Not_a_packaged_notice!");
  p.h.RunFor(GameNofitication::kSlideSeconds + 0.05);
  EXPECT_FLOAT_EQ(p.BannerY(), 0);
}

}  // namespace
}  // namespace tavlo
