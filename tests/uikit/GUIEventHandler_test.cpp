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
  std::vector<int> counts(std::size(cases), 0);
  std::vector<Subscription> subs;
  for (size_t i = 0; i < std::size(cases); ++i) subs.push_back(cases[i].event.Subscribe([&counts, i] { ++counts[i]; }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    (hub->*cases[i].raise)();
    for (size_t j = 0; j < counts.size(); ++j) EXPECT_EQ(counts[j], j <= i ? 1 : 0) << "after raising " << i;
  }
}

}  // namespace
}  // namespace tavlo
