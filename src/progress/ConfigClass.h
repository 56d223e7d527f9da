// The game configuration document as a record: prices, rewards, advertising, rating and reminders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

struct DailyRewardItem {
  std::string type;
  int32_t count = 0;
  float prob = 0;
};

struct FullAdsConfig {
  int32_t after_level = 0;
  int32_t every_level = 0;
  int32_t time_restrict = 0;
};

struct BannerAdsConfig {
  int32_t after_level = 0;
};

struct NotificationItem {
  int32_t after_day = 0;
  std::string content;
};

// Per-language texts keyed "US", "DE", "FR", ...
using PopupitemBean = std::map<std::string, std::string>;

struct PopupBean {
  PopupitemBean Title;
  PopupitemBean Content;
  PopupitemBean Button;
};

struct TypeitemBean {
  int32_t RemindTimes = 0;
  std::string RemindVersion;
};

// The update notice; the game only needs it to be present.
struct UpdateBean {
  std::optional<PopupBean> Popup;
  std::optional<std::vector<TypeitemBean>> Type;
  int32_t Current_Version = 0;
  std::string NewAppID;
};

// The document comes from outside (a server, a cache file), so every key is checked on its own: a
// missing key, a key of the wrong type and a value out of its range each keep the key's value in the
// defaults record (the packaged document's, for a download or the cache), with one log line naming
// the key. The ranges:
// - coin amounts (prices, rewards, the starting balance): finite, 0 to kMaxCoins;
// - levels, days, seconds, counts and brilliance points: whole numbers, 0 to the 32-bit maximum;
// - reward weights ("prob"): finite, not negative;
// - lists: every entry valid, else the whole list keeps its default; "brilliance_number",
//   "daily_reward" and "notification" must also hold at least one entry, since their users read one.
// "Update" is never taken from the defaults: its presence is what makes a document acceptable.
struct ConfigClass {
  // Balances are floats: beyond 2^24 a float no longer counts single coins.
  static constexpr double kMaxCoins = 16777216.0;

  float init_coins = 0;
  float hint_coins = 0;
  float wholeword_coins = 0;
  float shuffle_coins = 0;
  float bonus_coins = 0;
  float star_coins = 0;
  float video_reward_coins = 0;
  float chapter_reward_coins = 0;
  std::optional<std::vector<int32_t>> brilliance_number;
  std::vector<int32_t> review_level;
  std::optional<std::vector<DailyRewardItem>> daily_reward;
  std::optional<FullAdsConfig> full_ads;
  std::optional<BannerAdsConfig> banner_ads;
  std::optional<std::vector<NotificationItem>> notification;
  std::optional<UpdateBean> Update;

  // nullptr when the text is not a JSON object. Keys that are missing or invalid keep their value in
  // `defaults`; without defaults, in the zero record (0, absent objects and lists, empty review_level).
  static std::shared_ptr<ConfigClass> Parse(std::string_view json, const ConfigClass& defaults);
  static std::shared_ptr<ConfigClass> Parse(std::string_view json);
};

}  // namespace tavlo
