// A language change in the main scene: the level list, the catalogue, the level in progress and the
// bonus words are rebuilt in that order, and the old bonus words answer until the new ones are ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "GameComposition.h"
#include "content/ContentArchives.h"
#include "platform/core/SceneManager.h"
#include "progress/GameInfoHolder.h"
#include "progress/ProgressFixtures.h"
#include "progress/WordDictionary.h"
#include "screens/GameScenes.h"

namespace tavlo::testing {
namespace {

// Hears the language change at its place in the start order.
class OrderProbe : public Behaviour {
 public:
  explicit OrderProbe(int order) { executionOrder = order; }
  std::function<void()> onChange;
  void Start() override {
    Listen(LanguageService::ChangeLanguageEvent.Subscribe([this] { onChange(); }));
  }
};

class LanguageChangeScene : public ProgressScene {
 protected:
  void SetUp() override {
    ProgressScene::SetUp();
    ResetGameGlobals();
    content.WriteLevels("de", ContentRoot::NumberedLevels(12));
    content.WriteLevels("fr", ContentRoot::NumberedLevels(8));
    content.WriteCatalogue({{"de", kTwelveLevelCatalogue},
                            {"fr", R"([{"package_name": "Printemps", "chapters": [{"levels": 8}]}])"}});
    WriteBonus("de", "hund\nkatze\n");
    WriteBonus("fr", "chat\nchien\n");
    ComposeGame();
  }
  void TearDown() override {
    ResetGameGlobals();
    ProgressScene::TearDown();
  }
  void WriteBonus(const std::string& language, const std::string& words) {
    content.WriteResource("Data/Bonus/" + language + "_dict",
                          MakeZip({{language + "_dict.txt", words}}, {content.password()}));
  }
};

TEST_F(LanguageChangeScene, RebuildsInTheStartOrderAndTheOldBonusWordsAnswerMeanwhile) {
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  SceneManager::LoadScene(kMainSceneName);
  engine.Step(1.0 / 60);  // built; the starts follow in the next frame
  WordDictionary* dictionary = WordDictionary::Instance;
  ASSERT_NE(dictionary, nullptr);

  // Between the level holder and the dictionary, and after the dictionary.
  std::vector<std::string> heard;
  auto* between =
      SceneObject::Create("Between")->AddComponent<OrderProbe>(GameInfoHolder::kExecutionOrder + 5);
  between->onChange = [&] {
    heard.push_back("between");
    const WordLevelList& levels = LevelData::Instance->allLevelsData;
    EXPECT_EQ(levels.size(), 8u);
    ASSERT_FALSE(ChapterData::Instance->allChapters.empty());
    EXPECT_EQ(ChapterData::Instance->allChapters[0]->package_name, "Printemps");
    const auto current = GameInfoHolder::Instance->currentLevel();
    EXPECT_NE(std::find(levels.begin(), levels.end(), current), levels.end());
    EXPECT_EQ(*dictionary->bonusWordString(), "hund\nkatze\n");
    EXPECT_EQ(dictionary->bonusWordSource(), "Data/Bonus/de_dict");
  };
  auto* after = SceneObject::Create("After")->AddComponent<OrderProbe>(WordDictionary::kExecutionOrder + 5);
  after->onChange = [&] {
    heard.push_back("after");
    // The dictionary has asked for the French words; its worker reads them.
    EXPECT_EQ(dictionary->bonusWordSource(), "Data/Bonus/fr_dict");
  };
  engine.Step(1.0 / 60);
  dictionary->JoinWorkers();
  ASSERT_TRUE(dictionary->Match("HUND"));
  ASSERT_EQ(LevelData::Instance->allLevelsData.size(), 12u);

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  WordDictionary::beforeWorkerBuild = [released] { released.wait(); };
  LanguageService::SetCurrentLanguage(LanguageType::FR);
  EXPECT_EQ(heard, (std::vector<std::string>{"between", "after"}));
  EXPECT_TRUE(dictionary->Match("HUND"));  // the German set until the French one is published
  EXPECT_FALSE(dictionary->Match("CHAT"));
  release.set_value();
  dictionary->JoinWorkers();
  EXPECT_EQ(*dictionary->bonusWordString(), "chat\nchien\n");
  EXPECT_TRUE(dictionary->Match("CHAT"));
  EXPECT_FALSE(dictionary->Match("HUND"));
}

}  // namespace
}  // namespace tavlo::testing
