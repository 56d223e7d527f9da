// What a player hears on the composed game: the music and its switch, the buttons' clicks, the board's
// sounds and the "Sound" switch, on a recording audio device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "audio/AFXButton.h"
#include "audio/BGMControl.h"
#include "audio/SoundManager.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "progress/GameSetting.h"
#include "support/RecordingAudio.h"
#include "uikit/LayoutLoader.h"

namespace tavlo::testing {
namespace {

// Runs the composed game on a recording audio device and compares the clips that reach each source
// with what a player should hear. The tests tap, spell words or flip a stored switch, then read
// the record for one source at a time: the music, the board's effects or the interface clicks.
// Clearing the record just before an action limits what is read afterwards to that action. The
// device has to exist before the scene is built and is released only after the scene is torn down,
// which fixes the order inside SetUp and TearDown.
class GameSounds : public PackagedPlayScreen {
 protected:
  void SetUp() override {
    device.emplace();
    PackagedPlayScreen::SetUp();
  }
  void TearDown() override {
    PackagedPlayScreen::TearDown();
    device.reset();
  }
  // Looks the source up again on each call, so no pointer is held across Restart(). It is null
  // when the scene has no BGMControl, so the tests assert on it before using it.
  static AudioSource* Music() {
    BGMControl* bgm = SceneObject::FindObjectOfType<BGMControl>();
    return bgm ? bgm->audioSource : nullptr;
  }
  static AudioSource* Effects() { return SoundManager::Instance->audioSourceEffect; }

  std::optional<RecordingAudio> device;
};

TEST_F(GameSounds, TheMusicPlaysFromTheStartAndTheMusicSwitchStopsAndRestartsItAtOnce) {
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(device->Clips(Music()), std::vector<std::string>{"background_music"});
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_TRUE(Music()->loop);

  GameSetting::SetMusicOn(false);
  EXPECT_FALSE(Music()->isPlaying());
  // Two seconds pass so that a delayed restart would show up as a second start in the count.
  h.RunFor(2);
  EXPECT_EQ(device->Count("background_music"), 1);
  GameSetting::SetMusicOn(true);
  EXPECT_TRUE(Music()->isPlaying());
  // The count is of starts, not of playing sources: one from the launch and one from switching
  // back on.
  EXPECT_EQ(device->Count("background_music"), 2);

  // Stored off, the next start stays quiet.
  GameSetting::SetMusicOn(false);
  // Drops the two earlier starts, so the zero below speaks for the restarted game alone.
  device->Clear();
  Restart();
  ASSERT_NE(Music(), nullptr);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_EQ(device->Count("background_music"), 0);
}

TEST_F(GameSounds, EveryButtonOfTheToolbarAndThePlayScreenClicks) {
  ShowPlayScreen();
  // The toolbar and the play screen are separate hierarchies, so their buttons are gathered into
  // one list; the true argument takes in the inactive ones too.
  std::vector<Button*> buttons =
      UIViewController::Instance->gameObject->GetComponentsInChildren<Button>(true);
  for (Button* b : view->gameObject->GetComponentsInChildren<Button>(true)) buttons.push_back(b);
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GE(buttons.size(), 10u);
  for (Button* b : buttons)
    EXPECT_NE(b->gameObject->GetComponent<AFXButton>(), nullptr) << b->gameObject->name;

  // A booster and back: the interface source clicks, beside the board's own sound.
  device->Clear();
  h.Tap(FaceCentre(UIViewController::kShuffleSlot));
  h.RunFor(1.5);
  ASSERT_NE(SoundManager::Instance->uiAudioSource, nullptr);
  EXPECT_EQ(device->Clips(SoundManager::Instance->uiAudioSource), std::vector<std::string>{"click"});
  EXPECT_EQ(device->Clips(Effects()), std::vector<std::string>{"shuffle"});
}

// The buttons of the home, chapter and level screens click too; PLAY and a level's cell with the
// sound of starting a game.
TEST_F(GameSounds, EveryButtonOfTheMenuScreensClicks) {
  for (const char* layout :
       {"UI/Home", "UI/SelectChapter", "UI/ChapterRow", "UI/WordSetBtn", "UI/SelectLevel", "UI/LevelCell"}) {
    SCOPED_TRACE(layout);
    ASSERT_TRUE(Resources::HasTemplate(layout));
    SceneObject* screen = Instantiate(std::string(layout), nullptr);
    ASSERT_NE(screen, nullptr);
    for (Button* b : screen->GetComponentsInChildren<Button>(true))
      EXPECT_NE(b->gameObject->GetComponent<AFXButton>(), nullptr) << b->gameObject->name;
    Destroy(screen);
  }
  auto kind = [](const char* layout, const char* path) {
    SceneObject* screen = Instantiate(std::string(layout), nullptr);
    // An empty path means that the layout's root is itself the button.
    SceneObject* button = path[0] ? FindLayoutElement(screen, path) : screen;
    // The fallback is a kind that neither expectation below asks for, so a missing button or
    // component fails the comparison. The type is copied out before the screen is destroyed.
    const UIAFX type = button && button->GetComponent<AFXButton>()
                           ? button->GetComponent<AFXButton>()->UIAFXType
                           : UIAFX::buy_click;
    Destroy(screen);
    return type;
  };
  EXPECT_EQ(kind("UI/LevelCell", ""), UIAFX::play_click);
  EXPECT_EQ(kind("UI/WordSetBtn", ""), UIAFX::ui_click);
}

TEST_F(GameSounds, TheSoundSwitchSilencesTheBoardButNotThePlayAndTakesEffectAtOnce) {
  ShowPlayScreen();
  device->Clear();
  SpellWord(0);
  const std::vector<std::string> heard = device->Clips(Effects());
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "letter0");
  EXPECT_EQ(heard.back(), "word_right");

  GameSetting::SetSoundOn(false);
  device->Clear();
  SpellWord(1);
  EXPECT_TRUE(device->Clips(Effects()).empty());
  EXPECT_TRUE(board->wordLayoutDic.Find(1)->front()->isRightWord) << "the word still counts";
  EXPECT_TRUE(Music()->isPlaying()) << "the music has its own switch";

  GameSetting::SetSoundOn(true);
  EXPECT_TRUE(device->Clips(Effects()).empty()) << "nothing replays";
  // Only a press, no whole word: the first letter of a new selection sounds letter0 again.
  h.Press(board->wordLayoutDic.Find(2)->front()->rectTransform()->position().xy());
  EXPECT_EQ(device->Clips(Effects()), std::vector<std::string>{"letter0"});
  h.Release();
}

}  // namespace
}  // namespace tavlo::testing
