// Settings: the flat-object parser, the environment and flag layers, conversions, and secret hiding.
#include "platform/resources/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Sets an environment variable for one test and restores the old state afterwards.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may stop being valid once the variable changes. The lookup uses name_, as the parameter has
    // already been moved from.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    setenv(name_.c_str(), value, 1);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable did not exist, so it is removed again. Setting it to empty
    // text would leave a variable that getenv still finds.
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Settings is reached through static calls, so its values would carry over from one test to the
// next. Resetting on both sides also keeps them away from tests outside this fixture.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Reset(); }
  void TearDown() override { Settings::Reset(); }
};

TEST_F(SettingsTest, LoadsFlatObjectOfScalars) {
  // The value of "big" is 2^53 + 1, the first whole number a double cannot hold. Passing through a
  // double would turn it into 9007199254740992.
  ASSERT_TRUE(Settings::LoadFromString(
      R"({"serverUrl": "https://tavlo.app/api", "retries": 3, "volume": 0.75, "ads": true, "big": 9007199254740993})"));
  EXPECT_EQ(Settings::GetString("serverUrl"), "https://tavlo.app/api");
  EXPECT_EQ(Settings::GetInt("retries"), 3);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.75f);
  EXPECT_TRUE(Settings::GetBool("ads"));
  EXPECT_EQ(Settings::GetString("big"), "9007199254740993");  // kept as an integer, not rounded
  EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");

  // A later document replaces the earlier one entirely.
  ASSERT_TRUE(Settings::LoadFromString(R"({"retries": 4})"));
  // A merge would pass the check on retries but would leave serverUrl in place.
  EXPECT_FALSE(Settings::Has("serverUrl"));
  EXPECT_EQ(Settings::GetInt("retries"), 4);
}

TEST_F(SettingsTest, RejectsMalformedDocumentsAndKeepsPreviousValues) {
  struct Case {
    const char* name;
    // Owns its text, since some cases are built at run time by joining strings, and a const char*
    // into those temporaries would dangle.
    std::string text;
  };
  // The two numeric cases fail on range, not on syntax: 1e999 is beyond the largest double, about
  // 1.8e308, and 18446744073709551615 is 2^64 - 1, above the int64_t maximum of
  // 9223372036854775807.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", R"({"serverUrl": "x")"},
      {"array document", R"(["serverUrl"])"},
      {"number document", "42"},
      {"string document", R"("serverUrl")"},
      {"nested object", R"({"serverUrl": {"host": "x"}})"},
      {"array value", R"({"serverUrl": ["x"]})"},
      {"null value", R"({"serverUrl": null})"},
      {"repeated key", R"({"serverUrl": "a", "serverUrl": "b"})"},
      {"empty key", R"({"": "a"})"},
      {"odd key", R"({"server url\n": "a"})"},
      {"trailing garbage", R"({"serverUrl": "a"} x)"},
      {"two documents", R"({} {})"},
      {"out of range", R"({"n": 1e999})"},
      {"unsigned overflow", R"({"n": 18446744073709551615})"},
      {"invalid utf-8", std::string("{\"serverUrl\": \"\xff\xfe\"}")},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
      {"deep nesting in value", "{\"a\":" + std::string(100000, '{')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from exactly one known key, which the size check at the end of the loop
    // relies on.
    Settings::Reset();
    Settings::Set("serverUrl", "kept");
    // Declared inside the loop so that a message logged for an earlier case cannot satisfy this
    // one.
    LogCapture log;
    EXPECT_FALSE(Settings::LoadFromString(c.text));
    EXPECT_TRUE(log.Contains("Settings: rejected", LogLevel::Error));
    EXPECT_EQ(Settings::GetString("serverUrl"), "kept");
    // Catches a half-applied document: a parser that stored pairs as it read them could leave a
    // second key such as "n" behind.
    EXPECT_EQ(Settings::Keys().size(), 1u);
  }
}

TEST_F(SettingsTest, LoadFileReportsMissingFileAndReadsThePackagedSettings) {
  LogCapture log;
  EXPECT_FALSE(Settings::LoadFile("/nonexistent/tavlo/settings.json"));
  EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));

  ASSERT_TRUE(Settings::LoadFile(std::string(TAVLO_ASSETS_DIR) + "/settings.json"));
  for (const char* key : {"serverUrl", "storeUrl", "supportEmail", "privacyPolicyUrl"}) {
    EXPECT_TRUE(Settings::Has(key)) << key;
  }
  // No server is configured until a deployment provides one.
  EXPECT_EQ(Settings::GetString("serverUrl", "unset"), "");
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(Settings::GetString("storeUrl").rfind("https://", 0), 0u);
}

// The pairs pin down the word breaks: a capital after a small letter or digit starts a word
// (level2Count gives LEVEL2_COUNT), a run of capitals stays together except for the last one
// before a small letter (URLPath gives URL_PATH), and a dot becomes an underscore.
TEST_F(SettingsTest, EnvironmentNameIsUpperSnakeCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"serverUrl", "TAVLO_SERVER_URL"},    {"privacyPolicyUrl", "TAVLO_PRIVACY_POLICY_URL"},
      {"volume", "TAVLO_VOLUME"},           {"apiURL", "TAVLO_API_URL"},
      {"URLPath", "TAVLO_URL_PATH"},        {"level2Count", "TAVLO_LEVEL2_COUNT"},
      {"ads.enabled", "TAVLO_ADS_ENABLED"},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(Settings::EnvironmentName(key), expected) << key;
}

TEST_F(SettingsTest, LayersOverrideInOrderAndKeepTypes) {
  // The types in this document decide how later text is read: "7" has to become an integer for
  // retries, and "off" a boolean for ads.
  ASSERT_TRUE(Settings::LoadFromString(R"({"serverUrl": "file-value", "retries": 3, "ads": true})"));
  {
    // The variables exist only inside this block. The checks after it therefore also show that
    // ApplyEnvironment stores the values, and that getters do not go back to the environment.
    ScopedEnv url("TAVLO_SERVER_URL", "https://env.example/");
    ScopedEnv retries("TAVLO_RETRIES", "7");
    ScopedEnv ads("TAVLO_ADS", "off");
    ScopedEnv extra("TAVLO_ARCHIVE_PASSWORD", "from-env");
    Settings::ApplyEnvironment();
  }
  EXPECT_EQ(Settings::GetString("serverUrl"), "https://env.example/");
  EXPECT_EQ(Settings::GetInt("retries"), 7);
  // The default is true, so false can only come from the stored "off".
  EXPECT_FALSE(Settings::GetBool("ads", true));
  EXPECT_EQ(Settings::GetString("archivePassword"),
            "from-env");  // not in the file: added by its camelCase name

  EXPECT_TRUE(Settings::ApplyOverride("serverUrl=https://flag.example/?a=b"));
  EXPECT_EQ(Settings::GetString("serverUrl"), "https://flag.example/?a=b");  // only the first '=' splits

  // A value that does not fit the key's type is refused, not stored as text.
  LogCapture log;
  EXPECT_FALSE(Settings::ApplyOverride("retries=lots"));
  EXPECT_EQ(Settings::GetInt("retries"), 7);
  {
    // 3.5 is a valid number but not an integer, so it must be refused, not truncated to 3.
    ScopedEnv badRetries("TAVLO_RETRIES", "3.5");
    Settings::ApplyEnvironment();
  }
  EXPECT_EQ(Settings::GetInt("retries"), 7);
  // One error comes from "retries=lots" and one from the environment's 3.5.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(SettingsTest, MalformedOverridesAreRefused) {
  // The first two have no '=', the third has an empty key, and the last two have a space or a
  // slash in the key.
  for (const char* assignment : {"", "noequals", "=value", "bad key=1", "a/b=1"}) {
    SCOPED_TRACE(assignment);
    LogCapture log;
    EXPECT_FALSE(Settings::ApplyOverride(assignment));
    EXPECT_TRUE(log.Contains("--set", LogLevel::Error));
  }
  EXPECT_TRUE(Settings::Keys().empty());
  // Only the key must be non-empty. The "x" default in the next check tells a stored empty value
  // from a missing key.
  EXPECT_TRUE(Settings::ApplyOverride("emptyValue="));
  EXPECT_EQ(Settings::GetString("emptyValue", "x"), "");
}

TEST_F(SettingsTest, GettersConvertWhatIsUnambiguousAndWarnOtherwise) {
  Settings::Set("text", "abc");
  Settings::Set("numberText", " 42 ");
  Settings::Set("yes", "Yes");
  Settings::Set("half", 0.5);
  Settings::Set("whole", 2.0);
  // 2^40 is 1099511627776, far above the 32-bit maximum of 2147483647, so GetInt must refuse it.
  // The shift starts from int64_t because shifting a 32-bit int by 40 is undefined.
  Settings::Set("huge", int64_t{1} << 40);
  Settings::Set("flag", true);

  EXPECT_EQ(Settings::GetInt("numberText"), 42);
  EXPECT_TRUE(Settings::GetBool("yes"));
  EXPECT_EQ(Settings::GetString("half"), "0.5");
  EXPECT_EQ(Settings::GetString("flag"), "true");
  EXPECT_EQ(Settings::GetInt("whole"), 2);

  // Capturing starts after the conversions that succeed, so the count of six stands for the six
  // refusals below, one warning each.
  LogCapture log;
  EXPECT_EQ(Settings::GetInt("text", -1), -1);
  EXPECT_EQ(Settings::GetInt("half", -1), -1);
  EXPECT_EQ(Settings::GetInt("huge", -1), -1);
  // A boolean is not read as 1 or 0, although GetString does turn it into text.
  EXPECT_EQ(Settings::GetInt("flag", -1), -1);
  EXPECT_FLOAT_EQ(Settings::GetFloat("text", -1.0f), -1.0f);
  EXPECT_TRUE(Settings::GetBool("text", true));
  EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
  EXPECT_EQ(Settings::GetInt("absent", 9), 9);
  EXPECT_EQ(log.Count(LogLevel::Warning), 6u);  // a missing key is not a fault
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
  const std::string secret = "hunter2-very-secret-value";
  LogCapture log;
  ASSERT_TRUE(
      Settings::LoadFromString(R"({"archivePassword": "", "apiKey": "", "clientSecret": "", "plain": ""})"));
  EXPECT_TRUE(Settings::ApplyOverride("archivePassword=" + secret));
  EXPECT_TRUE(Settings::ApplyOverride("apiKey=" + secret));
  {
    ScopedEnv env("TAVLO_CLIENT_SECRET", secret.c_str());
    Settings::ApplyEnvironment();
  }
  // The document breaks only after the secret has been read, so an error message that quoted the
  // text around the fault would leak it.
  EXPECT_FALSE(Settings::LoadFromString(R"({"archivePassword": ")" + secret + R"(", oops})"));
  EXPECT_TRUE(Settings::ApplyOverride("plain=visible-value"));

  // Hiding affects the log alone; the getter still returns the full value.
  EXPECT_EQ(Settings::GetString("clientSecret"), secret);
  EXPECT_TRUE(log.Contains("archivePassword"));
  EXPECT_TRUE(log.Contains("clientSecret"));
  EXPECT_TRUE(log.Contains("visible-value"));  // ordinary values are shown, so hiding is per key
  // Searching for the first part of the secret also catches a message that shows it cut short.
  for (const LogEntry& entry : log.entries()) {
    EXPECT_EQ(entry.message.find("hunter2"), std::string::npos) << entry.message;
  }
}

}  // namespace
}  // namespace tavlo
