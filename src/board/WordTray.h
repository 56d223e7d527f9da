// The word tray above the board (the word being spelled, or the whole-word reveal, and a short mark
// after each check) and the notice banner that slides in for a wrong length, a bonus word found again
// or a booster the player cannot pay for.
#pragma once

#include <string>

#include "board/UIGradient.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "uikit/ElementRef.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class PickupedLetterHandler;
class TavloLetterLayout;

// Scene singleton (one tray per play screen, so the screens above the board can reach it). Follows the
// selection handler's events from its start; reads the board's whole-word reveal and the word colours.
// Its elements are set by code or named by path in its layout entry.
class PickupLetterTextController : public SingleInstance<PickupLetterTextController> {
 public:
  // How long a mark after a check stays before the tray is reset, and the short pause after a new word.
  static constexpr float kEffectSeconds = 0.5f;
  static constexpr float kCorrectResetSeconds = 0.1f;
  // The drawing layer of the tray while the first tutorial view covers the board.
  static constexpr int kTutorialSortingOrder = 12;
  static constexpr const char* kFirstEnterGame1 = "FirstEnterGame1";
  static constexpr const char* kFirstEnterGame2 = "FirstEnterGame2";

  ElementRef<RectTransform> PickupLetterTray;  // shown while there is something to show
  ElementRef<Image> textBackground;
  ElementRef<Text> pickupLetterText;
  ElementRef<CanvasGroup> canvasGroup;
  ElementRef<RectTransform> correctAnimation;
  ElementRef<RectTransform> wrongAnimation;
  ElementRef<UIGradient> uIGradient;
  // The selection handler and the board; unset: the scene's.
  WeakRef<PickupedLetterHandler> picked;
  WeakRef<TavloLetterLayout> board;

  // The word the tray shows. Setting it stops a pending mark and reset; an empty word shows the
  // whole-word reveal while one is on. The tray is hidden while it has nothing to show.
  const std::string& pickupWord() const { return pickupWord_; }
  void SetPickupWord(const std::string& value);

  // The selection changed.
  void UpdatePickupWord(const std::string& word);
  // A new answer or bonus word: it leaves the tray shortly after; a revealed word found is no longer shown.
  void PickupCorrectWord(const std::string& word);
  // A word found before, and a word that is none: their marks, then the tray is reset.
  void PickupExistedWord(const std::string& word);
  void PickupWrongWord();
  // Back to the whole-word reveal, or empty.
  void ResetPickupWord();
  // The tray takes the current word colour and gradient (the counter moved on).
  void ColourTray();

  // What the screens around the board tell the tray: a pop-up appeared, the play screen starts to
  // leave, a tutorial view appeared or went.
  void OnPopupViewOnScreen();
  void OnViewWillDisappear();
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);

  // The tray's own drawing layer above the first tutorial, while it has one.
  Canvas* tutorialLayer() const { return tutorialLayer_.get(); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Resolve();
  void Subscribe();
  void HideEffects();
  void ShowEffect(RectTransform* effect);
  TavloLetterLayout* Board() const;
  static void SetShown(RectTransform* element, bool shown);

  std::string pickupWord_;
  Subscriptions events_;
  WeakRef<Canvas> tutorialLayer_;
};

// The banner of short notices at the top of the play screen. It waits above its parent's top edge
// and slides in for a wrong word length, for a bonus word found again and for a booster tapped with
// too few coins and no free use (the board has charged nothing and done nothing).
class GameNofitication : public Cloneable<GameNofitication> {
 public:
  static constexpr const char* kWrongWordLengthKey = "Wrong_word_length!";
  static constexpr const char* kBonusWordAlreadyFoundKey = "Bonus_word_already_found!";
  static constexpr const char* kNotEnoughCoinsKey = "Not_enough_coins";
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kHoldSeconds = 0.5f;
  // How far above its parked edge the banner waits.
  static constexpr float kParkGap = 10;

  ElementRef<RectTransform> rt;  // unset: the banner's own element
  ElementRef<Text> content;
  ElementRef<Image> img;
  TweenPtr moveTween;  // the running slide, if any
  WeakRef<PickupedLetterHandler> picked;

  GameNofitication() = default;
  // A copy takes the settings, not the slide or the subscriptions.
  GameNofitication(const GameNofitication& other)
      : Cloneable(other), rt(other.rt), content(other.content), img(other.img), picked(other.picked) {}

  // Shows the language text of `key` (the key itself where the language has none) and slides the
  // banner in and out, unless a slide is already running: then only the text changes.
  void ShowNotification(const std::string& key);
  bool IsSliding() const { return moveTween && moveTween->IsActive(); }
  // The y the banner waits at: its height and the gap above its place.
  float ParkedY();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Resolve();
  void Subscribe();
  Subscriptions events_;
  GameEventLink hub_;
};

// The layout readers of PickupLetterTextController ("PickupLetterTray", "textBackground",
// "pickupLetterText", "canvasGroup", "correctAnimation", "wrongAnimation", "uIGradient": paths from the
// layout's root), GameNofitication ("rt", "content", "img") and UIGradient ("color1", "color2", "radius").
void RegisterWordTrayLayoutComponents();

}  // namespace tavlo
