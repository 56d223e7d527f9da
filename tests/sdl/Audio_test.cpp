// Sound through SDL_mixer on the dummy audio driver: clips registered by name, sources played and stopped.
#include "platform/sdl/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/AudioSource.h"

namespace tavlo {
namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& path, float seconds) {
  // For 0.5 s this gives 11025 samples, so 22050 bytes of data and a RIFF size of 22086.
  const uint32_t rate = 22050;
  uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> data(samples);
  // The sign flips every 50 samples, so one period is 100 samples, or about 220 Hz.
  for (uint32_t i = 0; i < samples; ++i) data[i] = (i / 50) % 2 ? 3000 : -3000;
  uint32_t bytes = samples * 2;
  std::ofstream f(path, std::ios::binary);
  // Both helpers write the number's bytes as they lie in memory. WAV fields are little-endian, so
  // this needs a little-endian host.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 8 + 16 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  // The format chunk's 16 bytes follow in fixed order: PCM, one channel, sample rate, bytes per
  // second, bytes per sample frame, bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(data.data()), bytes);
}

// Gives each test an open mixer and a small clip folder of its own: two sounds that decode, one
// that does not, and a file that is no sound at all.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when its audio starts, so it has to be set before Open; the 1 overrides a
    // value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes that run at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() /
            (std::string("tavlo_audio_test_") + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "AudioClip" / "ui");
    WriteWav(root_ / "AudioClip" / "click.wav", 0.5f);
    // The subfolder becomes part of the clip's name, and the upper-case extension must be
    // recognised all the same.
    WriteWav(root_ / "AudioClip" / "ui" / "background_music.WAV", 2.0f);
    std::ofstream(root_ / "AudioClip" / "broken.ogg") << "not a sound";
    std::ofstream(root_ / "AudioClip" / "notes.txt") << "ignored";
    Resources::Reset();
    ASSERT_TRUE(audio_.Open());
  }
  void TearDown() override {
    // Closed first, so that no loader or mixer is at work when the clips and their files go.
    audio_.Close();
    Resources::Reset();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  SdlAudio audio_;
};

TEST_F(AudioTest, RegistersClipsByNameWithTheirLength) {
  EXPECT_EQ(audio_.RegisterClips(root_), 2);  // the broken file is logged and skipped
  auto click = Resources::LoadAudioClip("AudioClip/click");
  ASSERT_TRUE(click);
  EXPECT_NEAR(click->length, 0.5f, 0.01f);
  EXPECT_TRUE(click->native);
  auto music = Resources::LoadAudioClip("AudioClip/ui/background_music");
  ASSERT_TRUE(music);
  EXPECT_NEAR(music->length, 2.0f, 0.01f);
  // Closing frees the samples while the mixer can still take them; the clips stay known, silent.
  audio_.Close();
  auto after = Resources::LoadAudioClip("AudioClip/click");
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->native);
  EXPECT_NEAR(after->length, 0.5f, 0.01f);
}

TEST_F(AudioTest, ClipsLoadedInTheBackgroundJoinByNameAndCloseWaitsForThem) {
  audio_.RegisterClipsInBackground(root_);
  // Without this wait the lookups below would race the loader.
  audio_.WaitForClips();
  auto music = Resources::LoadAudioClip("AudioClip/ui/background_music");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->native);
  EXPECT_NEAR(music->length, 2.0f, 0.01f);
  EXPECT_EQ(Resources::LoadAudioClip("AudioClip/broken"), nullptr);
  // Closed while loading (or just after): nothing is left sounding, and what joined stays known.
  audio_.RegisterClipsInBackground(root_);
  // How far the second load got is left open. "click" is known from the first load either way, so
  // the checks hold whichever side wins.
  audio_.Close();
  auto click = Resources::LoadAudioClip("AudioClip/click");
  ASSERT_TRUE(click);
  EXPECT_FALSE(click->native);
}

TEST_F(AudioTest, SourcesPlayLoopFollowVolumeAndStop) {
  audio_.RegisterClips(root_);
  Engine engine;
  AudioSource* music = SceneObject::Create("music")->AddComponent<AudioSource>();
  // Only the explicit Play may start a sound, or the channel counts below would not be exact.
  music->playOnAwake = false;
  music->SetClip("AudioClip/ui/background_music");
  music->loop = true;
  music->volume = 0.5f;
  music->Play();
  int channel = audio_.ChannelOf(music);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(audio_.playingChannels(), 1);
  // SDL_mixer's full volume is 128, so 0.5 gives 64 and, further down, 0.25 gives 32.
  EXPECT_EQ(audio_.ChannelVolume(channel), 64);
  music->volume = 0.25f;  // a fade is read every frame
  engine.Step(1.0 / 60);
  audio_.Update();
  EXPECT_EQ(audio_.ChannelVolume(channel), 32);
  // Muting brings the channel to 0 while the source's own volume stays at 0.25.
  music->mute = true;
  engine.Step(1.0 / 60);
  audio_.Update();
  EXPECT_EQ(audio_.ChannelVolume(channel), 0);

  AudioSource* effects = SceneObject::Create("fx")->AddComponent<AudioSource>();
  // One-shots overlap: the same clip twice takes two channels, three with the music. Stop then
  // ends both and leaves the other source's channel playing.
  effects->PlayOneShot("AudioClip/click");
  effects->PlayOneShot("AudioClip/click");
  EXPECT_EQ(audio_.playingChannels(), 3);
  effects->Stop();
  EXPECT_EQ(audio_.playingChannels(), 1);
  // Destroying a playing source stops its sound (the mixer never plays for a source that is gone).
  Destroy(music->gameObject);
  // Destroy takes effect with the frame, so the step has to come before the Update that is to find
  // the source gone.
  engine.Step(1.0 / 60);
  audio_.Update();
  EXPECT_EQ(audio_.playingChannels(), 0);
  EXPECT_EQ(audio_.ChannelOf(music), -1);
}

TEST_F(AudioTest, EveryClipTheGameAsksForIsPackagedAndTheMixerDecodesIt) {
  const std::vector<std::string> asked = {"letter0",    "letter1",    "letter2",      "letter3",
                                          "letter4",    "letter5",    "letter6",      "letter7",
                                          "click",      "play",       "hint",         "shuffle",
                                          "coin",       "win",        "welldone",     "word_right",
                                          "word_wrong", "word_bonus", "word_already", "background_music"};
  // The count must match exactly, so a packaged clip that is not in the list fails the test just
  // as a missing one does.
  EXPECT_EQ(audio_.RegisterClips(Resources::Root()), static_cast<int>(asked.size()));
  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    auto clip = Resources::LoadAudioClip("AudioClip/" + name);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->native);
    EXPECT_GT(clip->length, 0.03f);
    // Effects have to stay under 3 s; the music may last up to ten minutes, and the last check
    // asks at least one minute of it.
    EXPECT_LT(clip->length, name == "background_music" ? 600.f : 3.f);
  }
  EXPECT_GE(Resources::LoadAudioClip("AudioClip/background_music")->length, 60.f);
}

// Does not use the fixture, whose SetUp requires Open to succeed.
TEST(Audio, WithoutADeviceTheGameIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_EQ(audio.RegisterClips(std::filesystem::temp_directory_path()), 0);
  // With no output installed, sources have nothing to play through.
  EXPECT_FALSE(AudioSource::output);
  // The environment belongs to the whole process, so the working driver is put back for whatever
  // runs next.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace tavlo
