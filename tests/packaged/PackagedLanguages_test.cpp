// Checks of the packaged content of every language, read through the game's own readers: levels,
// catalogues, bonus dictionaries and interface texts. TAVLO_PACKAGED_ROOT points the content checks
// at another assets folder (a trial build); the interface texts are always the source tree's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Rules.h"
#include "content/ChapterData.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Letters.h"
#include "platform/core/TextCase.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "progress/WordDictionary.h"

namespace tavlo {

// Test names and messages show the language code instead of the enum's bytes.
void PrintTo(LanguageType type, std::ostream* os) { *os << LanguageService::GetLanguageName(type); }

namespace {

namespace fs = std::filesystem;

// The content checks run once for each language: the fixture points Resources and Settings at the
// root chosen here and looks up the builder's rules, and the tests hold levels, catalogue and
// bonus words against those rules. The interface texts need no such setup; their tests walk the
// localization folders and compare each language with English, key by key and in both directions.
// An empty variable counts as unset. Word checks report the first few bad words and then the
// total, so one broken list does not flood the output.
fs::path ContentRoot() {
  const char* root = std::getenv("TAVLO_PACKAGED_ROOT");
  return root && *root ? fs::path(root) : Resources::Root();
}

// A file that cannot be opened gives no value, while an empty file gives an empty string. Binary
// mode keeps the bytes of an archive unchanged.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// This list feeds the language tests and also sets the number of folders the localization config
// must name, so a new language has to be added here.
constexpr LanguageType kAll[] = {LanguageType::EN, LanguageType::DE, LanguageType::FR, LanguageType::ES,
                                 LanguageType::IT, LanguageType::NL, LanguageType::DA, LanguageType::PT,
                                 LanguageType::PL, LanguageType::SE, LanguageType::CS, LanguageType::HU,
                                 LanguageType::JP, LanguageType::FI, LanguageType::NO, LanguageType::RU,
                                 LanguageType::TH};

// One language's packaged content, read once per test from the content root.
class PackagedLanguage : public ::testing::TestWithParam<LanguageType> {
 protected:
  void SetUp() override {
    code_ = LanguageService::GetLanguageName(GetParam());
    rules_ = contentgen::FindLanguage(code_);
    // A fatal failure in SetUp keeps the test body from running, so the tests use rules_ without a
    // null check.
    ASSERT_NE(rules_, nullptr) << "the builder has no rules for " << code_;
    // The reset comes before ContentRoot is asked, because without the variable that function
    // returns whatever root Resources holds at the moment.
    Resources::Reset();
    Settings::Reset();
    Resources::SetRoot(ContentRoot());
    ASSERT_TRUE(Settings::LoadFile((ContentRoot() / "settings.json").string()))
        << "no settings.json under " << ContentRoot();
  }
  void TearDown() override {
    Settings::Reset();
    Resources::Reset();
  }
  // The level list as the game reads it; fails the test when it is missing.
  bool ReadLevels(WordLevelList& levels) {
    std::string text;
    // Assertions that return from the function need a void one, so failures are added by hand and
    // the caller leaves on false.
    if (!DecryptLevelDataTool::UnzipFile(LevelData::LevelResourcePath(code_, false), text)) {
      ADD_FAILURE() << code_ << ": no readable " << LevelData::LevelResourcePath(code_, false);
      return false;
    }
    if (!LevelData::ParseNormalLevels(text, levels)) {
      ADD_FAILURE() << code_ << ": the level file does not parse";
      return false;
    }
    return true;
  }
  // Letters as the blocks show them: a Thai consonant with its marks is one.
  static size_t Letters(const std::string& word) { return CountLetters(word); }

  std::string code_;
  // Borrowed from the builder's table, not owned; set anew in SetUp for each test.
  const contentgen::LanguageRules* rules_ = nullptr;
};

TEST_P(PackagedLanguage, HasEveryLevelAndATutorialFirstLevel) {
  WordLevelList levels;
  if (!ReadLevels(levels)) return;
  // More levels than the rules ask for are accepted, fewer are not.
  EXPECT_GE(levels.size(), static_cast<size_t>(rules_->maxLevel)) << code_;
  // The check above lets the test go on, so this one must stop it before levels[0] is read from an
  // empty list.
  ASSERT_FALSE(levels.empty());
  std::vector<int> lengths;
  // The lengths are compared as a sequence: the number of words and their order must match the
  // rules, not just the set of lengths.
  for (const auto& w : levels[0]->LevelWords()) lengths.push_back(static_cast<int>(Letters(w)));
  EXPECT_EQ(lengths, rules_->levelOneLengths) << code_ << " level 1 must fit the tutorial's finger paths";
  for (const auto& level : levels)
    EXPECT_FALSE(level->LevelName.empty()) << code_ << " level " << level->order;
}

TEST_P(PackagedLanguage, AnswerWordsAreUpperCaseLettersOfTheLanguage) {
  WordLevelList levels;
  if (!ReadLevels(levels)) return;
  int bad = 0;
  for (const auto& level : levels) {
    for (const auto& word : level->LevelWords()) {
      // The alphabet is checked by code point but the length by letter, so a Thai mark must be
      // allowed by the rules yet adds nothing to the length.
      const std::u32string letters = Utf8ToCodePoints(word);
      const bool ok = static_cast<int>(Letters(word)) >= rules_->minWordLength &&
                      ToUpperChars(word) == word && rules_->IsAlphabetWord(letters);
      // The counter rises only for bad words, as the right side runs only when ok is false. Twelve
      // bad words give five messages here and the total of 12 in the final check.
      if (!ok && ++bad <= 5)
        ADD_FAILURE() << code_ << " level " << level->order << ": answer word '" << word << "'";
    }
  }
  EXPECT_EQ(bad, 0) << code_;
}

TEST_P(PackagedLanguage, CatalogueCoversTheLevelList) {
  WordLevelList levels;
  if (!ReadLevels(levels)) return;
  auto bytes = ReadFile(ContentRoot() / (std::string(ChapterData::kResourcePath) + ".bytes"));
  ASSERT_TRUE(bytes.has_value()) << "no " << ChapterData::kResourcePath;
  std::optional<std::string> text;
  // The reader throws on an archive it cannot open; catching that here adds the resource's name to
  // the failure.
  try {
    text = DecryptLevelDataTool::DecryptFile(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
        ChapterData::EntryName(code_), DecryptLevelDataTool::ArchivePassword());
  } catch (const std::exception& e) {
    FAIL() << ChapterData::kResourcePath << ": " << e.what();
  }
  // An archive that opens but lacks this language's entry comes back without a value, which is a
  // different failure from the exception.
  ASSERT_TRUE(text.has_value()) << code_ << ": the catalogue archive has no "
                                << ChapterData::EntryName(code_);
  WordChapterList chapters;
  ASSERT_TRUE(ChapterData::BuildCatalogue(*text, levels.size(), chapters)) << code_;
  // Must stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(chapters.empty()) << code_;
  // Chapters count levels from 1, so with 300 levels the last chapter has to end at exactly 300; a
  // lower number would leave levels without a chapter.
  EXPECT_EQ(chapters.back()->lastLevelAtChapter, static_cast<int32_t>(levels.size())) << code_;
}

TEST_P(PackagedLanguage, BonusDictionaryHoldsOnlyWordsTheBoardCanForm) {
  std::string text;
  ASSERT_TRUE(DecryptLevelDataTool::UnzipFile(WordDictionary::BonusResourcePath(code_), text))
      << code_ << ": no readable " << WordDictionary::BonusResourcePath(code_);
  std::istringstream lines(text);
  std::string word;
  size_t count = 0;
  int bad = 0;
  while (std::getline(lines, word)) {
    // getline splits at the line feed only, so a file with Windows line ends leaves a carriage
    // return that would fail the alphabet check.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty()) continue;
    ++count;
    // The language's rules decide the case of its bonus words. The alphabet check below converts
    // to upper case first, so both kinds are measured against the same letters.
    const std::string cased = rules_->bonusUpperCase ? ToUpperChars(word) : ToLowerChars(word);
    const bool ok = cased == word && static_cast<int>(Letters(word)) >= rules_->minWordLength &&
                    rules_->IsAlphabetWord(Utf8ToCodePoints(ToUpperChars(word)));
    if (!ok && ++bad <= 5) ADD_FAILURE() << code_ << ": bonus word '" << word << "'";
  }
  EXPECT_EQ(bad, 0) << code_;
  // An empty dictionary has no bad words and would pass the check above; this bound catches it.
  EXPECT_GT(count, 1000u) << code_;
}

// The language code becomes the end of the test name, so the codes must be unique and made of
// characters allowed there.
INSTANTIATE_TEST_SUITE_P(AllLanguages, PackagedLanguage, ::testing::ValuesIn(kAll),
                         [](const auto& tested) { return LanguageService::GetLanguageName(tested.param); });

// The interface texts: every language has the English files and keys.
class PackagedTexts : public ::testing::Test {
 protected:
  static fs::path TextRoot() { return Resources::Root() / "Localization"; }
  static std::map<std::string, std::string> Folders() {
    std::map<std::string, std::string> out;
    // A missing or malformed config gives an empty map, and the tests then fail on its size or on
    // the absent EN entry.
    auto text = ReadFile(Resources::Root() / "LocalizationConfig.json");
    if (!text) return out;
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return out;
    for (const auto& [key, value] : doc.items())
      if (value.is_string()) out[key] = value.get<std::string>();
    return out;
  }
  // Every key (nested ones as "outer/inner") with its "{0}"-style placeholders.
  static void Keys(const nlohmann::json& doc, const std::string& prefix,
                   std::map<std::string, std::multiset<std::string>>& out) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    for (const auto& [key, value] : doc.items()) {
      // The entry is made before the type is looked at, so objects and numbers count as keys too:
      // {"a":{"b":"x"}} gives "a" and "a/b". The multiset keeps repeats, so "{0} {0}" differs from
      // "{0}", but ignores their order, which a translation may change.
      auto& marks = out[prefix + key];
      if (value.is_object()) Keys(value, prefix + key + "/", out);
      if (!value.is_string()) continue;
      const std::string text = value.get<std::string>();
      for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
           it != std::sregex_iterator(); ++it)
        marks.insert(it->str());
    }
  }
};

TEST_F(PackagedTexts, ConfigNamesAFolderForEveryLanguage) {
  const auto folders = Folders();
  // Equal size together with a hit for each code below means the config has no extra entries.
  EXPECT_EQ(folders.size(), std::size(kAll));
  for (LanguageType type : kAll) {
    std::string code = LanguageService::GetLanguageName(type);
    // The config's keys are in upper case. The cast matters because toupper is undefined for
    // negative char values.
    for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = folders.find(code);
    ASSERT_NE(it, folders.end()) << "LocalizationConfig.json has no " << code;
    EXPECT_TRUE(fs::is_directory(TextRoot() / it->second))
        << code << ": no folder Localization/" << it->second;
  }
}

TEST_F(PackagedTexts, EveryLanguageHasEveryEnglishKey) {
  const auto folders = Folders();
  // Stops before at() would throw for a missing key.
  ASSERT_TRUE(folders.count("EN"));
  const fs::path english = TextRoot() / folders.at("EN");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(english))
    if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
  ASSERT_FALSE(files.empty());
  for (const auto& [code, folder] : folders) {
    if (code == "EN") continue;
    for (const auto& file : files) {
      auto englishText = ReadFile(english / file);
      auto text = ReadFile(TextRoot() / folder / file);
      if (!text) {
        ADD_FAILURE() << folder << ": missing " << file;
        continue;
      }
      auto doc = nlohmann::json::parse(*text, nullptr, false);
      if (!doc.is_object()) {
        ADD_FAILURE() << folder << "/" << file << " is not a JSON object";
        continue;
      }
      std::map<std::string, std::multiset<std::string>> want, have;
      // English is the measure for the rest, so bad JSON in it throws and ends the test instead of
      // being noted and skipped.
      Keys(nlohmann::json::parse(*englishText), "", want);
      Keys(doc, "", have);
      for (const auto& [key, marks] : want) {
        auto it = have.find(key);
        if (it == have.end()) {
          ADD_FAILURE() << folder << "/" << file << ": missing key \"" << key << "\"";
        } else if (it->second != marks) {
          // A lost "{0}" shows the player a sentence without its number.
          ADD_FAILURE() << folder << "/" << file << ": key \"" << key
                        << "\" has other placeholders than English";
        }
      }
      // The other direction finds keys left behind after their English original was renamed or
      // removed.
      for (const auto& [key, marks] : have)
        if (!want.count(key))
          ADD_FAILURE() << folder << "/" << file << ": key \"" << key << "\" is not in English";
    }
    // The same reverse check for whole files, which the loop over the English names cannot see.
    for (const auto& e : fs::directory_iterator(TextRoot() / folder))
      if (e.path().extension() == ".json" &&
          std::find(files.begin(), files.end(), e.path().filename().string()) == files.end())
        ADD_FAILURE() << folder << ": " << e.path().filename().string() << " has no English original";
  }
}

// English texts a player reads as they stand; a slip here shows on every screen that uses the key.
TEST_F(PackagedTexts, EnglishTextsReadAsWritten) {
  const auto folders = Folders();
  ASSERT_TRUE(folders.count("EN"));
  struct Case {
    const char* file;
    const char* key;
    const char* text;
  } cases[] = {
      {"Menu.json", "Congratulation", "Congratulations!"},
  };
  for (const Case& c : cases) {
    auto text = ReadFile(TextRoot() / folders.at("EN") / c.file);
    ASSERT_TRUE(text) << c.file;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: on a non-const object, indexing a missing key would insert it as null.
    ASSERT_TRUE(doc.is_object() && doc.contains(c.key) && doc[c.key].is_string()) << c.file << " " << c.key;
    EXPECT_EQ(doc[c.key].get<std::string>(), c.text) << c.file << " " << c.key;
  }
}

}  // namespace
}  // namespace tavlo
