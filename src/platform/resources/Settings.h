// Deployment settings (server addresses, store and support pages): assets/settings.json, then environment,
// then flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// A flat table of named strings, numbers and bools. The app loads it in layers, each overriding
// the one before: LoadFile(assets/settings.json), ApplyEnvironment() (TAVLO_SERVER_URL for
// serverUrl), then ApplyOverride("key=value") for every `--set key=value` flag.
//
// Every input here is outside data: bad input is rejected with a clear log line and the previous
// values stay. Values of keys whose names contain "password", "secret" or "key" are never logged.
// Thread-safe.
class Settings {
 public:
  // Replaces all settings with the document in the file. False (values kept) when the file is
  // missing, unreadable or malformed.
  static bool LoadFile(const std::string& path);
  // Replaces all settings with a flat JSON object of strings, numbers and bools. False, with an
  // error logged and the previous values kept, for malformed JSON, a non-object document, a
  // nested/array/null value or a repeated key.
  static bool LoadFromString(std::string_view json);

  // For every TAVLO_* environment variable: a variable naming a known key (EnvironmentName)
  // overrides it; any other one adds a string setting under its camelCase name
  // (TAVLO_ARCHIVE_PASSWORD -> archivePassword), so a secret can be supplied without a file.
  static void ApplyEnvironment();
  // "key=value" (the first '=' splits). False, with an error logged, when malformed or when
  // the value does not fit the key's type (a number setting given "abc").
  static bool ApplyOverride(std::string_view assignment);

  // The environment variable for a key: serverUrl -> TAVLO_SERVER_URL.
  static std::string EnvironmentName(std::string_view key);

  // Getters convert where it is unambiguous (a string "42" reads as 42, a number reads as text,
  // "true"/"false"/"yes"/"no"/"on"/"off"/"1"/"0" as bools). A value that does not convert logs a
  // warning and yields the default; a missing key yields the default silently.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static bool Has(std::string_view key);
  static std::vector<std::string> Keys();

  static void Set(std::string_view key, std::string_view value);
  static void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
  static void Set(std::string_view key, int64_t value);
  static void Set(std::string_view key, int value) { Set(key, static_cast<int64_t>(value)); }
  static void Set(std::string_view key, double value);
  static void Set(std::string_view key, bool value);
  static void Reset();

  // True for names whose values must stay out of logs.
  static bool IsSecretKey(std::string_view key);

  // Documents larger than this are rejected unread; settings are a handful of short lines.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
};

}  // namespace tavlo
