// The packaged toolbar in the composed main scene: its slots slide in and out with the screens, its
// buttons reach the controller, and the back key closes the pop-up they open before anything else.
#include <gtest/gtest.h>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "progress/CoinDisplays.h"
#include "progress/GameData.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/GameScenes.h"
#include "screens/LanguageDilogController.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"

namespace tavlo::testing {
namespace {

class PackagedToolbar : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    Random::InitState(TestSeed());
    ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
    // The home screen first: the slots are followed from there into the play screen.
    GameComposition composition;
    composition.firstScreen = SceneType::Home;
    ComposeGame(composition);
    SceneManager::LoadScene(kLoadingSceneName);
    h.RunFor(6);
    controller = UIViewController::Instance;
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->gameObject->name, "Toolbar");
  }
  void TearDown() override { ResetGameGlobals(); }

  // The moving face of a slot, and whether it rests where the layout shows it.
  SceneObject* Face(int slot) {
    UIViewAnimatableButton* button = controller->ButtonAnimationController[static_cast<size_t>(slot)].get();
    return button ? button->gameObject->FindChild("Face") : nullptr;
  }
  bool Shown(int slot) {
    SceneObject* face = Face(slot);
    return face && face->rectTransform()->anchoredPosition == Vector2(0, 0);
  }
  Vector2 CentreOf(int slot) { return Face(slot)->rectTransform()->position().xy(); }

  HeadlessEngine h;
  UIViewController* controller = nullptr;
};

TEST_F(PackagedToolbar, SlotsSlideInAndOutWithTheScreens) {
  for (int slot = 0; slot < UIViewController::kSlotCount; ++slot) ASSERT_NE(Face(slot), nullptr) << slot;
  for (int slot : {0, 1, 3}) EXPECT_TRUE(Shown(slot)) << slot;
  for (int slot : {2, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(Shown(slot)) << slot;

  // Every booster has been introduced (the shuffle on level 3, the hint on 4, the whole word on 5).
  for (int level : {3, 4, 5}) PlayerPrefs::SetInt("First_Play_Level_" + std::to_string(level), 1);
  ApplicationSceneManager::Instance->SwitchTo(SceneType::GamePlay);
  h.RunFor(1.5);
  for (int slot : {1, 2, 3, 4, 5, 8, 9}) EXPECT_TRUE(Shown(slot)) << slot;
  for (int slot : {0, 7}) EXPECT_FALSE(Shown(slot)) << slot;
  // The counter shows the balance and each booster its price, as the store and the configuration say.
  auto textAt = [&](int slot, const char* path) {
    SceneObject* o = Face(slot)->FindChild(path);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : std::string("(none)");
  };
  EXPECT_EQ(textAt(3, "Balance"), CoinText(GameData::Instance->CoinBalance()));
  EXPECT_EQ(textAt(5, "Badge/Price/Amount"), CoinText(GameData::priceForHint()));
  EXPECT_EQ(textAt(4, "Badge/Price/Amount"), CoinText(GameData::priceForShuffle()));
  EXPECT_EQ(textAt(9, "Price/Amount"), CoinText(GameData::priceForFan()));
  // The play screen's booster buttons sit inside the window, above its bottom edge.
  for (int slot : {4, 5, 8}) {
    const Vector2 centre = CentreOf(slot);
    EXPECT_GT(centre.y, 0) << slot;
    EXPECT_LT(centre.x, 1080) << slot;
  }
}

TEST_F(PackagedToolbar, TheLanguageButtonOpensThePickerAndTheBackKeyClosesItFirst) {
  auto* picker = SceneObject::FindObjectOfType<LanguageDilogController>(true);
  ASSERT_NE(picker, nullptr);
  ASSERT_FALSE(picker->gameObject->activeInHierarchy());
  h.Press(CentreOf(1));
  h.Step();
  h.Release();
  h.RunFor(1);
  ASSERT_TRUE(picker->gameObject->activeInHierarchy());
  EXPECT_EQ(controller->Count(), 1);

  h.PressKey(KeyCode::Escape);
  h.RunFor(1);
  EXPECT_FALSE(picker->gameObject->activeInHierarchy());
  EXPECT_EQ(controller->Count(), 0);
  EXPECT_FALSE(h.engine().quitRequested());  // the home screen's back (quit) was not reached
}

}  // namespace
}  // namespace tavlo::testing
