// Fuzz target: the content archive reader must never crash, and what it returns is always clean text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "content/DecryptLevelDataTool.h"
#include "platform/core/Log.h"
#include "platform/resources/Settings.h"

namespace {

// A password of the fuzzer's own, in the packaged form (ten digits, two letters); the saved inputs are
// encrypted with it.
constexpr const char* kFuzzPassword = "5173920468fz";

bool IsCleanUtf8(const std::string& text) {
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return tavlo::detail::DecodeUtf8(bytes) == text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // damaged archives are logged by design
  tavlo::Settings::Set("archivePassword", kFuzzPassword);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> archive(data, size);

  // The level reader: text only on success, and the caller's string untouched otherwise.
  const std::string untouched = "untouched";
  std::string text = untouched;
  if (tavlo::DecryptLevelDataTool::UnzipFile(archive, text)) {
    if (text.empty() || !IsCleanUtf8(text)) __builtin_trap();
  } else if (text != untouched) {
    __builtin_trap();
  }

  // The catalogue reader: a named entry or nothing, and any failure is the one documented error (an
  // exception of any other kind escapes and ends the run as a finding).
  for (const char* entry : {"chapters_en.json", "en_level.txt"}) {
    try {
      std::optional<std::string> found =
          tavlo::DecryptLevelDataTool::DecryptFile(archive, entry, kFuzzPassword);
      if (found && !IsCleanUtf8(*found)) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
