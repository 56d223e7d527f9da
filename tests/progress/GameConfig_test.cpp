// The configuration holder: packaged default, cache, downloads (late, failing, rejected) and start-up facts.
#include "progress/GameConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MonotonicClock.h"
#include "progress/ConfigServer.h"

namespace tavlo {
namespace {

using testing::ConfigScene;

// Drives GameConfig against the fixture's server, where the URL path picks the answer, and judges
// a run by three things: the static GameConfig::config, the holder's Ready flag and the cache
// file. A hint price of 25 marks the packaged default and 40 the served document, so that one
// number tells which source won. Because config is static and outlives an engine, tests that load
// more than once clear it between runs. The last two tests need no server and check the start-up
// facts and the packaged document. ReadCache gives the cache file's exact bytes, or no text when
// the file cannot be opened.
std::string ReadCache() {
  std::ifstream in(GameConfig::onlineFilePath(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The served document with `padding` blanks in an extra string: valid, and as large as wanted.
std::string Padded(size_t padding) {
  // Inserts the extra member right after the first character, so `{...` becomes `{"pad": "  ",
  // ...`. This relies on the served document opening with its brace and having a member to follow
  // the added comma.
  std::string document = testing::kServedDocument;
  document.insert(1, "\"pad\": \"" + std::string(padding, ' ') + "\", ");
  return document;
}

// With neither a download nor a cache, the packaged document is the last source left. Falling back
// to it must not create the cache file, or the default would later be read back as if it had been
// downloaded.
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

// Two launches that share the cache file. The second one gets an error from the server, so its 40
// can only come from what the first one stored; the packaged document would give 25.
TEST_F(ConfigScene, GoodDownloadIsUsedCachedAndServesLaterOfflineStart) {
  StartServer();
  {
    // The inner scope ends the first engine before the second is built, so that the second part
    // runs like a new launch.
    HeadlessEngine h;
    Settings::Set("serverUrl", Base("good"));
    GameConfig* holder = Fetch(h);
    EXPECT_TRUE(holder->Ready);
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 40);
    // The cache keeps the served text byte for byte, not a rewritten form of the parsed values.
    EXPECT_EQ(ReadCache(), testing::kServedDocument);
  }
  // Without this reset the 40 of the first launch would still be in the static config, and the
  // last check would pass even if the cache were never read.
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
  Settings::Set("serverUrl", Base("held/late"));
  LogCapture log;
  GameConfig* holder = StartFetch();
  // Both clocks have to pass the limit: Advance moves real time and RunFor moves game time. Moving
  // just one would leave the download pending.
  MonotonicClock::Advance(5);
  h.RunFor(5);
  EXPECT_TRUE(holder->Ready);
  EXPECT_TRUE(log.Contains("『Json』Use Default"));
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
  // The answer that comes afterwards changes nothing.
  Release("late");
  // The request must have finished and the holder must have had more frames to react to it;
  // otherwise the unchanged 25 below would prove nothing.
  ASSERT_TRUE(holder->configRequest()->Wait(60));
  h.RunFor(1);
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
  EXPECT_FALSE(GameConfig::isOnlineFileExist());
}

// Headless, frames run far ahead of real time; in a window, frames can fall behind it (a stalled or
// paused game). The download gives up only when both have passed the limit.
TEST_F(ConfigScene, DownloadGivesUpOnlyWhenGameAndRealTimeBothPassTheLimit) {
  // The gate is used twice: in the URL as held/<gate>, which keeps the reply back, and in Release,
  // which lets it go. The game seconds are run as frames, the real seconds are added to the
  // monotonic clock.
  struct Case {
    const char* gate;
    double gameSeconds;
    double realSeconds;
    bool givesUp;
  };
  StartServer();
  // One real second and two game seconds are within the limit, 4.5 is past it. The first two cases
  // therefore exceed it on one clock, by a wide margin, and must keep waiting, while the third
  // exceeds it on both.
  for (const Case& c :
       {Case{"headless", 30, 1, false}, Case{"stalled", 2, 30, false}, Case{"both", 4.5, 4.5, true}}) {
    SCOPED_TRACE(c.gate);
    GameConfig::config = nullptr;
    // The first two cases end by storing the served document. Left in place, it would be picked up
    // when the third case gives up, giving 40 where 25 is expected.
    std::filesystem::remove(GameConfig::onlineFilePath());
    HeadlessEngine h;
    Settings::Set("serverUrl", Base(std::string("held/") + c.gate));
    GameConfig* holder = StartFetch();
    MonotonicClock::Advance(c.realSeconds);
    h.RunFor(c.gameSeconds);
    // Checked while the reply is still held, so Ready can be true here only because the holder
    // gave up.
    EXPECT_EQ(holder->Ready, c.givesUp);
    Release(c.gate);
    ASSERT_TRUE(holder->configRequest()->Wait(60));
    // A finished request is not yet an applied one: the holder needs frames to take the answer
    // before Ready turns true.
    h.RunUntil([holder] { return holder->Ready; }, 1);
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, c.givesUp ? 25 : 40);
    EXPECT_EQ(GameConfig::isOnlineFileExist(), !c.givesUp);
  }
}

// A rejected download must not replace the last good copy.
TEST_F(ConfigScene, RejectedDownloadIsNeitherUsedNorCached) {
  StartServer();
  for (const char* mode : {"noupdate", "broken"}) {
    SCOPED_TRACE(mode);
    // Plants a good copy for each mode, replacing whatever is there. The temporary stream closes
    // at the end of the statement, so the file is complete before the fetch starts.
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

// Served documents that parse and carry "Update" but hold absurd values: each bad or missing key takes
// the packaged value, the good ones are used.
TEST_F(ConfigScene, DownloadedAbsurdValuesTakeThePackagedValuePerKey) {
  // The floats are the values expected after loading, not the ones sent; the raw input is in the
  // document text.
  struct Case {
    const char* name;
    const char* document;
    float init, hint, wholeword, shuffle, bonus, video, chapter;
  };
  // The packaged values are 200, 25, 75, 10, 2, 25 and 50. In negative_hint just the hint falls
  // back, to 25, and its six neighbours are used as sent. Both 1e300 and 1e39 are valid JSON but
  // exceed the range of a float, about 3.4e38. Types are not converted: "300" does not count as
  // 300, nor true as 1.
  const Case cases[] = {
      {"update_only", R"({"Update": {}})", 200, 25, 75, 10, 2, 25, 50},
      {"negative_hint",
       R"({"init_coins": 300, "hint_coins": -1000, "wholeword_coins": 90, "shuffle_coins": 20,
           "bonus_coins": 3, "video_reward_coins": 30, "chapter_reward_coins": 60, "Update": {}})",
       300, 25, 90, 20, 3, 30, 60},
      {"huge_start", R"({"init_coins": 1e300, "hint_coins": 40, "Update": {}})", 200, 40, 75, 10, 2, 25, 50},
      {"wrong_types",
       R"({"init_coins": "300", "hint_coins": null, "wholeword_coins": [90], "shuffle_coins": {},
           "bonus_coins": true, "video_reward_coins": -30, "chapter_reward_coins": 1e39,
           "brilliance_number": "5,10", "Update": {}})",
       200, 25, 75, 10, 2, 25, 50},
  };
  StartServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfig::config = nullptr;
    std::ofstream(root_ / c.name) << c.document;
    HeadlessEngine h;
    Settings::Set("serverUrl", Base(std::string("file/") + c.name));
    GameConfig* holder = Fetch(h);
    EXPECT_TRUE(holder->Ready);
    // A reference to the static pointer, not a copy: once the pointer is cleared further down,
    // this name reads null as well.
    const auto& config = GameConfig::config;
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->init_coins, c.init);
    EXPECT_FLOAT_EQ(config->hint_coins, c.hint);
    EXPECT_FLOAT_EQ(config->wholeword_coins, c.wholeword);
    EXPECT_FLOAT_EQ(config->shuffle_coins, c.shuffle);
    EXPECT_FLOAT_EQ(config->bonus_coins, c.bonus);
    EXPECT_FLOAT_EQ(config->video_reward_coins, c.video);
    EXPECT_FLOAT_EQ(config->chapter_reward_coins, c.chapter);
    // The same list is expected in each case, because three documents leave the key out and the
    // fourth sends a string instead of an array.
    EXPECT_EQ(config->brilliance_number, (std::vector<int32_t>{5, 10, 20}));
    EXPECT_FLOAT_EQ(GameData::priceForHint(), c.hint);
    // The cached copy is read by the same rules at the next offline start.
    GameConfig::config = nullptr;
    holder->UpdateAppEditor("");
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->init_coins, c.init);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, c.hint);
  }
}

// A valid document padded past the size limit, served plain and as a gzip stream that inflates to it.
TEST_F(ConfigScene, OversizedDownloadIsRefusedAndNotCached) {
  struct Case {
    const char* mode;
    size_t padding;
  };
  StartServer();
  // The paddings are 2 MiB and 64 MiB. Blanks shrink about a thousandfold under gzip, so the
  // second document travels as some tens of kilobytes, and a limit on the received bytes alone
  // would let it through.
  for (const Case& c : {Case{"file", size_t{2} << 20}, Case{"gzip", size_t{64} << 20}}) {
    SCOPED_TRACE(c.mode);
    GameConfig::config = nullptr;
    std::ofstream(root_ / "padded.json", std::ios::binary | std::ios::trunc) << Padded(c.padding);
    HeadlessEngine h;
    Settings::Set("serverUrl", Base(std::string(c.mode) + "/padded.json"));
    GameConfig* holder = Fetch(h);
    EXPECT_TRUE(holder->Ready);
    ASSERT_NE(GameConfig::config, nullptr);
    EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
    EXPECT_FALSE(GameConfig::isOnlineFileExist());
  }
}

// The size limit covers the cache file too. The padded text is a valid document with a hint price
// of 40, so the 25 shows that it was refused for its size.
TEST_F(ConfigScene, OversizedCacheIsIgnoredForThePackagedDefault) {
  HeadlessEngine h;
  std::ofstream(GameConfig::onlineFilePath(), std::ios::binary) << Padded(size_t{2} << 20);
  GameConfig* holder = SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  holder->UpdateAppEditor("");
  EXPECT_TRUE(holder->Ready);
  ASSERT_NE(GameConfig::config, nullptr);
  EXPECT_FLOAT_EQ(GameConfig::config->hint_coins, 25);
}

// The cached text is sound JSON but lacks "Update". Getting 25 and not 1 shows that such a
// document is refused as a whole, unlike one with bad values, which is repaired key by key.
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
  // Kept to compare identity: the checks below compare pointers, so even an equal configuration
  // parsed anew would fail them.
  const auto accepted = GameConfig::config;
  // Four grounds for refusal: broken JSON, a root that is not an object, no "Update", and an
  // "Update" that is not an object. An empty object is enough to be accepted.
  for (const char* text : {"{", "[1,2]", R"({"hint_coins": 3})", R"({"Update": 5})"}) {
    SCOPED_TRACE(text);
    holder->UpdateAppEditor(text);
    EXPECT_EQ(GameConfig::config, accepted);
    EXPECT_TRUE(holder->Ready);
  }
}

// Creating the component is enough to connect it to GameData. Config() has no value until a
// document is accepted, and the prices follow from then on.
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

// The reply is held while frames run: nothing is stored until it has arrived.
TEST_F(ConfigScene, CountryCodeStoredFromGeolocationReply) {
  StartServer();
  HeadlessEngine h;
  Settings::Set("geoIpUrl", Base("held/country/geo"));
  GameConfig* holder = SceneObject::Create("GameConfig")->AddComponent<GameConfig>();
  h.RunFor(2);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameConfig::kCountryCodeKey));
  Release("country");
  ASSERT_NE(holder->countryRequest(), nullptr);
  ASSERT_TRUE(holder->countryRequest()->Wait(60));
  h.RunUntil([] { return PlayerPrefs::HasKey(GameConfig::kCountryCodeKey); }, 1);
  EXPECT_EQ(GameData::CountryCode(), "DK");
}

// The culture changes for a new player, and for an old one who carries the invariant key. An old
// player without that key keeps en-US.
TEST(GameConfig, CultureAndFirstLaunch) {
  struct Case {
    bool hasMarker;
    bool hasInvariantKey;
    std::string culture;
  };
  for (const Case& c : {Case{false, false, ""}, Case{true, true, ""}, Case{true, false, "en-US"}}) {
    SCOPED_TRACE(c.culture + (c.hasMarker ? " marker" : "") + (c.hasInvariantKey ? " invariant" : ""));
    HeadlessEngine h;
    // There is no fixture here to prepare the preferences. The third case needs an empty store,
    // since the second one wrote the invariant key.
    PlayerPrefs::UseInMemory();
    GameConfig::IsInstallPlay = false;
    GameConfig::CurrentCulture = "en-US";
    if (c.hasMarker) PlayerPrefs::SetInt(GameConfig::IsFirstIn, 1);
    if (c.hasInvariantKey) PlayerPrefs::SetInt(GameData::isInvariantCultureUser_Key, 1);
    // The marker has to be read before RecordFirstLaunch writes it; in the other order a new
    // player would look like an old one.
    const bool isNewUser = !PlayerPrefs::HasKey(GameConfig::IsFirstIn);
    GameConfig::SetInvariantCulture(isNewUser);
    EXPECT_EQ(GameConfig::CurrentCulture, c.culture);
    EXPECT_EQ(GameConfig::RecordFirstLaunch(), !c.hasMarker);
    EXPECT_EQ(GameConfig::IsInstallPlay, !c.hasMarker);
    EXPECT_EQ(PlayerPrefs::GetInt(GameConfig::IsFirstIn), 1);
    EXPECT_FALSE(GameConfig::RecordFirstLaunch());  // written once
  }
  // These statics outlive the test, so the values of the last case would leak into later tests in
  // the same process.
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
  // The price order matters, not just the sign: a whole word must cost more than a hint, and below
  // a chapter must pay more than a video.
  EXPECT_GT(config->wholeword_coins, config->hint_coins);
  EXPECT_GT(config->shuffle_coins, 0);
  EXPECT_GT(config->bonus_coins, 0);
  EXPECT_GT(config->star_coins, 0);
  EXPECT_GT(config->video_reward_coins, 0);
  EXPECT_GT(config->chapter_reward_coins, config->video_reward_coins);
  ASSERT_TRUE(config->brilliance_number && !config->brilliance_number->empty());
  EXPECT_FALSE(config->review_level.empty());
  // Must stop the test on failure, because the loop dereferences the optional, which is undefined
  // when it is empty. The notification check further down guards front() in the same way.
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
