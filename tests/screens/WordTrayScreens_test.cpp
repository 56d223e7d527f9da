// The word tray below the screens: the play screen starting to leave empties it.
#include <gtest/gtest.h>

#include "FlowFixtures.h"
#include "board/WordTray.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

using testing::FlowScene;

class WordTrayScreens : public FlowScene {
 protected:
  // A tray of code-set elements, showing `word`.
  void MakeTray(const std::string& word) {
    SceneObject* root = SceneObject::Create("WordTray");
    SceneObject* bar = SceneObject::Create("Tray", root);
    tray = root->AddComponent<PickupLetterTextController>();
    tray->PickupLetterTray = bar->rectTransform();
    tray->pickupLetterText = bar->AddComponent<Text>();
    h.Step();
    tray->SetPickupWord(word);
    ASSERT_TRUE(bar->activeSelf());
  }
  bool TrayShown() const { return tray->PickupLetterTray.get()->gameObject->activeSelf(); }

  PickupLetterTextController* tray = nullptr;
};

TEST_F(WordTrayScreens, LeavingThePlayScreenEmptiesTheTray) {
  Build();
  h.Step();
  Settle();
  manager->SwitchToSelectChapterScene();
  Settle();
  MakeTray("OPT");
  manager->SwitchToSelectLevelScene();  // not from the play screen: the tray is left alone
  Settle();
  EXPECT_TRUE(TrayShown());

  manager->SwitchToPlayGameScene();
  Settle();
  ASSERT_EQ(current(), SceneType::GamePlay);
  EXPECT_TRUE(TrayShown());
  manager->SwitchToHomeScene();
  EXPECT_FALSE(TrayShown()) << "as the play screen starts to leave";
  EXPECT_EQ(tray->pickupWord(), "");
}

}  // namespace
}  // namespace tavlo
