// The word tray and the notice banner: how they follow the selection handler's events.
#include "board/WordTray.h"

#include "board/ColorConfig.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "progress/GameData.h"

namespace tavlo {

namespace {
// The selection handler a piece follows: the one it was given, else the scene's; null (logged,
// saying what the piece then does without it) when there is none.
PickupedLetterHandler* HandlerFor(const WeakRef<PickupedLetterHandler>& given, const std::string& without) {
  PickupedLetterHandler* handler = given ? given.get() : PickupedLetterHandler::Instance;
  if (!handler) Debug::LogWarning(without);
  return handler;
}
}  // namespace

// ---- the word tray ----

void PickupLetterTextController::Awake() { Instance = this; }

void PickupLetterTextController::OnEnable() {
  Instance = this;
  // On the first enable the references are not resolved yet, so Start subscribes. Later enables
  // must do it here, because OnDisable dropped the subscriptions.
  if (hasStarted()) Subscribe();
}

void PickupLetterTextController::Start() {
  // The references come first: hiding the effects and emptying the tray both go through them.
  Resolve();
  // The tray starts empty, whatever its layout showed.
  HideEffects();
  SetPickupWord("");
  Subscribe();
}

void PickupLetterTextController::OnDisable() { events_.Clear(); }

void PickupLetterTextController::Resolve() {
  PickupLetterTray.Resolve(*this, "PickupLetterTextController.PickupLetterTray");
  textBackground.Resolve(*this, "PickupLetterTextController.textBackground");
  pickupLetterText.Resolve(*this, "PickupLetterTextController.pickupLetterText");
  canvasGroup.Resolve(*this, "PickupLetterTextController.canvasGroup");
  correctAnimation.Resolve(*this, "PickupLetterTextController.correctAnimation");
  wrongAnimation.Resolve(*this, "PickupLetterTextController.wrongAnimation");
  uIGradient.Resolve(*this, "PickupLetterTextController.uIGradient");
}

void PickupLetterTextController::Subscribe() {
  // Dropping the old subscriptions first keeps a repeated call from handling each event twice.
  events_.Clear();
  PickupedLetterHandler* handler = HandlerFor(
      picked, "[PickupLetterTextController] no selection handler in the scene; the tray stays empty");
  if (!handler) return;
  events_ += handler->onPickupWordChange.Subscribe([this](const std::string& w) { UpdatePickupWord(w); });
  // New level words and new dictionary words share one handler, as do the two kinds of already
  // found words below.
  events_ += handler->onPickupNewLevelWord.Subscribe([this](const std::string& w) { PickupCorrectWord(w); });
  events_ +=
      handler->onPickupNewDictionaryWord.Subscribe([this](const std::string& w) { PickupCorrectWord(w); });
  events_ +=
      handler->onPickupExistedLevelWord.Subscribe([this](const std::string& w) { PickupExistedWord(w); });
  events_ += handler->onPickupExistedDictionaryWord.Subscribe(
      [this](const std::string& w) { PickupExistedWord(w); });
  events_ += handler->onPickupWrongWord.Subscribe([this] { PickupWrongWord(); });
}

TavloLetterLayout* PickupLetterTextController::Board() const {
  return board ? board.get() : TavloLetterLayout::Instance;
}

void PickupLetterTextController::SetShown(RectTransform* element, bool shown) {
  // A null element is ignored, and an element already in the wanted state is not switched again.
  if (element && element->gameObject->activeSelf() != shown) element->gameObject->SetActive(shown);
}

void PickupLetterTextController::HideEffects() {
  SetShown(correctAnimation.get(), false);
  SetShown(wrongAnimation.get(), false);
}

// Shows one effect at a time and empties the tray after kEffectSeconds. A second effect within
// that time cancels the pending reset, so it gets its full duration.
void PickupLetterTextController::ShowEffect(RectTransform* effect) {
  HideEffects();
  SetShown(effect, true);
  CancelInvoke("ResetPickupWord");
  Invoke("ResetPickupWord", kEffectSeconds, [this] { ResetPickupWord(); });
}

void PickupLetterTextController::ColourTray() {
  // The plain background takes the begin colour of the gradient used below, so both show the same
  // word colour.
  if (Image* background = textBackground.get()) background->color = TavloLetterLayout::GetCurrentColor();
  if (UIGradient* gradient = uIGradient.get()) {
    const GradientColor& current = TavloLetterLayout::GetGradientColorByIndex(TavloLetterLayout::colorIndex);
    gradient->SetColors(current.BeginColor, current.Endolor);
  }
}

// Everything that fills or empties the tray ends up here. An empty value does not always hide the
// tray: while the board shows a revealed whole word, that word takes its place.
void PickupLetterTextController::SetPickupWord(const std::string& value) {
  // A reset still pending from the previous word would otherwise wipe the letters of a new swipe.
  CancelInvoke("ResetPickupWord");
  HideEffects();
  std::string shown = value;
  TavloLetterLayout* b = Board();
  if (shown.empty() && b && b->isWholeWordShow) {
    shown = b->GetRevealWord();
    ColourTray();
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
  }
  // Holds what the tray really shows, which can be the revealed word although an empty string was
  // passed in.
  pickupWord_ = shown;
  if (Text* label = pickupLetterText.get()) label->text = shown;
  SetShown(PickupLetterTray.get(), !shown.empty());
  if (!shown.empty())
    if (CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
}

void PickupLetterTextController::UpdatePickupWord(const std::string& word) {
  // The tray takes the counter's current colour on every change, so after a found word moves the
  // counter the next swipe appears in the new colour.
  ColourTray();
  SetPickupWord(word);
}

// Leaves the word standing in the tray until the delayed reset. If it is the word revealed as a
// whole, the reveal ends here; otherwise that reset would bring the solved word back into the
// tray.
void PickupLetterTextController::PickupCorrectWord(const std::string& word) {
  HideEffects();
  if (TavloLetterLayout* b = Board()) {
    // The board with the answer panel keeps its reveal in the store only; the plain board shows it here.
    if (dynamic_cast<TestNewModeLayout*>(b) && b->HasStoredWholeWord()) {
      // The store keeps the revealed word's index in levelWords. An index outside the current list
      // matches nothing and is left alone.
      const int stored = PlayerPrefs::GetInt(GameData::TavloWholeWordKey());
      if (stored >= 0 && stored < static_cast<int>(b->levelWords.size()) &&
          b->levelWords[static_cast<size_t>(stored)] == word) {
        b->isWholeWordShow = false;
        PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
      }
    }
    // For a reveal shown in the tray, the board's own reveal word is compared. When the branch
    // above has already ended the reveal, the flag is false and this does nothing.
    if (b->isWholeWordShow && b->GetRevealWord() == word) {
      b->isWholeWordShow = false;
      PlayerPrefs::DeleteKey(GameData::TavloWholeWordKey());
    }
  }
  // A pending reset is replaced, so the found word stays for the full kCorrectResetSeconds.
  CancelInvoke("ResetPickupWord");
  Invoke("ResetPickupWord", kCorrectResetSeconds, [this] { ResetPickupWord(); });
}

void PickupLetterTextController::PickupExistedWord(const std::string& /*word*/) {
  // An already found word gets the same effect as a correct one; only a wrong word gets the other.
  ShowEffect(correctAnimation.get());
}

void PickupLetterTextController::PickupWrongWord() { ShowEffect(wrongAnimation.get()); }

// With a whole-word reveal active, this puts the revealed word back instead of hiding the tray.
void PickupLetterTextController::ResetPickupWord() { SetPickupWord(""); }

void PickupLetterTextController::OnPopupViewOnScreen() { ResetPickupWord(); }

void PickupLetterTextController::OnViewWillDisappear() { SetPickupWord(""); }

// The first tutorial step lifts the tray onto a canvas of its own, the second leaves the tray as
// it is, and any other guide view empties it.
void PickupLetterTextController::OnGuideViewPresent(const std::string& type) {
  if (type == kFirstEnterGame1) {
    RectTransform* tray = PickupLetterTray.get();
    // A step presented twice keeps the layer it already has.
    if (!tray || tutorialLayer_) return;
    // A canvas the layout gave the tray stays; only the layer made here is taken away again.
    if (tray->gameObject->GetComponent<Canvas>()) {
      Debug::LogWarning(
          "[PickupLetterTextController] the tray has a drawing layer of its own; the tutorial "
          "does not lift it");
      return;
    }
    Canvas* layer = tray->gameObject->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = kTutorialSortingOrder;
    // Remembering the layer lets the dismissal remove exactly this canvas and no other.
    tutorialLayer_ = layer;
    return;
  }
  if (type != kFirstEnterGame2) ResetPickupWord();
}

void PickupLetterTextController::OnGuideViewDismiss(const std::string& type) {
  // Other guide views did not lift the tray, so their dismissal must not take the layer away.
  if (type != kFirstEnterGame1 && type != kFirstEnterGame2) return;
  if (Canvas* layer = tutorialLayer_.get()) Destroy(layer);
  // Cleared so that a later first step can lift the tray again.
  tutorialLayer_.reset();
}

// ---- the notice banner ----

void GameNofitication::Resolve() {
  // A layout that names no rect for the banner moves the element this component sits on.
  if (rt.unset()) rt = rectTransform();
  rt.Resolve(*this, "GameNofitication.rt");
  content.Resolve(*this, "GameNofitication.content");
  img.Resolve(*this, "GameNofitication.img");
}

// The resting height of the banner: its own height plus the gap, so a banner 100 high parks at 100
// + kParkGap. It is read from the rect each time, so a resized banner parks correctly. Shown, the
// banner stands at 0.
float GameNofitication::ParkedY() {
  RectTransform* banner = rt.get();
  return banner ? banner->rect().height + kParkGap : kParkGap;
}

void GameNofitication::OnEnable() {
  Resolve();
  if (ColorConfig* colours = ColorConfig::Instance) {
    if (Image* plate = img.get()) plate->color = colours->currentSeriesColor();
    if (Text* label = content.get()) label->color = colours->currentSeriesTextColor();
  }
  // A slide left running would keep moving the banner after it is parked two lines below.
  if (moveTween) moveTween->Kill();
  moveTween = nullptr;
  if (RectTransform* banner = rt.get()) banner->anchoredPosition.y = ParkedY();
  // Before the first Start this is skipped, and Start subscribes instead.
  if (hasStarted()) Subscribe();
}

void GameNofitication::Start() { Subscribe(); }

void GameNofitication::OnDisable() {
  events_.Clear();
  hub_.Clear();
  // Stopping the slide leaves the banner wherever it was; the next OnEnable parks it again.
  if (moveTween) moveTween->Kill();
  moveTween = nullptr;
}

void GameNofitication::Subscribe() {
  events_.Clear();
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    // Failing to pay for a hint, a fan or a shuffle gives one and the same notice.
    auto notEnoughCoins = [this] { ShowNotification(kNotEnoughCoinsKey); };
    handlers += hub.OnFailToHint.Subscribe(notEnoughCoins);
    handlers += hub.OnFailToFan.Subscribe(notEnoughCoins);
    handlers += hub.OnFailToShuffle.Subscribe(notEnoughCoins);
  });
  PickupedLetterHandler* handler =
      HandlerFor(picked, "[GameNofitication] no selection handler in the scene; no notices are shown");
  if (!handler) return;
  events_ += handler->onWordLengthWrong.Subscribe([this] { ShowNotification(kWrongWordLengthKey); });
  events_ += handler->onPickupExistedDictionaryWord.Subscribe(
      [this](const std::string&) { ShowNotification(kBonusWordAlreadyFoundKey); });
}

void GameNofitication::ShowNotification(const std::string& key) {
  // The text changes even while the banner is moving: a second notice replaces the words but does
  // not restart the slide, so it is seen only for the time left. A key without a translation is
  // shown as it is.
  if (Text* label = content.get()) label->text = LanguageService::Instance().GetStringByKey(key, key);
  RectTransform* banner = rt.get();
  if (!banner || IsSliding()) return;
  // Taken before the slide starts, so the way back ends at the height measured now.
  const float parked = ParkedY();
  SequencePtr slide = Sequence::Create();
  // Down to 0, a hold of kHoldSeconds, then back up; the whole notice lasts twice kSlideSeconds
  // plus the hold.
  slide->Append(DOAnchorPosY(banner, 0, kSlideSeconds));
  slide->AppendInterval(kHoldSeconds);
  slide->Append(DOAnchorPosY(banner, parked, kSlideSeconds));
  slide->SetTarget(banner);
  // Kept so that disabling or enabling the banner can stop the slide halfway.
  moveTween = slide;
}

// ---- layout readers ----

namespace {
using Json = nlohmann::ordered_json;
}  // namespace

// Ties component names used in layout data to readers that add the component and fill its fields.
// It has to run before a layout using these names is read. Element references are only read here;
// the components look them up later in their own Resolve.
void RegisterWordTrayLayoutComponents() {
  LayoutComponents::Register(
      "PickupLetterTextController", [](SceneObject* element, const Json& fields, LayoutContext& c) {
        auto* tray = element->AddComponent<PickupLetterTextController>();
        tray->PickupLetterTray = ElementRef<RectTransform>::Read(fields, "PickupLetterTray", c);
        tray->textBackground = ElementRef<Image>::Read(fields, "textBackground", c);
        tray->pickupLetterText = ElementRef<Text>::Read(fields, "pickupLetterText", c);
        tray->canvasGroup = ElementRef<CanvasGroup>::Read(fields, "canvasGroup", c);
        tray->correctAnimation = ElementRef<RectTransform>::Read(fields, "correctAnimation", c);
        tray->wrongAnimation = ElementRef<RectTransform>::Read(fields, "wrongAnimation", c);
        tray->uIGradient = ElementRef<UIGradient>::Read(fields, "uIGradient", c);
      });
  LayoutComponents::Register("GameNofitication",
                             [](SceneObject* element, const Json& fields, LayoutContext& c) {
                               auto* notice = element->AddComponent<GameNofitication>();
                               // May stay unset: Resolve then falls back to the component's own
                               // rect.
                               notice->rt = ElementRef<RectTransform>::Read(fields, "rt", c);
                               notice->content = ElementRef<Text>::Read(fields, "content", c);
                               notice->img = ElementRef<Image>::Read(fields, "img", c);
                             });
  LayoutComponents::Register("UIGradient", [](SceneObject* element, const Json& fields, LayoutContext& c) {
    auto* gradient = element->AddComponent<UIGradient>();
    // The component's present value is passed as the fallback, so a layout that gives only color1
    // keeps a white color2 and a radius of 0.5.
    gradient->color1 = c.Colour(fields, "color1", gradient->color1);
    gradient->color2 = c.Colour(fields, "color2", gradient->color2);
    gradient->radius = c.Float(fields, "radius", gradient->radius);
  });
}

}  // namespace tavlo
