// Fuzz target for DateTime::TryParse, the parser of dates read back from saved preferences.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "datetime_parse: %s for input \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Rejected text is logged by design; at fuzzing speed the log would drown the fuzzer's own output.
  tavlo::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A sentinel that no valid text parses to, so a failed parse that still wrote to `out` shows.
  const tavlo::DateTime sentinel = tavlo::DateTime::FromTicks(-1);
  tavlo::DateTime parsed = sentinel;
  if (!tavlo::DateTime::TryParse(text, parsed)) {
    if (parsed != sentinel) Fail("failed parse changed its output", text);
    return 0;
  }

  // What was accepted must be a real calendar date, and the game must be able to store it and read it back.
  if (!tavlo::DateTime::IsValid(parsed.Year(), parsed.Month(), parsed.Day())) {
    Fail("parse accepted an impossible date", text);
  }
  const std::string stored = parsed.ToString();
  tavlo::DateTime reread;
  if (!tavlo::DateTime::TryParse(stored, reread)) Fail("ToString output does not parse", text);
  if (reread != parsed) Fail("ToString does not round-trip", text);
  return 0;
}
