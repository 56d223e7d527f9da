// Fuzz target: the configuration document reader must never crash nor let a value out of its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "progress/ConfigClass.h"

namespace {

using tavlo::ConfigClass;

void CheckCoins(float v) {
  if (!std::isfinite(v) || v < 0 || v > ConfigClass::kMaxCoins) __builtin_trap();
}
void CheckCount(int32_t v) {
  if (v < 0) __builtin_trap();
}

// Every value of a parsed record, whatever the text, is one the game can use.
void CheckRecord(const ConfigClass& c) {
  for (float v : {c.init_coins, c.hint_coins, c.wholeword_coins, c.shuffle_coins, c.bonus_coins, c.star_coins,
                  c.video_reward_coins, c.chapter_reward_coins})
    CheckCoins(v);
  if (c.brilliance_number) {
    if (c.brilliance_number->empty()) __builtin_trap();
    for (int32_t v : *c.brilliance_number) CheckCount(v);
  }
  for (int32_t v : c.review_level) CheckCount(v);
  if (c.daily_reward) {
    if (c.daily_reward->empty()) __builtin_trap();
    for (const auto& item : *c.daily_reward) {
      CheckCount(item.count);
      if (!std::isfinite(item.prob) || item.prob < 0) __builtin_trap();
    }
  }
  if (c.full_ads) {
    CheckCount(c.full_ads->after_level);
    CheckCount(c.full_ads->every_level);
    CheckCount(c.full_ads->time_restrict);
  }
  if (c.banner_ads) CheckCount(c.banner_ads->after_level);
  if (c.notification) {
    if (c.notification->empty()) __builtin_trap();
    for (const auto& item : *c.notification) CheckCount(item.after_day);
  }
}

const ConfigClass& Defaults() {
  static const std::shared_ptr<ConfigClass> defaults = ConfigClass::Parse(
      R"({"init_coins": 200, "hint_coins": 25, "wholeword_coins": 75, "shuffle_coins": 10, "bonus_coins": 2,
          "star_coins": 5, "video_reward_coins": 25, "chapter_reward_coins": 50, "brilliance_number": [5, 10],
          "review_level": [8], "daily_reward": [{"type": "coins", "count": 20, "prob": 40}],
          "full_ads": {"after_level": 8, "every_level": 3, "time_restrict": 90},
          "banner_ads": {"after_level": 5}, "notification": [{"after_day": 1}], "Update": {}})");
  return *defaults;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // refusals are logged by design; keep the fuzzer's output readable
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto plain = ConfigClass::Parse(text)) CheckRecord(*plain);
  if (auto merged = ConfigClass::Parse(text, Defaults())) {
    CheckRecord(*merged);
    // Lists and objects never go missing where the defaults have them.
    if (!merged->brilliance_number || !merged->daily_reward || !merged->full_ads || !merged->banner_ads ||
        !merged->notification)
      __builtin_trap();
  }
  return 0;
}
