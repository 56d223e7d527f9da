// The configuration document reader: bad numbers, wrong types and broken lists keep their defaults.
#include "progress/ConfigClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Every value a case can break, read back from a parsed record.
struct Probe {
  const char* key;
  std::function<std::string(const ConfigClass&)> read;
};

std::string Ints(const std::optional<std::vector<int32_t>>& list) {
  if (!list) return "none";
  std::string out;
  for (int32_t v : *list) out += std::to_string(v) + ",";
  return out;
}

const Probe kInitCoins{"init_coins", [](const ConfigClass& c) { return std::to_string(c.init_coins); }};
const Probe kHintCoins{"hint_coins", [](const ConfigClass& c) { return std::to_string(c.hint_coins); }};
const Probe kBonusCoins{"bonus_coins", [](const ConfigClass& c) { return std::to_string(c.bonus_coins); }};
// An object's member reads as 0 when the object is absent, as it does in an object without it.
const Probe kFullAdsAfter{"full_ads.after_level", [](const ConfigClass& c) {
                            return std::to_string(c.full_ads.value_or(FullAdsConfig{}).after_level);
                          }};
const Probe kTimeRestrict{"full_ads.time_restrict", [](const ConfigClass& c) {
                            return std::to_string(c.full_ads.value_or(FullAdsConfig{}).time_restrict);
                          }};
const Probe kBannerAfter{"banner_ads.after_level", [](const ConfigClass& c) {
                           return std::to_string(c.banner_ads.value_or(BannerAdsConfig{}).after_level);
                         }};
const Probe kBrilliance{"brilliance_number", [](const ConfigClass& c) { return Ints(c.brilliance_number); }};
const Probe kReview{"review_level", [](const ConfigClass& c) { return Ints(c.review_level); }};
const Probe kDailyReward{"daily_reward", [](const ConfigClass& c) {
                           if (!c.daily_reward) return std::string("none");
                           std::string out;
                           for (const DailyRewardItem& item : *c.daily_reward)
                             out += item.type + ":" + std::to_string(item.count) + ":" +
                                    std::to_string(item.prob) + ",";
                           return out;
                         }};
const Probe kNotification{"notification", [](const ConfigClass& c) {
                            if (!c.notification) return std::string("none");
                            std::string out;
                            for (const NotificationItem& item : *c.notification)
                              out += std::to_string(item.after_day) + ",";
                            return out;
                          }};

struct BadValue {
  const char* document;
  const Probe* probe;
};

// Each document breaks one key; that key must read as it does in a document without it, and the
// refusal must be logged under the key's name.
const BadValue kBadValues[] = {
    {R"({"init_coins": 1e300})", &kInitCoins},  // a float overflows to infinity
    {R"({"init_coins": 1e39})", &kInitCoins},   // just past the float range
    {R"({"init_coins": -1})", &kInitCoins},
    {R"({"init_coins": 123456789012})", &kInitCoins},  // more coins than a float counts one by one
    {R"({"init_coins": "200"})", &kInitCoins},
    {R"({"init_coins": true})", &kInitCoins},
    {R"({"hint_coins": -1000})", &kHintCoins},  // each hint would pay 1000 coins
    {R"({"hint_coins": -1e39})", &kHintCoins},  // minus infinity as a float
    {R"({"bonus_coins": [3]})", &kBonusCoins},
    {R"({"full_ads": {"after_level": 99999999999}})", &kFullAdsAfter},  // wraps to 1215752191
    {R"({"full_ads": {"after_level": -3}})", &kFullAdsAfter},
    {R"({"full_ads": {"after_level": 8.5}})", &kFullAdsAfter},
    {R"({"full_ads": {"time_restrict": 18446744073709551615}})", &kTimeRestrict},
    {R"({"banner_ads": {"after_level": 4294967301}})", &kBannerAfter},  // wraps to 5
    {R"({"brilliance_number": [5, 99999999999]})", &kBrilliance},
    {R"({"brilliance_number": [5, -10]})", &kBrilliance},
    {R"({"brilliance_number": [5, "10"]})", &kBrilliance},
    {R"({"brilliance_number": []})", &kBrilliance},  // every combo reads an entry
    {R"({"brilliance_number": 5})", &kBrilliance},
    {R"({"review_level": [8, 4294967326]})", &kReview},
    {R"({"review_level": [8, -30]})", &kReview},
    {R"({"daily_reward": [{"type": "coins", "count": -50, "prob": 10}]})", &kDailyReward},
    {R"({"daily_reward": [{"type": "coins", "count": 4294967346, "prob": 10}]})", &kDailyReward},
    {R"({"daily_reward": [{"type": "coins", "count": 50, "prob": 1e300}]})", &kDailyReward},
    {R"({"daily_reward": [{"type": "coins", "count": 50, "prob": -1}]})", &kDailyReward},
    {R"({"daily_reward": [{"type": "coins", "count": 50, "prob": 1}, 7]})", &kDailyReward},
    {R"({"daily_reward": []})", &kDailyReward},
    {R"({"notification": [{"after_day": 99999999999}]})", &kNotification},
    {R"({"notification": [{"after_day": -1}]})", &kNotification},
    {R"({"notification": []})", &kNotification},
};

TEST(ConfigClass, OutOfRangeNonFiniteAndWronglyTypedValuesKeepTheDefault) {
  const auto plain = ConfigClass::Parse("{}");
  ASSERT_NE(plain, nullptr);
  for (const BadValue& bad : kBadValues) {
    SCOPED_TRACE(bad.document);
    LogCapture log;
    const auto parsed = ConfigClass::Parse(bad.document);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(bad.probe->read(*parsed), bad.probe->read(*plain));
    EXPECT_TRUE(log.Contains(bad.probe->key, LogLevel::Warning));
  }
}

// The defaults stand in, key by key, for whatever the document lacks or gets wrong; objects are merged
// member by member; "Update" only ever comes from the document itself.
TEST(ConfigClass, MissingAndInvalidKeysTakeTheDefaultsValues) {
  const auto defaults = ConfigClass::Parse(
      R"({"init_coins": 200, "hint_coins": 25, "shuffle_coins": 10, "brilliance_number": [5, 10],
          "review_level": [8], "daily_reward": [{"type": "coins", "count": 20, "prob": 40}],
          "full_ads": {"after_level": 8, "every_level": 3, "time_restrict": 90},
          "notification": [{"after_day": 1}], "Update": {}})");
  ASSERT_NE(defaults, nullptr);
  const auto parsed = ConfigClass::Parse(
      R"({"hint_coins": 40, "shuffle_coins": -3, "brilliance_number": [1, -1], "review_level": [2, 4],
          "daily_reward": [{"type": "coins", "count": 50}], "full_ads": {"every_level": 5, "after_level": "x"},
          "banner_ads": {}})",
      *defaults);
  ASSERT_NE(parsed, nullptr);
  EXPECT_FLOAT_EQ(parsed->hint_coins, 40);
  EXPECT_FLOAT_EQ(parsed->shuffle_coins, 10);
  EXPECT_FLOAT_EQ(parsed->init_coins, 200);
  EXPECT_EQ(parsed->brilliance_number, (std::vector<int32_t>{5, 10}));
  EXPECT_EQ(parsed->review_level, (std::vector<int32_t>{2, 4}));
  ASSERT_TRUE(parsed->daily_reward && parsed->daily_reward->size() == 1);
  EXPECT_EQ(parsed->daily_reward->front().count, 20);
  ASSERT_TRUE(parsed->full_ads);
  EXPECT_EQ(parsed->full_ads->after_level, 8);
  EXPECT_EQ(parsed->full_ads->every_level, 5);
  EXPECT_EQ(parsed->full_ads->time_restrict, 90);
  ASSERT_TRUE(parsed->banner_ads);
  EXPECT_EQ(parsed->banner_ads->after_level, 0);
  ASSERT_TRUE(parsed->notification && parsed->notification->size() == 1);
  EXPECT_EQ(parsed->notification->front().after_day, 1);
  EXPECT_FALSE(parsed->Update);
}

}  // namespace
}  // namespace tavlo
