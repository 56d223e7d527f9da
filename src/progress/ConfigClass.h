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

// A missing key leaves its field at the default (0, or absent for objects and lists, except
// review_level which is empty). A key of the wrong type is logged and treated as missing.
struct ConfigClass {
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

  // nullptr when the text is not a JSON object.
  static std::shared_ptr<ConfigClass> Parse(std::string_view json);
};

}  // namespace tavlo
