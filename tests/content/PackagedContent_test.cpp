// Checks of the packaged English content, read through the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "content/ChapterData.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LevelData.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

namespace tavlo {
namespace {

// Loads the packaged English content once; every check below reads from it.
class PackagedContent : public ::testing::Test {
 protected:
  // The settings come before the archives because they hold the archive password. The text is
  // cleared between archives so that each parser gets the content of one archive. If a word occurs
  // twice among the meanings, the later entry replaces the earlier.
  static void SetUpTestSuite() {
    Resources::Reset();
    Settings::Reset();
    ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
    std::string text;
    ASSERT_TRUE(DecryptLevelDataTool::UnzipFile("Data/Level/en_level", text));
    ASSERT_TRUE(LevelData::ParseNormalLevels(text, normal_));
    text.clear();
    ASSERT_TRUE(DecryptLevelDataTool::UnzipFile("Data/Level/en_level_Trivia", text));
    ASSERT_TRUE(LevelData::ParseTriviaLevels(text, trivia_));
    text.clear();
    ASSERT_TRUE(DecryptLevelDataTool::UnzipFile("Data/word_meanings", text));
    auto doc = nlohmann::json::parse(text);
    for (const auto& item : doc["meaningItems"]) meanings_[item["Word"].get<std::string>()] = item;
  }
  // The lists are static and would otherwise stay in memory until the program ends.
  static void TearDownTestSuite() {
    Settings::Reset();
    normal_.clear();
    trivia_.clear();
    meanings_.clear();
  }
  // Takes the level as non-const because LevelWords() may build and keep the word list on its
  // first call.
  static std::vector<int> Lengths(WordLevel& level) {
    std::vector<int> out;
    for (const auto& w : level.LevelWords()) out.push_back(static_cast<int>(w.size()));
    return out;
  }
  static inline WordLevelList normal_, trivia_;
  static inline std::map<std::string, nlohmann::json> meanings_;
};

// 2000 and 2400 are also the English limits that LevelData::MaxLevel gives, so a level exists for
// each number up to them.
TEST_F(PackagedContent, HoldsTheLevelCountsTheGameExpects) {
  EXPECT_GE(normal_.size(), 2000u);
  EXPECT_GE(trivia_.size(), 2400u);
  // The order of a trivia level is read from the file and could have gaps. The parser numbers the
  // normal levels itself, so they need no such check.
  for (size_t i = 0; i < trivia_.size(); ++i) ASSERT_EQ(trivia_[i]->order, static_cast<int32_t>(i + 1));
}

TEST_F(PackagedContent, LevelOneFitsTheTutorialLayout) {
  // Compared position by position, so the order of the words counts as well as their lengths.
  EXPECT_EQ(Lengths(*normal_[0]), (std::vector<int>{4, 4, 3}));
  EXPECT_EQ(Lengths(*trivia_[0]), (std::vector<int>{3, 4, 3}));
}

TEST_F(PackagedContent, AnswerWordsAreUpperCaseLettersWithoutRepeats) {
  for (WordLevelList* list : {&normal_, &trivia_}) {
    for (auto& level : *list) {
      ASSERT_FALSE(level->LevelName.empty()) << "level " << level->order;
      // A new set for each level: a word may come back in another level but not in the same one.
      std::set<std::string> seen;
      int letters = 0;
      for (const auto& w : level->LevelWords()) {
        ASSERT_TRUE(std::regex_match(w, std::regex("[A-Z]{3,}"))) << "level " << level->order << ": " << w;
        // insert() reports false in second when the word is already there.
        ASSERT_TRUE(seen.insert(w).second) << "level " << level->order << " repeats " << w;
        letters += static_cast<int>(w.size());
      }
      // The largest boards the grid sizes allow comfortably.
      ASSERT_LE(letters, 60) << "level " << level->order;
      ASSERT_GE(level->LevelWords().size(), 3u);
    }
  }
}

TEST_F(PackagedContent, BoardsGrowOverTheGame) {
  // Covers the indexes from "from" up to but not including "to", so average(0, 20) is levels 1 to
  // 20. The last call reads index 1999 and needs at least 2000 levels, since the access is not
  // checked.
  auto average = [&](size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(normal_[i]->LevelWords().size());
    return sum / static_cast<double>(to - from);
  };
  // Over twenty levels this allows at most 70 words.
  EXPECT_LE(average(0, 20), 3.5);
  EXPECT_LT(average(0, 200), average(800, 1000));
  EXPECT_LT(average(800, 1000), average(1800, 2000));
}

TEST_F(PackagedContent, EnoughDailyChallengeLevelsBeyondLevel100) {
  int tenPlus = 0;
  // Index 100 is level 101. A level counts when it has ten words or more.
  for (size_t i = 100; i < normal_.size(); ++i) tenPlus += normal_[i]->LevelWords().size() >= 10 ? 1 : 0;
  EXPECT_GE(tenPlus, 300);
}

TEST_F(PackagedContent, CatalogueTilesTheLevelList) {
  ChapterData::Instance = nullptr;
  auto bytes = Resources::LoadBytes(ChapterData::kResourcePath);
  ASSERT_TRUE(bytes);
  auto text = DecryptLevelDataTool::DecryptFile(*bytes, ChapterData::EntryName("en"),
                                                DecryptLevelDataTool::ArchivePassword());
  ASSERT_TRUE(text);
  WordChapterList chapters;
  // The number of levels is passed in because the reader cuts chapters that go beyond it.
  ASSERT_TRUE(ChapterData::BuildCatalogue(*text, normal_.size(), chapters));
  ASSERT_FALSE(chapters.empty());
  // The whole list, so the reader never cuts a chapter.
  EXPECT_EQ(chapters.back()->lastLevelAtChapter, static_cast<int32_t>(normal_.size()));
  // The first level not yet covered. Each series must start exactly here, so a series ending at
  // level 20 has to be followed by one starting at 21. A gap or an overlap fails, also across
  // chapters.
  int32_t next = 1;
  std::set<std::string> names;
  for (const auto& chapter : chapters) {
    EXPECT_GE(chapter->wordSeriesInChapter.size(), 2u);
    EXPECT_TRUE(names.insert(chapter->package_name).second) << chapter->package_name;
    for (const auto& series : chapter->wordSeriesInChapter) {
      EXPECT_EQ(series->firstLevelAtSet, next);
      next = series->lastLevelAtSet + 1;
      // Six hexadecimal digits with no '#' in front.
      EXPECT_TRUE(std::regex_match(series->digit_color, std::regex("[0-9A-Fa-f]{6}")));
      EXPECT_TRUE(std::regex_match(series->fill_color, std::regex("[0-9A-Fa-f]{6}")));
      EXPECT_FALSE(series->name.empty());
      // Cuts the name at its first dot and looks for a PNG, so "sea.jpg" is checked as "sea.png".
      // Without a dot find() gives npos and the whole name is used.
      std::string background = series->bgimg.substr(0, series->bgimg.find('.'));
      EXPECT_TRUE(std::filesystem::exists(Resources::Root() / "bg" / (background + ".png"))) << series->bgimg;
    }
  }
}

TEST_F(PackagedContent, EveryAnswerWordHasAMeaning) {
  for (auto& level : normal_) {
    // A copy, because the word is lower-cased for the lookup while the level must keep its
    // capitals.
    for (std::string w : level->LevelWords()) {
      std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::tolower(c); });
      // find() is used because operator[] would insert an empty entry for a missing word.
      auto it = meanings_.find(w);
      ASSERT_NE(it, meanings_.end()) << w;
      const auto& groups = it->second["PartOfSpeechMeanings"];
      ASSERT_FALSE(groups.empty()) << w;
      for (const auto& g : groups) {
        static const std::set<std::string> kLabels = {"noun", "verb", "adjective", "adverb"};
        EXPECT_TRUE(kLabels.count(g["PartOfSpeech"].get<std::string>())) << w;
        EXPECT_FALSE(g["MeaningList"].empty()) << w;
      }
    }
  }
}

// Both texts are lower-cased and the answer is searched anywhere in the clue, also inside a longer
// word: the answer "CAT" would reject a clue with "scatter".
TEST_F(PackagedContent, NoTriviaClueGivesItsAnswerAway) {
  for (auto& level : trivia_) {
    for (const auto& item : level->PuzzleItems) {
      std::string clue = item.wordclue, answer = item.puzzle;
      std::transform(clue.begin(), clue.end(), clue.begin(), [](unsigned char c) { return std::tolower(c); });
      std::transform(answer.begin(), answer.end(), answer.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      ASSERT_FALSE(clue.empty()) << "level " << level->order << ": " << item.puzzle;
      ASSERT_EQ(clue.find(answer), std::string::npos) << item.puzzle << ": " << item.wordclue;
    }
  }
}

TEST_F(PackagedContent, BonusDictionaryHoldsTheAnswerWords) {
  std::string text;
  ASSERT_TRUE(DecryptLevelDataTool::UnzipFile("Data/Bonus/en_dict", text));
  std::set<std::string> words;
  size_t start = 0;
  // One word per line. A last line without a line end runs to the end of the text, and start then
  // lies one past it, which ends the loop. A blank line or a carriage return fails the pattern.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string w = text.substr(start, end - start);
    ASSERT_TRUE(std::regex_match(w, std::regex("[A-Z]{3,}"))) << w;
    words.insert(w);
    start = end + 1;
  }
  // The set holds a repeated word once, so this counts different words.
  EXPECT_GT(words.size(), 50000u);
  for (auto& level : normal_)
    for (const auto& w : level->LevelWords()) ASSERT_TRUE(words.count(w)) << w;
}

TEST_F(PackagedContent, ArchivesOpenOnlyWithTheSettingsPassword) {
  const std::string password = Settings::GetString("archivePassword");
  ASSERT_TRUE(std::regex_match(password, std::regex("[0-9]{10}[a-z]{2}")));
  const std::pair<const char*, const char*> kArchives[] = {
      {"Data/Level/en_level", "en_level.txt"},
      {"Data/Level/en_level_Trivia", "en_level_Trivia.json"},
      {"Data/Bonus/en_dict", "en_dict.txt"},
      {"Data/word_meanings", "word_meanings.json"},
      {"Data/chapters", "chapters_en.json"}};
  for (const auto& [path, entry] : kArchives) {
    auto bytes = Resources::LoadBytes(path);
    ASSERT_TRUE(bytes) << path;
    // The right password is tried first, which shows that the entry name is correct. A failure
    // further down is then due to the key.
    EXPECT_TRUE(DecryptLevelDataTool::DecryptFile(*bytes, entry, password).has_value()) << path;
    // Near misses: the first digit changed, and the last letter changed.
    std::string wrongDigit = password;
    // Picks a digit that surely differs from the present one and keeps the password's shape, ten
    // digits and two small letters. The last letter is changed in the same way.
    wrongDigit.front() = wrongDigit.front() == '0' ? '1' : '0';
    std::string wrongLetter = password;
    wrongLetter.back() = wrongLetter.back() == 'a' ? 'b' : 'a';
    for (const std::string& key : {wrongDigit, wrongLetter, std::string()}) {
      if (key == password) continue;
      // Starts as true, so a refusal has to show itself. An empty result and a standard exception
      // both count as one, because a wrong key may surface in either way.
      bool opened = true;
      try {
        opened = DecryptLevelDataTool::DecryptFile(*bytes, entry, key).has_value();
      } catch (const std::exception&) {
        opened = false;
      }
      EXPECT_FALSE(opened) << path << " opened with a wrong password";
    }
  }
}

}  // namespace
}  // namespace tavlo
