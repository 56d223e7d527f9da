// The hub of UI-wide events: rewarded videos, interstitials, rating, banner and screen entries.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// Lets parts of the UI announce moments to each other without knowing one another: listeners
// subscribe to an event of the current instance, and the method of matching name raises it and
// does nothing more. The events carry no data. Subscriptions belong to the instance they were made
// on, so they do not follow when another handler awakes or is enabled and becomes Instance.
class GUIEventHandler : public SingleInstance<GUIEventHandler> {
 public:
  Event<> onFinishSeriesAtChapterSelectPage;
  Event<> onEnterPlayGameView;
  Event<> onFeedbackCompleted;
  Event<> onRewardVideoCompleted;
  Event<> onRewardVideoInterrupted;
  Event<> onInterstitialCompleted;
  Event<> onRateViewDisplay;
  Event<> onRateCompleted;
  Event<> onBannerADAboutToShow;
  Event<> testOnAdHeightChange;

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }

  void FinishSeriesAtChapterSelectPage() { onFinishSeriesAtChapterSelectPage(); }
  void EnterPlayGameView() { onEnterPlayGameView(); }
  void FeedbackCompleted() { onFeedbackCompleted(); }
  void RewardVideoCompleted() { onRewardVideoCompleted(); }
  void RewardVideoInterrupted() { onRewardVideoInterrupted(); }
  void InterstitialCompleted() { onInterstitialCompleted(); }
  // Only announces the rating view; showing it is up to the listeners.
  void DisplayRateView() { onRateViewDisplay(); }
  void RateCompleted() { onRateCompleted(); }
  void BannerADAboutToShow() { onBannerADAboutToShow(); }
  void TestOnAdHeightChange() { testOnAdHeightChange(); }
};

}  // namespace tavlo
