// Tests of the pop-up stack: joining and leaving, closing the topmost, the count events and the hooks
// the pop-up views and the back key use.
#include "screens/PopupViewStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "screens/ApplicationController.h"
#include "screens/IPopupView.h"

namespace tavlo::testing {
namespace {

// A pop-up that joins the stack when shown and leaves it when it closes, guarding a second close.
class TestPopup : public Behaviour, public IPopupView {
 public:
  std::vector<std::string>* closed = nullptr;
  bool closing = false;
  void OnEnable() override { ApplicationController::hooks.pushViewToPresendingStack(gameObject); }
  void CloseView() override {
    if (closing) return;
    closing = true;
    closed->push_back(gameObject->name);
    ApplicationController::hooks.popPresendingViewMatchGameObject(gameObject);
  }
};

class PopupStack : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    stack = SceneObject::Create("PopupViewStack")->AddComponent<PopupViewStack>();
    subs += stack->onPopupViewOnScreen.Subscribe([this] { events.push_back("on screen"); });
    subs += stack->onPopupViewClear.Subscribe([this] { events.push_back("clear"); });
  }
  void TearDown() override { ResetGameGlobals(); }
  TestPopup* Show(const std::string& name) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    TestPopup* popup = o->AddComponent<TestPopup>();
    popup->closed = &closed;
    o->SetActive(true);
    return popup;
  }
  std::vector<std::string> Open() const {
    std::vector<std::string> names;
    for (const auto& o : stack->currentPresendingViewObjectStack()) names.push_back(o.get() ? o->name : "?");
    return names;
  }

  HeadlessEngine h;
  PopupViewStack* stack = nullptr;
  Subscriptions subs;
  std::vector<std::string> events, closed;
};

TEST_F(PopupStack, TheBackKeyClosesTheTopmostOnlyAndAViewBelowStays) {
  TestPopup* lower = Show("Settings");
  Show("Language");
  EXPECT_EQ(Open(), (std::vector<std::string>{"Settings", "Language"}));
  EXPECT_EQ(events, (std::vector<std::string>{"on screen", "on screen"}));

  // A view that is not on top stays where it is.
  ApplicationController::hooks.popPresendingViewMatchGameObject(lower->gameObject);
  EXPECT_EQ(Open(), (std::vector<std::string>{"Settings", "Language"}));

  events.clear();
  ASSERT_TRUE(ApplicationController::hooks.tryHidePresendingView());
  EXPECT_EQ(closed, std::vector<std::string>{"Language"});
  EXPECT_EQ(Open(), std::vector<std::string>{"Settings"});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(std::count(events.begin(), events.end(), "clear"), 0) << "one pop-up is still open";

  lower->CloseView();  // closed by itself
  EXPECT_EQ(closed, (std::vector<std::string>{"Language", "Settings"}));
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(events.back(), "clear");
  EXPECT_FALSE(ApplicationController::hooks.tryHidePresendingView());

  // An object without a pop-up view does not join; leaving an empty stack does nothing at all.
  events.clear();
  ApplicationController::hooks.pushViewToPresendingStack(SceneObject::Create("Plain"));
  EXPECT_TRUE(Open().empty());
  EXPECT_EQ(events, std::vector<std::string>{"clear"});
  ApplicationController::hooks.popPresendingViewMatchGameObject(lower->gameObject);
  EXPECT_EQ(events, std::vector<std::string>{"clear"});
}

}  // namespace
}  // namespace tavlo::testing
