// Chooses, prints and applies each test's random seed; linked into every test program.
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "platform/core/Random.h"

namespace tavlo::testing {
namespace {

// A seed given as TAVLO_TEST_SEED; a variable that is set but not a whole number stops the run, so a
// replay never silently runs with a different seed.
std::optional<uint64_t> SeedFromEnvironment() {
  const char* text = std::getenv(kTestSeedVariable);
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0' || *text == '-') {
    std::fprintf(stderr, "%s=%s is not a whole number\n", kTestSeedVariable, text);
    std::exit(2);
  }
  return value;
}

class SeedListener : public ::testing::EmptyTestEventListener {
 public:
  uint64_t seed() const { return seed_; }

  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::optional<uint64_t> given = SeedFromEnvironment();
    seed_ = given ? *given : (uint64_t{entropy_()} << 32) | entropy_();
    Random::InitState(seed_);
    const std::string replay = std::string(kTestSeedVariable) + "=" + std::to_string(seed_);
    std::printf("[   SEED   ] %s.%s %s\n", test.test_suite_name(), test.name(), replay.c_str());
    std::fflush(stdout);
    ::testing::Test::RecordProperty("seed", std::to_string(seed_));
    trace_.emplace(__FILE__, __LINE__, "seed " + std::to_string(seed_) + " (replay with " + replay + ")");
  }

  void OnTestEnd(const ::testing::TestInfo&) override { trace_.reset(); }

 private:
  std::random_device entropy_;
  uint64_t seed_ = 0;
  std::optional<::testing::ScopedTrace> trace_;
};

SeedListener* Listener() {
  // Owned by gtest's listener list once appended; made before main runs any test.
  static SeedListener* const listener = [] {
    auto* made = new SeedListener;
    ::testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return listener;
}

// Registers the listener while the program starts, so every test gets a seed without asking for it.
[[maybe_unused]] const SeedListener* const registered = Listener();

}  // namespace

uint64_t TestSeed() { return Listener()->seed(); }

}  // namespace tavlo::testing
