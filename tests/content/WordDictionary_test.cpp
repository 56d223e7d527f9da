// Tests of the word dictionary: bonus-word rules, the worker-built set and its publication, the found
// list in the store, and the meaning table.
#include "progress/WordDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "content/ContentArchives.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/MeaningTable.h"
#include "uikit/GameEventController.h"

namespace tavlo {
namespace {

using testing::ContentRoot;
using testing::MakeZip;

// Drives the word dictionary over small bonus-word files and a meaning table that the fixture
// writes as password-protected zips. Creating the component sets off a background worker, which
// publishes the raw text first and the split set after it. Most tests join that worker before they
// match a word, while others hold it at a static hook to see what the dictionary answers in
// between. The last two tests need no fixture and hand JSON straight to the meaning index and the
// meaning parser.
constexpr const char* kMeanings = R"({"meaningItems": [
  {"Word": "cat", "PartOfSpeechMeanings": [
    {"PartOfSpeech": "noun", "MeaningList": ["A", "B"]},
    {"PartOfSpeech": "verb", "MeaningList": ["C"]}]},
  {"Word": "dog"},
  {"Word": "cat", "PartOfSpeechMeanings": [{"PartOfSpeech": "noun", "MeaningList": ["second entry"]}]}
]})";

// Holds every worker back at one of the dictionary's hooks until Release, so a test sees the moments
// before a text or a set is published.
class WorkerGate {
 public:
  // A gate must exist before the dictionary is created or the language changed, since it only
  // holds workers that reach the hook after this assignment. The default hook stops a worker
  // before it has read any text; beforeWorkerIndex stops it once the text is published.
  explicit WorkerGate(std::function<void()>& hook = WordDictionary::beforeWorkerBuild) : hook_(hook) {
    // A shared future lets several workers wait on the one promise, and it stays ready once
    // opened, so a worker that arrives after Release passes straight through.
    std::shared_future<void> opened = open_.get_future().share();
    reached_ = reachedSignal_->promise.get_future();
    hook_ = [opened, signal = reachedSignal_] {
      // More than one worker may come through the hook, and setting a promise twice throws, so
      // only the first arrival signals.
      std::call_once(signal->once, [&] { signal->promise.set_value(); });
      opened.wait();
    };
  }
  // Leaving the scope opens the gate even when a failed ASSERT returns early; otherwise a held
  // worker would wait forever.
  ~WorkerGate() {
    Release();
    hook_ = nullptr;
  }
  // Tests may call this before the destructor does, so the flag keeps the second call from setting
  // the promise again, which would throw.
  void Release() {
    if (!released_) open_.set_value();
    released_ = true;
  }
  // Blocks until a worker has reached the hook.
  void WaitUntilHeld() { reached_.wait(); }

 private:
  struct Signal {
    std::once_flag once;
    std::promise<void> promise;
  };
  std::function<void()>& hook_;
  std::promise<void> open_;
  // Held by shared pointer because std::function needs a callable it can copy, and neither a
  // once_flag nor a promise can be copied.
  std::shared_ptr<Signal> reachedSignal_ = std::make_shared<Signal>();
  std::future<void> reached_;
  bool released_ = false;
};

class WordDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    // Mixes CRLF, LF, a blank line and a stray CR, repeats CAT, and holds the two-letter AT, so
    // one file exercises the line splitting, the duplicates and the length rule.
    WriteBonus("en", "CAT\r\nDOG\n\n\rAT\nCAT\r\n");
    WriteBonus("de", "katze\nhund\növ\nöl\nüber\ncat\n");
    WriteBonus("fr", "chat\nchien\n");
    WriteBonus("jp", "ねこ\nいぬ\nコーヒー\n");
    WriteBonus("th", "กุ้ง\nช้าง\n");
    content.WriteResource("Data/word_meanings",
                          MakeZip({{"word_meanings.json", kMeanings}}, {content.password()}));
  }
  void TearDown() override {
    // A test that destroys the dictionary itself must set the pointer to null, or it would be
    // destroyed a second time here.
    if (dictionary) DestroyImmediate(dictionary->gameObject);
    ResetGameGlobals();
  }
  void WriteBonus(const std::string& language, const std::string& words) {
    content.WriteResource("Data/Bonus/" + language + "_dict",
                          MakeZip({{language + "_dict.txt", words}}, {content.password()}));
  }
  // A dictionary that has started (so it follows language changes).
  WordDictionary* Create() {
    dictionary = SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
    engine.Step(0.1);
    return dictionary;
  }

  Engine engine;
  ContentRoot content;
  WordDictionary* dictionary = nullptr;
};

TEST_F(WordDictionaryTest, BonusWordsNeedThreeLettersExceptInJapaneseAndAreLowerCasedOutsideEnglish) {
  struct Case {
    LanguageType language;
    const char* word;
    bool bonus;
  };
  const Case cases[] = {
      {LanguageType::EN, "CAT", true},
      {LanguageType::EN, "AT", false},   // in the file, but too short
      {LanguageType::EN, "cat", false},  // English is looked up as it is
      {LanguageType::EN, "COW", false},
      {LanguageType::DE, "KATZE", true},
      {LanguageType::DE, "HUND", true},
      {LanguageType::DE, "ÜBER", true},
      {LanguageType::DE, "ÖV", false},  // two letters in three bytes
      {LanguageType::DE, "CAT", true},
      {LanguageType::DE, "DOG", false},
      {LanguageType::JP, "ねこ", true},
      {LanguageType::JP, "ね", false},
      {LanguageType::FR, "CHAT", true},
      // Katakana has no case: a loanword is looked up as it is spelled.
      {LanguageType::JP, "コーヒー", true},
      {LanguageType::JP, "こーひー", false},
      // Letters are counted as their blocks show them: a consonant with its marks is one.
      {LanguageType::TH, "ช้าง", true},
      {LanguageType::TH, "กุ้ง", false},  // two letters in four code points
  };
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(LanguageService::GetLanguageName(c.language)) + " " + c.word);
    LanguageService::SetCurrentLanguage(c.language);
    // The change of language builds its set in the background and the old set answers until then,
    // so without the join a case could be checked against the previous language.
    dictionary->JoinWorkers();
    EXPECT_EQ(dictionary->Match(c.word), c.bonus);
  }
}

TEST_F(WordDictionaryTest, TheSplitDropsEmptyLinesAndCollapsesDuplicates) {
  // Both CR and LF end a line. This text splits into CAT, DOG, CAT and four empty pieces; the
  // empty ones are dropped and the set keeps CAT once.
  EXPECT_EQ(WordDictionary::SplitBonusWords("CAT\r\nDOG\n\n\rCAT\r"), (BonusWordSet{"CAT", "DOG"}));
  EXPECT_EQ(WordDictionary::SplitBonusWords("\r\n\n"), BonusWordSet{});
  // The last word counts even with no line end after it.
  EXPECT_EQ(WordDictionary::SplitBonusWords("EMU"), BonusWordSet{"EMU"});
}

TEST_F(WordDictionaryTest, ASwipeBeforeTheFirstSetIsPublishedIsCheckedWithoutWaitingForTheWorker) {
  struct Case {
    const char* word;
    bool bonus;
  };
  // Words of the file, words that are only parts of its lines, and too short a word.
  const Case cases[] = {{"DOG", true},   {"CAT", true},  {"COW", false}, {"DO", false},
                        {"CATS", false}, {"ATC", false}, {"AT", false}};
  {
    // The worker is held before it reads: there is no text yet, so nothing is a bonus word.
    WorkerGate gate;
    // Made without Create, so no engine step runs: adding the component is enough to start the
    // worker.
    dictionary = SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
    EXPECT_FALSE(dictionary->Match("DOG"));
    EXPECT_EQ(dictionary->AllLevelBonusWord(), nullptr);
  }
  // The gate opened at the end of the block. The first worker has to finish before the next gate
  // takes a hook, and a fresh dictionary is then needed because this one has already published its
  // set.
  dictionary->JoinWorkers();
  DestroyImmediate(dictionary->gameObject);
  {
    // Held with the text read and the build's lock taken: the text answers, and the frame does not
    // wait for the lock.
    WorkerGate gate(WordDictionary::beforeWorkerIndex);
    dictionary = SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
    // Without this wait the text might not be published yet, and the checks below would depend on
    // timing.
    gate.WaitUntilHeld();
    EXPECT_EQ(*dictionary->bonusWordString(), "CAT\r\nDOG\n\n\rAT\nCAT\r\n");
    // Matching against the raw text has to respect line bounds: DO is only the start of a line,
    // CATS runs past one, and ATC appears only if the break between AT and CAT is ignored.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.word);
      EXPECT_EQ(dictionary->Match(c.word), c.bonus);
    }
    EXPECT_EQ(dictionary->AllLevelBonusWord(), nullptr);
  }
  dictionary->JoinWorkers();
  ASSERT_NE(dictionary->AllLevelBonusWord(), nullptr);
  // The built set must give the same answers as the text did, so a swipe is judged alike before
  // and after publication.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("built: ") + c.word);
    EXPECT_EQ(dictionary->Match(c.word), c.bonus);
  }
}

TEST_F(WordDictionaryTest, ALanguageChangeKeepsTheOldSetAnsweringUntilTheNewOneIsPublished) {
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  Create();
  dictionary->JoinWorkers();
  ASSERT_TRUE(dictionary->Match("HUND"));
  // Kept to show later that the published set is still this very one while the French build is
  // held.
  const auto german = dictionary->AllLevelBonusWord();
  {
    WorkerGate gate(WordDictionary::beforeWorkerIndex);
    LanguageService::SetCurrentLanguage(LanguageType::FR);
    gate.WaitUntilHeld();
    EXPECT_EQ(*dictionary->bonusWordString(), "chat\nchien\n");
    EXPECT_EQ(dictionary->AllLevelBonusWord(), german);
    EXPECT_TRUE(dictionary->Match("HUND"));
    // CHAT is in the text already published, yet it does not match: the raw text answers only
    // while there is no set at all, and here the German set still stands.
    EXPECT_FALSE(dictionary->Match("CHAT"));
    // A second change before the first build ran: only the newest text may end up published.
    LanguageService::SetCurrentLanguage(LanguageType::JP);
    LanguageService::SetCurrentLanguage(LanguageType::FR);
    // The gate must open before the join inside this block, because joining a worker that is still
    // held would never return.
    gate.Release();
    dictionary->JoinWorkers();
  }
  EXPECT_TRUE(dictionary->Match("CHAT"));
  EXPECT_FALSE(dictionary->Match("HUND"));
}

TEST_F(WordDictionaryTest, AnUnreadableFileMeansNoBonusWords) {
  // Replaces the archive from SetUp before the worker can read it. The file does hold CAT, so a
  // match would show that it had been opened after all.
  content.WriteResource("Data/Bonus/en_dict", MakeZip({{"en_dict.txt", "CAT\n"}}, {"wrong-password"}));
  LogCapture log;
  Create();
  dictionary->JoinWorkers();
  // A failed read still publishes a text, an empty one, so the pointer can be followed after the
  // join.
  EXPECT_EQ(*dictionary->bonusWordString(), "");
  EXPECT_FALSE(dictionary->Match("CAT"));
  EXPECT_TRUE(log.Contains("[ZipUtility.UnzipFile]: "));
}

TEST_F(WordDictionaryTest, FoundWordsRoundTripThroughTheStore) {
  GameEventController* hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
  int reveals = 0;
  Subscription s = hub->onBonusWordReveal.Subscribe([&] { ++reveals; });
  // Stored before the dictionary exists, because the found list is loaded from the store as it is
  // created.
  PlayerPrefs::SetString(GameData::bonusDictionaryWordKey(), "WORD");
  Create();
  EXPECT_EQ(dictionary->playerDiscoveredBonusWord, (std::vector<std::string>{"WORD"}));

  EXPECT_TRUE(dictionary->isNewMatchWord("DOG"));
  dictionary->AddWord("DOG");
  EXPECT_FALSE(dictionary->isNewMatchWord("DOG"));
  // Found words are compared exactly, so the same word in another case still counts as new.
  EXPECT_TRUE(dictionary->isNewMatchWord("dog"));
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(PlayerPrefs::GetString(GameData::bonusDictionaryWordKey()), "WORD,DOG");

  dictionary->playerDiscoveredBonusWord.clear();
  // Saving an empty list removes the key instead of storing an empty text.
  dictionary->SaveLastResourdBonusWord();
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::bonusDictionaryWordKey()));

  // The daily twin is another key; an enabled AccessWordDictionary reloads from the current one.
  PlayerPrefs::SetString(GameData::bonusDictionaryWordKey(), "ONE,TWO");
  SceneObject* screen = SceneObject::Create("Screen");
  screen->SetActive(false);
  screen->AddComponent<AccessWordDictionary>();
  screen->SetActive(true);
  // The list was cleared above, so these words can only have come from the store when the screen
  // was switched on.
  EXPECT_EQ(dictionary->playerDiscoveredBonusWord, (std::vector<std::string>{"ONE", "TWO"}));
}

TEST_F(WordDictionaryTest, TheWordCheckAsksTheDictionaryWhileItLives) {
  Create();
  dictionary->JoinWorkers();
  EXPECT_EQ(&BonusWordCheck::Dictionary(), static_cast<IBonusWordDictionary*>(dictionary));
  EXPECT_TRUE(BonusWordCheck::Dictionary().Match("CAT"));
  DestroyImmediate(dictionary->gameObject);
  dictionary = nullptr;
  // With the dictionary gone the check still returns a usable object, one that finds no bonus
  // words.
  EXPECT_FALSE(BonusWordCheck::Dictionary().Match("CAT"));
}

TEST_F(WordDictionaryTest, DescriptionsNumberTheSensesAcrossTheEntry) {
  LogCapture log;
  Create();
  partOfSpeechMeanings* cat = dictionary->FindMeaning("CAT");
  ASSERT_NE(cat, nullptr);
  // Numbers run on from one part of speech to the next: the noun's A and B take 1 and 2, so the
  // verb's C is 3, not 1.
  EXPECT_EQ(cat->Description(), "1.(noun) A\n\n2.(noun) B\n\n3.(verb) C\n\n");
  EXPECT_EQ(cat->Description(), cat->_description);
  partOfSpeechMeanings* dog = dictionary->FindMeaning("dog");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->Description(), "");
  EXPECT_EQ(dictionary->FindMeaning("emu"), nullptr);
  // Only found entries are kept: cat and dog make two, and the failed lookup of emu adds nothing.
  EXPECT_EQ(dictionary->AllWordDictionary.size(), 2u);
  EXPECT_TRUE(log.Contains("1 headwords appear more than once", LogLevel::Warning));
}

TEST_F(WordDictionaryTest, TheMeaningTableIsReadWhenAMeaningIsFirstAskedFor) {
  Create();
  EXPECT_EQ(dictionary->MeaningCount(), 0u);
  ASSERT_NE(dictionary->FindMeaning("dog"), nullptr);
  // The table lists cat twice, so its three entries give two headwords.
  EXPECT_EQ(dictionary->MeaningCount(), 2u);
  EXPECT_EQ(dictionary->AllWordDictionary.size(), 1u);  // only the entry looked up is read
  // Both spellings lead to the same object, not to two equal copies.
  EXPECT_EQ(dictionary->FindMeaning("DOG"), dictionary->FindMeaning("dog"));
}

TEST(WordDictionaryMeanings, TheIndexFindsEachEntrysObjectAndHeadword) {
  struct Case {
    const char* name;
    const char* document;
    bool object;           // read as a JSON object at all
    const char* headword;  // looked up
    // This is the raw slice of the document, so escapes stay as written here although the headword
    // is compared in decoded form.
    const char* entry;     // the entry's text found for it ("" for none)
    size_t size;           // headwords indexed
    // Holds notEntries, then duplicates. In the case of values that are no entries, the three
    // objects all end up with the empty headword: the first is indexed and the other two count as
    // duplicates.
    MeaningTable::Report report;
  };
  const Case cases[] = {
      {"plain",
       R"({"meaningItems":[{"Word":"cat"},{"Word":"dog","x":1}]})",
       true,
       "dog",
       R"({"Word":"dog","x":1})",
       2,
       {}},
      {"escaped headword",
       R"({"meaningItems":[{"Word":"caf\u00e9 \"x\"\\"}]})",
       true,
       "caf\xc3\xa9 \"x\"\\",
       R"({"Word":"caf\u00e9 \"x\"\\"})",
       1,
       {}},
      {"brackets inside texts and deeper values",
       R"({"a":{"b":["}]",{"c":"{"}]},"meaningItems":[
        {"PartOfSpeechMeanings":[{"MeaningList":["]}"]}],"Word":"emu"}],"z":[true,null,-1.5e3]})",
       true,
       "emu",
       R"({"PartOfSpeechMeanings":[{"MeaningList":["]}"]}],"Word":"emu"})",
       1,
       {}},
      {"first of a repeated headword",
       R"({"meaningItems":[{"Word":"a","n":1},{"Word":"a","n":2}]})",
       true,
       "a",
       R"({"Word":"a","n":1})",
       1,
       {0, 1}},
      {"values that are no entries",
       R"({"meaningItems":[3,{"Word":5},"x",{"Word":null},{}]})",
       true,
       "",
       R"({"Word":5})",
       1,
       {3, 2}},
      {"no meaning items", R"( {"other": []} )", true, "cat", "", 0, {}},
      {"items that are no array", R"({"meaningItems": 7})", true, "cat", "", 0, {1, 0}},
      {"an array", "[1, 2]", false, "cat", "", 0, {}},
      {"cut short", R"({"meaningItems":[{"Word":"cat"})", false, "cat", "", 0, {}},
      {"text after the object", R"({"meaningItems":[]} x)", false, "cat", "", 0, {}},
      {"a missing comma", R"({"meaningItems":[{"Word":"cat"} {"Word":"dog"}]})", false, "cat", "", 0, {}},
      {"a bad escape", R"({"meaningItems":[{"Word":"c\qt"}]})", false, "cat", "", 0, {}},
      {"a lone surrogate", R"({"meaningItems":[{"Word":"\udc00"}]})", false, "cat", "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeaningTable table;
    MeaningTable::Report report;
    EXPECT_EQ(table.Load(c.document, &report), c.object);
    // A document that fails to load must leave nothing behind: the one cut short has a complete
    // cat entry, yet the size stays 0 and the lookup gives an empty text.
    EXPECT_EQ(table.size(), c.size);
    EXPECT_EQ(table.Find(c.headword), c.entry);
    if (c.object) {
      EXPECT_EQ(report.notEntries, c.report.notEntries);
      EXPECT_EQ(report.duplicates, c.report.duplicates);
    }
  }
}

TEST(WordDictionaryMeanings, ValuesOfTheWrongTypeAreLeftOutAndCounted) {
  AllMeaning all;
  int mistyped = 0;
  ASSERT_TRUE(AllMeaning::Parse(
      R"({"meaningItems": [{"Word": 5}, 3, {"Word": "emu", "PartOfSpeechMeanings": [{"MeaningList": ["a", 1]}]}]})",
      all, &mistyped));
  // The three are the number given as a Word, the bare 3 among the items, and the 1 in the meaning
  // list.
  EXPECT_EQ(mistyped, 3);
  // The bare 3 is dropped, but the object whose Word has the wrong type stays as an entry with an
  // empty Word.
  ASSERT_EQ(all.meaningItems.size(), 2u);
  EXPECT_EQ(all.meaningItems[0].Word, "");
  EXPECT_EQ(all.meaningItems[1].PartOfSpeechMeanings.at(0).MeaningList, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(AllMeaning::Parse("[1, 2]", all));
  EXPECT_FALSE(AllMeaning::Parse("{", all));
}

}  // namespace
}  // namespace tavlo
