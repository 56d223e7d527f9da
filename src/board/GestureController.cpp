// The gesture gate and the block's pointer handling: press, neighbour enter, roll-back, found-word tap.
#include "board/GestureController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board/LetterVertex.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/TouchArea2D.h"
#include "uikit/GameEventController.h"

namespace tavlo {
namespace {
// "letter0" … "letter7": the note of the block just picked.
void PlayLetterSound(int index) { SoundManager::PlayAudioEffect("letter" + std::to_string(index)); }
}  // namespace

namespace {
// The found block the current press began on (its word is highlighted), for the tap on release.
WeakRef<TavloLetter> pressedFoundBlock;
}  // namespace

// Turns one pointer into a word selection. The controller's Update keeps Pressed and ends the
// swipe on release, while each block's LetterGesture handlers read Pressed and pass through
// BlockAcceptsPointer before adding blocks. Both sides work on the static
// TavloLetterLayout::selectedLetters, whose order is the order of picking. Re-entering a selected
// block starts a coroutine that shortens the selection, and the static isPickedWordBack closes the
// gate to blocks while it runs.
void GestureController::Awake() {
  Instance = this;
  TavloLetterLayout::selectedLetters.clear();
}

// Enabling again drops a lock left from before, such as the one set when a level was completed.
void GestureController::OnEnable() {
  Instance = this;
  disableGesture = false;
}

void GestureController::Start() {
  GameEventController* hub = GameEventController::Instance;
  if (!hub) {
    Debug::LogWarning("[GestureController] no event hub in the scene; the swipe will not end words");
    return;
  }
  // Both events only close the gate. It opens again through EnableButton, OnEnable, or the
  // dismissal of a pop-up or guide.
  Listen(hub->onWordCollectCompleted.Subscribe([this] { disableGesture = true; }));
  Listen(hub->onLevelCompleted.Subscribe([this] { disableGesture = true; }));
}

// With Pressed left set, OnEnter would go on adding blocks although the button is up.
void GestureController::OnDisable() { Pressed = false; }

bool GestureController::TriviaCardsAnimating() {
  return Instance && Instance->triviaCardsAnimating && Instance->triviaCardsAnimating();
}

void GestureController::Update() {
  // While locked, a release is ignored too, so Pressed and the selection can outlive the swipe.
  // OnPress allows for such leftovers.
  if (disableGesture) return;
  if (Input::GetMouseButtonDown(0)) {
    // Arms a swipe that starts beside the blocks. One that starts on an open block is armed by
    // OnPress as well.
    if (!TriviaCardsAnimating() && !EventSystem::IsPointerOverGameObject()) Pressed = true;
  }
  if (Input::GetMouseButtonUp(0)) {
    Pressed = false;
    // Must come before the clear, so that whatever answers the event can still read the selected
    // blocks.
    if (GameEventController::Instance) GameEventController::Instance->FingerLeftScreen();
    TavloLetterLayout::selectedLetters.clear();
  }
}

// The lock is a plain flag, not a counter: when the delay ends it opens, whichever caller closed
// it.
void GestureController::DisableButtonFor(float delay) {
  disableGesture = true;
  Invoke("EnableButton", delay, [this] { EnableButton(); });
}

void GestureController::EnableButton() { disableGesture = false; }

void GestureController::OnViewWillDisappear() {
  disableGesture = true;
  if (PickupedLetterHandler::Instance) PickupedLetterHandler::Instance->cleanWords();
  TavloLetterLayout::selectedLetters.clear();
}

void GestureController::OnPopupViewOnScreen() {
  disableGesture = true;
  if (PickupedLetterHandler::Instance) PickupedLetterHandler::Instance->cleanWords();
  TavloLetterLayout::selectedLetters.clear();
}

void GestureController::OnPopupViewClear() { disableGesture = false; }

bool GestureController::IsFirstEnterGameGuide(const std::string& type) {
  return type == "FirstEnterGame1" || type == "FirstEnterGame2";
}

void GestureController::OnGuideViewPresent(const std::string& type) {
  // These guides leave the gate and a running selection as they are.
  if (IsFirstEnterGameGuide(type)) return;
  disableGesture = true;
  if (PickupedLetterHandler::Instance && !PickupedLetterHandler::Instance->pickupedWords.empty())
    PickupedLetterHandler::Instance->cleanWords();
  TavloLetterLayout::selectedLetters.clear();
}

void GestureController::OnGuideViewDismiss(const std::string& type) {
  // Those two guides took no lock, so their dismissal must not open one that something else holds.
  if (!IsFirstEnterGameGuide(type)) disableGesture = false;
}

bool GestureController::BlockAcceptsPointer(const TavloLetter* block) {
  if (!block || TavloLetter::isPickedWordBack) return false;
  if (block->isSceneAnimPlay || block->DisGestureState || TriviaCardsAnimating()) return false;
  // Without a controller the gate counts as open here, but OnEnter still asks for an instance.
  return !(Instance && Instance->disableGesture);
}

// ---- the block's side ----

void LetterGesture::Awake() { Bind(); }

void LetterGesture::Bind() {
  if (bound_) return;
  TouchArea2D* area = GetComponent<TouchArea2D>();
  if (!area) return;
  // Set only once a touch area is found, so an earlier call without one can be repeated. After
  // that it prevents a second subscription, which would handle each press twice.
  bound_ = true;
  Listen(area->onPress.Subscribe([this] { OnPress(); }));
  Listen(area->onEnter.Subscribe([this] { OnEnter(); }));
  Listen(area->onExit.Subscribe([this] { OnExit(); }));
  Listen(area->onRelease.Subscribe([this] { OnRelease(); }));
}

// A roll-back cut short (the block was hidden or returned to the pool) must not leave every block
// deaf to the pointer.
void LetterGesture::OnDisable() {
  // Only the block that started the roll-back clears the shared flag. Disabling another block
  // meanwhile leaves it set.
  if (rollingBack_) {
    rollingBack_ = false;
    TavloLetter::isPickedWordBack = false;
  }
}

TavloLetter* LetterGesture::letter() const { return GetComponent<TavloLetter>(); }

float LetterGesture::RollBackStep(int count) {
  // Caps the waits at about half a second in total: 10 blocks use 0.03 s each, 25 blocks use 0.02
  // s. A count of zero skips the division.
  return count > 0 ? std::min(0.03f, 0.5f / static_cast<float>(count)) : 0.03f;
}

void LetterGesture::AddLetter(TavloLetter* block) {
  // The block joins the selection first, so its state change and the hub's event already see the
  // new size.
  TavloLetterLayout::selectedLetters.push_back(block);
  block->SetLetterState(true);
  if (GameEventController::Instance) GameEventController::Instance->AddWord(block);
}

void LetterGesture::SelectNewLetter() {
  for (TavloLetter* block : TavloLetterLayout::selectedLetters)
    if (block) block->UpdateLetterColor();
}

void LetterGesture::OnPress() {
  TavloLetter* block = letter();
  if (!GestureController::BlockAcceptsPointer(block)) return;
  if (block->isRightWord) {
    TavloLetterLayout* board = TavloLetterLayout::Instance;
    if (!board) return;
    block->isUpdateColor = true;
    // Index 2 of 3 gives a blend of (2 - 1) / (3 - 1) = 0.5, halfway between the word's two
    // colours. OnExit and OnRelease put BeginColor back.
    block->UpdateColor(board->GetGradientColorByIndex(block->colorIndex).GetPlayColor(2, 3));
    pressedFoundBlock = block;
    return;
  }
  // Forgets an earlier found block, so that a later release on it does not count as a tap.
  pressedFoundBlock.reset();
  if (GestureController::Instance) GestureController::Instance->Pressed = true;
  // A press normally starts a new selection; one left over from a release that went unseen (the
  // gate was locked) would otherwise join this swipe.
  if (std::find(TavloLetterLayout::selectedLetters.begin(), TavloLetterLayout::selectedLetters.end(),
                block) != TavloLetterLayout::selectedLetters.end())
    return;
  AddLetter(block);
  PlayLetterSound(0);
}

void LetterGesture::OnEnter() {
  TavloLetter* block = letter();
  if (!GestureController::BlockAcceptsPointer(block)) return;
  if (!GestureController::Instance || !GestureController::Instance->Pressed || block->isRightWord) return;
  auto& selection = TavloLetterLayout::selectedLetters;
  if (std::find(selection.begin(), selection.end(), block) != selection.end()) {
    // Going back over the swipe shortens it to this block. If it is already the last one, nothing
    // is removed.
    StartCoroutine(DeleteLetter(block));
    return;
  }
  // An empty selection takes the block without a neighbour test, which lets a swipe armed outside
  // the blocks begin here. Otherwise the block must be connected to the last one picked.
  if (!selection.empty()) {
    const LetterVertex* last = selection.back() ? selection.back()->myLetterVertex : nullptr;
    const LetterVertex* cell = block->myLetterVertex;
    if (!last || !cell) return;
    if (std::find(last->connectedVertex.begin(), last->connectedVertex.end(), cell) ==
        last->connectedVertex.end())
      return;
  }
  AddLetter(block);
  SelectNewLetter();
  const int picked = PickupedLetterHandler::Instance
                         ? static_cast<int>(PickupedLetterHandler::Instance->pickupedWords.size())
                         : static_cast<int>(selection.size());
  // Wraps the count into 0 to 7: the ninth block gives 8 % 8 = 0. Adding 8 keeps a count of 0 in
  // range, as -1 becomes 7.
  PlayLetterSound(((picked - 1) % 8 + 8) % 8);
}

void LetterGesture::OnExit() {
  TavloLetter* block = letter();
  // The gate is not asked here, so a highlight is removed even if the gesture was locked after the
  // press.
  if (!block || !block->isUpdateColor) return;
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (board) block->UpdateColor(board->GetGradientColorByIndex(block->colorIndex).BeginColor);
  block->isUpdateColor = false;
  if (pressedFoundBlock == block) pressedFoundBlock.reset();
}

void LetterGesture::OnRelease() {
  TavloLetter* block = letter();
  if (!GestureController::BlockAcceptsPointer(block) || !block->isRightWord) return;
  // Read before the reset below. A release counts as a tap only on the found block where the press
  // began, and leaving that block has already cleared it.
  const bool tap = pressedFoundBlock == block;
  pressedFoundBlock.reset();
  if (!tap) return;
  if (GestureController::Instance) GestureController::Instance->Pressed = false;
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (!board) return;
  block->UpdateColor(board->GetGradientColorByIndex(block->colorIndex).BeginColor);
  block->isUpdateColor = false;
  if (block->myLetterVertex) board->ShowWordExplanation(block->myLetterVertex->belongIndex);
}

// Removes blocks from the end until the target is last; the target stays. With A, B, C, D
// selected, entering B removes D, then C.
Routine LetterGesture::DeleteLetter(TavloLetter* target) {
  // Set before the first wait, so no block can change the selection through the pointer between
  // two steps.
  TavloLetter::isPickedWordBack = true;
  rollingBack_ = true;
  auto& selection = TavloLetterLayout::selectedLetters;
  const float d = RollBackStep(static_cast<int>(selection.size()));
  // The emptiness test matters after each wait: a release seen by Update may have cleared the
  // selection meanwhile.
  while (!selection.empty() && selection.back() != target) {
    PickupedLetterHandler* handler = PickupedLetterHandler::Instance;
    const int picked =
        handler ? static_cast<int>(handler->pickupedWords.size()) : static_cast<int>(selection.size());
    // Uses the count before removal, so taking off the fourth block plays note 3, the one it had
    // when added.
    PlayLetterSound(((picked - 1) % 8 + 8) % 8);
    TavloLetter* top = selection.back();
    selection.pop_back();
    if (handler) handler->RemoveLetter(top);
    if (top) top->SetLetterState(false);
    co_await WaitForSeconds(d);
  }
  // The handler is fetched again because time may have passed in the loop. The word is raised from
  // what it still holds.
  if (PickupedLetterHandler* handler = PickupedLetterHandler::Instance)
    handler->RaiseWordChange(handler->CurrentWord());
  SelectNewLetter();
  rollingBack_ = false;
  TavloLetter::isPickedWordBack = false;
}

}  // namespace tavlo
