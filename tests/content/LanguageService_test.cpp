// Tests of the language service: the start-up language, applying a language, text files and lookups,
// and the change event's subscriptions from several threads.
#include "content/LanguageService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "content/LanguageFixtures.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {
namespace {

using testing::LanguageContent;
using testing::LocaleEnvironment;

// Every test starts with an empty store and no service yet, as a new process would.
class LanguageServiceTest : public ::testing::Test {
 protected:
  // The store is emptied before the service is reset, so the first use inside a test reads no
  // saved language. The fixture's members are built before this runs: the temporary assets root
  // and the cleared locale variables are in place, and the probe is already counting.
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    LanguageService::ResetToFirstUse();
  }
  // GoogleTest calls this before it destroys the fixture's members, so the service is reset while
  // the temporary assets root still exists.
  void TearDown() override { LanguageService::Reset(); }

  // Counts the change event from now on.
  int Raises() const { return raises_; }
  LanguageContent content;
  LocaleEnvironment locale;

 private:
  int raises_ = 0;
  // Declared after raises_, so it is built later and destroyed first, and the handler can't touch
  // a dead counter. The subscription outlives ResetToFirstUse, which is why tests can reset the
  // service and keep counting.
  Subscription probe_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { ++raises_; });
};

// Each row plays one process start. The order tested is the stored language, then English if a
// coin balance shows an earlier player, then the locale variables. A stored 3 gives Spanish
// although LANG is Swedish.
TEST_F(LanguageServiceTest, StartsInTheStoredLanguageElseEnglishForOldPlayersElseTheDevicesLanguage) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> environment;
    // The number as the store holds it, which is the place in the language table: 0 is English, 1
    // German, 2 French, 3 Spanish. No value means the key is never written. The last row's 99
    // gives English, not the German of LANG, so a bad stored value does not fall through to the
    // device language.
    std::optional<int> storedLanguage;
    bool storedCoins;
    LanguageType expected;
  };
  const Case cases[] = {
      {"fresh install on a Swedish desktop", {{"LC_ALL", "sv_SE.UTF-8"}}, {}, false, LanguageType::SE},
      {"a coin balance but no language", {{"LANG", "de_DE.UTF-8"}}, {}, true, LanguageType::EN},
      {"the stored language wins", {{"LANG", "sv_SE.UTF-8"}}, 3, true, LanguageType::ES},
      {"nothing set", {}, {}, false, LanguageType::EN},
      {"LC_ALL before LANG", {{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, {}, false, LanguageType::EN},
      {"LC_MESSAGES before LANG",
       {{"LC_MESSAGES", "nb_NO.UTF-8"}, {"LANG", "de_DE"}},
       {},
       false,
       LanguageType::NO},
      {"LANGUAGE last, its first entry", {{"LANGUAGE", "ja:en"}}, {}, false, LanguageType::JP},
      {"an empty variable is skipped",
       {{"LC_ALL", ""}, {"LANG", "pl_PL.UTF-8"}},
       {},
       false,
       LanguageType::PL},
      {"a stored value outside the table", {{"LANG", "de_DE"}}, 99, false, LanguageType::EN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears all four variables for this row and, when the iteration ends, puts back what it
    // found. The fixture's own instance had already unset them, so no row sees another row's
    // locale.
    LocaleEnvironment scoped;
    for (const auto& [name, value] : c.environment) scoped.Set(name, value);
    // The store must be filled before the reset and the first read, because the start language is
    // chosen at that read. Emptying it here also removes the language the previous row saved.
    PlayerPrefs::UseInMemory();
    if (c.storedLanguage) PlayerPrefs::SetInt("language", *c.storedLanguage);
    if (c.storedCoins) PlayerPrefs::SetFloat("player_own_coins", 120);
    LanguageService::ResetToFirstUse();
    // Taken after the reset, so the single raise expected below comes from the first use of the
    // service.
    const int before = Raises();

    // This read is what starts the service, so it has to come before the checks of the store, the
    // flag and the counter.
    EXPECT_EQ(LanguageService::CurrentLanguage(), c.expected);
    // The chosen language is saved at once. The default of -1 is no language, so a missing entry
    // fails even in the rows that expect English, which is 0.
    EXPECT_EQ(PlayerPrefs::GetInt("language", -1), static_cast<int>(c.expected));
    EXPECT_FALSE(LanguageService::Instance().isFirstIn);
    // The first assignment always loads and announces, even of English.
    EXPECT_EQ(Raises(), before + 1);
  }
}

// The language part ends at '_', '-', '.', '@' or ':' and its case is ignored, so "ES_es" gives
// Spanish and "sv:de" Swedish. Anything not in the table gives English, as "zh_CN.UTF-8" does.
// "jp" and "se" are the game's own names and not locale codes, which are "ja" and "sv", so they
// give English too.
TEST_F(LanguageServiceTest, LocaleNamesMapToTheShippedLanguages) {
  const std::pair<const char*, LanguageType> cases[] = {
      {"sv_SE.UTF-8", LanguageType::SE},
      {"nb", LanguageType::NO},
      {"nn_NO", LanguageType::NO},
      {"no_NO", LanguageType::NO},
      {"C", LanguageType::EN},
      {"POSIX", LanguageType::EN},
      {"pt-BR", LanguageType::PT},
      {"ja_JP.eucJP", LanguageType::JP},
      {"th_TH@x", LanguageType::TH},
      {"ES_es", LanguageType::ES},
      {"cs_CZ", LanguageType::CS},
      {"hu", LanguageType::HU},
      {"da_DK", LanguageType::DA},
      {"fi_FI", LanguageType::FI},
      {"ru_RU.KOI8-R", LanguageType::RU},
      {"nl_BE", LanguageType::NL},
      {"it_CH", LanguageType::IT},
      {"de_AT", LanguageType::DE},
      {"fr_CA", LanguageType::FR},
      {"zh_CN.UTF-8", LanguageType::EN},
      {"", LanguageType::EN},
      {"sv:de", LanguageType::SE},
      {"jp", LanguageType::EN},
      {"se", LanguageType::EN},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(LanguageService::LanguageFromLocale(name), expected) << name;
  }
}

// The array is in enum order, so index 7 is both "pt" and LanguageType::PT. Each name must survive
// the round trip, since a name and its number stand for the same language.
TEST_F(LanguageServiceTest, LanguageNamesFollowTheTableAndFallBackToEnglish) {
  const char* names[] = {"en", "de", "fr", "es", "it", "nl", "da", "pt", "pl",
                         "se", "cs", "hu", "jp", "fi", "no", "ru", "th"};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(LanguageService::GetLanguageName(static_cast<LanguageType>(i)), names[i]);
    EXPECT_EQ(LanguageService::LanguageFromName(names[i]), static_cast<LanguageType>(i)) << names[i];
  }
  // The lookup by name is exact: other case, a locale code, a whole word or a first letter give no
  // value. Unlike GetLanguageName, it doesn't turn an unknown input into English.
  for (const char* other : {"", "EN", "sv", "english", "e"})
    EXPECT_FALSE(LanguageService::LanguageFromName(other)) << other;
  EXPECT_EQ(LanguageService::GetLanguageName(LanguageType::TH), "th");
  // Thai is 16, the last entry, so 17 and -1 are the nearest values outside the table on either
  // side.
  EXPECT_EQ(LanguageService::GetLanguageName(static_cast<LanguageType>(17)), "en");
  EXPECT_EQ(LanguageService::GetLanguageName(static_cast<LanguageType>(-1)), "en");
}

TEST_F(LanguageServiceTest, FolderNamesKeepTheConfigurationsOrder) {
  // The keys are not in alphabetical order, so a reader that sorted them would put "AA" first and
  // fail. The file is replaced before the first use because that is when it is read.
  content.WriteText("LocalizationConfig.json",
                    R"({"EN": "English", "DE": "German", "FR": "French", "AA": 5})");
  // Has to exist before Instance(), which reads the configuration and logs the warning.
  LogCapture log;
  LanguageService& service = LanguageService::Instance();
  // The entry with the number 5 keeps its place as an empty name, so the positions of the others
  // do not shift.
  EXPECT_EQ(service.LanguageNames, (std::vector<std::string>{"English", "German", "French", ""}));
  EXPECT_EQ(service.FolderName(LanguageType::DE), "German");
  EXPECT_EQ(service.FolderName(LanguageType::ES), "");
  EXPECT_TRUE(log.Contains("the folder of 'AA' is not a text", LogLevel::Warning));
}

TEST_F(LanguageServiceTest, AssigningTheCurrentLanguageAgainDoesNothingAfterTheFirstTime) {
  // Getting the instance already applies the start language, hence one raise before the test
  // assigns anything.
  LanguageService& service = LanguageService::Instance();
  ASSERT_EQ(Raises(), 1);
  ASSERT_EQ(service.GetStringByKey("Play", "?"), "play");

  // A reload would pick this up.
  content.WriteText("Localization/English/Game.json", R"({"Play": "changed"})");
  LanguageService::SetCurrentLanguage(LanguageType::EN);
  EXPECT_EQ(Raises(), 1);
  EXPECT_EQ(service.GetStringByKey("Play", "?"), "play");

  // A real change saves the new number, 1 for German, loads that language's files and raises the
  // event once more.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(Raises(), 2);
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::DE);
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 1);
  EXPECT_EQ(service.GetStringByKey("Play", "?"), "spielen");
  EXPECT_EQ(service.Files, (std::vector<std::string>{"Game", "Menu"}));
  EXPECT_EQ(service.GetFromFile("Menu", "Close", "?"), "Schließen");
}

TEST_F(LanguageServiceTest, MissingKeysAndFilesLogTheirWarningAndGiveTheFallback) {
  LanguageService& service = LanguageService::Instance();
  struct Case {
    std::string got;
    std::string warning;
  };
  // Starts after the service has loaded, so the three entries counted below come from the lookups
  // alone.
  LogCapture log;
  // A braced list is evaluated from left to right, so the lookups log in row order and entries[i]
  // belongs to cases[i]. GetStringByKey names the language's folder in its warning, while
  // GetFromFile names the file or the key.
  const Case cases[] = {
      {service.GetStringByKey("Nope", "fallback 1"), "Localization Key Not Found English : Nope "},
      {service.GetFromFile("Shop", "Play", "fallback 2"), "Localization File Not Found : Shop"},
      {service.GetFromFile("Menu", "Play", "fallback 3"), "Localization Key Not Found : Play"},
  };
  const std::vector<LogEntry> entries = log.entries();
  ASSERT_EQ(entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cases[i].got, "fallback " + std::to_string(i + 1));
    EXPECT_EQ(entries[i].level, LogLevel::Warning);
    EXPECT_EQ(entries[i].message, cases[i].warning);
  }
  EXPECT_EQ(service.GetFromFile("Game", "Play", "?"), "play");
}

// Files are taken in name order, so A is merged before B and its "Title" wins for GetStringByKey.
// GetFromFile still reaches B's own "Title". The number under "Count" is not a text and gives the
// fallback, the broken C is missing from Files, and notes.md is ignored for its extension.
TEST_F(LanguageServiceTest, DuplicateKeysKeepTheFirstFileAndBadFilesAreLeftOut) {
  content.WriteText("Localization/English/A.json", R"({"Title": "from A", "Only": "a"})");
  content.WriteText("Localization/English/B.json", R"({"Title": "from B", "Count": 3})");
  content.WriteText("Localization/English/C.json", "not json");
  content.WriteText("Localization/English/notes.md", R"({"Title": "from notes"})");
  LogCapture log;
  LanguageService& service = LanguageService::Instance();
  EXPECT_EQ(Raises(), 1);  // a bad file does not stop the others or the announcement
  EXPECT_EQ(service.Files, (std::vector<std::string>{"A", "B", "Game", "Menu"}));
  EXPECT_EQ(service.GetStringByKey("Title", "?"), "from A");
  EXPECT_EQ(service.GetFromFile("B", "Title", "?"), "from B");
  EXPECT_EQ(service.GetFromFile("B", "Count", "?"), "?");
  EXPECT_TRUE(log.Contains("Duplicate string : B : Title", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("C.json' is not a JSON object", LogLevel::Error));
}

TEST_F(LanguageServiceTest, ALanguageWithoutTextsIsAppliedAnnouncedAndAnswersFallbacks) {
  LanguageService& service = LanguageService::Instance();
  LogCapture log;
  // French is in the configuration but has no folder. The change still goes through, and the
  // English texts are removed so that they don't show up under the new language.
  LanguageService::SetCurrentLanguage(LanguageType::FR);
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::FR);
  EXPECT_EQ(Raises(), 2);
  EXPECT_TRUE(log.Contains("Localization Files Not Found : French", LogLevel::Error));
  EXPECT_TRUE(service.LanguageKeyValue.empty());
  EXPECT_EQ(service.GetStringByKey("Play", "Play"), "Play");

  // Without any configuration every language is such a language.
  content.WriteText("LocalizationConfig.json", "[]");
  LanguageService::ResetToFirstUse();
  LogCapture again;
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::FR);  // from the store
  EXPECT_TRUE(again.Contains("Localization Files Not Found : ", LogLevel::Error));
}

// The first handler removes the second and adds a late one while the event is being raised. The
// removed one is skipped in that same raise, and the added one waits for the next, after the
// handlers already there.
TEST_F(LanguageServiceTest, HandlersRunInSubscriptionOrderAcrossChangesDuringARaise) {
  LanguageDel event;
  std::vector<std::string> heard;
  // Both are declared before the first subscription because its handler captures them by
  // reference.
  Subscription second;
  Subscription late;
  Subscription first = event.Subscribe([&] {
    heard.push_back("first");
    second.Reset();  // removed before its turn: skipped
    late = event.Subscribe([&] { heard.push_back("late"); });
  });
  second = event.Subscribe([&] { heard.push_back("second"); });
  Subscription third = event.Subscribe([&] { heard.push_back("third"); });
  event();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
  heard.clear();
  // Without this, the next raise would run the first handler again and replace the late
  // subscription.
  first.Reset();
  event();
  EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
  EXPECT_EQ(event.listenerCount(), 2u);
}

TEST_F(LanguageServiceTest, SubscribingFromManyThreadsLosesNoHandler) {
  LanguageDel event;
  std::atomic<int> calls{0};
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  // One list per thread, created up front, so the threads can append without a lock between them.
  std::vector<std::vector<Subscription>> kept(kThreads);
  // Holds the threads back until all have been started, so that their subscriptions overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kRounds; ++i) {
        // Unsubscribes at the end of each round, so adding and removing mix. If one stayed behind,
        // the last raise would add 1000000 and the total would be plainly wrong.
        Subscription dropped = event.Subscribe([&] { calls += 1000000; });
        kept[static_cast<size_t>(t)].push_back(event.Subscribe([&] { ++calls; }));
      }
    });
  }
  go = true;
  for (int i = 0; i < 50; ++i) event();  // the main thread raises meanwhile
  // After the joins nothing changes the event any more, so the count is exact: 4 threads with 300
  // kept handlers each make 1200.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(event.listenerCount(), static_cast<size_t>(kThreads * kRounds));
  // The raises during the threads' work reached an unknown number of handlers, so counting starts
  // again for one final raise.
  calls = 0;
  event();
  EXPECT_EQ(calls, kThreads * kRounds);
}

}  // namespace
}  // namespace tavlo
