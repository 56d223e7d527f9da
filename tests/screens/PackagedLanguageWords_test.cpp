// The packaged Japanese and Thai levels on the composed game: a katakana loanword and a Thai word with
// a tone mark are spelled over their blocks and found.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "board/TavloLetter.h"
#include "board/WordLetters.h"
#include "content/LevelData.h"
#include "platform/core/TextCase.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/WordDictionary.h"

namespace tavlo {
namespace {

using testing::PackagedPlayScreen;

bool IsKatakanaLoanword(const std::string& word) {
  const std::u32string text = Utf8ToCodePoints(word);
  bool kana = false;
  for (char32_t c : text) {
    if (c == U'ー') continue;
    if (c < 0x30A1 || c > 0x30F6) return false;
    kana = true;
  }
  return kana;
}

bool HasThaiToneMark(const std::string& word) {
  for (char32_t c : Utf8ToCodePoints(word))
    if (c >= 0x0E48 && c <= 0x0E4B) return true;
  return false;
}

class PackagedLanguageWords : public PackagedPlayScreen {
 protected:
  void SetUp() override {
    firstScreen = SceneType::Home;
    PackagedPlayScreen::SetUp();
  }
  // Opens the first level of `language` with an answer word `wanted` picks and spells that word.
  void SpellFirstWord(LanguageType language, const std::function<bool(const std::string&)>& wanted) {
    LanguageService::SetCurrentLanguage(language);
    h.RunFor(0.5);
    ASSERT_NE(LevelData::Instance, nullptr);
    int order = 0, index = -1;
    std::string word;
    for (const auto& level : LevelData::Instance->allLevelsData) {
      const std::vector<std::string> words = level->LevelWords();
      for (size_t i = 0; i < words.size() && index < 0; ++i)
        if (wanted(words[i])) {
          order = level->order;
          index = static_cast<int>(i);
          word = words[i];
        }
      if (index >= 0) break;
    }
    ASSERT_GE(index, 0) << "no packaged level has such a word";
    SCOPED_TRACE("level " + std::to_string(order) + " word " + word);
    GameData::SetUnlockLevel(order);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), order);
    GameInfoHolder::Instance->RestorePlayingLevel();
    ShowPlayScreen();
    ASSERT_EQ(GameInfoHolder::Instance->currentLevel()->order, order);

    const std::vector<TavloLetter*> blocks = *board->wordLayoutDic.Find(index);
    std::vector<std::string> shown;
    for (const TavloLetter* block : blocks) shown.push_back(block->Letter());
    EXPECT_EQ(shown, SplitWordLetters(word));
    SpellWord(index);
    for (const TavloLetter* block : blocks) EXPECT_TRUE(block->isRightWord);
  }
};

TEST_F(PackagedLanguageWords, AJapaneseLoanwordIsSpelledInKatakana) {
  SpellFirstWord(LanguageType::JP, IsKatakanaLoanword);
  // The bonus dictionary knows loanwords as they are written, and other words in hiragana.
  WordDictionary* dictionary = SceneObject::FindObjectOfType<WordDictionary>();
  ASSERT_NE(dictionary, nullptr);
  dictionary->JoinWorkers();
  EXPECT_TRUE(dictionary->Match("コーヒー"));
  EXPECT_TRUE(dictionary->Match("ジュース"));
  EXPECT_FALSE(dictionary->Match("こーひー"));
  EXPECT_TRUE(dictionary->Match("ねこ"));
}

TEST_F(PackagedLanguageWords, AThaiWordWithAToneMarkIsSpelledOverItsConsonantBlocks) {
  SpellFirstWord(LanguageType::TH, HasThaiToneMark);
}

}  // namespace
}  // namespace tavlo
