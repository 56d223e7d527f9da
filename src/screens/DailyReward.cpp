// The chests of the month's stars: which are earned, collectable or collected, and the coins they pay.
#include "screens/DailyReward.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/GameData.h"
#include "screens/UIViewController.h"

namespace tavlo {

namespace {

void SetActive(RectTransform* rt, bool on) {
  if (rt) rt->gameObject->SetActive(on);
}

// A chest is pending while its index stands in the current month's Getxing list: earned, but its
// coins not yet paid. With no current month nothing is pending.
bool Pending(int chest) {
  const MonthBean* month = DailySave::CurrentMonth;
  return month && std::find(month->Getxing.begin(), month->Getxing.end(), chest) != month->Getxing.end();
}

}  // namespace

// ---- RewardItem ----

void RewardItem::ResolveAll() {
  receivedMark.Resolve(*this, "RewardItem's \"receivedMark\"");
  readyMark.Resolve(*this, "RewardItem's \"readyMark\"");
  // Left unset, the button is taken from the chest's own object, so a layout need not name it.
  if (button.unset()) button = gameObject->GetComponent<Button>();
  button.Resolve(*this, "RewardItem's \"button\"");
  chest.Resolve(*this, "RewardItem's \"chest\"");
}

void RewardItem::Start() {
  ResolveAll();
  if (Button* b = button.get())
    listeners_ += b->onClick.Subscribe([this] {
      if (state_ != RewardState::CanReceive) return;
      DailyReward* reward = gameObject->GetComponentInParent<DailyReward>();
      // The chest opens only when the collect action paid; a press while nothing is pending does nothing.
      if (reward && reward->getCoin()) SetState(RewardState::Received);
    });
}

void RewardItem::SetState(RewardState state) {
  // DailyReward::Init can set a state before this item's Start has run, so the references are
  // resolved here too.
  ResolveAll();
  state_ = state;
  SetActive(receivedMark.get(), state == RewardState::Received);
  SetActive(readyMark.get(), state == RewardState::CanReceive);
  if (Button* b = button.get()) b->interactable = state == RewardState::CanReceive;
  if (Image* picture = chest.get()) {
    const std::string& sprite = state == RewardState::Received ? openSprite : closedSprite;
    // An empty sprite name leaves the picture as it is.
    if (!sprite.empty()) picture->SetSprite(sprite);
  }
}

// ---- DailyReward ----

void DailyReward::ResolveAll() {
  for (ElementRef<RewardItem>& item : items) item.Resolve(*this, "DailyReward's \"items\"");
  progressBar.Resolve(*this, "DailyReward's \"progressBar\"");
  progressText.Resolve(*this, "DailyReward's \"progressText\"");
}

void DailyReward::OnDestroy() {
  // Stops a running fill from writing to the bar once this component is gone.
  if (fill_) fill_->Kill();
}

void DailyReward::ShowProgress(int stars) {
  ResolveAll();
  // A fill still running would overwrite the amount set below.
  if (fill_) fill_->Kill();
  // At least 1, so a month of 0 days cannot divide by zero. With 12 stars in 30 days the bar
  // stands at 0.4 and the text reads 12/30.
  const int days = std::max(1, DailySave::curMonthDays);
  if (Image* bar = progressBar.get()) bar->fillAmount = static_cast<float>(stars) / static_cast<float>(days);
  if (Text* text = progressText.get()) text->text = std::to_string(stars) + "/" + std::to_string(days);
}

void DailyReward::FillProgress(int stars, float duration) {
  ResolveAll();
  if (fill_) fill_->Kill();
  const int days = std::max(1, DailySave::curMonthDays);
  // The text takes the final count at once, while the bar moves there over the duration.
  if (Text* text = progressText.get()) text->text = std::to_string(stars) + "/" + std::to_string(days);
  if (Image* bar = progressBar.get())
    fill_ = DOFillAmount(bar, static_cast<float>(stars) / static_cast<float>(days), duration);
}

void DailyReward::Init() {
  ResolveAll();
  const int stars = GetStarNum();
  const int earned = GetCollectNum(stars);
  ShowProgress(stars);
  // A delay of 0 picks the first pending chest immediately, so the selection is in place before a
  // chest is made collectable below.
  IshaveCoinCollect(0);
  const bool present = DailySave::Current == DailySave::now;
  for (size_t i = 0; i < items.size(); ++i) {
    RewardItem* item = items[i].get();
    if (!item) continue;
    const int chest = static_cast<int>(i);
    // With 2 chests earned and Getxing holding 1, chest 0 is Received, chest 1 is CanReceive in
    // the present month but CantReceive in another one, and chests 2 and 3 are CantReceive.
    if (chest < earned && !Pending(chest))
      item->SetState(RewardState::Received);
    else if (Pending(chest) && present)
      item->SetState(RewardState::CanReceive);
    else
      item->SetState(RewardState::CantReceive);
  }
}

void DailyReward::IshaveCoinCollect(float delay) {
  // An earlier delayed pick would otherwise still fire and replace the choice made now.
  CancelInvoke("IshaveCoinCollect");
  const MonthBean* month = DailySave::CurrentMonth;
  if (!month || month->Getxing.empty()) {
    selsetnum = -1;
    return;
  }
  if (delay <= 0) {
    selsetnum = month->Getxing.front();
    return;
  }
  Invoke("IshaveCoinCollect", delay, [this] {
    // The month is read again after the delay, since it may have been switched or its list emptied
    // meanwhile.
    const MonthBean* m = DailySave::CurrentMonth;
    selsetnum = m && !m->Getxing.empty() ? m->Getxing.front() : -1;
  });
}

bool DailyReward::getCoin() {
  MonthBean* month = DailySave::CurrentMonth;
  // The month or its list can have changed since selsetnum was chosen, so Pending is asked again.
  // The erase below relies on this too, as it must be given an existing entry.
  if (selsetnum < 0 || !month || !Pending(selsetnum)) return false;
  const int chest = selsetnum;
  // Nothing more is paid until the next pending chest is taken up: a second press in the meantime
  // would otherwise pay this chest again.
  selsetnum = -1;
  if (GameData::Instance)
    GameData::Instance->GetCoin(static_cast<float>(coinNumArr[static_cast<size_t>(chest)]));
  CoinAnim(chest);
  month->Getxing.erase(std::find(month->Getxing.begin(), month->Getxing.end(), chest));
  // Saved after the removal, so the list being saved no longer holds the paid chest.
  DailySave::Save();
  IshaveCoinCollect(kCollectAgainDelay);
  return true;
}

void DailyReward::CoinAnim(int index) {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  RewardItem* item = index >= 0 && static_cast<size_t>(index) < items.size()
                         ? items[static_cast<size_t>(index)].get()
                         : nullptr;
  SceneObject* target = SceneObject::FindWithTag("CoinTarget");
  if (!item || !target) {
    Debug::LogWarning("[DailyReward] no chest " + std::to_string(index) +
                      " or no \"CoinTarget\": no coins fly");
    return;
  }
  CoinFlight flight;
  flight.duration = coinFlightSeconds;
  flight.minScale = flight.maxScale = coinScale;
  // The fade-in as a share of the flight: 0.4 s of 0.5 s gives 0.8, the same share used when the
  // flight has no length.
  flight.fadeInShare = coinFlightSeconds > 0 ? coinFadeInSeconds / coinFlightSeconds : 0.8f;
  // The coins go under the chest's parent, beside the chest, and under the chest itself when it
  // has no parent.
  SceneObject* parent = item->gameObject->parent() ? item->gameObject->parent() : item->gameObject;
  FlyCoins(coinPrefab, parent, *item->rectTransform(), *target->rectTransform(), flight);
}

}  // namespace tavlo
