// Fuzz target: the deployment settings document must never crash or leave a half-applied state.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/resources/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // refusals are logged by design; keep the fuzzer's output readable
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavlo::Settings::Reset();
  tavlo::Settings::Set("serverUrl", "kept");
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!tavlo::Settings::LoadFromString(text)) {
    // A refused document changes nothing.
    if (tavlo::Settings::GetString("serverUrl") != "kept") __builtin_trap();
  }
  for (const auto& key : tavlo::Settings::Keys()) {
    (void)tavlo::Settings::GetString(key);
    (void)tavlo::Settings::GetInt(key);
    (void)tavlo::Settings::GetFloat(key);
    (void)tavlo::Settings::GetBool(key);
  }
  return 0;
}
