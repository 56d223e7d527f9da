// The level-complete screen: appearing and leaving, the routine of each case, the payouts and the way on.
#include "screens/CompleteGameView.h"

#include <algorithm>
#include <charconv>

#include "audio/SoundManager.h"
#include "board/LinesController.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Button.h"
#include "progress/CoinDisplays.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/PlayerCoinManager.h"
#include "progress/ScreenFlags.h"
#include "screens/ADClient.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/BonusWordBtn.h"
#include "screens/PushManager.h"
#include "screens/UIViewController.h"
#include "uikit/AnalyticsEvents.h"
#include "uikit/BackgroundControl.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/LayoutComponents.h"
#include "uikit/SequenceAnimations.h"

namespace tavlo {

namespace {

// Runs the level-complete screen from its appearance to the switch to the next scene. The
// controller notes what a finished level owes in PlayerPrefs, shows the screen and raises
// onViewWillAppear, on which the view picks its case (daily, first completion or replay) and
// starts a timed routine that reveals its groups. The buttons and the rewarded-video events then
// lead to one exit per showing, guarded by settled_, which pays, plays the coins and switches
// scene. Payouts clear their part of the stored note, and a part left over is paid by SettleOwed
// after a later start. Prepare has to run before the routines and taps, since they read the case,
// level and series it sets.
constexpr const char* kLog = "[CompleteGameView] ";

// `format` with "{0}", "{1}", ... replaced by the arguments in order.
std::string FormatText(std::string format, const std::vector<std::string>& args) {
  // Each argument gets its own pass over the text, so a slot may occur several times. The search
  // resumes behind the inserted text, so an argument that contains its own slot cannot loop
  // forever. A slot without an argument stays in the text as it is.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string slot = "{" + std::to_string(i) + "}";
    for (size_t at = format.find(slot); at != std::string::npos; at = format.find(slot, at + args[i].size()))
      format.replace(at, slot.size(), args[i]);
  }
  return format;
}

// Reads one number of the configuration by member pointer. Until a configuration is there the
// result is 0, so labels built from it still get a number.
float ConfigValue(float ConfigClass::*member) {
  return GameConfig::config ? (*GameConfig::config).*member : 0;
}

void PlayUI(const char* clip) { SoundManager::PlayUIAudio(clip); }

}  // namespace

// ---- CompleteLevelViewController ----

bool CompleteLevelViewController::OffersPromotion(int u) {
  // Nothing below 7, then 7, 8 and 9 in a row. From 10 to 99 the multiples of 3 qualify (12, 15,
  // ... 99), and from 100 on the numbers ending in 4 or 9, such as 104 and 109.
  if (u < 7) return false;
  if (u < 10) return true;
  if (u <= 99) return u % 3 == 0;
  return u % 5 == 4;
}

std::string CompleteLevelViewController::OwedKey() {
  // The language name is part of the key, so each language keeps its own note. Reading, writing
  // and settling go through this method and therefore meet the note of the language that is
  // current at that moment.
  return LanguageService::GetLanguageName() + "_level_complete_owed";
}

CompleteLevelViewController::Owed CompleteLevelViewController::ReadOwed() {
  // The note is "<bonus words>,<0 or 1>": "3,1" means three bonus words and the series reward. A
  // missing key and an unreadable text both give back a default Owed; the second also logs a
  // warning.
  Owed owed;
  if (!PlayerPrefs::HasKey(OwedKey())) return owed;
  const std::string text = PlayerPrefs::GetString(OwedKey(), "");
  int words = 0, series = 0;
  const char* end = text.data() + text.size();
  auto [afterWords, wordsError] = std::from_chars(text.data(), end, words);
  // The order of the tests matters: the check against `end` comes before the comma is read, so a
  // text such as "3" fails without a read past its last character. A negative word count, or a
  // second number other than 0 or 1, makes the note unreadable.
  const bool ok = wordsError == std::errc() && afterWords != end && *afterWords == ',' &&
                  std::from_chars(afterWords + 1, end, series).ec == std::errc() && words >= 0 &&
                  (series == 0 || series == 1);
  if (!ok) {
    Debug::LogWarning(std::string(kLog) + "unreadable level-complete payout \"" + text + "\" under " +
                      OwedKey() + ": nothing is paid for it");
    return owed;
  }
  owed.bonusWords = words;
  owed.seriesReward = series == 1;
  return owed;
}

void CompleteLevelViewController::WriteOwed(const Owed& owed) {
  // An empty debt removes the key instead of storing "0,0", so HasKey alone tells SettleOwed
  // whether there is anything to look at. Four words without a series reward are stored as "4,0".
  if (owed.bonusWords <= 0 && !owed.seriesReward)
    PlayerPrefs::DeleteKey(OwedKey());
  else
    PlayerPrefs::SetString(OwedKey(),
                           std::to_string(owed.bonusWords) + "," + (owed.seriesReward ? "1" : "0"));
}

// Pays what an earlier completion left in the note. It is static and uses no controller state, so
// the delayed call from Awake captures nothing.
void CompleteLevelViewController::SettleOwed() {
  if (!PlayerPrefs::HasKey(OwedKey())) return;
  const Owed owed = ReadOwed();
  // Declared ahead of the first change, so the delete, the payments and a possible rewrite of the
  // note all happen while the batch object is alive.
  PlayerPrefs::Batch batch;
  // The key goes before the coins are paid, so a second call finds nothing to pay again. This also
  // clears away a note that ReadOwed could not read, since the next line then returns.
  PlayerPrefs::DeleteKey(OwedKey());
  if (owed.bonusWords <= 0 && !owed.seriesReward) return;
  PlayerCoinManager* coins = PlayerCoinManager::Instance;
  if (!coins) {
    Debug::LogWarning(std::string(kLog) + "no coin manager: the last level's payout stays owed");
    // Puts the note back just as it was read, so that a later start with a coin manager can pay
    // it.
    WriteOwed(owed);
    return;
  }
  Debug::Log(std::string(kLog) +
             "paying what the last completed level still owed: " + std::to_string(owed.bonusWords) +
             " bonus words" + (owed.seriesReward ? " and the series reward" : ""));
  if (owed.bonusWords > 0) coins->PlayerFindBonusWord(owed.bonusWords);
  // The argument is the `doubled` flag of PaySeriesReward: a reward settled late is paid singly,
  // as no video was watched for it here.
  if (owed.seriesReward) coins->PlayerFinishChapter(false);
}

void CompleteLevelViewController::Awake() {
  Instance = this;
  // Ahead of the progress store's own listeners, so the level is still the one in progress here.
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onLevelCompleted.Subscribe([this] { RecordOwed(); });
  });
  // Once everything has started: the coin manager and the configuration are there.
  Invoke("SettleOwed", 0, [] { SettleOwed(); });
}

// Notes the debt at the moment of completion, before the screen appears, so leaving the game
// during the celebration does not lose it. CheckBonusWord and PaySeriesReward later strike out
// their own halves.
void CompleteLevelViewController::RecordOwed() {
  GameInfoHolder* holder = GameInfoHolder::Instance;
  const std::shared_ptr<WordLevel> level = holder ? holder->currentLevel() : nullptr;
  if (GameData::IsDailyMode() || !level) return;
  // A replayed level owes nothing: the level must be the one the unlock counter stands at. With
  // the counter at 12, finishing level 12 is noted and finishing level 5 is not.
  if (level->order != GameData::UnlockLevel() || GameData::AllLevelsComplete()) return;
  Owed owed;
  owed.bonusWords = BonusWordBtn::Instance ? BonusWordBtn::Instance->BonusWordNumber : 0;
  const std::shared_ptr<WordSeries> series = level->Series();
  // The series reward is due on the last level of a series. For such a level with three bonus
  // words the note becomes "3,1"; for a level in mid-series with no bonus words WriteOwed deletes
  // the key.
  owed.seriesReward = series && level->order == series->lastLevelAtSet;
  WriteOwed(owed);
}

void CompleteLevelViewController::ViewWillAppear() {
  if (GameData::IsDailyMode()) AnalyticsEvents::Report(kDailyDoneEvent);
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->ShowBackgroundCanvas();
  // The root becomes active before the event is raised. On the first showing the view may not have
  // started yet and so misses the event; it reads `shown` in its Start instead, which is why that
  // flag is set before the event as well.
  Root()->SetActive(true);
  if (CanvasGroup* group = Group()) group->alpha = 1;
  SetSortingOrder(kShownSortingOrder);
  shown = true;
  onViewWillAppear();

  UIViewController* ui = UIViewController::Instance;
  if (ui) ui->SetOriPos();
  // The unlock test comes first, so Push is not called at all for a level that offers no
  // promotion. A result of -1 means nothing was pushed, and the layout and the banner then stay as
  // they are.
  pushed_ = OffersPromotion(GameData::UnlockLevel()) && PushManager::Push() != -1;
  if (pushed_) {
    if (ui) ui->UpByPush();
    ADClient::SetBannerPM(false);
  }
}

void CompleteLevelViewController::ViewWillDisappear() {
  SetSortingOrder(kHiddenSortingOrder);
  shown = false;
  Root()->SetActive(false);
  onViewWillDisAppear();
  // The way back is taken whether or not a promotion was pushed, so the interface position and the
  // banner setting are restored after every showing.
  if (UIViewController* ui = UIViewController::Instance) ui->ResetByPull();
  PushManager::Pull();
  ADClient::SetBannerPM(true);
  pushed_ = false;
}

void CompleteLevelViewController::OnDictionaryBtnTap() {
  if (UIViewController::Instance) UIViewController::Instance->OpenMainDictionary();
}

// ---- NextBtn ----

void NextBtn::SetButtonsUp(bool up) {
  // Visibility and input change together, so faded-out buttons take no taps. LockButtons of the
  // view differs: it stops the input and leaves the buttons visible.
  if (CanvasGroup* group = nextBtnCanvasGroup.Resolve(*this, "NextBtn's \"nextBtnCanvasGroup\"")) {
    group->alpha = up ? 1.f : 0.f;
    group->interactable = up;
  }
}

void NextBtn::ShowGroup(int group) {
  // One group is active at a time, picked by its index in BtnGroups. The layout's order must
  // therefore match the group constants.
  for (size_t i = 0; i < BtnGroups.size(); ++i)
    if (RectTransform* g = BtnGroups[i].Resolve(*this, "NextBtn's \"BtnGroups\""))
      g->gameObject->SetActive(static_cast<int>(i) == group);
}

void NextBtn::ShowVideoButton(int button) {
  // Readiness is asked once, when the buttons are dressed. Without a ready video, or with -1 as
  // the button, all video buttons are hidden. The answer may be out of date by the time of the
  // tap, so OnRewardBtnClick asks again.
  const bool ready = ADClient::RewardVideoReady();
  for (size_t i = 0; i < RewardAdBtns.size(); ++i)
    if (RectTransform* b = RewardAdBtns[i].Resolve(*this, "NextBtn's \"RewardAdBtns\""))
      b->gameObject->SetActive(ready && static_cast<int>(i) == button);
}

void NextBtn::SetViewAsNext() {
  ShowGroup(kNextGroup);
  ShowVideoButton(kNextGroup);
  // The label adds the configured video coins and the fixed bonus. Without a configuration the
  // first part is 0 and the fixed bonus alone is shown.
  if (Text* label = nextAdText.Resolve(*this, "NextBtn's \"nextAdText\""))
    label->text = "+" + CoinText(ConfigValue(&ConfigClass::video_reward_coins) + kVideoBonusCoins);
}

void NextBtn::SetViewAsCollectBonusLevelCompleted() {
  ShowGroup(kCollectGroup);
  ShowVideoButton(kCollectGroup);
  // The amount goes into the "{0}" of the translated text; a translation without that slot shows
  // no amount.
  if (Text* label = collectText.Resolve(*this, "NextBtn's \"collectText\""))
    label->text = FormatText(LanguageService::Instance().GetStringByKey("COLLECT", "Not Found"),
                             {CoinText(ConfigValue(&ConfigClass::chapter_reward_coins))});
}

void NextBtn::SetViewAsDaily() {
  ShowGroup(kDailyGroup);
  ShowVideoButton(-1);
}

RectTransform* NextBtn::Target() {
  // A target named in the layout takes precedence. If it is named but cannot be resolved, there is
  // no fall back to the interface's own target: the result is null and PlayCoinAnimation skips the
  // flight.
  if (!coinTarget.unset()) return coinTarget.Resolve(*this, "NextBtn's \"coinTarget\"");
  return UIViewController::Instance ? UIViewController::Instance->coinTarget.get() : nullptr;
}

void NextBtn::PlayCoinAnimation(int place) {
  // An index outside the list gives null, just like a place that does not resolve. The flight is
  // decoration: the callers pay separately, so a missing place, target or template costs the
  // player no coins.
  RectTransform* from =
      place >= 0 && static_cast<size_t>(place) < coinGeneratePlaces.size()
          ? coinGeneratePlaces[static_cast<size_t>(place)].Resolve(*this, "NextBtn's \"coinGeneratePlaces\"")
          : nullptr;
  RectTransform* target = Target();
  if (!from || !target || !Resources::HasTemplate(coinPrefab)) {
    Debug::LogWarning("[NextBtn] no coin place " + std::to_string(place) +
                      ", coin target or coin template \"" + coinPrefab + "\": no coins fly");
    return;
  }
  CoinFlight flight;
  flight.count = kCoinCount;
  flight.stagger = kCoinStagger;
  flight.duration = duration;
  flight.minScale = kCoinMinScale;
  flight.maxScale = kCoinMaxScale;
  flight.endScale = kCoinEndScale;
  flight.fadeInShare = 0.5f;
  // The coins are made beside their starting place, under its parent. A place without a parent
  // holds them itself.
  SceneObject* parent = from->gameObject->parent() ? from->gameObject->parent() : from->gameObject;
  FlyCoins(coinPrefab, parent, *from, *target, flight);
}

// ---- CompletedLevelProgress ----

void CompletedLevelProgress::SetProgressText(int cur, int total) {
  if (Text* text =
          seriesNameProgressText.Resolve(*this, "CompletedLevelProgress's \"seriesNameProgressText\""))
    text->text = FormatText(
        "{0} {1}/{2}", {series_ ? series_->name : std::string(), std::to_string(cur), std::to_string(total)});
}

void CompletedLevelProgress::OnEnable() {
  // Takes the level, series and case from the view above it, so Prepare must have run before this
  // object is enabled; the view's routines show the progress group after that. The check for a
  // positive level count also guards the divisions below.
  CompleteGameView* view = gameObject->GetComponentInParent<CompleteGameView>();
  const std::shared_ptr<WordLevel> level = view ? view->completedLevel() : nullptr;
  series_ = view ? view->completedSeries() : nullptr;
  if (!level || !series_ || series_->levels <= 0) {
    Debug::LogWarning("[CompletedLevelProgress] no completed level with a series: no progress to show");
    return;
  }
  const int total = series_->levels;
  // The position in the series counts from 1: in a series that starts at level 13, level 15 is
  // number 3.
  const int cur = level->order - series_->firstLevelAtSet + 1;
  Image* fill = progressFillImage.Resolve(*this, "CompletedLevelProgress's \"progressFillImage\"");
  ShowParts(true, false);
  if (view->currentCase() == CompleteGameView::Case::FirstCompletion) {
    // A new completion starts one step back and grows. As number 3 of 5 the bar starts at 2/5 with
    // the text "2/5", and FillTo brings both to 3/5. A replay shows 3/5 at once.
    if (fill) fill->fillAmount = static_cast<float>(cur - 1) / static_cast<float>(total);
    SetProgressText(cur - 1, total);
    StartCoroutine(FillTo(cur, total));
  } else {
    if (fill) fill->fillAmount = static_cast<float>(cur) / static_cast<float>(total);
    SetProgressText(cur, total);
  }
}

Routine CompletedLevelProgress::FillTo(int cur, int total) {
  co_await WaitForSeconds(kFillDelay);
  if (Image* fill = progressFillImage.get()) {
    if (fill_) fill_->Kill();
    fill_ = DOFillAmount(fill, static_cast<float>(cur) / static_cast<float>(total), kFillSeconds);
  }
  co_await WaitForSeconds(kFillSeconds);
  // The text changes when the bar has arrived, not when it starts to move. On the last level of
  // the series the completed message replaces the bar after a further delay.
  SetProgressText(cur, total);
  if (cur == total)
    Invoke("ShowSeriesCompletedObject", kCompletedDelay, [this] { ShowSeriesCompletedObject(); });
}

void CompletedLevelProgress::ShowSeriesCompletedObject() {
  if (Text* text = seriesCompletedText.Resolve(*this, "CompletedLevelProgress's \"seriesCompletedText\""))
    text->text = FormatText(LanguageService::Instance().GetStringByKey("PUZZLES_COMPLETE!", "Not Found"),
                            {series_ ? series_->name : std::string()});
  ShowParts(false, true);
}

void CompletedLevelProgress::ShowParts(bool progress, bool completed) {
  if (RectTransform* bar = progressObject.Resolve(*this, "CompletedLevelProgress's \"progressObject\""))
    bar->gameObject->SetActive(progress);
  if (RectTransform* done =
          seriesCompletedObject.Resolve(*this, "CompletedLevelProgress's \"seriesCompletedObject\""))
    done->gameObject->SetActive(completed);
}

void CompletedLevelProgress::OnDisable() {
  // The delayed message and the running fill are stopped, and both parts are hidden, so nothing of
  // this showing appears in the next one before OnEnable sets it up.
  CancelInvoke("ShowSeriesCompletedObject");
  if (fill_) fill_->Kill();
  ShowParts(false, false);
}

void CompletedLevelProgress::OnDestroy() {
  if (fill_) fill_->Kill();
}

// ---- CompleteStar ----

void CompleteStar::Awake() {
  // Without a root from the layout, the parent at this moment is remembered as home. It has to be
  // taken early because StarFlight later moves the star under the interface controller.
  if (!root.unset()) return;
  if (SceneObject* parent = gameObject->parent()) home_ = parent->rectTransform();
}

RectTransform* CompleteStar::Rect() {
  return rt.unset() ? gameObject->rectTransform() : rt.Resolve(*this, "CompleteStar's \"rt\"");
}

// Brings the star back from wherever its last flight left it: under its home parent, at its
// starting size, colour and place, with scale zero and inactive. With no home known it stays under
// its present parent and the rest is still reset.
void CompleteStar::Reset() {
  RectTransform* star = Rect();
  RectTransform* home = root.unset() ? home_.get() : root.Resolve(*this, "CompleteStar's \"root\"");
  if (!star) return;
  if (home) star->gameObject->SetParent(home->gameObject, false);
  star->sizeDelta = {kSize, kSize};
  if (Image* picture = image.Resolve(*this, "CompleteStar's \"image\"")) picture->color = Color::white();
  star->localScale = {0, 0, 0};
  star->gameObject->SetActive(false);
  star->anchoredPosition = kHomePosition;
  if (Canvas* c = canvas.Resolve(*this, "CompleteStar's \"canvas\"")) c->sortingOrder = 1;
}

// ---- CompleteGameView ----

void CompleteGameView::ResolveAll() {
  // Runs at the top of Start, ahead of the first Prepare. Later methods such as LockButtons and
  // StarFlight read several of these references with a plain get().
  for (ElementRef<RectTransform>& object : objects) object.Resolve(*this, "CompleteGameView's \"objects\"");
  dailyStarObj.Resolve(*this, "CompleteGameView's \"dailyStarObj\"");
  completeStar.Resolve(*this, "CompleteGameView's \"completeStar\"");
  toolCanvasG.Resolve(*this, "CompleteGameView's \"toolCanvasG\"");
  confettiPs.Resolve(*this, "CompleteGameView's \"confettiPs\"");
  nextBtn.Resolve(*this, "CompleteGameView's \"nextBtn\"");
  nextBtnCanvasGroup.Resolve(*this, "CompleteGameView's \"nextBtnCanvasGroup\"");
}

void CompleteGameView::Start() {
  ResolveAll();
  // Prepare returns at once while this is false, so it must be set before the call further down.
  started_ = true;
  // A controller given by BuildCompleteScreen is kept. Otherwise the nearest one above this object
  // is taken, and after that the scene's instance.
  if (!controller) controller = gameObject->GetComponentInParent<CompleteLevelViewController>();
  if (!controller) controller = CompleteLevelViewController::Instance;
  if (CompleteLevelViewController* c = controller.get()) {
    Listen(c->onViewWillAppear.Subscribe([this] { Prepare(); }));
    // The screen appeared before this first frame.
    if (c->shown) Prepare();
  } else {
    Debug::LogWarning(std::string(kLog) + "no level-complete controller: the screen never prepares");
  }
  // The sun pulses as the completed level's markers land on it.
  if (LinesController* lines = LinesController::instance)
    Listen(lines->OnLineMoveOver.Subscribe([this](bool isLast) { SunScale(isLast); }));
}

void CompleteGameView::OnEnable() {
  // The markers of the level just completed are on their way to this screen's sun.
  if (LinesController* lines = LinesController::instance) lines->Sun = Object(kSun);
  if (GUIEventHandler* gui = GUIEventHandler::Instance) {
    // Held apart from the listeners made in Start because these are dropped in OnDisable: a video
    // that ends while this screen is off must not pay or switch scenes here.
    videoListeners_ += gui->onRewardVideoCompleted.Subscribe([this] { OnRewardSucccess(); });
    videoListeners_ += gui->onRewardVideoInterrupted.Subscribe([this] { OnRewardInterrupted(); });
  }
  // The last daily exit faded the tools out and sent the star away, so both are put back before
  // the next daily puzzle is celebrated.
  if (GameData::IsDailyMode()) {
    if (CanvasGroup* tools = toolCanvasG.Resolve(*this, "CompleteGameView's \"toolCanvasG\""))
      tools->alpha = 1;
    if (CompleteStar* star = completeStar.Resolve(*this, "CompleteGameView's \"completeStar\""))
      star->Reset();
  }
}

void CompleteGameView::OnDisable() {
  videoListeners_.Clear();
  // All groups are switched off, because the routines of the next showing only switch them on, one
  // after another.
  for (size_t i = 0; i < objects.size(); ++i)
    if (RectTransform* object = Object(static_cast<int>(i))) object->gameObject->SetActive(false);
  if (RectTransform* star = dailyStarObj.get()) star->gameObject->SetActive(false);
}

void CompleteGameView::OnDestroy() {
  videoListeners_.Clear();
  // The pulse's callback holds `this` and the tweens act on parts of the screen, so they must not
  // outlive the view.
  if (sunPulse_) sunPulse_->Kill();
  if (sunScale_) sunScale_->Kill();
  if (toolsFade_) toolsFade_->Kill();
}

RectTransform* CompleteGameView::Object(int index) {
  // A layout may name fewer groups than the code uses. A missing one gives null, and the callers
  // skip it.
  if (index < 0 || static_cast<size_t>(index) >= objects.size()) return nullptr;
  return objects[static_cast<size_t>(index)].Resolve(*this, "CompleteGameView's \"objects\"");
}

void CompleteGameView::Show(int index) {
  if (RectTransform* object = Object(index)) object->gameObject->SetActive(true);
}

void CompleteGameView::SetSunAnimationEnabled(bool enabled) {
  RectTransform* sun = Object(kSun);
  if (!sun) return;
  for (GUISequenceAnimation* animation : sun->gameObject->GetComponents<GUISequenceAnimation>())
    animation->SetEnabled(enabled);
}

void CompleteGameView::Prepare() {
  if (!started_) return;
  if (BackgroundControl::Instance) BackgroundControl::Instance->SetBackgrounImage();
  // The case is what the store says now, before any button moves the player on.
  GameInfoHolder* holder = GameInfoHolder::Instance;
  // Opens the way on again for this showing. The exits set it, and without this reset the buttons
  // of a second showing would do nothing.
  settled_ = false;
  if (GameData::IsDailyMode()) {
    case_ = Case::Daily;
    level_ = holder ? holder->currentLevel() : nullptr;
  } else {
    level_ = holder ? holder->completedLevel : nullptr;
    // New means the level is the last one unlocked: with lastUnlockLevel at 12, level 12
    // celebrates and level 5 counts as a replay. Once all levels are complete, or when no level is
    // known, the case is Replay too.
    const bool newest = level_ && holder && level_->order == holder->lastUnlockLevel;
    case_ = newest && !GameData::AllLevelsComplete() ? Case::FirstCompletion : Case::Replay;
  }
  if (!level_)
    Debug::LogWarning(std::string(kLog) + "no completed level: the screen leads on to the level in progress");
  series_ = level_ ? level_->Series() : nullptr;
  seriesEnd_ = level_ && series_ && level_->order == series_->lastLevelAtSet;
  ShowView();
  // Cancelled first so that a screen prepared twice in quick succession checks the bonus words
  // once.
  CancelInvoke("CheckBonusWord");
  Invoke("CheckBonusWord", kBonusWordCheckDelay, [this] { CheckBonusWord(); });
}

void CompleteGameView::ShowView() {
  ADClient::TryShowInterstitalAD();
  // Ends the routine of an earlier showing, which could otherwise reveal groups or dress the
  // buttons in the middle of the new one.
  StopAllCoroutines();
  switch (case_) {
    case Case::Daily:
      StartCoroutine(CelebrationRoutine(true));
      break;
    case Case::FirstCompletion:
      StartCoroutine(CelebrationRoutine(false));
      break;
    case Case::Replay:
      StartCoroutine(EarlyRoutine());
      break;
  }
}

// A new completion and a daily puzzle celebrate alike; the daily one shows its star in place of the
// series progress and asks for an interstitial once more before the buttons.
Routine CompleteGameView::CelebrationRoutine(bool daily) {
  // Counted from the start, the sun shows at 0 s, the first group at 2 s, the points are updated
  // at 2.2 s, the progress or the star follows at 2.55 s and the buttons at 3.35 s. The buttons
  // are dressed last, so the video's readiness is as fresh as possible.
  SetSunAnimationEnabled(true);
  Show(kSun);
  co_await WaitForSeconds(2);
  Show(kFirstGroup);
  co_await WaitForSeconds(0.2f);
  BrillianceUpdate();
  co_await WaitForSeconds(0.35f);
  if (!daily)
    Show(kProgressGroup);
  else if (RectTransform* star = dailyStarObj.get())
    star->gameObject->SetActive(true);
  co_await WaitForSeconds(0.8f);
  if (daily) ADClient::TryShowInterstitalAD();
  Show(kNextGroup);
  determineNextBtnAppearence();
}

Routine CompleteGameView::EarlyRoutine() {
  // The short form for a replay: the groups follow at steps of 0.1 s and the buttons stand after
  // 0.3 s. No points are added. The sun's own animations are disabled before it shows, and a plain
  // scale to 1 takes their place.
  Show(kFirstGroup);
  co_await WaitForSeconds(0.1f);
  SetSunAnimationEnabled(false);
  Show(kSun);
  if (RectTransform* sun = Object(kSun)) {
    if (sunScale_) sunScale_->Kill();
    sunScale_ = DOScale(sun, 1, 0.7f);
  }
  co_await WaitForSeconds(0.1f);
  Show(kProgressGroup);
  co_await WaitForSeconds(0.1f);
  Show(kNextGroup);
  determineNextBtnAppearence();
}

void CompleteGameView::BrillianceUpdate() {
  if (case_ == Case::Replay) return;
  SoundManager::PlayAudioEffect("welldone");
  if (GameData::Instance) GameData::Instance->UpdateBrilliancePointAfterPlayingANewLevel();
}

void CompleteGameView::SunScale(bool isLast) {
  // Markers land one by one, and the pulse waits for the last. It shrinks the sun to 0.8 in 0.5 s,
  // fires the confetti at that point, swells to 1.2 in 0.1 s and settles at 1 in 0.2 s, 0.8 s in
  // all.
  if (!isLast) return;
  RectTransform* sun = Object(kSun);
  if (!sun) return;
  if (sunPulse_) sunPulse_->Kill();
  sunPulse_ = Sequence::Create();
  sunPulse_->Append(DOScale(sun, 0.8f, 0.5f));
  sunPulse_->AppendCallback([this] {
    if (ParticleSystem* confetti = confettiPs.get()) confetti->Play();
  });
  sunPulse_->Append(DOScale(sun, 1.2f, 0.1f));
  sunPulse_->Append(DOScale(sun, 1, 0.2f));
}

void CompleteGameView::CheckBonusWord() {
  // Replays and daily puzzles are left out, in step with RecordOwed, which notes no debt for them.
  if (!firstCompletion()) return;
  BonusWordBtn* bonus = BonusWordBtn::Instance;
  if (!bonus || bonus->BonusWordNumber <= 0) return;
  Invoke("DeliverBonusCredit", kBonusWordPayDelay, [] {
    if (!BonusWordBtn::Instance) return;
    BonusWordBtn::Instance->DeliverBonusCredit([] {
      // The note is read afresh because the series reward may have been struck out in the
      // meantime. Only the word count is cleared: "3,1" becomes "0,1", while "3,0" leaves nothing
      // owed and the key is deleted.
      CompleteLevelViewController::Owed owed = CompleteLevelViewController::ReadOwed();
      owed.bonusWords = 0;
      CompleteLevelViewController::WriteOwed(owed);
    });
  });
}

void CompleteGameView::RateCheck() {
  // Asks for a rating when the completed level's number is in the configured list, and not once
  // the player has rated. Without a configuration or a level it does nothing.
  if (GameData::isRated() || !level_ || !GameConfig::config) return;
  const std::vector<int32_t>& levels = GameConfig::config->review_level;
  if (std::find(levels.begin(), levels.end(), level_->order) == levels.end()) return;
  if (GUIEventHandler::Instance) GUIEventHandler::Instance->DisplayRateView();
}

void CompleteGameView::determineNextBtnAppearence() {
  NextBtn* buttons = nextBtn.get();
  if (!buttons) return;
  // The collect buttons belong to a first completion that ends a series, as that is the case with
  // a reward to pay. A replay of such a level gets its own look, and everything else, a missing
  // level included, gets Next.
  if (case_ == Case::Daily)
    buttons->SetViewAsDaily();
  else if (case_ == Case::FirstCompletion && seriesEnd_)
    buttons->SetViewAsCollectBonusLevelCompleted();
  else if (case_ == Case::Replay && seriesEnd_)
    buttons->SetViewAsLevelCompleted();
  else
    buttons->SetViewAsNext();
}

void CompleteGameView::PaySeriesReward(bool doubled) {
  PlayerPrefs::Batch batch;
  // The debt is struck out and the reward paid under one batch, so SettleOwed does not pay it a
  // second time. Bonus words still owed are kept: "3,1" becomes "3,0".
  CompleteLevelViewController::Owed owed = CompleteLevelViewController::ReadOwed();
  owed.seriesReward = false;
  CompleteLevelViewController::WriteOwed(owed);
  if (PlayerCoinManager::Instance) PlayerCoinManager::Instance->PlayerFinishChapter(doubled);
}

void CompleteGameView::LockButtons() {
  if (CanvasGroup* group = nextBtnCanvasGroup.get()) group->interactable = false;
}

void CompleteGameView::SwitchToPlay() {
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToPlayGameScene();
}

void CompleteGameView::SwitchToChapters() {
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
}

void CompleteGameView::Continue() {
  // The daily exit goes ahead of the settled_ test because OnDailyBtnClick makes that test itself;
  // setting the flag here first would block it.
  if (case_ == Case::Daily) {
    OnDailyBtnClick();
    return;
  }
  // One way on per showing: a second tap, or a video event after a tap, pays nothing more.
  if (settled_) return;
  settled_ = true;
  LockButtons();
  GameInfoHolder* holder = GameInfoHolder::Instance;
  // End of a series reached for the first time: the reward is paid at once, but the switch waits
  // for kLeaveDelay so that the coins can be seen flying. The rating question comes just before
  // the switch.
  if (firstCompletion() && seriesEnd_) {
    if (NextBtn* buttons = nextBtn.get()) buttons->PlayCoinAnimation(NextBtn::kCollectPlace);
    PaySeriesReward(false);
    PlayUI("click");
    if (holder) holder->GoToChapterSelectAction();
    Invoke("LeaveToChapters", kLeaveDelay, [this] {
      RateCheck();
      SwitchToChapters();
    });
  } else if (firstCompletion()) {
    Invoke("RateCheck", kRateCheckDelay, [this] { RateCheck(); });
    if (holder) holder->GoToNextLevel();
    PlayUI("play");
    SwitchToPlay();
  } else if (seriesEnd_) {
    // A replayed series end has nothing to pay, so it leaves at once, with its buttons hidden
    // first.
    if (RectTransform* buttons = Object(kNextGroup)) buttons->gameObject->SetActive(false);
    PlayUI("click");
    if (holder) holder->GoToChapterSelectAction();
    SwitchToChapters();
  } else {
    if (holder) holder->GoToNextLevel();
    PlayUI("play");
    SwitchToPlay();
  }
}

void CompleteGameView::OnRewardBtnClick() {
  if (settled_) return;
  // The video may have gone since its button showed; the closed buttons must not strand the player.
  if (!ADClient::RewardVideoReady()) {
    Debug::LogWarning(std::string(kLog) + "the rewarded video is no longer ready: going on as Next");
    Continue();
    return;
  }
  // The buttons are locked but settled_ stays false, because the video's outcome still has to pass
  // that test in OnRewardSucccess or in Continue.
  LockButtons();
  // The video events are shared, so the type marks whose video this is. The handlers below ignore
  // an event that carries another type.
  ADClient::rewardType = RewardType::LevelComplete;
  ADClient::TryShowRewardVideo();
}

void CompleteGameView::OnRewardSucccess() {
  if (ADClient::rewardType != RewardType::LevelComplete || case_ == Case::Daily || settled_) return;
  settled_ = true;
  GameInfoHolder* holder = GameInfoHolder::Instance;
  NextBtn* buttons = nextBtn.get();
  // The destination is fixed now and copied into the delayed call, so it does not depend on what
  // seriesEnd_ says when the delay is over.
  bool toChapters = seriesEnd_;
  if (firstCompletion() && seriesEnd_) {
    if (buttons) buttons->PlayCoinAnimation(NextBtn::kCollectVideoPlace);
    // At a newly finished series the video doubles the series reward. In the other cases, a
    // replayed series end included, it brings the fixed bonus coins instead.
    PaySeriesReward(true);
    PlayUI("click");
    if (holder) holder->GoToChapterSelectAction();
  } else {
    if (buttons) buttons->PlayCoinAnimation(NextBtn::kNextVideoPlace);
    if (GameData::Instance) GameData::Instance->GetCoin(NextBtn::kVideoBonusCoins);
    if (seriesEnd_) {
      PlayUI("click");
      if (holder) holder->GoToChapterSelectAction();
    } else {
      if (holder) holder->GoToNextLevel();
      PlayUI(firstCompletion() ? "click" : "play");
    }
  }
  if (firstCompletion()) Invoke("RateCheck", kLeaveDelay, [this] { RateCheck(); });
  Invoke("LeaveAfterVideo", kLeaveDelay, [this, toChapters] {
    if (toChapters)
      SwitchToChapters();
    else
      SwitchToPlay();
  });
}

void CompleteGameView::OnRewardInterrupted() {
  if (ADClient::rewardType != RewardType::LevelComplete) return;
  // A video broken off costs the player nothing but its extra: Continue pays the ordinary reward
  // and leads on, and its settled_ test ignores an interruption that comes after a payout.
  Continue();
}

void CompleteGameView::OnDailyBtnClick() {
  if (settled_) return;
  // Set before the gifts below, so a second tap cannot add another free shuffle, hint and whole
  // word.
  settled_ = true;
  LockButtons();
  PlayUI("play");
  HomeViewFlags::isBackFormDaily = true;
  // The mode goes back to normal at the tap, before the star flies. Code that runs later on this
  // screen must go by case_, which still says Daily, and not by IsDailyMode().
  GameData::curGameMode = GameMode::Normal;
  GameData::SetFreeShuffleCount(GameData::FreeShuffleCount() + 1);
  GameData::SetFreeHintCount(GameData::FreeHintCount() + 1);
  GameData::SetFreeWholeWordCount(GameData::FreeWholeWordCount() + 1);
  StartCoroutine(StarFlight());
}

Routine CompleteGameView::StarFlight() {
  CompleteStar* star = completeStar.get();
  // The star is handed over first, while it is still at home and hidden. Without a receiver the
  // flight goes on, and the star is reset after the switch.
  if (star && handStarToCalendar) handStarToCalendar(*star);
  if (CanvasGroup* tools = toolCanvasG.get()) {
    if (toolsFade_) toolsFade_->Kill();
    toolsFade_ = DOFade(tools, 0, kToolsFadeSeconds);
  }
  co_await WaitForSeconds(kToolsFadeSeconds);
  if (star && star->Rect()) star->Rect()->gameObject->SetActive(true);
  co_await WaitForSeconds(kStarShowSeconds);
  // The star outlives this screen: it lands on the calendar's day after the switch.
  RectTransform* rect = star ? star->Rect() : nullptr;
  // The star must change parents before the scene switch: left under this screen, it would vanish
  // when the screen is turned off.
  if (rect && UIViewController::Instance)
    rect->gameObject->SetParent(UIViewController::Instance->gameObject, true);
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToCalendarScene();
  if (star && !handStarToCalendar) {
    Debug::LogWarning(std::string(kLog) + "no calendar to land the daily star on: it goes home");
    star->Reset();
  }
}

// ---- the buttons ----

void CompleteGameViewTap::Start() {
  Button* button = gameObject->GetComponent<Button>();
  CompleteGameView* view = gameObject->GetComponentInParent<CompleteGameView>();
  using Handler = void (CompleteGameView::*)();
  // The action text from the layout is matched to one of three handlers. Any other text, an empty
  // one included, gives null and ends in the warning below, with the button left unconnected.
  Handler handler = action == "Continue"           ? &CompleteGameView::Continue
                    : action == "OnRewardBtnClick" ? &CompleteGameView::OnRewardBtnClick
                    : action == "OnDailyBtnClick"  ? &CompleteGameView::OnDailyBtnClick
                                                   : nullptr;
  if (!button || !view || !handler) {
    Debug::LogWarning(std::string(kLog) + "'" + gameObject->path() + "' taps \"" + action +
                      "\" without a Button, a level-complete view above it or such a handler");
    return;
  }
  // The button holds the view weakly, so a tap after the view is gone does nothing.
  WeakRef<CompleteGameView> target = view;
  Listen(button->onClick.Subscribe([target, handler] {
    if (CompleteGameView* v = target.get()) (v->*handler)();
  }));
}

// ---- the screen's builder ----

void BuildCompleteScreen(SceneObject* screen) {
  // The layout may bring both the controller and the view, one of them or neither; what it lacks
  // is added to the screen object itself.
  SceneObject* layout = Resources::HasTemplate(kLevelCompleteLayout)
                            ? Instantiate(std::string(kLevelCompleteLayout), screen)
                            : nullptr;
  if (!layout) Debug::LogWarning(std::string(kLog) + "no layout \"" + kLevelCompleteLayout + "\"");
  CompleteLevelViewController* controller =
      layout ? layout->GetComponentInChildren<CompleteLevelViewController>(true) : nullptr;
  if (!controller) controller = screen->AddComponent<CompleteLevelViewController>();
  // A view added here gets its controller directly, since one found inside the layout lies below
  // the screen object and a search through the parents would miss it.
  if (!(layout ? layout->GetComponentInChildren<CompleteGameView>(true) : nullptr))
    screen->AddComponent<CompleteGameView>()->controller = controller;
  controller->CanvasObject = screen;
}

void RegisterCompleteScreenLayoutComponents() {
  using Fields = nlohmann::ordered_json;
  // Makes the components known by the names used in layouts. Call it before a layout with these
  // names is built. The fields hold references by name, which the components resolve later.
  LayoutComponents::Register("CompleteLevelViewController",
                             [](SceneObject* element, const Fields& fields, LayoutContext& c) {
                               CompleteLevelViewController::ReadFadeFields(
                                   *element->AddComponent<CompleteLevelViewController>(), fields, c);
                             });
  LayoutComponents::Register(
      "CompleteGameView", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* view = element->AddComponent<CompleteGameView>();
        view->objects = ElementRef<RectTransform>::ReadList(fields, "objects", c);
        // The list is read by position, so a wrong length is reported here, while Object() lets
        // the screen run without the missing groups.
        if (view->objects.size() != 4)
          Debug::LogWarning("[Layout] CompleteGameView's \"objects\" names " +
                            std::to_string(view->objects.size()) +
                            " groups, not 4: the missing ones are skipped");
        view->dailyStarObj = ElementRef<RectTransform>::Read(fields, "dailyStarObj", c);
        view->completeStar = ElementRef<CompleteStar>::Read(fields, "completeStar", c);
        view->toolCanvasG = ElementRef<CanvasGroup>::Read(fields, "toolCanvasG", c);
        view->confettiPs = ElementRef<ParticleSystem>::Read(fields, "confettiPs", c);
        view->nextBtn = ElementRef<NextBtn>::Read(fields, "nextBtn", c);
        view->nextBtnCanvasGroup = ElementRef<CanvasGroup>::Read(fields, "nextBtnCanvasGroup", c);
      });
  LayoutComponents::Register("NextBtn", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
    auto* next = element->AddComponent<NextBtn>();
    // This list and the next are indexed with the same group constants, so their entries must
    // stand in the same order.
    next->BtnGroups = ElementRef<RectTransform>::ReadList(fields, "BtnGroups", c);
    next->RewardAdBtns = ElementRef<RectTransform>::ReadList(fields, "RewardAdBtns", c);
    next->coinGeneratePlaces = ElementRef<RectTransform>::ReadList(fields, "coinGeneratePlaces", c);
    next->nextBtnCanvasGroup = ElementRef<CanvasGroup>::Read(fields, "nextBtnCanvasGroup", c);
    next->nextAdText = ElementRef<Text>::Read(fields, "nextAdText", c);
    next->collectText = ElementRef<Text>::Read(fields, "collectText", c);
    next->coinTarget = ElementRef<RectTransform>::Read(fields, "coinTarget", c);
    // The component's own template name serves as the default, so a layout needs this field only
    // to change it. The flight time falls back to 0.4 s in the same way.
    next->coinPrefab = c.String(fields, "coinPrefab", next->coinPrefab);
    next->duration = c.Float(fields, "duration", 0.4f);
  });
  LayoutComponents::Register(
      "CompletedLevelProgress", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        auto* progress = element->AddComponent<CompletedLevelProgress>();
        progress->seriesNameProgressText = ElementRef<Text>::Read(fields, "seriesNameProgressText", c);
        progress->progressFillImage = ElementRef<Image>::Read(fields, "progressFillImage", c);
        progress->progressObject = ElementRef<RectTransform>::Read(fields, "progressObject", c);
        progress->seriesCompletedObject = ElementRef<RectTransform>::Read(fields, "seriesCompletedObject", c);
        progress->seriesCompletedText = ElementRef<Text>::Read(fields, "seriesCompletedText", c);
      });
  LayoutComponents::Register("CompleteStar",
                             [](SceneObject* element, const Fields& fields, LayoutContext& c) {
                               auto* star = element->AddComponent<CompleteStar>();
                               star->canvas = ElementRef<Canvas>::Read(fields, "canvas", c);
                               star->root = ElementRef<RectTransform>::Read(fields, "root", c);
                               star->rt = ElementRef<RectTransform>::Read(fields, "rt", c);
                               star->image = ElementRef<Image>::Read(fields, "image", c);
                               star->particle = ElementRef<ParticleSystem>::Read(fields, "particle", c);
                             });
  LayoutComponents::Register(
      "CompleteGameViewTap", [](SceneObject* element, const Fields& fields, LayoutContext& c) {
        element->AddComponent<CompleteGameViewTap>()->action = c.String(fields, "action", "");
      });
}

}  // namespace tavlo
