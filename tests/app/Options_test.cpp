// Flags of the game executable: accepted forms and clear refusals.
#include "Options.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// The flags are spread over several calls because some exclude each other: --startup-timing, for
// one, is refused beside --headless, --screenshot, --board-only or --test-card. Each result is
// asserted before it is dereferenced, with the parser's message printed on failure.
TEST(Options, ReadsEveryFlag) {
  std::string error;
  auto o = ParseOptions({"--data-dir", "/tmp/d", "--set", "serverUrl=http://127.0.0.1:1", "--set", "a=b=c",
                         "--headless", "--seconds", "0.5", "--seed", "42", "--assets", "/x"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->assetsDir, "/x");
  // A repeated --set adds to the list in the order given. Each entry stays whole text here, so
  // "a=b=c" passes even though its value holds another equals sign.
  EXPECT_EQ(o->settings, (std::vector<std::string>{"serverUrl=http://127.0.0.1:1", "a=b=c"}));
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(o->seconds, 0.5);
  EXPECT_EQ(o->seed, 42u);
  // The two flags belong together: --after without --screenshot is refused, as the refusal table
  // below checks.
  auto w = ParseOptions({"--size", "720x1280", "--screenshot", "shot.png", "--after", "2.5"}, error);
  ASSERT_TRUE(w) << error;
  EXPECT_EQ(w->width, 720);
  EXPECT_EQ(w->height, 1280);
  EXPECT_EQ(w->screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(w->after, 2.5);
  EXPECT_FALSE(w->headless);  // the window is the default
  auto b = ParseOptions({"--board-only", "tests/fixtures/levels/en_level.txt:3", "--headless"}, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->boardOnly, "tests/fixtures/levels/en_level.txt:3");
  EXPECT_FALSE(b->testCard);
  // Naming a level file does not choose a language: the field stays unset until --language is
  // given.
  EXPECT_FALSE(b->language);
  auto l = ParseOptions({"--language", "jp", "--board-only", "1"}, error);
  ASSERT_TRUE(l) << error;
  EXPECT_EQ(l->language, LanguageType::JP);
  auto t = ParseOptions({"--test-card"}, error);
  ASSERT_TRUE(t) << error;
  EXPECT_TRUE(t->testCard);
  EXPECT_FALSE(t->startupTiming);
  auto s = ParseOptions({"--startup-timing", "--language", "hu", "--data-dir", "/tmp/d"}, error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->startupTiming);
}

// Covers an explicit count with a language list, then the word "all" in both places, then no
// flags.
TEST(Options, ReadsTheAutoplayFlags) {
  std::string error;
  auto o = ParseOptions({"--autoplay", "25", "--autoplay-lang", "en,de", "--autoplay-frame-limit", "0",
                         "--autoplay-draw", "--headless"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->autoplay, 25);
  EXPECT_EQ(o->autoplayLanguages, (std::vector<LanguageType>{LanguageType::EN, LanguageType::DE}));
  // A limit of 0 is a valid value and must not fall back to the default of 500 checked below.
  EXPECT_DOUBLE_EQ(o->autoplayFrameLimitMs, 0);
  EXPECT_TRUE(o->autoplayDraw);
  auto all = ParseOptions({"--autoplay", "all", "--autoplay-lang", "all"}, error);
  ASSERT_TRUE(all) << error;
  // "all" is stored as 0, which is why a typed "--autoplay 0" is refused instead of quietly
  // meaning every level.
  EXPECT_EQ(all->autoplay, 0) << "0 plays to the last level";
  EXPECT_EQ(all->autoplayLanguages.size(), static_cast<size_t>(LanguageService::kLanguageCount));
  EXPECT_DOUBLE_EQ(all->autoplayFrameLimitMs, 500);
  // An empty argument list is valid input, so the result can be dereferenced directly.
  EXPECT_FALSE(ParseOptions({}, error)->autoplay);
}

// Each row must yield no options and an error containing its fragment. The rows probe edges: "12x"
// starts as a number but has a tail, "1e9" is finite yet too large, "DE" differs from a known code
// only in case, and "en," leaves an empty name after the comma.
TEST(Options, RefusesBadInputWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the message, so the wording around it can change without breaking the row.
    const char* reason;
  } cases[] = {
      {{"--data-dir"}, "needs a value"},
      {{"--set", "novalue"}, "KEY=VALUE"},
      {{"--set", "=x"}, "KEY=VALUE"},
      {{"--seconds", "soon"}, "number of seconds"},
      {{"--seconds", "-1"}, "number of seconds"},
      {{"--seconds", "inf"}, "number of seconds"},
      {{"--seconds", "1e9"}, "number of seconds"},
      {{"--seconds", "nan"}, "number of seconds"},
      {{"--seed", "12x"}, "whole number"},
      {{"--fullscreen"}, "unknown option"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--size", "540x"}, "WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "WIDTHxHEIGHT"},
      {{"--size", "99999x960"}, "WIDTHxHEIGHT"},
      {{"--screenshot", ""}, "needs a file name"},
      {{"--screenshot", "a.png", "--after", "-1"}, "number of seconds"},
      {{"--after", "2"}, "only goes with --screenshot"},
      {{"--board-only"}, "needs a value"},
      {{"--board-only", ""}, "level number or a level file"},
      {{"--language"}, "needs a value"},
      {{"--language", "sv"}, "one of en de"},
      {{"--language", "DE"}, "one of en de"},
      {{"--autoplay", "0"}, "number of levels"},
      {{"--autoplay", "some"}, "number of levels"},
      {{"--autoplay", "2", "--autoplay-lang", "en,xx"}, "unknown language 'xx'"},
      {{"--autoplay", "2", "--autoplay-lang", "en,"}, "unknown language ''"},
      {{"--autoplay-lang", "en"}, "go with --autoplay"},
      {{"--autoplay", "2", "--board-only", "1"}, "not with --board-only"},
      {{"--autoplay", "2", "--autoplay-frame-limit", "-5"}, "milliseconds"},
      {{"--startup-timing", "--headless"}, "times the game in its window"},
      {{"--startup-timing", "--screenshot", "a.png"}, "times the game in its window"},
      {{"--board-only", "1", "--startup-timing"}, "times the game in its window"},
      {{"--test-card", "--startup-timing"}, "times the game in its window"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tavlo
