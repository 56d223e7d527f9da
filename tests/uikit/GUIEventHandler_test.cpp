// The UI event hub: every raising method reaches its own event and no other.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {
namespace {

TEST(GUIEventHandler, EachMethodRaisesItsEvent) {
  HeadlessEngine h;
  GUIEventHandler* hub = SceneObject::Create("GUIEventHandler")->AddComponent<GUIEventHandler>();
  ASSERT_EQ(GUIEventHandler::Instance, hub);
  struct Case {
    Event<>& event;
    void (GUIEventHandler::*raise)();
  } cases[] = {
      {hub->onFinishSeriesAtChapterSelectPage, &GUIEventHandler::FinishSeriesAtChapterSelectPage},
      {hub->onEnterPlayGameView, &GUIEventHandler::EnterPlayGameView},
      {hub->onFeedbackCompleted, &GUIEventHandler::FeedbackCompleted},
      {hub->onRewardVideoCompleted, &GUIEventHandler::RewardVideoCompleted},
      {hub->onRewardVideoInterrupted, &GUIEventHandler::RewardVideoInterrupted},
      {hub->onInterstitialCompleted, &GUIEventHandler::InterstitialCompleted},
      {hub->onRateViewDisplay, &GUIEventHandler::DisplayRateView},
      {hub->onRateCompleted, &GUIEventHandler::RateCompleted},
      {hub->onBannerADAboutToShow, &GUIEventHandler::BannerADAboutToShow},
      {hub->testOnAdHeightChange, &GUIEventHandler::TestOnAdHeightChange},
  };
  // Range loops, not cases[i]: GCC 12's bounds sanitizer miscompiles indexing an array whose elements
  // hold a member-function pointer, and the asan preset would call the wrong method.
  std::vector<int> counts(std::size(cases), 0);
  std::vector<Subscription> subs;
  size_t n = 0;
  for (Case& c : cases) {
    size_t slot = n++;
    subs.push_back(c.event.Subscribe([&counts, slot] { ++counts[slot]; }));
  }
  size_t raised = 0;
  for (Case& c : cases) {
    (hub->*c.raise)();
    for (size_t j = 0; j < counts.size(); ++j) EXPECT_EQ(counts[j], j <= raised ? 1 : 0) << "after raising " << raised;
    ++raised;
  }
}

}  // namespace
}  // namespace tavlo
