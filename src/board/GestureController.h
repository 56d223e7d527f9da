// The swipe on the board: the screen-wide gesture gate and each block's press, enter, exit and release.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class TavloLetter;
class TouchArea2D;

// Scene singleton. Watches the one pointer every frame: a press on the board arms the swipe, the
// release ends it (the hub's FingerLeftScreen, which checks the word) and empties the selection.
class GestureController : public SingleInstance<GestureController> {
 public:
  bool Pressed = false;
  // The gesture lock: while set nothing on the board reacts to the pointer.
  bool disableGesture = false;
  // True while the trivia cards move; the trivia board sets it.
  std::function<bool()> triviaCardsAnimating;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  // Locks the gesture for `delay` seconds.
  void DisableButtonFor(float delay);
  void EnableButton();

  // What the screens around the board tell the gate (the play screen, the pop-up stack, tutorials).
  void OnViewWillDisappear();
  void OnPopupViewOnScreen();
  void OnPopupViewClear();
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);

  // Whether a block may react to the pointer now.
  static bool BlockAcceptsPointer(const TavloLetter* block);
  static bool TriviaCardsAnimating();
  // The two first-level tutorial views that leave the board playable.
  static bool IsFirstEnterGameGuide(const std::string& type);
};

// The block's side of the swipe, on every block (the block template carries it). Press adds the block
// or highlights its found word; entering a neighbour extends the selection; entering a block already
// selected rolls the selection back to it; release on a found block shows the word's meaning.
class LetterGesture : public Cloneable<LetterGesture> {
 public:
  LetterGesture() = default;
  // A copy binds to its own touch area when it wakes.
  LetterGesture(const LetterGesture& other) : Cloneable(other) {}
  void Awake() override;
  void OnDisable() override;

  void OnPress();
  void OnEnter();
  void OnExit();
  void OnRelease();

  // Pushes the block onto the selection, shows it selected and tells the hub.
  static void AddLetter(TavloLetter* block);
  // Every selected block recolours its gradient for the new selection size.
  static void SelectNewLetter();
  // The delay between two removed blocks of a roll-back over a selection of `count` blocks.
  static float RollBackStep(int count);

  TavloLetter* letter() const;

 private:
  Routine DeleteLetter(TavloLetter* target);
  void Bind();
  bool bound_ = false;
  bool rollingBack_ = false;
};

}  // namespace tavlo
