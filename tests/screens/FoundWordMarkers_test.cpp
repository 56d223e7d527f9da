// The found-word markers on the packaged play screen: one unseen marker per answer word found, swiped or
// completed by hints, on the word's middle block in the word's colour, and the same markers after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "board/LinesController.h"
#include "board/MatchedWordHandler.h"
#include "progress/GameData.h"

namespace tavlo::testing {
namespace {

class FoundWordMarkers : public PackagedPlayScreen {
 protected:
  static LinesController& Lines() { return *LinesController::instance; }
  static std::vector<GameLine*> Markers() {
    std::vector<GameLine*> markers;
    for (const WeakRef<GameLine>& ref : Lines().LineList) markers.push_back(ref.get());
    return markers;
  }
  // The block a found word's marker stands on: the middle one of the word's blocks.
  Vector3 MiddleOf(int w) {
    const std::vector<TavloLetter*>& blocks = *board->wordLayoutDic.Find(w);
    return blocks[blocks.size() / 2]->rectTransform()->position();
  }
  // Marker `m` stands unseen on word w's middle block in `colour`.
  void ExpectMarkerOn(GameLine* marker, int w, Color colour) {
    ASSERT_NE(marker, nullptr);
    RectTransform* rt = marker->Transform();
    EXPECT_NEAR(rt->position().x, MiddleOf(w).x, 0.5f) << "word " << w;
    EXPECT_NEAR(rt->position().y, MiddleOf(w).y, 0.5f) << "word " << w;
    EXPECT_FLOAT_EQ(rt->localScale.x, 0) << "unseen while the level is played";
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, TavloLetterLayout::letterSize * 0.5f);
    EXPECT_EQ(marker->Face()->color, colour) << "word " << w;
    EXPECT_TRUE(marker->gameObject->activeInHierarchy());
  }
  // The marker standing on word w's middle block, if any.
  GameLine* MarkerOn(int w) {
    for (GameLine* marker : Markers()) {
      const Vector3 at = marker->Transform()->position();
      if (std::abs(at.x - MiddleOf(w).x) < 0.5f && std::abs(at.y - MiddleOf(w).y) < 0.5f) return marker;
    }
    return nullptr;
  }
  int Words() const { return static_cast<int>(board->levelWords.size()); }
};

TEST_F(FoundWordMarkers, EachSwipedAnswerWordLeavesOneUnseenMarkerOnItsMiddleBlockInItsColour) {
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  ASSERT_NE(LinesController::instance, nullptr);
  ASSERT_GE(Words(), 2);
  EXPECT_TRUE(Lines().LineList.empty());
  for (int w = 0; w + 1 < Words(); ++w) {
    SpellWord(w);
    ASSERT_EQ(Lines().LineList.size(), static_cast<size_t>(w + 1)) << "after word " << w;
    // The k-th word found takes gradient k.
    ExpectMarkerOn(Markers().back(), w, TavloLetterLayout::GetLetterCorlorByIndex(w));
  }
  // A word found again makes no second marker.
  SpellWord(0);
  EXPECT_EQ(Lines().LineList.size(), static_cast<size_t>(Words() - 1));
  EXPECT_TRUE(board->lineRectStack.empty()) << "every position pushed was taken by its marker";
}

TEST_F(FoundWordMarkers, AWordTheHintsCompleteGetsItsMarkerToo) {
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  GameData::Instance->GetCoin(10000);
  MatchedWordHandler* matched = MatchedWordHandler::Instance;
  for (int tap = 0; tap < 12 && matched->matchedLevelWord.empty(); ++tap) {
    h.Tap(FaceCentre(UIViewController::kHintSlot));
    h.RunFor(1.5);
  }
  ASSERT_EQ(matched->matchedLevelWord.size(), 1u) << "the hints completed a word";
  const std::string found = matched->matchedLevelWord.front();
  int w = 0;
  while (board->levelWords[static_cast<size_t>(w)] != found) ++w;
  ASSERT_EQ(Lines().LineList.size(), 1u);
  ExpectMarkerOn(Markers().front(), w, TavloLetterLayout::GetLetterCorlorByIndex(0));
}

TEST_F(FoundWordMarkers, ARestartOrAReturnToThePlayScreenRecreatesOneMarkerPerFoundWord) {
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  ASSERT_GE(Words(), 3);
  SpellWord(1);
  SpellWord(0);
  const Color second = Markers()[1]->Face()->color;

  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  // Each restored in the colour stored for its word.
  ASSERT_EQ(Lines().LineList.size(), 2u);
  ExpectMarkerOn(MarkerOn(0), 0, second);
  ExpectMarkerOn(MarkerOn(1), 1, TavloLetterLayout::GetLetterCorlorByIndex(0));

  // Home and back: the old markers go back to the pool and the restore makes them again, once.
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreenAgain());
  ASSERT_EQ(Lines().LineList.size(), 2u);
  ExpectMarkerOn(MarkerOn(0), 0, second);
  ExpectMarkerOn(MarkerOn(1), 1, TavloLetterLayout::GetLetterCorlorByIndex(0));
  EXPECT_TRUE(Lines().GLinePoor.empty()) << "the pooled markers were used again";
  RectTransform* lines = Lines().LinesRoot.get();
  ASSERT_NE(lines, nullptr);
  int shown = 0;
  for (int i = 0; i < lines->childCount(); ++i) shown += lines->GetChild(i)->gameObject->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 2) << "no marker of the earlier showing is left";
}

}  // namespace
}  // namespace tavlo::testing
