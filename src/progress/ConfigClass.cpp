// Reads the configuration document into its record, key by key, so a missing key keeps its default.
#include "progress/ConfigClass.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

using nlohmann::json;

void WrongType(const char* key) { Debug::LogWarning(std::string("『Json』 key \"") + key + "\" has the wrong type, ignored"); }

void Read(const json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_number()) out = it->get<float>();
  else WrongType(key);
}

void Read(const json& j, const char* key, int32_t& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_number_integer()) out = it->get<int32_t>();
  else WrongType(key);
}

void Read(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_string()) out = it->get<std::string>();
  else WrongType(key);
}

// The value under `key` when it is an object (or, with wantArray, an array); nullptr otherwise.
const json* Child(const json& j, const char* key, bool wantArray) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  if (wantArray ? it->is_array() : it->is_object()) return &*it;
  WrongType(key);
  return nullptr;
}

std::optional<std::vector<int32_t>> ReadInts(const json& j, const char* key) {
  const json* a = Child(j, key, true);
  if (!a) return std::nullopt;
  std::vector<int32_t> out;
  for (const json& v : *a) {
    if (v.is_number_integer()) out.push_back(v.get<int32_t>());
    else WrongType(key);
  }
  return out;
}

PopupitemBean ReadTexts(const json& j, const char* key) {
  PopupitemBean out;
  if (const json* o = Child(j, key, false)) {
    for (auto it = o->begin(); it != o->end(); ++it) {
      if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    }
  }
  return out;
}

UpdateBean ReadUpdate(const json& u) {
  UpdateBean bean;
  if (const json* p = Child(u, "Popup", false)) {
    bean.Popup = PopupBean{ReadTexts(*p, "Title"), ReadTexts(*p, "Content"), ReadTexts(*p, "Button")};
  }
  if (const json* t = Child(u, "Type", true)) {
    bean.Type.emplace();
    for (const json& item : *t) {
      if (!item.is_object()) continue;
      TypeitemBean type;
      Read(item, "RemindTimes", type.RemindTimes);
      Read(item, "RemindVersion", type.RemindVersion);
      bean.Type->push_back(type);
    }
  }
  Read(u, "Current_Version", bean.Current_Version);
  Read(u, "NewAppID", bean.NewAppID);
  return bean;
}

}  // namespace

std::shared_ptr<ConfigClass> ConfigClass::Parse(std::string_view text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  auto config = std::make_shared<ConfigClass>();
  Read(j, "init_coins", config->init_coins);
  Read(j, "hint_coins", config->hint_coins);
  Read(j, "wholeword_coins", config->wholeword_coins);
  Read(j, "shuffle_coins", config->shuffle_coins);
  Read(j, "bonus_coins", config->bonus_coins);
  Read(j, "star_coins", config->star_coins);
  Read(j, "video_reward_coins", config->video_reward_coins);
  Read(j, "chapter_reward_coins", config->chapter_reward_coins);
  config->brilliance_number = ReadInts(j, "brilliance_number");
  if (auto levels = ReadInts(j, "review_level")) config->review_level = std::move(*levels);
  if (const json* a = Child(j, "daily_reward", true)) {
    config->daily_reward.emplace();
    for (const json& item : *a) {
      if (!item.is_object()) continue;
      DailyRewardItem reward;
      Read(item, "type", reward.type);
      Read(item, "count", reward.count);
      Read(item, "prob", reward.prob);
      config->daily_reward->push_back(reward);
    }
  }
  if (const json* o = Child(j, "full_ads", false)) {
    FullAdsConfig ads;
    Read(*o, "after_level", ads.after_level);
    Read(*o, "every_level", ads.every_level);
    Read(*o, "time_restrict", ads.time_restrict);
    config->full_ads = ads;
  }
  if (const json* o = Child(j, "banner_ads", false)) {
    BannerAdsConfig ads;
    Read(*o, "after_level", ads.after_level);
    config->banner_ads = ads;
  }
  if (const json* a = Child(j, "notification", true)) {
    config->notification.emplace();
    for (const json& item : *a) {
      if (!item.is_object()) continue;
      NotificationItem note;
      Read(item, "after_day", note.after_day);
      Read(item, "content", note.content);
      config->notification->push_back(note);
    }
  }
  if (const json* u = Child(j, "Update", false)) config->Update = ReadUpdate(*u);
  return config;
}

}  // namespace tavlo
