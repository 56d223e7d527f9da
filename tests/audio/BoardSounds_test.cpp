// The board's letter notes as a player hears them: each picked letter one step up the scale, round again.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "board/PlayFixtures.h"
#include "support/RecordingAudio.h"

namespace tavlo::testing {
namespace {

TEST(BoardSounds, NineLettersClimbTheEightNotesThenStartAgainAndTheWordRings) {
  RecordingAudio device;
  Play p({"CARPENTRY", "PANT", "TRY"}, false);
  SoundManager* manager = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
  ASSERT_EQ(p.s.board->wordLayoutDic.Find(0)->size(), 9u);
  device.Clear();
  p.SwipeWord(0);
  p.h.RunFor(1);
  EXPECT_EQ(device.Clips(manager->audioSourceEffect),
            (std::vector<std::string>{"letter0", "letter1", "letter2", "letter3", "letter4", "letter5",
                                      "letter6", "letter7", "letter0", "word_right"}));
}

}  // namespace
}  // namespace tavlo::testing
