// Settings: a SAX parse that accepts only a flat object, so hostile documents never build deep trees.
#include "platform/resources/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

// Holds one process-wide table of named values behind a mutex, together with the ways into and out
// of it. A JSON document is parsed into a staging table and swapped in only if all of it passes;
// environment and flag text goes through ApplyText, which fits it to the type the key already has.
// Getters copy a value out through Find and convert the copy after the lock is released. Order
// matters: loading a document replaces the whole table, so overrides applied earlier are lost.
extern char** environ;

namespace tavlo {
namespace {

using Value = std::variant<std::string, int64_t, double, bool>;
using Table = std::map<std::string, Value, std::less<>>;

// The mutex guards values and is not recursive, so code holding it must not call Find, Keys or any
// other Settings function that locks. IsSecretKey takes no lock, which is why ApplyText may use it
// while holding the mutex.
struct State {
  std::mutex mutex;
  Table values;
};

State& GetState() {
  static State state;
  return state;
}

// Names end up in environment variable names and log lines, so they stay plain.
bool IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > 128) return false;
  // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
  // bytes above 0x7f can be as plain char.
  return std::all_of(key.begin(), key.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
}

// Log-safe rendering of a key name that failed IsValidKey.
std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text.substr(0, 64)) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  if (text.size() > 64) out += "...";
  return out;
}

std::string ShownValue(std::string_view key, std::string_view value) {
  if (Settings::IsSecretKey(key)) return "(value hidden)";
  return "'" + Printable(value) + "'";
}

std::optional<int64_t> ParseInt(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts a leading '-' but not '+', so one '+' is dropped first: "+42" reads as
  // 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must consume the whole text, so "42abc" and "4.5" are refused instead of being cut
  // to 42 and 4. A value beyond int64_t sets ec and is refused too.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also understands "inf" and "nan"; the isfinite test keeps them out of the table.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  const std::string lower = AsciiLower(Trim(text));
  if (lower == "true" || lower == "yes" || lower == "on" || lower == "1") return true;
  if (lower == "false" || lower == "no" || lower == "off" || lower == "0") return false;
  // Unknown words such as "2" give nullopt rather than false, so callers can tell a bad value from
  // a real "no".
  return std::nullopt;
}

std::string FormatDouble(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale: 0.1 gives "0.1", where std::to_string would give "0.100000".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string ToText(const Value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return FormatDouble(*d);
  // std::get throws on the wrong alternative, so this line relies on the three tests above. A new
  // type in Value needs its own branch before it.
  return std::get<bool>(value) ? "true" : "false";
}

// Collects a flat object into a staging table; any other shape stops the parse with a reason.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  Table values;
  std::string problem;

  bool null() override { return Fail(Where() + " is null; only strings, numbers and bools are allowed"); }
  bool boolean(bool value) override { return Put(value, "a bool"); }
  bool number_integer(number_integer_t value) override {
    return Put(static_cast<int64_t>(value), "a number");
  }
  bool number_unsigned(number_unsigned_t value) override {
    // Non-negative integers arrive here and negative ones in number_integer. 9223372036854775808
    // is one past the int64_t maximum and would turn negative in the cast, so it is refused.
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max())) {
      return Fail(Where() + " is a number out of range");
    }
    return Put(static_cast<int64_t>(value), "a number");
  }
  bool number_float(number_float_t value, const string_t&) override {
    if (!std::isfinite(value)) return Fail(Where() + " is a number out of range");
    return Put(static_cast<double>(value), "a number");
  }
  bool string(string_t& value) override { return Put(std::move(value), "a string"); }
  bool binary(binary_t&) override { return Fail(Where() + " is binary data"); }
  bool start_object(std::size_t) override {
    // Only the outermost object passes. For {"a":{"b":1}} the second call finds depth_ at 1 and
    // fails, with key_ naming "a" in the message.
    if (depth_ == 0 && !sawDocument_) {
      depth_ = 1;
      sawDocument_ = true;
      return true;
    }
    return Fail(Where() + " is an object; only strings, numbers and bools are allowed");
  }
  bool key(string_t& name) override {
    if (!IsValidKey(name)) {
      return Fail("setting name '" + Printable(name) + "' is not a plain name (letters, digits, _ . -)");
    }
    // The parser reports repeated names without complaint, so they are caught here; otherwise the
    // later value would silently win.
    if (values.count(name) != 0) return Fail("setting '" + name + "' appears twice");
    // Kept for the value event that follows, and for parse_error, which uses it to decide whether
    // the library's message may be shown.
    key_ = std::move(name);
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override {
    return Fail(Where() + " is an array; only strings, numbers and bools are allowed");
  }
  // Needed by the interface but not reached in a parse, because start_array already stops it.
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // nlohmann's message quotes the text it last read, which may be part of a secret value.
    std::string reason = "malformed JSON at byte " + std::to_string(position);
    if (!key_.empty()) reason += " (after setting '" + key_ + "')";
    if (!Settings::IsSecretKey(key_)) reason += ": " + std::string(ex.what());
    return Fail(reason);
  }

  const std::string& lastKey() const { return key_; }

 private:
  // At depth 0 no object is open, so key_ says nothing useful; the document [1] is reported as
  // "the document is an array".
  std::string Where() const { return depth_ == 0 ? "the document" : "setting '" + key_ + "'"; }
  bool Fail(std::string reason) {
    // The first reason wins. Returning false is what tells sax_parse to stop.
    if (problem.empty()) problem = std::move(reason);
    return false;
  }
  bool Put(Value value, const char* what) {
    // A bare value such as 42 reaches Put before any object opens, giving "the document is a
    // number, not an object".
    if (depth_ == 0) return Fail(std::string("the document is ") + what + ", not an object");
    values[key_] = std::move(value);
    return true;
  }

  int depth_ = 0;
  bool sawDocument_ = false;
  std::string key_;
};

bool LoadDocument(std::string_view text, const std::string& source) {
  if (text.size() > Settings::kMaxFileBytes) {
    Debug::LogError("Settings: rejected " + source + ": larger than " +
                    std::to_string(Settings::kMaxFileBytes) + " bytes; keeping the previous settings");
    return false;
  }
  FlatObjectReader reader;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& e) {
    // sax_parse reports through parse_error; this only guards against a throwing edge case.
    ok = false;
    if (reader.problem.empty()) {
      reader.problem = Settings::IsSecretKey(reader.lastKey()) ? "malformed JSON" : std::string(e.what());
    }
  }
  if (!ok || !reader.problem.empty()) {
    Debug::LogError("Settings: rejected " + source + ": " +
                    (reader.problem.empty() ? std::string("malformed JSON") : reader.problem) +
                    "; keeping the previous settings");
    return false;
  }
  // Counted before the move below, which leaves the reader's table in an unspecified state.
  const size_t count = reader.values.size();
  {
    // Parsing ran without the lock, which covers only the swap, so other threads see either the
    // whole old table or the whole new one.
    std::lock_guard<std::mutex> lock(GetState().mutex);
    GetState().values = std::move(reader.values);
  }
  Debug::Log("Settings: loaded " + std::to_string(count) + " settings from " + source);
  return true;
}

// Converts text to the type the key already has, so a number setting never silently turns into
// a string that every later GetInt would reject.
bool ApplyText(const std::string& key, std::string_view text, const std::string& source) {
  // Held from lookup to store, so no other thread can change the key's type between the check and
  // the write.
  std::lock_guard<std::mutex> lock(GetState().mutex);
  Table& values = GetState().values;
  const auto it = values.find(key);
  // New keys and string keys keep the text exactly, spaces included; the branches below replace it
  // for typed keys. A key holding 8080 refuses "2.5", while one holding 1.5 takes "2" and stays a
  // double.
  Value parsed = std::string(text);
  const char* expected = nullptr;
  if (it != values.end()) {
    if (std::holds_alternative<int64_t>(it->second)) {
      if (auto v = ParseInt(text))
        parsed = *v;
      else
        expected = "a whole number";
    } else if (std::holds_alternative<double>(it->second)) {
      if (auto v = ParseDouble(text))
        parsed = *v;
      else
        expected = "a number";
    } else if (std::holds_alternative<bool>(it->second)) {
      if (auto v = ParseBool(text))
        parsed = *v;
      else
        expected = "true or false";
    }
  }
  if (expected != nullptr) {
    Debug::LogError("Settings: " + source + " gives '" + key + "' " + ShownValue(key, text) +
                    ", which is not " + expected + "; keeping the previous value");
    return false;
  }
  values[key] = std::move(parsed);
  Debug::Log("Settings: " + key + " = " + ShownValue(key, text) + " (from " + source + ")");
  return true;
}

// Turns ARCHIVE_PASSWORD into archivePassword; repeated underscores act as one and leading ones
// vanish. It does not undo EnvironmentName in general: serverURL becomes SERVER_URL, which comes
// back as serverUrl. ApplyEnvironment therefore looks among the known keys first.
std::string CamelFromEnvironment(std::string_view name) {
  std::string out;
  bool upperNext = false;
  for (unsigned char c : name) {
    if (c == '_') {
      upperNext = !out.empty();
      continue;
    }
    out += static_cast<char>(upperNext ? std::toupper(c) : std::tolower(c));
    upperNext = false;
  }
  return out;
}

std::optional<Value> Find(std::string_view key) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  const auto& values = GetState().values;
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  // Returns a copy, so the caller's value stays valid when another thread replaces the table after
  // the unlock.
  return it->second;
}

void WarnType(std::string_view key, const char* expected) {
  Debug::LogWarning("Settings: '" + std::string(key) + "' is not " + expected + "; using the default");
}

}  // namespace

bool Settings::IsSecretKey(std::string_view key) {
  // A substring match that ignores case, so it errs towards hiding: "apiKey" is covered, and so is
  // "keyboardLayout".
  const std::string lower = AsciiLower(key);
  return lower.find("password") != std::string::npos || lower.find("secret") != std::string::npos ||
         lower.find("key") != std::string::npos;
}

bool Settings::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Debug::LogError("Settings: cannot open '" + path + "'; keeping the previous settings");
    return false;
  }
  std::string text;
  char buffer[8192];
  // The last, short block makes read fail, but gcount still reports its bytes. A 10000-byte file
  // gives 8192, then 1808, and then a read of nothing ends the loop.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
    // Stops with text just over the limit, at most one buffer past it, and LoadDocument then
    // rejects it by size.
    if (text.size() > kMaxFileBytes) break;
  }
  if (file.bad()) {
    Debug::LogError("Settings: cannot read '" + path + "'; keeping the previous settings");
    return false;
  }
  return LoadDocument(text, "'" + path + "'");
}

bool Settings::LoadFromString(std::string_view json) { return LoadDocument(json, "settings document"); }

std::string Settings::EnvironmentName(std::string_view key) {
  std::string out = "TAVLO_";
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (std::isupper(c) && i > 0) {
      const unsigned char prev = static_cast<unsigned char>(key[i - 1]);
      const bool nextLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1]));
      // A capital starts a new word after a lowercase letter or digit, or when it ends a run of
      // capitals and a lowercase letter follows: serverURL gives SERVER_URL, URLPath gives
      // URL_PATH and mode2D gives MODE2_D.
      if (std::islower(prev) || std::isdigit(prev) || (std::isupper(prev) && nextLower)) out += '_';
    }
    out += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(c));
  }
  return out;
}

void Settings::ApplyEnvironment() {
  std::map<std::string, std::string> known;  // environment name -> key
  // Different keys can share a name, as "a.b" and "a_b" do. emplace keeps the first, and Keys is
  // sorted, so "a.b" gets the variable.
  for (const std::string& key : Keys()) known.emplace(EnvironmentName(key), key);

  std::map<std::string, std::string> found;  // sorted, so overrides apply in a fixed order
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || text.rfind("TAVLO_", 0) != 0) continue;
    found.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }

  for (const auto& [name, value] : found) {
    std::string key;
    if (const auto it = known.find(name); it != known.end()) {
      key = it->second;
    } else {
      // 6 is the length of "TAVLO_". A variable named just that leaves an empty key, which
      // IsValidKey refuses.
      key = CamelFromEnvironment(std::string_view(name).substr(6));
      if (!IsValidKey(key)) {
        Debug::LogWarning("Settings: ignoring environment variable " + Printable(name) +
                          ": not a setting name");
        continue;
      }
    }
    // The result is not needed: ApplyText logs a refusal itself, and the remaining variables still
    // apply.
    ApplyText(key, value, name);
  }
}

bool Settings::ApplyOverride(std::string_view assignment) {
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    Debug::LogError("Settings: --set expects key=value, got '" + Printable(assignment.substr(0, 64)) +
                    "' (no '=')");
    return false;
  }
  const std::string key(Trim(assignment.substr(0, equals)));
  if (!IsValidKey(key)) {
    Debug::LogError("Settings: --set has an invalid setting name '" + Printable(key) + "'");
    return false;
  }
  // The key was trimmed but the value is not, so "name= x" stores " x" in a string setting; the
  // number and bool parsers trim for themselves.
  return ApplyText(key, assignment.substr(equals + 1), "--set");
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  const auto value = Find(key);
  return value ? ToText(*value) : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const auto value = Find(key);
  if (!value) return defaultValue;
  std::optional<int64_t> number;
  if (const auto* i = std::get_if<int64_t>(&*value)) number = *i;
  // Only whole doubles count: 3.0 gives 3, while 3.5 leaves number empty. The 1e18 bound keeps the
  // cast within int64_t and shuts out infinity.
  if (const auto* d = std::get_if<double>(&*value); d && std::trunc(*d) == *d && std::abs(*d) < 1e18) {
    number = static_cast<int64_t>(*d);
  }
  if (const auto* s = std::get_if<std::string>(&*value)) number = ParseInt(*s);
  // Compared as 64-bit before narrowing, so 3000000000 yields the default instead of wrapping. A
  // stored bool has no branch above and ends here too.
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    WarnType(key, "a whole number in range");
    return defaultValue;
  }
  return static_cast<int>(*number);
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const auto value = Find(key);
  if (!value) return defaultValue;
  std::optional<double> number;
  if (const auto* i = std::get_if<int64_t>(&*value)) number = static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&*value)) number = *d;
  if (const auto* s = std::get_if<std::string>(&*value)) number = ParseDouble(*s);
  if (!number) {
    WarnType(key, "a number");
    return defaultValue;
  }
  // Narrowing can round: a stored 16777217 comes back as 16777216.
  return static_cast<float>(*number);
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  const auto value = Find(key);
  if (!value) return defaultValue;
  std::optional<bool> flag;
  if (const auto* b = std::get_if<bool>(&*value)) flag = *b;
  // Only 0 and 1 count as flags; 2 gives the warning and the default, as does any stored double,
  // even 1.0.
  if (const auto* i = std::get_if<int64_t>(&*value); i && (*i == 0 || *i == 1)) flag = *i == 1;
  if (const auto* s = std::get_if<std::string>(&*value)) flag = ParseBool(*s);
  if (!flag) {
    WarnType(key, "true or false");
    return defaultValue;
  }
  return *flag;
}

bool Settings::Has(std::string_view key) { return Find(key).has_value(); }

std::vector<std::string> Settings::Keys() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  std::vector<std::string> keys;
  for (const auto& [key, value] : GetState().values) keys.push_back(key);
  return keys;
}

void Settings::Set(std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  // Unlike ApplyText, Set replaces the type along with the value and does not check the name. A
  // number key set to a string here later accepts any override text.
  GetState().values.insert_or_assign(std::string(key), std::string(value));
}

void Settings::Set(std::string_view key, int64_t value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().values.insert_or_assign(std::string(key), value);
}

void Settings::Set(std::string_view key, double value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().values.insert_or_assign(std::string(key), value);
}

void Settings::Set(std::string_view key, bool value) {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().values.insert_or_assign(std::string(key), value);
}

void Settings::Reset() {
  std::lock_guard<std::mutex> lock(GetState().mutex);
  GetState().values.clear();
}

}  // namespace tavlo
