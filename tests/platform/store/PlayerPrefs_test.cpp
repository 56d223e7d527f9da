// Tests of PlayerPrefs: typed values and defaults, deletion, persistence, and refused writes.
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PrefsBackend.h"
#include "platform/store/StoreSandbox.h"

namespace tavlo {
namespace {

using testing::StoreSandbox;

// Defaults no case stores, so a wrong "found" is visible.
constexpr int kIntDefault = -777;
// Floats are compared exactly below, so the default is a value a binary float holds without
// rounding, and none of the typed cases stores it.
constexpr float kFloatDefault = 8.25f;
const std::string kStringDefault = "<default>";

// The key has to be unique within the table: every case is written to one store before the first
// is checked, so a repeated key would make the earlier case read the later value. The name only
// labels failures.
struct TypedCase {
  const char* name;
  std::string key;
  PrefValue value;
};

std::vector<TypedCase> TypedCases() {
  using namespace std::string_literals;
  // The s suffix gives a std::string that knows its length. "a\0b"s keeps all three bytes, while a
  // plain literal turned into a string would stop at the nul and test only "a".
  return {
      {"int zero", "zero", 0},
      {"int negative", "neg", -1},
      {"int min", "min", std::numeric_limits<int>::min()},
      {"int max", "max", std::numeric_limits<int>::max()},
      {"float fraction", "frac", 0.1f},
      {"float negative zero", "negzero", -0.0f},
      {"float that equals an int", "two", 2.0f},
      {"float largest", "fmax", std::numeric_limits<float>::max()},
      {"float smallest subnormal", "fsub", std::numeric_limits<float>::denorm_min()},
      {"float infinity", "finf", std::numeric_limits<float>::infinity()},
      {"float nan", "fnan", std::numeric_limits<float>::quiet_NaN()},
      {"string empty", "empty", ""s},
      {"string digits", "digits", "42"s},
      {"string quotes and sql", "sql", "it's \"quoted\"'); DROP TABLE prefs; --"s},
      {"string unicode", "unicode", "ありがとう ✓ ñ ไทย 😀"s},
      {"string embedded nul", "nul", "a\0b"s},
      {"string newline and tab", "ws", "line1\n\tline2\r\n"s},
      {"unicode key", "ключ 键 🔑", "value under a unicode key"s},
      {"key with quotes", "o'key \"x\"; --", 5},
      {"empty key", "", 3.5f},
      {"key with percent and underscore", "100%_done", 1},
  };
}

// A variant holds one alternative at a time, so at most one of these lookups is non-null and a
// call makes a single typed write.
void StoreValue(const std::string& key, const PrefValue& value) {
  if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
  if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

// Reads the key through all three getters: the stored type gives the value bit for bit, the
// other two give their defaults.
void ExpectStored(const std::string& key, const PrefValue& value) {
  // Checked apart from the getters, because a getter that returns its default cannot tell a
  // missing key from one stored with another type.
  EXPECT_TRUE(PlayerPrefs::HasKey(key));
  const int i = PlayerPrefs::GetInt(key, kIntDefault);
  const float f = PlayerPrefs::GetFloat(key, kFloatDefault);
  const std::string s = PlayerPrefs::GetString(key, kStringDefault);
  // No conversion between types is accepted: with 2.0f stored, GetInt must return -777 and not 2,
  // and the string "42" must not be parsed into 42.
  EXPECT_EQ(i, std::holds_alternative<int>(value) ? std::get<int>(value) : kIntDefault);
  EXPECT_EQ(s, std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : kStringDefault);
  if (auto* want = std::get_if<float>(&value)) {
    // NaN is unequal to itself, so an equality check would fail even for a value that was kept
    // correctly.
    if (std::isnan(*want)) {
      EXPECT_TRUE(std::isnan(f)) << f;
    } else {
      EXPECT_EQ(f, *want);
      // -0.0f == 0.0f is true, so the line above would pass if the minus sign were lost; only the
      // sign bit tells the two apart.
      EXPECT_EQ(std::signbit(f), std::signbit(*want));
    }
  } else {
    EXPECT_EQ(f, kFloatDefault);
  }
}

enum class StoreKind { Memory, FileReopened };

// Runs `write`, then `check` against the store; for the file store the check runs after the
// store was closed and opened again, so it sees only what reached the file.
template <typename Write, typename Check>
void ForEachStore(const StoreSandbox& sandbox, Write write, Check check) {
  // Both callables run twice, once per store, so they must not depend on state left by an earlier
  // pass. A failed ASSERT in here returns from this helper only: the rest of its work is skipped,
  // but the calling test goes on.
  for (StoreKind kind : {StoreKind::Memory, StoreKind::FileReopened}) {
    SCOPED_TRACE(kind == StoreKind::Memory ? "memory store" : "file store after reopen");
    if (kind == StoreKind::Memory) {
      PlayerPrefs::UseInMemory();
      write();
    } else {
      const std::string path = sandbox.path("typed.sqlite");
      // Tests call this helper several times with one sandbox, so the same path comes round again.
      // Without the removal, a key written by an earlier call would still be there in the next
      // one. Removing a file that does not exist is no error, which covers the first call.
      std::filesystem::remove(path);
      ASSERT_TRUE(PlayerPrefs::Open(path));
      write();
      PlayerPrefs::Close();
      ASSERT_TRUE(PlayerPrefs::Open(path));
    }
    check();
    // Ends each pass with no store open, so the file is not in use when a later call removes it.
    PlayerPrefs::Close();
  }
}

TEST(PlayerPrefs, TypedValuesRoundTripAndOtherTypesReadAsDefault) {
  StoreSandbox sandbox;
  const auto cases = TypedCases();
  ForEachStore(
      sandbox,
      [&] {
        // All cases go in before any is read back, so two keys that the store confused with each
        // other would show up as a wrong value.
        for (const auto& c : cases) StoreValue(c.key, c.value);
      },
      [&] {
        for (const auto& c : cases) {
          SCOPED_TRACE(c.name);
          ExpectStored(c.key, c.value);
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("never set"));
        // With no default given, a missing key reads as the zero value of the getter's type.
        EXPECT_EQ(PlayerPrefs::GetInt("never set"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("never set"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("never set"), "");
        EXPECT_EQ(PlayerPrefs::GetInt("never set", 9), 9);
        // Keys are exact bytes: no case folding, no trimming, no prefix matching.
        EXPECT_FALSE(PlayerPrefs::HasKey("ZERO"));
        EXPECT_FALSE(PlayerPrefs::HasKey("zero "));
        // As a SQL LIKE pattern this would match the stored key "100%_done"; as an exact key it
        // matches nothing.
        EXPECT_FALSE(PlayerPrefs::HasKey("100%"));
      });
}

TEST(PlayerPrefs, SettingAnotherTypeReplacesValueAndType) {
  StoreSandbox sandbox;
  struct Step {
    const char* name;
    // Only the last write may be visible at the end. After {7, 7.0f}, GetFloat gives 7.0f and
    // GetInt its default, although the numbers are equal.
    std::vector<PrefValue> writes;  // in order, all to one key
  };
  const std::vector<Step> steps = {
      {"int then float", {7, 7.0f}},
      {"float then int", {2.5f, 2}},
      {"int then string", {12, std::string("12")}},
      {"string then int", {std::string("hello"), 0}},
      {"string then float then string", {std::string("a"), 1.5f, std::string("b")}},
      {"same type overwritten", {1, 2, 3}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ForEachStore(
        sandbox,
        [&] {
          for (const auto& v : step.writes) StoreValue("k", v);
        },
        [&] { ExpectStored("k", step.writes.back()); });
  }
}

TEST(PlayerPrefs, DeleteKeyAndDeleteAll) {
  StoreSandbox sandbox;
  ForEachStore(
      sandbox,
      [] {
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetString("b", "two");
        PlayerPrefs::SetFloat("c", 3.0f);
        PlayerPrefs::DeleteKey("b");
        // The checks afterwards show that "a" and "c" are untouched by either deletion.
        PlayerPrefs::DeleteKey("not there");  // harmless
      },
      [] {
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("b"));
        EXPECT_EQ(PlayerPrefs::GetString("b", "gone"), "gone");
        EXPECT_EQ(PlayerPrefs::GetFloat("c"), 3.0f);
      });
  ForEachStore(
      sandbox,
      [] {
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetString("b", "two");
        PlayerPrefs::DeleteAll();
        // Written after the wipe, so it must survive: this catches a DeleteAll that is applied
        // late or out of order with the writes around it.
        PlayerPrefs::SetInt("after", 5);
      },
      [] {
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_FALSE(PlayerPrefs::HasKey("b"));
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 5);
      });
}

TEST(PlayerPrefs, FileStoreKeepsValuesAcrossSeveralReopens) {
  StoreSandbox sandbox;
  const std::string path = sandbox.path("prefs.sqlite");
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // Run 1 finds no counter, reads 0 and stores 1; run 2 reads 1 and stores 2; run 3 reads 2. A
    // value lost or written twice at any reopen breaks the sequence.
    EXPECT_EQ(PlayerPrefs::GetInt("launches"), run - 1);
    EXPECT_EQ(PlayerPrefs::HasKey("first run only"), run >= 2);
    PlayerPrefs::SetInt("launches", PlayerPrefs::GetInt("launches") + 1);
    if (run == 1) PlayerPrefs::SetString("first run only", "x");
    PlayerPrefs::Close();
  }
  // Opening a second file does not see the first one's values.
  ASSERT_TRUE(PlayerPrefs::Open(sandbox.path("other.sqlite")));
  EXPECT_FALSE(PlayerPrefs::HasKey("launches"));
}

TEST(PlayerPrefs, UseInMemoryStartsEmptyAndWritesNoFile) {
  StoreSandbox sandbox;
  // The folder is named but not created, so the last check of this test would notice anything that
  // the in-memory store put there.
  Application::SetPersistentDataPath(sandbox.path("data"));
  ASSERT_TRUE(PlayerPrefs::Open(sandbox.path("real.sqlite")));
  PlayerPrefs::SetInt("from file", 1);
  // Called while a file store is open: it replaces that store without an explicit Close, and none
  // of the file's values carry over.
  PlayerPrefs::UseInMemory();
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("from file"));
  PlayerPrefs::SetInt("memory only", 2);
  // A second call must drop the first in-memory store and begin again empty, not keep using it.
  PlayerPrefs::UseInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
  EXPECT_FALSE(std::filesystem::exists(sandbox.path("data")));
}

TEST(PlayerPrefs, UnopenedStoreWorksInMemoryAndWarnsOnce) {
  StoreSandbox sandbox;
  LogCapture log;
  // The sandbox closed PlayerPrefs in its constructor, which is what puts this test in the
  // unopened state.
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  PlayerPrefs::SetInt("x", 4);
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 4);
  PlayerPrefs::SetString("y", "z");
  // Two reads and two writes have gone to the unopened store by now, and together they may cause
  // just one warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("before a store was opened", LogLevel::Warning));
  // Values are being kept, yet the store still reports itself as not open; using the fallback does
  // not open anything.
  EXPECT_FALSE(PlayerPrefs::IsOpen());

  // A deliberately chosen store is not a mistake worth a warning.
  log.Clear();
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("x", 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Stores in memory but refuses writes while `failing` is set, the way a full disk would.
class RefusingBackend : public MemoryPrefsBackend {
 public:
  // Atomic, so a test can flip it even while another thread is inside one of the calls below.
  std::atomic<bool> failing{false};
  bool Set(std::string_view key, const PrefValue& value) override {
    // The flag is tested first, so a refused call never reaches the base class and the previously
    // accepted value stays readable through Get.
    return !failing && MemoryPrefsBackend::Set(key, value);
  }
  bool Delete(std::string_view key) override { return !failing && MemoryPrefsBackend::Delete(key); }
  bool DeleteAll() override { return !failing && MemoryPrefsBackend::DeleteAll(); }
  std::string lastError() const override { return failing ? "disk is full" : ""; }
};

// The player's play goes on while the store refuses it; the changes reach the store once it takes
// writes again.
TEST(PlayerPrefs, RefusedWritesAreKeptForThisRunAndRetried) {
  StoreSandbox sandbox;
  auto owned = std::make_unique<RefusingBackend>();
  // Ownership moves to PlayerPrefs on the next line. This pointer stays usable only while that
  // backend is installed, so the test must not open, close or replace the store before its last
  // use.
  RefusingBackend* backend = owned.get();
  PlayerPrefs::SetBackend(std::move(owned));
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::SetString("name", "old");
  EXPECT_TRUE(PlayerPrefs::CanSave());

  backend->failing = true;
  // Started after the accepted writes, so the error count further down covers the refused ones
  // alone.
  LogCapture log;
  PlayerPrefs::SetInt("coins", 25);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 25);
  EXPECT_FALSE(PlayerPrefs::CanSave());
  EXPECT_TRUE(log.Contains("'coins'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("disk is full", LogLevel::Error));

  // The type rule also holds for values the store has not accepted: once "coins" is a string,
  // GetInt falls back to its default of -1, not to 25 or 10.
  PlayerPrefs::SetString("coins", "type change");
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins"), "type change");
  PlayerPrefs::SetString("new key", "v");
  EXPECT_TRUE(PlayerPrefs::HasKey("new key"));
  PlayerPrefs::DeleteKey("name");
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  // Wipes values the backend still holds as well as ones it never received. The write that follows
  // must outlive it, so the retry has to leave "coins" at 30 and nothing else.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("new key"));
  PlayerPrefs::SetInt("coins", 30);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one report, not one per write";
  // The store behind still holds what it last accepted.
  EXPECT_EQ(backend->Get("coins"), PrefValue(10));
  EXPECT_EQ(backend->Get("name"), PrefValue(std::string("old")));

  backend->failing = false;
  // Waits at most ten seconds and returns true once the pending changes have landed.
  EXPECT_TRUE(PlayerPrefs::Flush(std::chrono::seconds(10)));
  EXPECT_TRUE(PlayerPrefs::CanSave());
  EXPECT_EQ(backend->Get("coins"), PrefValue(30));
  EXPECT_EQ(backend->Get("name"), std::nullopt);
  // This key was set and wiped while writes were refused, so the backend must not end up with it.
  EXPECT_EQ(backend->Get("new key"), std::nullopt);
}

TEST(PlayerPrefs, SetBackendShowsTheBackendsExistingValues) {
  StoreSandbox sandbox;
  auto backend = std::make_unique<MemoryPrefsBackend>();
  // Written to the backend before PlayerPrefs knows it, so the values can only be seen if
  // SetBackend loads what is already stored.
  backend->Set("level", 12);
  backend->Set("lang", std::string("th"));
  PlayerPrefs::SetBackend(std::move(backend));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "th");
}

// A store that cannot list its contents must not be used as if it were empty, or the game would
// write defaults over the player's values.
TEST(PlayerPrefs, UnlistableBackendIsNotWrittenTo) {
  class UnlistableBackend : public MemoryPrefsBackend {
   public:
    explicit UnlistableBackend(std::shared_ptr<int> writes) : writes_(std::move(writes)) {}
    // An empty optional means the listing failed, which differs from an empty map, the answer of a
    // store with no values.
    std::optional<PrefsMap> All() override { return std::nullopt; }
    bool Set(std::string_view key, const PrefValue& value) override {
      ++*writes_;
      return MemoryPrefsBackend::Set(key, value);
    }

   private:
    std::shared_ptr<int> writes_;
  };
  StoreSandbox sandbox;
  LogCapture log;
  // Outlives the backend, which PlayerPrefs may drop.
  auto writes = std::make_shared<int>(0);
  PlayerPrefs::SetBackend(std::make_unique<UnlistableBackend>(writes));
  EXPECT_TRUE(log.Contains("could not read the stored values", LogLevel::Error));
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  PlayerPrefs::SetInt("coins", 0);
  // The default differs from the stored 0, so this shows that the value was kept for this run and
  // not merely missing.
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
  EXPECT_EQ(*writes, 0);
}

// Records every transaction it is given; refuses them all, as a full disk would, while `failing`.
class RecordingBackend : public MemoryPrefsBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<std::vector<PrefsChanges>> writes) : writes_(std::move(writes)) {}
  std::atomic<bool> failing{false};
  PrefsWrite Write(const PrefsChanges& changes, std::chrono::steady_clock::time_point deadline) override {
    // Recorded before the refusal is decided, so the list also holds the attempts that failed.
    writes_->push_back(changes);
    if (failing) return PrefsWrite::Refused;
    return MemoryPrefsBackend::Write(changes, deadline);
  }
  std::string lastError() const override { return failing ? "disk is full" : ""; }

 private:
  std::shared_ptr<std::vector<PrefsChanges>> writes_;
};

std::vector<std::string> KeysOf(const PrefsChanges& changes) {
  std::vector<std::string> keys;
  // Deleted keys are listed along with set ones, in the iteration order of the map.
  for (const auto& [key, value] : changes.keys) keys.push_back(key);
  return keys;
}

// The store for one test: a recording backend installed, the transactions it was given.
struct Recorded {
  // Declared first, so it is built before the backend is installed and destroyed last. Its
  // constructor closes PlayerPrefs, which would otherwise drop the new backend. Its destructor
  // closes the store after the members below are gone; the backend's own shared pointer keeps the
  // record alive for a write made that late.
  StoreSandbox sandbox;
  std::shared_ptr<std::vector<PrefsChanges>> writes = std::make_shared<std::vector<PrefsChanges>>();
  RecordingBackend* backend = nullptr;
  Recorded() {
    auto owned = std::make_unique<RecordingBackend>(writes);
    backend = owned.get();
    PlayerPrefs::SetBackend(std::move(owned));
  }
};

TEST(PlayerPrefsBatch, ChangesAreReadAtOnceAndReachTheStoreAsOneWrite) {
  Recorded store;
  auto& writes = store.writes;
  RecordingBackend* backend = store.backend;
  // Gives the batch a stored key to delete. Being outside a batch it is a write of its own, which
  // is cleared from the record before the batch starts.
  PlayerPrefs::SetString("gone", "x");
  ASSERT_EQ(writes->size(), 1u);
  writes->clear();
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("coins", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    {
      PlayerPrefs::Batch inner;  // joins the outer one
      PlayerPrefs::SetString("layout", "CAT");
      PlayerPrefs::DeleteKey("gone");
    }
    EXPECT_TRUE(writes->empty()) << "an inner scope ending writes nothing";
    EXPECT_EQ(PlayerPrefs::GetString("layout"), "CAT");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    PlayerPrefs::SetInt("coins", 5);  // the newer value of a key wins
    // The store has not been given anything yet, although PlayerPrefs already reads back 5.
    EXPECT_EQ(backend->Get("coins"), std::nullopt);
  }
  ASSERT_EQ(writes->size(), 1u);
  // Four changes to three keys become one transaction: the two writes to "coins" collapse into one
  // entry, and the deletion of "gone" travels with the others.
  EXPECT_EQ(KeysOf(writes->front()), (std::vector<std::string>{"coins", "gone", "layout"}));
  EXPECT_EQ(backend->Get("coins"), PrefValue(5));
  EXPECT_EQ(backend->Get("layout"), PrefValue(std::string("CAT")));
  EXPECT_EQ(backend->Get("gone"), std::nullopt);

  // Outside a batch every change is its own write again.
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  // One write from the batch plus one for each of the two calls above.
  EXPECT_EQ(writes->size(), 3u);
}

TEST(PlayerPrefsBatch, ARefusedBatchLandsWholeOrNotAtAll) {
  Recorded store;
  auto& writes = store.writes;
  RecordingBackend* backend = store.backend;
  PlayerPrefs::SetInt("coins", 100);
  PlayerPrefs::SetInt("hinted", 0);
  // The setup wrote "coins" and "hinted" in separate transactions. Left in the record, each would
  // fail the pairing check at the end, with one key counted 1 and the other 0.
  writes->clear();

  backend->failing = true;
  LogCapture log;
  {
    PlayerPrefs::Batch batch;
    PlayerPrefs::SetInt("hinted", 1);
    PlayerPrefs::SetInt("coins", 90);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 90);
  EXPECT_FALSE(PlayerPrefs::CanSave());
  // Both old values must still be there: 90 beside a "hinted" of 0, or 100 beside 1, would be half
  // a batch.
  EXPECT_EQ(backend->Get("coins"), PrefValue(100));
  EXPECT_EQ(backend->Get("hinted"), PrefValue(0));
  // A transaction holding only this key passes the pairing check, since both counts are then 0. It
  // may not split the pair that is waiting ahead of it.
  PlayerPrefs::SetInt("other", 3);  // queued behind the batch

  backend->failing = false;
  EXPECT_TRUE(PlayerPrefs::Flush(std::chrono::seconds(10)));
  EXPECT_EQ(backend->Get("coins"), PrefValue(90));
  EXPECT_EQ(backend->Get("hinted"), PrefValue(1));
  EXPECT_EQ(backend->Get("other"), PrefValue(3));
  // No transaction the store was offered held one of the pair without the other.
  for (const PrefsChanges& w : *writes)
    EXPECT_EQ(w.keys.count("coins"), w.keys.count("hinted")) << ::testing::PrintToString(KeysOf(w));
}

}  // namespace
}  // namespace tavlo
