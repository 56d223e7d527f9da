// Tests of the half-price hint card: the countdown labels, expiry, and resuming across a restart.
#include "progress/GUICountDown.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/store/SqlitePrefsBackend.h"
#include "progress/ProgressFixtures.h"

namespace tavlo {
namespace {

// Takes the half-price card through start, ticking, expiry and restart by moving the wall clock
// and the engine's frame time separately. The card's state lives in two stored keys, its start and
// its duration, and the time left is worked out from them and the clock. Launch stands for one run
// of the game, so a test opens the store first, then builds a Launch, and may build a second one
// on the same file. The last test reads that file through a second connection.
constexpr const char* kStartKey = "count_down_for_half_price";
// Spelled exactly as the game stores it. With any other spelling the checks here would look at a
// key that is never written.
constexpr const char* kDurationKey = "cound_down_time";

struct Label {
  // -1 means that no countdown update has arrived, which 0 could not express because 0:00 is a
  // real reading.
  int64_t m = -1, s = -1;
};

// One launch of the game: a fresh engine with the progress store object, on whatever store is open.
class Launch {
 public:
  Launch() {
    data = SceneObject::Create("GameData")->AddComponent<GameData>();
    // Both callbacks capture this, so a Launch has to stay where it was built. They subscribe
    // before the first step so that no update is missed.
    labelSub = data->onCountDownUpdateAction.Subscribe([this](int64_t m, int64_t s) { label = {m, s}; });
    multiplierSub = data->onHintCostMultiplyChange.Subscribe([this] { ++multiplierChanges; });
    engine.Step(0.02);
  }
  // Moves the clock and lets the engine run that long in steps, so the timer ticks along.
  void Wait(double seconds) {
    // The clock jumps the whole way first, so each tick in the loop below already sees the final
    // time.
    Clock::Advance(seconds);
    for (double t = 0; t < seconds; t += 0.1) engine.Step(0.1);
  }
  // Moves frame time only. Timers fire, but the time left on the card does not change.
  void Step(double seconds) { engine.Step(seconds); }

  // Declared first so that it exists before the constructor creates scene objects, and is
  // destroyed last, after the subscriptions.
  Engine engine;
  GameData* data = nullptr;
  Label label;
  int multiplierChanges = 0;
  Subscription labelSub, multiplierSub;
};

class HalfPriceCard : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    Clock::Set(DateTime(2026, 3, 10, 12, 0, 0));
  }
  void TearDown() override {
    // The store is closed before its folder is deleted. Tests with an in-memory store leave the
    // folder path empty, and the error_code overload keeps a failed removal from throwing.
    PlayerPrefs::Close();
    Clock::UseSystemTime();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The process id and test name keep parallel runs apart, and leftovers of an earlier run are
  // removed. The folder is not created here, so opening the store has to do that.
  std::string StorePath() {
    folder = std::filesystem::temp_directory_path() /
             ("tavlo-progress-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    return (folder / "prefs.sqlite").string();
  }
  std::filesystem::path folder;
};

TEST_F(HalfPriceCard, CountsDownFromItsStoredStartAndExpiresAfterItsDuration) {
  PlayerPrefs::UseInMemory();
  Launch game;
  game.data->StartHalfPriceCountdown(600);
  EXPECT_EQ(game.data->HintCostMultiply(), 0.5f);
  // Ticks() counts milliseconds, and one millisecond is 10000 units of 100 ns.
  EXPECT_EQ(PlayerPrefs::GetString(kStartKey),
            std::to_string(DateTime(2026, 3, 10, 12, 0, 0).Ticks() * 10000))
      << "the start is stored in 100 ns ticks since 1/1/0001";
  EXPECT_EQ(PlayerPrefs::GetInt(kDurationKey), 600);
  game.Step(0.15);
  EXPECT_EQ(game.label.m, 10);
  EXPECT_EQ(game.label.s, 0);

  // 600 - 61 = 539 s, which is 8 min 59 s.
  game.Wait(61);
  EXPECT_EQ(game.label.m, 8);
  EXPECT_EQ(game.label.s, 59);

  game.Wait(539);  // 600 s: still the last second of the card
  EXPECT_EQ(game.data->HintCostMultiply(), 0.5f);
  EXPECT_EQ(game.label.m, 0);
  EXPECT_EQ(game.label.s, 0);

  // At exactly 600 s the card still held. Only once the elapsed time exceeds the duration does it
  // end and clear both keys.
  game.Wait(1.1);  // 601 s
  EXPECT_EQ(game.data->HintCostMultiply(), 1.0f);
  EXPECT_FALSE(PlayerPrefs::HasKey(kStartKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(kDurationKey));
  game.Step(0.1);
  EXPECT_EQ(game.data->CardActiveCountDown(), nullptr);
  EXPECT_EQ(game.data->GetComponent<GUICountDown>(), nullptr);
}

TEST_F(HalfPriceCard, ResumesAcrossARestartFromTheStoredStart) {
  const std::string path = StorePath();
  ASSERT_TRUE(PlayerPrefs::Open(path));
  {
    Launch first;
    first.data->StartHalfPriceCountdown(600);
    first.Step(0.15);
    EXPECT_EQ(first.label.m, 10);
  }  // killed: nothing is saved on the way out
  // Closing and reopening makes the second launch read what reached the file.
  PlayerPrefs::Close();
  Clock::Advance(61);

  ASSERT_TRUE(PlayerPrefs::Open(path));
  Launch second;
  EXPECT_EQ(second.data->HintCostMultiply(), 1.0f) << "full price until the card is resumed";
  second.Step(1.05);  // CheckCountDown runs 1 s after start
  EXPECT_EQ(second.data->HintCostMultiply(), 0.5f);
  second.Step(0.15);
  EXPECT_EQ(second.label.m, 8);
  EXPECT_EQ(second.label.s, 59);  // the clock counts the 61 s the game was closed

  // 61 + 540 = 601 s since the stored start, just past the 600 s duration.
  second.Wait(540);
  EXPECT_EQ(second.data->HintCostMultiply(), 1.0f);
  EXPECT_FALSE(PlayerPrefs::HasKey(kStartKey));
}

TEST_F(HalfPriceCard, ACardThatRanOutWhileClosedEndsAtTheFirstTick) {
  PlayerPrefs::UseInMemory();
  // A start at 11:00 with 1800 s ran out at 11:30, and the fixture's clock says 12:00.
  PlayerPrefs::SetString(kStartKey, std::to_string(DateTime(2026, 3, 10, 11, 0, 0).Ticks() * 10000));
  PlayerPrefs::SetInt(kDurationKey, 1800);
  Launch game;
  game.Step(1.05);
  // Resuming does not check for expiry, so half price returns briefly until the first tick ends
  // the card.
  EXPECT_EQ(game.data->HintCostMultiply(), 0.5f);
  game.Step(0.15);
  EXPECT_EQ(game.data->HintCostMultiply(), 1.0f);
  EXPECT_EQ(game.label.m, -1) << "an expired card shows no time";
  EXPECT_FALSE(PlayerPrefs::HasKey(kStartKey));
}

TEST_F(HalfPriceCard, StartingAgainKeepsTheStartAndAStartThatIsNoNumberRestartsFromNow) {
  PlayerPrefs::UseInMemory();
  Launch game;
  game.data->StartHalfPriceCountdown(600);
  const std::string start = PlayerPrefs::GetString(kStartKey);
  game.Wait(100);
  // A second start replaces the duration but not the start: 3700 - 100 = 3600 s remain.
  game.data->StartHalfPriceCountdown(3700);
  EXPECT_EQ(PlayerPrefs::GetString(kStartKey), start);
  game.Step(0.15);
  EXPECT_EQ(game.label.m, 0);  // 3600 s left: only the minutes within the hour
  EXPECT_EQ(game.label.s, 0);

  // Leading digits alone do not make a valid start, as "12ab" shows, nor does a number too large
  // for 64 bits. The start becomes the current time, so the full 120 s show as 2:00.
  for (const char* bad : {"", "12ab", "soon", "99999999999999999999999"}) {
    SCOPED_TRACE(bad);
    PlayerPrefs::SetString(kStartKey, bad);
    game.data->StartHalfPriceCountdown(120);
    EXPECT_EQ(PlayerPrefs::GetString(kStartKey), std::to_string(GUICountDown::NowTicks()));
    game.Step(0.15);
    EXPECT_EQ(game.label.m, 2);
    EXPECT_EQ(game.label.s, 0);
  }
}

using ProgressDurability = HalfPriceCard;

TEST_F(ProgressDurability, WritesAreInTheStoreFileBeforeTheyReturn) {
  const std::string path = StorePath();
  ASSERT_TRUE(PlayerPrefs::Open(path));
  Engine engine;
  testing::ContentRoot content;
  content.WriteLevels("en", testing::ContentRoot::NumberedLevels(12));
  content.WriteCatalogue({{"en", testing::kTwelveLevelCatalogue}});
  // The stored progress is seeded before the objects below are created and run their first frame,
  // so the game begins at level 5 of 12.
  PlayerPrefs::SetInt("current_unlock_level", 5);
  PlayerPrefs::SetInt("en_last_playing_order", 5);
  SceneObject::Create("LevelData")->AddComponent<LevelData>();
  SceneObject::Create("ChapterData")->AddComponent<ChapterData>();
  auto* data = SceneObject::Create("GameData")->AddComponent<GameData>();
  auto* holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
  engine.Step(0.05);
  // Completing level 5 moves both stored level numbers to 6 and counts one finished game.
  holder->saveCompletedLevelInfo();
  data->StartHalfPriceCountdown(600);

  // A second reader of the file sees the writes while the game still has it open: a kill now loses nothing.
  auto reader = SqlitePrefsBackend::Open(path);
  ASSERT_TRUE(reader);
  const auto intAt = [&](const char* key) {
    auto value = reader->Get(key);
    // An absent key and a value that is not an int both read as -1, which none of the expectations
    // below accept.
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : -1;
  };
  EXPECT_EQ(intAt("current_unlock_level"), 6);
  EXPECT_EQ(intAt("en_last_playing_order"), 6);
  EXPECT_EQ(intAt("Complete_Game_Count"), 1);
  EXPECT_EQ(intAt("cound_down_time"), 600);
  EXPECT_TRUE(reader->Get("count_down_for_half_price").has_value());
}

}  // namespace
}  // namespace tavlo
