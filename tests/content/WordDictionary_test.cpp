// Tests of the word dictionary: bonus-word rules, the worker-built set and its publication, the found
// list in the store, and the meaning table.
#include "progress/WordDictionary.h"

#include <gtest/gtest.h>

#include <future>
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
#include "uikit/GameEventController.h"

namespace tavlo {
namespace {

using testing::ContentRoot;
using testing::MakeZip;

constexpr const char* kMeanings = R"({"meaningItems": [
  {"Word": "cat", "PartOfSpeechMeanings": [
    {"PartOfSpeech": "noun", "MeaningList": ["A", "B"]},
    {"PartOfSpeech": "verb", "MeaningList": ["C"]}]},
  {"Word": "dog"},
  {"Word": "cat", "PartOfSpeechMeanings": [{"PartOfSpeech": "noun", "MeaningList": ["second entry"]}]}
]})";

// Holds every worker back until Release, so a test sees the moments before a set is published.
class WorkerGate {
 public:
  WorkerGate() {
    std::shared_future<void> opened = open_.get_future().share();
    WordDictionary::beforeWorkerBuild = [opened] { opened.wait(); };
  }
  ~WorkerGate() {
    Release();
    WordDictionary::beforeWorkerBuild = nullptr;
  }
  void Release() {
    if (!released_) open_.set_value();
    released_ = true;
  }

 private:
  std::promise<void> open_;
  bool released_ = false;
};

class WordDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    WriteBonus("en", "CAT\r\nDOG\n\n\rAT\nCAT\r\n");
    WriteBonus("de", "katze\nhund\növ\nöl\nüber\ncat\n");
    WriteBonus("fr", "chat\nchien\n");
    WriteBonus("jp", "ねこ\nいぬ\nコーヒー\n");
    WriteBonus("th", "กุ้ง\nช้าง\n");
    content.WriteResource("Data/word_meanings",
                          MakeZip({{"word_meanings.json", kMeanings}}, {content.password()}));
  }
  void TearDown() override {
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
    dictionary->JoinWorkers();
    EXPECT_EQ(dictionary->Match(c.word), c.bonus);
  }
}

TEST_F(WordDictionaryTest, TheSplitDropsEmptyLinesAndCollapsesDuplicates) {
  EXPECT_EQ(WordDictionary::SplitBonusWords("CAT\r\nDOG\n\n\rCAT\r"), (BonusWordSet{"CAT", "DOG"}));
  EXPECT_EQ(WordDictionary::SplitBonusWords("\r\n\n"), BonusWordSet{});
  EXPECT_EQ(WordDictionary::SplitBonusWords("EMU"), BonusWordSet{"EMU"});
}

TEST_F(WordDictionaryTest, ASwipeBeforeTheFirstSetIsPublishedIsCheckedAgainstTheWholeFile) {
  WorkerGate gate;
  dictionary = SceneObject::Create("WordDictionary")->AddComponent<WordDictionary>();
  ASSERT_EQ(dictionary->AllLevelBonusWord(), nullptr);  // the worker is held back
  EXPECT_TRUE(dictionary->Match("DOG"));
  const auto built = dictionary->AllLevelBonusWord();
  ASSERT_NE(built, nullptr);
  gate.Release();
  dictionary->JoinWorkers();
  // The worker found the set built from the same text and left it alone.
  EXPECT_EQ(dictionary->AllLevelBonusWord(), built);
}

TEST_F(WordDictionaryTest, ALanguageChangeKeepsTheOldSetAnsweringUntilTheNewOneIsPublished) {
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  Create();
  dictionary->JoinWorkers();
  ASSERT_TRUE(dictionary->Match("HUND"));
  const auto german = dictionary->AllLevelBonusWord();
  {
    WorkerGate gate;
    LanguageService::SetCurrentLanguage(LanguageType::FR);
    EXPECT_EQ(*dictionary->bonusWordString(), "chat\nchien\n");
    EXPECT_EQ(dictionary->AllLevelBonusWord(), german);
    EXPECT_TRUE(dictionary->Match("HUND"));
    EXPECT_FALSE(dictionary->Match("CHAT"));
    // A second change before the first build ran: only the newest text may end up published.
    LanguageService::SetCurrentLanguage(LanguageType::JP);
    LanguageService::SetCurrentLanguage(LanguageType::FR);
    gate.Release();
    dictionary->JoinWorkers();
  }
  EXPECT_TRUE(dictionary->Match("CHAT"));
  EXPECT_FALSE(dictionary->Match("HUND"));
}

TEST_F(WordDictionaryTest, AnUnreadableFileMeansNoBonusWords) {
  content.WriteResource("Data/Bonus/en_dict", MakeZip({{"en_dict.txt", "CAT\n"}}, {"wrong-password"}));
  LogCapture log;
  Create();
  EXPECT_EQ(*dictionary->bonusWordString(), "");
  EXPECT_FALSE(dictionary->Match("CAT"));
  EXPECT_TRUE(log.Contains("[ZipUtility.UnzipFile]: "));
}

TEST_F(WordDictionaryTest, FoundWordsRoundTripThroughTheStore) {
  GameEventController* hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
  int reveals = 0;
  Subscription s = hub->onBonusWordReveal.Subscribe([&] { ++reveals; });
  PlayerPrefs::SetString(GameData::bonusDictionaryWordKey(), "WORD");
  Create();
  EXPECT_EQ(dictionary->playerDiscoveredBonusWord, (std::vector<std::string>{"WORD"}));

  EXPECT_TRUE(dictionary->isNewMatchWord("DOG"));
  dictionary->AddWord("DOG");
  EXPECT_FALSE(dictionary->isNewMatchWord("DOG"));
  EXPECT_TRUE(dictionary->isNewMatchWord("dog"));
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(PlayerPrefs::GetString(GameData::bonusDictionaryWordKey()), "WORD,DOG");

  dictionary->playerDiscoveredBonusWord.clear();
  dictionary->SaveLastResourdBonusWord();
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::bonusDictionaryWordKey()));

  // The daily twin is another key; an enabled AccessWordDictionary reloads from the current one.
  PlayerPrefs::SetString(GameData::bonusDictionaryWordKey(), "ONE,TWO");
  SceneObject* screen = SceneObject::Create("Screen");
  screen->SetActive(false);
  screen->AddComponent<AccessWordDictionary>();
  screen->SetActive(true);
  EXPECT_EQ(dictionary->playerDiscoveredBonusWord, (std::vector<std::string>{"ONE", "TWO"}));
}

TEST_F(WordDictionaryTest, TheWordCheckAsksTheDictionaryWhileItLives) {
  Create();
  dictionary->JoinWorkers();
  EXPECT_EQ(&BonusWordCheck::Dictionary(), static_cast<IBonusWordDictionary*>(dictionary));
  EXPECT_TRUE(BonusWordCheck::Dictionary().Match("CAT"));
  DestroyImmediate(dictionary->gameObject);
  dictionary = nullptr;
  EXPECT_FALSE(BonusWordCheck::Dictionary().Match("CAT"));
}

TEST_F(WordDictionaryTest, DescriptionsNumberTheSensesAcrossTheEntry) {
  LogCapture log;
  Create();
  partOfSpeechMeanings* cat = dictionary->FindMeaning("CAT");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->Description(), "1.(noun) A\n\n2.(noun) B\n\n3.(verb) C\n\n");
  EXPECT_EQ(cat->Description(), cat->_description);
  partOfSpeechMeanings* dog = dictionary->FindMeaning("dog");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->Description(), "");
  EXPECT_EQ(dictionary->FindMeaning("emu"), nullptr);
  EXPECT_EQ(dictionary->AllWordDictionary.size(), 2u);
  EXPECT_TRUE(log.Contains("1 headwords appear more than once", LogLevel::Warning));
}

TEST(WordDictionaryMeanings, ValuesOfTheWrongTypeAreLeftOutAndCounted) {
  AllMeaning all;
  int mistyped = 0;
  ASSERT_TRUE(AllMeaning::Parse(
      R"({"meaningItems": [{"Word": 5}, 3, {"Word": "emu", "PartOfSpeechMeanings": [{"MeaningList": ["a", 1]}]}]})",
      all, &mistyped));
  EXPECT_EQ(mistyped, 3);
  ASSERT_EQ(all.meaningItems.size(), 2u);
  EXPECT_EQ(all.meaningItems[0].Word, "");
  EXPECT_EQ(all.meaningItems[1].PartOfSpeechMeanings.at(0).MeaningList, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(AllMeaning::Parse("[1, 2]", all));
  EXPECT_FALSE(AllMeaning::Parse("{", all));
}

}  // namespace
}  // namespace tavlo
