// The configuration holder: packaged default, cache, downloads (late, failing, rejected) and start-up facts.
#include "progress/GameConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "progress/ConfigServer.h"

namespace tavlo {
namespace {

using testing::ConfigScene;

std::string ReadCache() {
  std::ifstream in(GameConfig::onlineFilePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ConfigScene, OfflineFirstStartUsesPackagedDefault) {
  HeadlessEngine h;
  LogCapture log;
  GameConfig* holder = Fetch(h);  // no server address: skipped as failed
  EXPECT_TRUE(holder->Ready);
  EXPECT_TRUE(log.Contains("『Json』Use Default"));
  ASSERT_NE(GameConfig::config, nullptr);
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
  EXPECT_FALSE(GameConfig::isOnlineFileExist());
}

TEST_F(ConfigScene, GoodDownloadIsUsedCachedAndServesLaterOfflineStart) {
  StartServer();
  {
    HeadlessEngine h;
    Settings::Set("serverUrl", Base("good"));
    GameConfig* holder = Fetch(h);
    EXPECT_TRUE(holder->Ready);
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 40);
    EXPECT_EQ(ReadCache(), testing::kServedDocument);
  }
  GameConfig::config = nullptr;
  HeadlessEngine h;
  Settings::Set("serverUrl", Base("error"));
  LogCapture log;
  Fetch(h);
  EXPECT_TRUE(log.Contains("『Json』Use Cache Or Online"));
  ASSERT_NE(GameConfig::config, nullptr);
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 40);
}

TEST_F(ConfigScene, LateAnswerCountsAsFailedEvenWhenValid) {
  StartServer();
  HeadlessEngine h;
  Settings::Set("serverUrl", Base("late"));
  LogCapture log;
  GameConfig* holder = Fetch(h);
  EXPECT_TRUE(holder->Ready);
  EXPECT_TRUE(log.Contains("『Json』Use Default"));
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
  EXPECT_FALSE(GameConfig::isOnlineFileExist());
}

// A rejected download must not replace the last good copy.
TEST_F(ConfigScene, RejectedDownloadIsNeitherUsedNorCached) {
  StartServer();
  for (const char* mode : {"noupdate", "broken"}) {
    SCOPED_TRACE(mode);
    std::ofstream(GameConfig::onlineFilePath(), std::ios::trunc) << testing::kServedDocument;
    GameConfig::config = nullptr;
    HeadlessEngine h;
    Settings::Set("serverUrl", Base(mode));
    LogCapture log;
    GameConfig* holder = Fetch(h);
    EXPECT_TRUE(holder->Ready);
    EXPECT_EQ(ReadCache(), testing::kServedDocument);
    EXPECT_TRUE(log.Contains("『Json』Use Cache Or Online"));
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 40);
  }
}

TEST_F(ConfigScene, RejectedCacheFallsBackToPackagedDefault) {
  HeadlessEngine h;
  std::ofstream(GameConfig::onlineFilePath()) << R"({"hint_coins": 1})";
  GameConfig* holder = SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  holder->UpdateAppEditor("");
  EXPECT_TRUE(holder->Ready);
  ASSERT_NE(GameConfig::config, nullptr);
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
}

TEST_F(ConfigScene, RejectedTextKeepsPreviousDocumentAndStillSetsReady) {
  HeadlessEngine h;
  GameConfig* holder = SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  holder->UpdateAppEditor(testing::kServedDocument);
  const auto accepted = GameConfig::config;
  for (const char* text : {"{", "[1,2]", R"({"hint_coins": 3})", R"({"Update": 5})"}) {
    SCOPED_TRACE(text);
    holder->UpdateAppEditor(text);
    EXPECT_EQ(GameConfig::config, accepted);
    EXPECT_TRUE(holder->Ready);
  }
}

TEST_F(ConfigScene, ConfigSourceFeedsProgressStore) {
  HeadlessEngine h;
  SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  EXPECT_FALSE(GameData::Config().has_value());
  GameConfig::Instance->UpdateAppEditor(testing::kServedDocument);
  ASSERT_TRUE(GameData::Config().has_value());
  EXPECT_FLOAT_EQ(GameData::priceForHint(), 40);
  EXPECT_FLOAT_EQ(GameData::priceForShuffle(), 20);
  EXPECT_EQ(GameData::Config()->brilliance_number, (std::vector<int32_t>{5, 10, 20}));
}

TEST_F(ConfigScene, CountryCodeStoredFromGeolocationReply) {
  StartServer();
  HeadlessEngine h;
  Settings::Set("geoIpUrl", Base("geo"));
  SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  for (int frame = 0; frame < 600 && !PlayerPrefs::HasKey("countryCode"); ++frame) {
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(GameData::CountryCode(), "DK");
}

TEST(GameConfig, CultureAndFirstLaunch) {
  struct Case {
    bool hasMarker;
    bool hasInvariantKey;
    std::string culture;
  };
  for (const Case& c : {Case{false, false, ""}, Case{true, true, ""}, Case{true, false, "en-US"}}) {
    SCOPED_TRACE(c.culture + (c.hasMarker ? " marker" : "") + (c.hasInvariantKey ? " invariant" : ""));
    HeadlessEngine h;
    PlayerPrefs::UseInMemory();
    GameConfig::IsInstallPlay = false;
    GameConfig::CurrentCulture = "en-US";
    if (c.hasMarker) PlayerPrefs::SetInt(GameConfig::IsFirstIn, 1);
    if (c.hasInvariantKey) PlayerPrefs::SetInt(GameData::isInvariantCultureUser_Key, 1);
    const bool isNewUser = !PlayerPrefs::HasKey(GameConfig::IsFirstIn);
    GameConfig::SetInvariantCulture(isNewUser);
    EXPECT_EQ(GameConfig::CurrentCulture, c.culture);
    EXPECT_EQ(GameConfig::RecordFirstLaunch(), !c.hasMarker);
    EXPECT_EQ(GameConfig::IsInstallPlay, !c.hasMarker);
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfig::IsFirstIn), 1);
    EXPECT_FALSE(GameConfig::RecordFirstLaunch());  // written once
  }
  GameConfig::IsInstallPlay = false;
  GameConfig::CurrentCulture = "en-US";
}

// The packaged document must carry every key and a complete "Update" object.
TEST(GameConfig, PackagedDocumentIsComplete) {
  std::ifstream in(std::string(TAVLO_SOURCE_ROOT) + "/assets/Data/mv_config.json");
  std::ostringstream text;
  text << in.rdbuf();
  const auto config = GameConfig::Accept(text.str());
  ASSERT_NE(config, nullptr);
  EXPECT_GT(config->init_coins, 0);
  EXPECT_GT(config->hint_coins, 0);
  EXPECT_GT(config->wholeword_coins, config->hint_coins);
  EXPECT_GT(config->shuffle_coins, 0);
  EXPECT_GT(config->bonus_coins, 0);
  EXPECT_GT(config->star_coins, 0);
  EXPECT_GT(config->video_reward_coins, 0);
  EXPECT_GT(config->chapter_reward_coins, config->video_reward_coins);
  ASSERT_TRUE(config->brilliance_number && !config->brilliance_number->empty());
  EXPECT_FALSE(config->review_level.empty());
  ASSERT_TRUE(config->daily_reward && !config->daily_reward->empty());
  for (const DailyRewardItem& item : *config->daily_reward) {
    EXPECT_GT(item.count, 0);
    EXPECT_GT(item.prob, 0);
  }
  EXPECT_TRUE(config->full_ads && config->full_ads->after_level > 0);
  EXPECT_TRUE(config->banner_ads);
  ASSERT_TRUE(config->notification && !config->notification->empty());
  EXPECT_GE(config->notification->front().after_day, 1);
}

}  // namespace
}  // namespace tavlo
