// The UI event hub: every raising method reaches its own event and no other.
#include "uikit/GUIEventHandler.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo {
namespace {

TEST(GUIEventHandler, EachMethodRaisesItsEvent) {
  HeadlessEngine h;
  GUIEventHandler* hub = SceneObject::Create("GUIEventHandler")->AddComponent<GUIEventHandler>();
  ASSERT_EQ(GUIEventHandler::Instance, hub);
  // `raise` is a plain function: GCC 12's undefined-behaviour sanitizer miscompiles tables of
  // member-function pointers, and the asan preset would call the wrong method.
  struct Case {
    Event<>& event;
    void (*raise)(GUIEventHandler&);
  } cases[] = {
      {hub->onFinishSeriesAtChapterSelectPage,
       [](GUIEventHandler& g) { g.FinishSeriesAtChapterSelectPage(); }},
      {hub->onEnterPlayGameView, [](GUIEventHandler& g) { g.EnterPlayGameView(); }},
      {hub->onFeedbackCompleted, [](GUIEventHandler& g) { g.FeedbackCompleted(); }},
      {hub->onRewardVideoCompleted, [](GUIEventHandler& g) { g.RewardVideoCompleted(); }},
      {hub->onRewardVideoInterrupted, [](GUIEventHandler& g) { g.RewardVideoInterrupted(); }},
      {hub->onInterstitialCompleted, [](GUIEventHandler& g) { g.InterstitialCompleted(); }},
      {hub->onRateViewDisplay, [](GUIEventHandler& g) { g.DisplayRateView(); }},
      {hub->onRateCompleted, [](GUIEventHandler& g) { g.RateCompleted(); }},
      {hub->onBannerADAboutToShow, [](GUIEventHandler& g) { g.BannerADAboutToShow(); }},
      {hub->testOnAdHeightChange, [](GUIEventHandler& g) { g.TestOnAdHeightChange(); }},
  };
  std::vector<int> counts(std::size(cases), 0);
  std::vector<Subscription> subs;
  size_t n = 0;
  for (Case& c : cases) {
    size_t slot = n++;
    subs.push_back(c.event.Subscribe([&counts, slot] { ++counts[slot]; }));
  }
  size_t raised = 0;
  for (Case& c : cases) {
    c.raise(*hub);
    for (size_t j = 0; j < counts.size(); ++j)
      EXPECT_EQ(counts[j], j <= raised ? 1 : 0) << "after raising " << raised;
    ++raised;
  }
}

}  // namespace
}  // namespace tavlo
