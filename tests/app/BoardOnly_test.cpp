// The board-only run in another language: a language change rebuilds the board with that language's
// level and the dictionary answers in it.
#include "BoardOnly.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/WordTray.h"
#include "content/BonusWordCheck.h"
#include "content/LanguageService.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqlitePrefsBackend.h"
#include "platform/ui/Graphic.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/WordDictionary.h"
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
    case LanguageType::EN:
      return LevelOf("Pets", {"CAT", "DOG", "FISH", "BIRD"});
    case LanguageType::DE:
      return LevelOf("Haustiere", {"KATZE", "HUND", "MAUS", "HASE"});
    default:
      error = "no level 7";
      return nullptr;
  }
}

TEST(BoardOnly, ALanguageChangeShowsTheSameLevelInTheNewLanguage) {
  HeadlessEngine h;
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  ResetGameGlobals();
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
  ResetGameGlobals();
  Settings::Reset();
}

// A board-only run on its own engine, with the packaged settings and the store already chosen.
struct BoardOnlyRun {
  HeadlessEngine h;
  BoardOnlyRun() {
    ResetGameGlobals();
    EXPECT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    std::string error;
    BuildBoardOnlyScene(LevelSeven(error), LevelSeven);
    h.RunFor(4);  // the blocks have landed
  }
  ~BoardOnlyRun() {
    if (WordDictionary::Instance) WordDictionary::Instance->JoinWorkers();
    h.engine().Shutdown();
    ResetGameGlobals();
    Settings::Reset();
  }
  void SwipeWord(int index) {
    std::vector<Vector2> path;
    for (TavloLetter* block : *TavloLetterLayout::Instance->wordLayoutDic.Find(index))
      path.push_back(block->rectTransform()->position().xy());
    h.Swipe(path);
    h.RunFor(1.5);
  }
};

TEST(BoardOnly, BoostersAreChargedAtThePackagedPrices) {
  PlayerPrefs::UseInMemory();
  BoardOnlyRun run;
  ASSERT_NE(GameConfig::config, nullptr);
  const float price = GameConfig::config->hint_coins;
  EXPECT_GT(price, 0);
  ASSERT_NE(GameData::Instance, nullptr);
  const float before = GameData::Instance->CoinBalance();
  EXPECT_FLOAT_EQ(before, GameConfig::config->init_coins);
  run.h.PressKey(KeyCode::H);
  run.h.RunFor(1.5);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", -1), before - price);
}

// The player's level in progress, coins and language, as the main game leaves them.
PrefsMap PlayersGame() {
  return {{GameData::LastPlayingLevelOrderKey(), PrefValue(5)},
          {GameData::UnlockLevelKey(), PrefValue(5)},
          {GameData::matchLevelWordKey(), PrefValue(std::string("W5A"))},
          {GameData::TavloLevelLayoutKey(), PrefValue(std::string("layout of level 5"))},
          {"player_own_coins", PrefValue(140.f)},
          {GameConfig::LANGUAGE, PrefValue(0)}};
}

// A development run plays, hints and finds words, and the player's store is left as it was: a store
// that exists keeps every value, and none is created where there was none.
TEST(BoardOnly, TheRunLeavesThePlayersStoreAsItWas) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "a store with a level in progress" : "no store yet");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tavlo-boardonly-" + std::to_string(::getpid()) + (existing ? "-a" : "-b"));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    const std::string file = (dir / PlayerPrefs::kDefaultFileName).string();
    if (existing) {
      ASSERT_TRUE(PlayerPrefs::Open(file));
      for (const auto& [key, value] : PlayersGame()) {
        if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
        if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
        if (const std::string* t = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *t);
      }
      PlayerPrefs::Close();
    }
    OpenBoardOnlyStore();
    {
      BoardOnlyRun run;
      run.h.PressKey(KeyCode::H);
      run.h.RunFor(1.5);
      run.SwipeWord(0);
      run.SwipeWord(1);
    }
    PlayerPrefs::Close();
    if (existing) {
      std::unique_ptr<SqlitePrefsBackend> store = SqlitePrefsBackend::Open(file);
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->All(), std::optional<PrefsMap>(PlayersGame()));
    } else {
      EXPECT_FALSE(std::filesystem::exists(file));
    }
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
  }
}

// The language picker in front of the board: a swipe under way when it opens is dropped, and the board
// takes no swipe until the picker has closed.
TEST(BoardOnly, TheBoardTakesNoSwipeWhileThePickerIsOpen) {
  PlayerPrefs::UseInMemory();
  BoardOnlyRun run;
  HeadlessEngine& h = run.h;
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
}

// The word tray and the notice banner above the board: the tray shows the word being spelled, and
// empties when the picker opens in front of the board; a word of no answer's length brings the notice.
TEST(BoardOnly, TheTrayFollowsTheSwipeAndEmptiesWhenThePickerOpens) {
  PlayerPrefs::UseInMemory();
  RegisterLayoutKit();
  BoardOnlyRun run;
  HeadlessEngine& h = run.h;
  PickupLetterTextController* tray = PickupLetterTextController::Instance;
  ASSERT_NE(tray, nullptr);
  SceneObject* bar = tray->PickupLetterTray.get()->gameObject;
  const std::vector<TavloLetter*> cat = *TavloLetterLayout::Instance->wordLayoutDic.Find(0);
  h.Press(cat[0]->rectTransform()->position().xy());
  h.MoveTo(cat[1]->rectTransform()->position().xy());
  EXPECT_TRUE(bar->activeInHierarchy());
  EXPECT_EQ(tray->pickupLetterText.get()->text, "CA");
  h.PressKey(KeyCode::L);
  EXPECT_FALSE(bar->activeInHierarchy());
  EXPECT_EQ(tray->pickupWord(), "");
  h.Release();
  h.RunFor(1);
  EXPECT_FALSE(bar->activeInHierarchy());

  ASSERT_NE(LanguageDilogController::Instance, nullptr);
  LanguageDilogController::Instance->CloseView();
  h.RunFor(1);
  h.Press(cat[0]->rectTransform()->position().xy());
  h.MoveTo(cat[1]->rectTransform()->position().xy());
  h.Release();  // two letters: no word of the level has two
  h.RunFor(0.6);
  const std::vector<GameNofitication*> notices = SceneObject::FindObjectsOfType<GameNofitication>();
  ASSERT_EQ(notices.size(), 1u);
  GameNofitication* notice = notices.front();
  // This run loads no interface texts: the key is the text.
  EXPECT_EQ(notice->content.get()->text, GameNofitication::kWrongWordLengthKey);
  EXPECT_FLOAT_EQ(notice->rt.get()->anchoredPosition.y, 0);
}

}  // namespace
}  // namespace tavlo
