// Tests of the stored booleans and dates, the settings switches and the new-day check.
#include "progress/GUIPlayerPrefs.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GUIDateTime.h"
#include "progress/GameSetting.h"

namespace tavlo {
namespace {

// Checks how booleans, dates, settings switches and the day stamp are written to the preferences
// store and read back. Each test switches to the in-memory store before touching a key. The
// boolean helper exists in two namespaces that work on the same keys, so both must give the same
// answer for the same stored value. The settings and new-day tests create their component in a
// live engine and then read static state.
TEST(GUIPlayerPrefs, BooleansAreTrueOnlyForAStoredOne) {
  PlayerPrefs::UseInMemory();
  struct Case {
    std::optional<int> stored;
    bool defaultValue;
    bool want;
  };
  // The default counts only when the key is absent: a stored 2 or -1 reads as false even when the
  // default is true.
  const Case cases[] = {
      {1, false, true},  {0, true, false},           {2, true, false},
      {-1, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.stored ? std::to_string(*c.stored) : "absent") << " default " << c.defaultValue);
    // Without this, the absent cases would find the value left by the case before them.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetInt("flag", *c.stored);
    EXPECT_EQ(GUI::DevPackage::GUIPlayerPrefs::GetBool("flag", c.defaultValue), c.want);
    EXPECT_EQ(zGUI::DevPackage::GUIPlayerPrefs::GetBool("flag", c.defaultValue), c.want);
  }
  zGUI::DevPackage::GUIPlayerPrefs::SetBool("flag", true);
  EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
  GUI::DevPackage::GUIPlayerPrefs::SetBool("flag", false);
  // The default of 7 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("flag", 7), 0);
}

TEST(GUIPlayerPrefs, DatesAreStoredInTheUsGeneralFormat) {
  PlayerPrefs::UseInMemory();
  using GUI::DevPackage::GUIPlayerPrefs;
  // Chosen to show the padding: the day stays 7, the minute and second become 05 and 09, and hour
  // 14 becomes 2 PM.
  const DateTime afternoon(2026, 12, 7, 14, 5, 9);
  GUIPlayerPrefs::SetDate("when", afternoon);
  EXPECT_EQ(PlayerPrefs::GetString("when"), "12/7/2026 2:05:09 PM");
  EXPECT_EQ(GUIPlayerPrefs::GetDate("when", DateTime()), afternoon);
  // Hour 0 has to be written as 12 AM.
  GUIPlayerPrefs::SetDate("when", DateTime(2026, 1, 2, 0, 30, 0));
  EXPECT_EQ(PlayerPrefs::GetString("when"), "1/2/2026 12:30:00 AM");

  const DateTime fallback(2000, 1, 1);
  EXPECT_EQ(GUIPlayerPrefs::GetDate("absent", fallback), fallback);
  PlayerPrefs::SetString("empty", "");
  EXPECT_EQ(GUIPlayerPrefs::GetDate("empty", fallback), fallback);
  LogCapture log;
  // Year-first order is not the stored format, so the fallback is returned and the logged error
  // names the key.
  PlayerPrefs::SetString("garbled", "2026-12-07 14:05");
  EXPECT_EQ(GUIPlayerPrefs::GetDate("garbled", fallback), fallback);
  EXPECT_TRUE(log.Contains("garbled", LogLevel::Error));
}

TEST(GameSetting, SwitchesDefaultOnAndAnnounceEveryChange) {
  PlayerPrefs::UseInMemory();
  Engine engine;
  SceneObject::Create("GameSetting")->AddComponent<GameSetting>();
  EXPECT_TRUE(GameSetting::SoundOn());
  EXPECT_TRUE(GameSetting::MusicOn());
  EXPECT_TRUE(GameSetting::NotificaitonOn());
  std::vector<std::pair<std::string, bool>> seen;
  auto sub = GameSetting::SettingChange.Subscribe([&](const std::string& name, bool on) {
    seen.push_back({name, on});
  });
  GameSetting::SetSoundOn(false);
  GameSetting::SetMusicOn(false);
  GameSetting::SetNotificaitonOn(false);
  GameSetting::SetMusicOn(true);
  const std::vector<std::pair<std::string, bool>> want = {
      {"Sound", false}, {"Music", false}, {"Notification", false}, {"Music", true}};
  // One event per call, in call order, each with the new state.
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(GameSetting::SoundOn());
  EXPECT_EQ(PlayerPrefs::GetInt("mirevale_sound_setting", 7), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("notification_setting", 7), 0);
  EXPECT_TRUE(GameSetting::MusicOn());
}

TEST(GUIDateTime, OnlyTheFirstLaunchOfADayIsANewDay) {
  PlayerPrefs::UseInMemory();
  // Year, month and day are joined without padding: 2026, 12 and 7 give 2026127.
  EXPECT_EQ(GUIDateTime::DayStamp(DateTime(2026, 12, 7)), "2026127");
  // The clock is set before the component is created, because no frame runs and the check happens
  // during creation. The result is static, so it outlives the engine.
  const auto launch = [](const DateTime& now) {
    Clock::Set(now);
    Engine engine;
    SceneObject::Create("GUIDateTime")->AddComponent<GUIDateTime>();
    return GUIDateTime::isNewDay;
  };
  EXPECT_TRUE(launch(DateTime(2026, 12, 7, 8, 0, 0)));
  EXPECT_FALSE(launch(DateTime(2026, 12, 7, 23, 59, 0)));
  // Only 61 s after the previous launch, but the calendar date has changed, and that is what
  // counts.
  EXPECT_TRUE(launch(DateTime(2026, 12, 8, 0, 0, 1)));
  EXPECT_EQ(PlayerPrefs::GetString("another_day"), "2026128");
  // The clock is shared by the whole process, so a fixed time must not leak into other tests.
  Clock::UseSystemTime();
}

}  // namespace
}  // namespace tavlo
