// The board-only run in another language: a language change rebuilds the board with that language's
// level and the dictionary answers in it.
#include "BoardOnly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "content/BonusWordCheck.h"
#include "content/LanguageService.h"
#include "content/WordDictionary.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/LanguageDilogController.h"

namespace tavlo {
namespace {

std::shared_ptr<WordLevel> LevelOf(const std::string& title, std::vector<std::string> words) {
  auto level = std::make_shared<WordLevel>();
  level->order = 7;
  level->LevelName = title;
  level->puzzleItems = std::move(words);
  return level;
}

// What the packaged content would give for level 7 in English and German; nothing in French.
std::shared_ptr<WordLevel> LevelSeven(std::string& error) {
  switch (LanguageService::CurrentLanguage()) {
    case LanguageType::EN: return LevelOf("Pets", {"CAT", "DOG", "FISH", "BIRD"});
    case LanguageType::DE: return LevelOf("Haustiere", {"KATZE", "HUND", "MAUS", "HASE"});
    default: error = "no level 7"; return nullptr;
  }
}

TEST(BoardOnly, ALanguageChangeShowsTheSameLevelInTheNewLanguage) {
  HeadlessEngine h;
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  LanguageService::Reset();
  BonusWordCheck::Reset();
  ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));  // the archive password
  std::string error;
  BuildBoardOnlyScene(LevelSeven(error), LevelSeven);
  h.RunFor(1);
  ASSERT_NE(TavloLetterLayout::Instance, nullptr);
  EXPECT_EQ(TavloLetterLayout::Instance->currentLevel->LevelName, "Pets");

  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(4);
  ASSERT_NE(TavloLetterLayout::Instance, nullptr);
  EXPECT_EQ(TavloLetterLayout::Instance->currentLevel->LevelName, "Haustiere");
  // Only the German board's blocks are left: 17 letters.
  EXPECT_EQ(SceneObject::FindObjectsOfType<TavloLetter>().size(), 17u);
  // The German board plays: HUND spelled along its own blocks is found.
  std::vector<Vector2> path;
  const auto* hund = TavloLetterLayout::Instance->wordLayoutDic.Find(1);
  ASSERT_NE(hund, nullptr);
  for (TavloLetter* block : *hund) path.push_back(block->rectTransform()->position().xy());
  h.Swipe(path);
  h.RunFor(1);
  for (TavloLetter* block : *hund) EXPECT_TRUE(block->isRightWord);
  WordDictionary* dictionary = WordDictionary::Instance;
  ASSERT_NE(dictionary, nullptr);
  dictionary->JoinWorkers();
  EXPECT_TRUE(dictionary->Match("ZIEGE"));  // a German word, from the packaged German dictionary
  EXPECT_FALSE(dictionary->Match("GOAT"));

  // A language without that level keeps the board on screen.
  LanguageService::SetCurrentLanguage(LanguageType::FR);
  h.RunFor(1);
  ASSERT_NE(TavloLetterLayout::Instance, nullptr);
  EXPECT_EQ(TavloLetterLayout::Instance->currentLevel->LevelName, "Haustiere");
  dictionary->JoinWorkers();
  LanguageService::Reset();
  BonusWordCheck::Reset();
  Settings::Reset();
}

// The language picker in front of the board: a swipe under way when it opens is dropped, and the board
// takes no swipe until the picker has closed.
TEST(BoardOnly, TheBoardTakesNoSwipeWhileThePickerIsOpen) {
  HeadlessEngine h;
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  LanguageService::Reset();
  BonusWordCheck::Reset();
  ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
  std::string error;
  BuildBoardOnlyScene(LevelSeven(error), LevelSeven);
  h.RunFor(4);
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  ASSERT_NE(board, nullptr);
  auto centres = [board](int w) {
    std::vector<Vector2> points;
    for (TavloLetter* block : *board->wordLayoutDic.Find(w))
      points.push_back(block->rectTransform()->position().xy());
    return points;
  };
  auto selected = [] {
    size_t n = 0;
    for (TavloLetter* block : SceneObject::FindObjectsOfType<TavloLetter>()) n += block->isSelected ? 1 : 0;
    return n;
  };
  const std::vector<Vector2> cat = centres(0);
  h.Press(cat[0]);
  h.MoveTo(cat[1]);
  h.MoveTo(cat[2]);
  h.PressKey(KeyCode::L);  // the picker opens before the finger is lifted
  h.Release();
  h.RunFor(1);
  EXPECT_EQ(selected(), 0u);
  for (TavloLetter* block : *board->wordLayoutDic.Find(0)) EXPECT_FALSE(block->isRightWord);

  h.Swipe(centres(1));  // under the open picker
  h.RunFor(1);
  EXPECT_EQ(selected(), 0u);
  for (TavloLetter* block : *board->wordLayoutDic.Find(1)) EXPECT_FALSE(block->isRightWord);

  ASSERT_NE(LanguageDilogController::Instance, nullptr);
  LanguageDilogController::Instance->CloseView();  // the same language: the board stays
  h.RunFor(1);
  ASSERT_EQ(TavloLetterLayout::Instance, board);
  h.Swipe(centres(1));
  h.RunFor(1);
  for (TavloLetter* block : *board->wordLayoutDic.Find(1)) EXPECT_TRUE(block->isRightWord);
  WordDictionary::Instance->JoinWorkers();
  LanguageService::Reset();
  BonusWordCheck::Reset();
  Settings::Reset();
}

}  // namespace
}  // namespace tavlo
