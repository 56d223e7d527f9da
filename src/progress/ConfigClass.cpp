// Reads the configuration document into its record, key by key, so a missing or bad key keeps its default.
#include "progress/ConfigClass.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

using nlohmann::json;

constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int64_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr double kMaxFloat = std::numeric_limits<float>::max();

// Why a value was not taken; empty while it was.
using Why = std::string;

void Keep(const std::string& key, const Why& why) {
  Debug::LogWarning("『Json』\"" + key + "\" " + why + "; keeping the default");
}

// The value under `key`, or nullptr with `why` set when it is missing (null counts as missing).
const json* Find(const json& object, const char* key, Why& why) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    why = "is missing";
    return nullptr;
  }
  return &*it;
}

std::optional<float> FloatIn(const json& v, double low, double high, Why& why) {
  if (!v.is_number()) {
    why = "has the wrong type";
    return std::nullopt;
  }
  const double d = v.get<double>();
  // Also refuses what the float would turn into infinity.
  if (!std::isfinite(d) || d < low || d > high) {
    why = "is out of range (" + v.dump() + ")";
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<int32_t> IntIn(const json& v, int64_t low, int64_t high, Why& why) {
  if (!v.is_number_integer()) {
    why = "has the wrong type";
    return std::nullopt;
  }
  // Unsigned numbers are compared as such: beyond the signed range they would wrap.
  bool inRange;
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    inRange = u <= static_cast<uint64_t>(high) && (low <= 0 || u >= static_cast<uint64_t>(low));
  } else {
    const int64_t s = v.get<int64_t>();
    inRange = s >= low && s <= high;
  }
  if (!inRange) {
    why = "is out of range (" + v.dump() + ")";
    return std::nullopt;
  }
  return static_cast<int32_t>(v.get<int64_t>());
}

std::optional<std::string> TextOf(const json& v, Why& why) {
  if (v.is_string()) return v.get<std::string>();
  why = "has the wrong type";
  return std::nullopt;
}

// A record's field under `key`: taken when valid, else kept as it is (with a log line under `name`).
template <typename Check>
void Field(const json& object, const char* key, const std::string& name, Check check, auto& out) {
  Why why;
  if (const json* v = Find(object, key, why)) {
    if (auto value = check(*v, why)) {
      out = *value;
      return;
    }
  }
  Keep(name, why);
}

template <typename Check>
void Field(const json& object, const char* key, Check check, auto& out) {
  Field(object, key, key, check, out);
}

auto Coins() {
  return [](const json& v, Why& why) { return FloatIn(v, 0, ConfigClass::kMaxCoins, why); };
}
auto Count() {
  return [](const json& v, Why& why) { return IntIn(v, 0, kMaxInt, why); };
}
auto Weight() {
  return [](const json& v, Why& why) { return FloatIn(v, 0, kMaxFloat, why); };
}
auto Text() {
  return [](const json& v, Why& why) { return TextOf(v, why); };
}

// A list whose entries all pass `entry`; refused as a whole otherwise, or with fewer than `least`.
template <typename T, typename Entry>
std::optional<std::vector<T>> ListOf(const json& v, size_t least, Entry entry, Why& why) {
  if (!v.is_array()) {
    why = "has the wrong type";
    return std::nullopt;
  }
  if (v.size() < least) {
    why = "is empty";
    return std::nullopt;
  }
  std::vector<T> out;
  for (size_t i = 0; i < v.size(); ++i) {
    Why inner;
    std::optional<T> item = entry(v[i], inner);
    if (!item) {
      why = "entry " + std::to_string(i) + " " + inner;
      return std::nullopt;
    }
    out.push_back(std::move(*item));
  }
  return out;
}

// An entry's field: the value, or nullopt with `why` naming the field.
template <typename Check>
auto Member(const json& object, const char* key, Check check, Why& why) -> decltype(check(object, why)) {
  Why inner;
  if (const json* v = Find(object, key, inner)) {
    if (auto value = check(*v, inner)) return value;
  }
  why = std::string("\"") + key + "\" " + inner;
  return std::nullopt;
}

std::optional<DailyRewardItem> RewardItem(const json& v, Why& why) {
  if (!v.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  auto type = Member(v, "type", Text(), why);
  if (!type) return std::nullopt;
  auto count = Member(v, "count", Count(), why);
  if (!count) return std::nullopt;
  auto prob = Member(v, "prob", Weight(), why);
  if (!prob) return std::nullopt;
  return DailyRewardItem{*type, *count, *prob};
}

std::optional<NotificationItem> Notification(const json& v, Why& why) {
  if (!v.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  auto day = Member(v, "after_day", Count(), why);
  if (!day) return std::nullopt;
  NotificationItem item;
  item.after_day = *day;
  // The reminder's text comes from the interface texts; a missing or odd "content" harms nothing.
  if (auto it = v.find("content"); it != v.end() && it->is_string()) item.content = it->get<std::string>();
  return item;
}

// The object under `key`, or nullptr (logged under the key) when it is missing or not an object.
const json* ObjectAt(const json& j, const char* key) {
  Why why;
  const json* v = Find(j, key, why);
  if (v && !v->is_object()) {
    why = "has the wrong type";
    v = nullptr;
  }
  if (!v) Keep(key, why);
  return v;
}

// The update notice is only looked for; its parts are read leniently and never logged.
int32_t QuietInt(const json& object, const char* key) {
  Why why;
  const json* v = Find(object, key, why);
  if (!v) return 0;
  return IntIn(*v, kMinInt, kMaxInt, why).value_or(0);
}

std::string QuietText(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

PopupitemBean ReadTexts(const json& j, const char* key) {
  PopupitemBean out;
  auto o = j.find(key);
  if (o == j.end() || !o->is_object()) return out;
  for (auto it = o->begin(); it != o->end(); ++it) {
    if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
  }
  return out;
}

UpdateBean ReadUpdate(const json& u) {
  UpdateBean bean;
  if (auto p = u.find("Popup"); p != u.end() && p->is_object()) {
    bean.Popup = PopupBean{ReadTexts(*p, "Title"), ReadTexts(*p, "Content"), ReadTexts(*p, "Button")};
  }
  if (auto t = u.find("Type"); t != u.end() && t->is_array()) {
    bean.Type.emplace();
    for (const json& item : *t) {
      if (!item.is_object()) continue;
      bean.Type->push_back(TypeitemBean{QuietInt(item, "RemindTimes"), QuietText(item, "RemindVersion")});
    }
  }
  bean.Current_Version = QuietInt(u, "Current_Version");
  bean.NewAppID = QuietText(u, "NewAppID");
  return bean;
}

}  // namespace

std::shared_ptr<ConfigClass> ConfigClass::Parse(std::string_view text) { return Parse(text, ConfigClass{}); }

std::shared_ptr<ConfigClass> ConfigClass::Parse(std::string_view text, const ConfigClass& defaults) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nullptr;
  auto config = std::make_shared<ConfigClass>(defaults);
  config->Update.reset();

  Field(j, "init_coins", Coins(), config->init_coins);
  Field(j, "hint_coins", Coins(), config->hint_coins);
  Field(j, "wholeword_coins", Coins(), config->wholeword_coins);
  Field(j, "shuffle_coins", Coins(), config->shuffle_coins);
  Field(j, "bonus_coins", Coins(), config->bonus_coins);
  Field(j, "star_coins", Coins(), config->star_coins);
  Field(j, "video_reward_coins", Coins(), config->video_reward_coins);
  Field(j, "chapter_reward_coins", Coins(), config->chapter_reward_coins);

  const auto ints = [](size_t least) {
    return [least](const json& v, Why& why) { return ListOf<int32_t>(v, least, Count(), why); };
  };
  Field(j, "brilliance_number", ints(1), config->brilliance_number);
  Field(j, "review_level", ints(0), config->review_level);
  const auto rewards = [](const json& v, Why& why) { return ListOf<DailyRewardItem>(v, 1, RewardItem, why); };
  Field(j, "daily_reward", rewards, config->daily_reward);
  const auto notes = [](const json& v, Why& why) {
    return ListOf<NotificationItem>(v, 1, Notification, why);
  };
  Field(j, "notification", notes, config->notification);

  // Objects are merged key by key with the defaults' object.
  if (const json* o = ObjectAt(j, "full_ads")) {
    FullAdsConfig ads = defaults.full_ads.value_or(FullAdsConfig{});
    Field(*o, "after_level", "full_ads.after_level", Count(), ads.after_level);
    Field(*o, "every_level", "full_ads.every_level", Count(), ads.every_level);
    Field(*o, "time_restrict", "full_ads.time_restrict", Count(), ads.time_restrict);
    config->full_ads = ads;
  }
  if (const json* o = ObjectAt(j, "banner_ads")) {
    BannerAdsConfig ads = defaults.banner_ads.value_or(BannerAdsConfig{});
    Field(*o, "after_level", "banner_ads.after_level", Count(), ads.after_level);
    config->banner_ads = ads;
  }

  if (auto u = j.find("Update"); u != j.end() && u->is_object()) config->Update = ReadUpdate(*u);
  return config;
}

}  // namespace tavlo
