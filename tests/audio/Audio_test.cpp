// The sound manager, the music, the coin pools and the button clicks on a recording audio device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "audio/AFXButton.h"
#include "audio/AudioSettings.h"
#include "audio/BGMControl.h"
#include "audio/CoinSoundControl.h"
#include "audio/SoundManager.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "support/RecordingAudio.h"
#include "uikit/LayoutComponents.h"

namespace tavlo::testing {
namespace {

// One frame in seconds, at sixty frames a second.
constexpr double kFrame = 1.0 / 60;

// Replaces the settings store with two plain flags and an event, and records both what was asked
// for and what reached the device. The hooks capture this fixture, and members are destroyed in
// reverse order of declaration, so their order below matters.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    // The flag is read at each call, not copied, so a test may change it at any moment.
    AudioSettings::soundOn = [this] { return sound; };
    AudioSettings::musicOn = [this] { return music; };
    // The follower receives the result of Subscribe, so how long it stays subscribed is in its own
    // hands.
    AudioSettings::followChanges = [this](AudioSettings::ChangeHandler handler) {
      return changes.Subscribe(std::move(handler));
    };
    // Effects and interface sounds go into one list, which keeps the order of requests across both
    // kinds.
    SoundManager::effectRequested = [this](const std::string& name, bool) { requested.push_back(name); };
    SoundManager::uiRequested = [this](const std::string& name) { requested.push_back(name); };
  }
  // Clips are registered globally, so they are cleared here to keep one test's clips out of the
  // next.
  void TearDown() override {
    ResetGameGlobals();
    Resources::Reset();
  }
  // The settings store's switch changes and announces it, as the stored settings do.
  void Set(const std::string& name, bool value) {
    (name == "Sound" ? sound : music) = value;
    // The flag is already written when the event fires, so a handler that reads the setting again
    // sees the new value.
    changes(name, value);
  }
  // The static play functions reach the component made here, so a test creates it before it asks
  // for a sound.
  SoundManager* Manager() { return SceneObject::Create("SoundManager")->AddComponent<SoundManager>(); }
  // A clip the mixer would have loaded, `seconds` long, so its source stays busy that long.
  static void Packaged(const std::string& name, float seconds) {
    // Clips are registered under the "AudioClip/" prefix, while the play functions and the
    // device's lists use the bare name.
    Resources::RegisterAudioClip("AudioClip/" + name, AudioClip{"AudioClip/" + name, seconds, nullptr});
  }

  // Before the engine: the music's subscription goes with the engine's objects.
  Event<const std::string&, bool> changes;
  Engine engine;
  // Declared after the engine, so it is destroyed before the engine is.
  RecordingAudio device;
  bool sound = true, music = true;
  std::vector<std::string> requested;
};

// Both clips last a second and no frame is stepped, so neither can end by itself during the test.
TEST_F(Audio, EffectsPlayOnTheirSourceEachCuttingThePreviousOneAndStopOnRequest) {
  Packaged("word_right", 1);
  Packaged("letter0", 1);
  SoundManager* manager = Manager();
  ASSERT_NE(manager->audioSourceEffect, nullptr);
  EXPECT_FLOAT_EQ(manager->audioSourceEffect->volume, 0.6f);

  SoundManager::PlayAudioEffect("word_right");
  SoundManager::PlayAudioEffect("letter0", true);
  // The device lists sounds as they start, so the first effect remains in the list after the
  // second has replaced it.
  EXPECT_EQ(device.Clips(manager->audioSourceEffect), (std::vector<std::string>{"word_right", "letter0"}));
  ASSERT_EQ(device.played.size(), 2u);
  EXPECT_FLOAT_EQ(device.played[1].volume, 0.6f);
  EXPECT_TRUE(device.played[1].loop);
  // One source: the second effect took the place of the first.
  EXPECT_EQ(manager->audioSourceEffect->clipName(), "AudioClip/letter0");
  EXPECT_TRUE(manager->audioSourceEffect->isPlaying());

  SoundManager::StopAudioEffect();
  EXPECT_FALSE(manager->audioSourceEffect->isPlaying());
  // Just one entry: replacing the first effect with the second was not recorded as a stop, only
  // the explicit request was.
  EXPECT_EQ(device.stopped, std::vector<const AudioSource*>{manager->audioSourceEffect});
}

// An effect is started first, so the end of the test can show that five clicks did not touch its
// source.
TEST_F(Audio, InterfaceSoundsPlayOnTheirOwnSourceBesideTheEffects) {
  SoundManager* manager = Manager();
  EXPECT_EQ(manager->uiAudioSource, nullptr) << "made on first use";
  SoundManager::PlayAudioEffect("hint");
  struct Case {
    UIAFX kind;
    const char* clip;
  };
  const Case cases[] = {{UIAFX::buy_click, "click"},
                        {UIAFX::close_click, "click"},
                        {UIAFX::ui_click, "click"},
                        {UIAFX::play_click, "play"},
                        {UIAFX::next_click, "play"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Empties the record, so entry 0 below is this row's click and not the effect or an earlier
    // click.
    device.Clear();
    SoundManager::PlayUISoundEffect(c.kind);
    ASSERT_NE(manager->uiAudioSource, nullptr);
    EXPECT_NE(manager->uiAudioSource, manager->audioSourceEffect);
    EXPECT_EQ(device.Clips(manager->uiAudioSource), std::vector<std::string>{c.clip});
    EXPECT_FLOAT_EQ(device.played.at(0).volume, 1.0f);
    EXPECT_FALSE(device.played.at(0).loop);
  }
  EXPECT_EQ(manager->audioSourceEffect->clipName(), "AudioClip/hint") << "the clicks left the effect alone";
}

// Requests are recorded even when the switch is off, so whoever listens to them still hears of
// every sound. The delayed coin checks that a sound whose time comes during the silence is lost,
// not saved up.
TEST_F(Audio, WithSoundOffNothingSoundsButEveryRequestIsStillMadeAndNothingReplaysWhenItComesBack) {
  Packaged("coin", 1);
  Packaged("word_right", 1);
  Manager();
  SceneObject::Create("CoinSoundControl")->AddComponent<CoinSoundControl>();
  Set("Sound", false);
  SoundManager::PlayAudioEffect("word_wrong");
  SoundManager::PlayUIAudio("play");
  SoundManager::PlayUISoundEffect(UIAFX::buy_click);
  CoinSoundControl::Instance->PlayCoinSound(0);
  CoinSoundControl::Instance->PlayCoinDoneSound(0.1f);
  // Steps past the 0.1 second delay while sound is still off, so the second coin comes due in
  // silence.
  engine.Step(0.2);
  EXPECT_TRUE(device.played.empty());
  // The interface kind is recorded by its clip name, buy_click as "click", and both coin pools ask
  // for the same clip.
  EXPECT_EQ(requested, (std::vector<std::string>{"word_wrong", "play", "click", "coin", "coin"}));

  Set("Sound", true);
  // Gives anything held back a chance to sound before the device is checked.
  engine.Step(0.2);
  EXPECT_TRUE(device.played.empty()) << "turning sound on replays nothing";
  SoundManager::PlayAudioEffect("word_right");
  EXPECT_EQ(device.Clips(), std::vector<std::string>{"word_right"}) << "and the next sound plays at once";
}

TEST_F(Audio, AClipThatIsNotPackagedIsLookedForOnceAndRemembered) {
  Packaged("click", 0.1f);  // the mixer loaded clips, so an unknown name is missing, not a placeholder
  SoundManager* manager = Manager();
  // A known clip comes back as the very object the resource store holds.
  EXPECT_EQ(manager->clipForName("click"), Resources::LoadAudioClip("AudioClip/click"));
  EXPECT_EQ(manager->clipForName("drum"), nullptr);
  // Had the manager asked again it would find the clip now: it remembers the missing one instead.
  Packaged("drum", 0.1f);
  EXPECT_EQ(manager->clipForName("drum"), nullptr);
  // The entry exists and holds null: this tells a clip known to be missing from one never asked
  // for.
  ASSERT_EQ(manager->soundDictionary.count("drum"), 1u);
  EXPECT_EQ(manager->soundDictionary.at("drum"), nullptr);
  SoundManager::PlayAudioEffect("drum");
  // The play call still reaches the device, but with an empty clip name.
  ASSERT_EQ(device.played.size(), 1u);
  EXPECT_EQ(device.played[0].clip, "") << "a missing clip is silence";
}

// The clip lasts half a second, so all sources started at once stay busy until the test steps past
// that time.
TEST_F(Audio, ACoinSoundFindingEverySourceOfItsPoolBusyIsDroppedNotQueued) {
  Packaged("coin", 0.5f);
  auto* coins = SceneObject::Create("CoinSoundControl")->AddComponent<CoinSoundControl>();
  ASSERT_EQ(coins->coinAudio.size(), static_cast<size_t>(CoinSoundControl::kPoolSources));
  ASSERT_EQ(coins->coinDoneAudio.size(), static_cast<size_t>(CoinSoundControl::kPoolSources));
  // The bound is inclusive, so this asks for one sound more than the pool has sources; the last
  // request finds none free.
  for (int i = 0; i <= CoinSoundControl::kPoolSources; ++i) coins->PlayCoinSound(0);
  EXPECT_EQ(device.Count("coin"), CoinSoundControl::kPoolSources);
  for (AudioSource* source : coins->coinAudio) EXPECT_TRUE(source->isPlaying());
  // The other pool is free, and a delayed coin waits its delay.
  coins->PlayCoinDoneSound(0.1f);
  EXPECT_EQ(device.Count("coin"), CoinSoundControl::kPoolSources);
  // Goes past the 0.1 second delay but not the half second of the clip, so the first pool is still
  // busy when the delayed coin sounds.
  engine.Step(0.15);
  EXPECT_EQ(device.Count("coin"), CoinSoundControl::kPoolSources + 1);
  EXPECT_EQ(device.played.back().source, coins->coinDoneAudio[0]);

  // The dropped coin never sounds later; once the sources are free a new one does.
  engine.Step(0.5);
  // By now 0.65 seconds have passed and the first pool is free again; an unchanged count shows the
  // extra request was not queued.
  EXPECT_EQ(device.Count("coin"), CoinSoundControl::kPoolSources + 1);
  coins->PlayCoinSound(0);
  EXPECT_EQ(device.Count("coin"), CoinSoundControl::kPoolSources + 2);
  // With the whole pool free, the first source is chosen again.
  EXPECT_EQ(device.played.back().source, coins->coinAudio[0]);
}

// The clip is 64 seconds long, so the few seconds stepped never reach its end and a position near
// zero can only mean a restart.
TEST_F(Audio, TheMusicLoopsWhileMusicIsOnStopsAtOnceWhenOffAndStartsOverWhenOn) {
  Packaged("background_music", 64);
  auto* bgm = SceneObject::Create("BGMControl")->AddComponent<BGMControl>();
  // The source is looked at only after the first frame.
  engine.Step(kFrame);
  ASSERT_NE(bgm->audioSource, nullptr);
  EXPECT_EQ(device.Clips(bgm->audioSource), std::vector<std::string>{"background_music"});
  EXPECT_TRUE(device.played.at(0).loop);
  engine.Step(3);
  // The bound is lower than the three seconds stepped, which leaves room for how the engine counts
  // playback time.
  EXPECT_GT(bgm->audioSource->time, 2.5f);

  Set("Sound", false);  // not the music's switch
  EXPECT_TRUE(bgm->audioSource->isPlaying());
  Set("Music", false);
  EXPECT_FALSE(bgm->audioSource->isPlaying());
  // A single stop, so the change of the sound switch before it did not briefly interrupt the
  // music.
  EXPECT_EQ(device.stopped, std::vector<const AudioSource*>{bgm->audioSource});
  Set("Music", true);
  EXPECT_TRUE(bgm->audioSource->isPlaying());
  EXPECT_LT(bgm->audioSource->time, 0.1f) << "from the start";
  // Two starts in all: switching back on begins a new play instead of resuming the old one.
  EXPECT_EQ(device.Count("background_music"), 2);
}

// The flag is set directly, with no announcement, so the component must read the setting itself
// when it starts. The source exists but is silent, and the later announcement is what starts it.
TEST_F(Audio, TheMusicStaysSilentWhenMusicIsOffAtStart) {
  music = false;
  auto* bgm = SceneObject::Create("BGMControl")->AddComponent<BGMControl>();
  engine.Step(kFrame);
  EXPECT_FALSE(bgm->audioSource->isPlaying());
  EXPECT_TRUE(device.played.empty());
  Set("Music", true);
  EXPECT_EQ(device.Clips(bgm->audioSource), std::vector<std::string>{"background_music"});
}

// Takes a button from its layout entry to the press. A missing kind falls back to the click
// without a fault; an unknown name or a value that is not text falls back too, but is counted as a
// fault.
TEST_F(Audio, AButtonClicksWithTheSoundOfItsKindAsItsLayoutEntrySays) {
  RegisterAudioLayoutComponents();
  SoundManager* manager = Manager();
  const LayoutComponentReader* reader = LayoutComponents::Find("AFXButton");
  ASSERT_NE(reader, nullptr);
  struct Case {
    const char* entry;
    const char* clip;
    int faults;
  };
  const Case cases[] = {{R"({"type": "AFXButton", "UIAFXType": "play_click"})", "play", 0},
                        {R"({"type": "AFXButton", "UIAFXType": "buy_click"})", "click", 0},
                        {R"({"type": "AFXButton"})", "click", 0},
                        {R"({"type": "AFXButton", "UIAFXType": "loud_click"})", "click", 1},
                        {R"({"type": "AFXButton", "UIAFXType": 3})", "click", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SceneObject* element = SceneObject::Create("Button");
    auto* button = element->AddComponent<Button>();
    // A new context for each row, so the fault count starts from zero.
    LayoutContext context{"UI/Test", "Button"};
    (*reader)(element, nlohmann::ordered_json::parse(c.entry), context);
    EXPECT_EQ(context.faults, c.faults);
    engine.Step(kFrame);
    device.Clear();
    button->Press();
    // The interface source is made on first use, so the pointer is read only after the press.
    EXPECT_EQ(device.Clips(manager->uiAudioSource), std::vector<std::string>{c.clip});
  }
  // Without a button on its element the sound has nothing to follow, and nothing goes wrong.
  SceneObject::Create("Plain")->AddComponent<AFXButton>();
  // There is no expectation after this: getting through the frame is the check.
  engine.Step(kFrame);
}

}  // namespace
}  // namespace tavlo::testing
