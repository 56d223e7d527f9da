// The answer slot's states: origin, letters revealed, word revealed, found.
#include "board/LevelWord.h"

#include <algorithm>
#include <cmath>

#include "audio/AFXButton.h"
#include "board/BoardArt.h"
#include "board/TavloLetterLayout.h"
#include "board/WordLetter.h"
#include "board/WordLetters.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {

// Carries one answer slot through its states. OriginState fills it with letter squares borrowed
// from the board, SetRevealLetterState and SetRevealState uncover them, SetRightState swaps them
// for the plate and the whole word, and Revert hands the squares back and empties the slot.
// OriginState appends to wordLetterList without clearing it, so Revert has to come before a slot
// is filled again. CreateTemplate builds the child elements that FindParts later looks up by name.
void LevelWord::Awake() {
  FindParts();
  if (myBtn) Listen(myBtn->onClick.Subscribe([this] { ShowWordExplanation(); }));
}

// The names must match those given in CreateTemplate. A child that is not found leaves its field
// as it was, which is why the other methods test each part before using it. OriginState and Revert
// also call this while myRect is null, so they work on a slot that has not had its Awake yet.
void LevelWord::FindParts() {
  if (!gameObject) return;
  myRect = gameObject->rectTransform();
  myBtn = gameObject->GetComponent<Button>();
  if (SceneObject* o = gameObject->FindChild("hintRoot")) hintRoot = o->rectTransform();
  if (SceneObject* o = gameObject->FindChild("shadowRoot")) shadowRoot = o->rectTransform();
  if (SceneObject* o = gameObject->FindChild("bgImage")) bgImage = o->GetComponent<Image>();
  if (SceneObject* o = gameObject->FindChild("wordText")) wordText = o->GetComponent<Text>();
  if (SceneObject* o = gameObject->FindChild("burst")) myParticleSystem = o->GetComponent<ParticleSystem>();
}

void LevelWord::SetTappable(bool tappable) {
  if (myBtn) myBtn->interactable = tappable;
}

void LevelWord::OriginState(const std::string& text, int index, float size) {
  if (!myRect) FindParts();
  word = text;
  wordIndex = index;
  myState = LevelWordState::Origin;
  if (wordText) {
    wordText->text = text;
    // As large as the slot's height allows; a word too long for its plate shrinks down to the floor
    // and runs over the plate's ends rather than becoming unreadable.
    const int largest = std::max(kMinFoundTextSize, static_cast<int>(std::lround(size * kFoundTextShare)));
    // With size 60 the share gives 43.2, so 43; with size 30 it gives 22 and the floor of 28 wins,
    // which makes largest and smallest equal and leaves best fit no room to shrink.
    wordText->fontSize = largest;
    wordText->resizeTextMaxSize = largest;
    wordText->resizeTextMinSize = kMinFoundTextSize;
  }
  const std::vector<std::string> letters = SplitWordLetters(text);
  const int n = static_cast<int>(letters.size());
  // Five squares of side 60 give 5 * 60 + 4 * 3 = 312, exactly the room the row of squares needs.
  if (myRect) myRect->sizeDelta = {SlotWidth(n, size), size};
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  for (int k = 0; k < n && board && hintRoot; ++k) {
    WordLetter* square = board->GetWordLetter();
    // With no square to be had, the slot keeps the ones it already got; the word and its width
    // stay set.
    if (!square) break;
    square->gameObject->SetParent(hintRoot->gameObject, false);
    square->myRect->localScale = {1, 1, 1};
    square->SetWordLetter(letters[static_cast<size_t>(k)], size);
    square->PutShadowUnder(shadowRoot);
    // The slot holds the square until Revert returns it to the board.
    wordLetterList.push_back(square);
  }
  if (shadowRoot) {
    // Shadows ratio times their squares, spaced so that each one stays centred under its square.
    if (auto* row = shadowRoot->gameObject->GetComponent<HorizontalLayoutGroup>()) {
      // A shadow is ratio * size wide, so this spacing makes the step from one shadow to the next
      // size + kLetterGap, the same as for the squares. Were ratio 1.2 and size 60, shadows of 72
      // with a spacing of -9 would step by 63, as squares of 60 with a gap of 3 do.
      row->spacing = kLetterGap - (WordLetter::ratio - 1) * size;
      row->ForceRebuild();
    }
  }
  if (hintRoot) {
    if (auto* row = hintRoot->gameObject->GetComponent<HorizontalLayoutGroup>()) row->ForceRebuild();
  }
}

// Right is not undone by a reveal: once SetRightState or PreSetRightState has run, this does
// nothing until OriginState or Revert resets the state.
void LevelWord::SetRevealState() {
  if (myState == LevelWordState::Right) return;
  myState = LevelWordState::RevealWord;
  for (WordLetter* square : wordLetterList) square->SetRevealState();
  SetTappable(true);
}

// Uncovers the squares from the first up to and including revealIndex: 2 uncovers three. A
// negative index uncovers none and one past the end uncovers the whole word. Neither myState nor
// the tap target changes here.
void LevelWord::SetRevealLetterState(int revealIndex) {
  for (int k = 0; k <= revealIndex && k < static_cast<int>(wordLetterList.size()); ++k)
    wordLetterList[static_cast<size_t>(k)]->SetRevealState();
}

void LevelWord::SetRightState(int colorIndex, bool playPS) {
  myState = LevelWordState::Right;
  if (bgImage) {
    const size_t i = static_cast<size_t>(colorIndex < 0 ? 0 : colorIndex);
    // An index beyond the list or an empty sprite name falls through to tinting the plate. The
    // sprite branch leaves the plate's colour alone and so relies on Revert having taken off an
    // earlier tint.
    if (i < sucSprite.size() && !sucSprite[i].empty()) {
      bgImage->SetSprite(sucSprite[i]);
    } else if (TavloLetterLayout::Instance) {
      bgImage->color = TavloLetterLayout::Instance->GetLetterCorlorByIndex(colorIndex < 0 ? 0 : colorIndex);
    }
    bgImage->gameObject->SetActive(true);
  }
  if (wordText) wordText->gameObject->SetActive(true);
  SetTappable(true);
  // The squares are only hidden, not returned; they stay in wordLetterList until Revert.
  if (hintRoot) hintRoot->gameObject->SetActive(false);
  if (shadowRoot) shadowRoot->gameObject->SetActive(false);
  if (playPS && myParticleSystem) myParticleSystem->Play();
}

// Records the state ahead of the visuals. From here on SetRevealState returns early, while
// SetRightState, which does not test the state, can still draw the plate.
void LevelWord::PreSetRightState() { myState = LevelWordState::Right; }

// Marks the word as revealed before its squares are uncovered. SetRevealState still does its work
// afterwards, since it stops only on Right.
void LevelWord::PreSetRevealState() {
  if (myState != LevelWordState::Right) myState = LevelWordState::RevealWord;
}

void LevelWord::Revert() {
  if (!myRect) FindParts();
  myState = LevelWordState::Origin;
  word = "";
  wordIndex = -1;
  if (bgImage) {
    if (!originSprite.empty()) bgImage->SetSprite(originSprite);
    // Takes off the tint SetRightState may have used, which would otherwise colour the next word's
    // plate too.
    bgImage->color = Color::white();
    bgImage->gameObject->SetActive(false);
  }
  SetTappable(false);
  if (wordText) {
    wordText->text = "";
    wordText->gameObject->SetActive(false);
  }
  // SetRightState hid both roots; left hidden, they would hide the next word's squares as well.
  if (hintRoot) hintRoot->gameObject->SetActive(true);
  if (shadowRoot) shadowRoot->gameObject->SetActive(true);
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  for (WordLetter* square : wordLetterList) {
    // OriginState put the shadow under shadowRoot, apart from its square, so it is dealt with
    // before the board gets the square back.
    square->PutShadowUnder(nullptr);
    if (board) board->ReturnWordLetter(square);
  }
  wordLetterList.clear();
}

// A wordIndex of -1 means the slot holds no word, so there is nothing to explain.
void LevelWord::ShowWordExplanation() {
  if (myBtn && !myBtn->interactable) return;
  if (TavloLetterLayout::Instance && wordIndex >= 0)
    TavloLetterLayout::Instance->ShowWordExplanation(wordIndex);
}

// The children are made in drawing order: plate, shadows, squares, text, burst. Plate and text
// start inactive, which is the look of a word not yet found. The size here is provisional, as
// OriginState sets the real one.
SceneObject* LevelWord::CreateTemplate(SceneObject* parent) {
  SceneObject* slot = SceneObject::Create("LevelWord", parent);
  RectTransform* rt = slot->rectTransform();
  rt->sizeDelta = {200, 60};
  // The tap target: invisible but hit by raycasts.
  Image* hit = slot->AddComponent<Image>();
  hit->color = Color::clear();
  Button* button = slot->AddComponent<Button>();
  button->transition = Button::Transition::None;
  button->interactable = false;
  slot->AddComponent<AFXButton>();  // a found word's slot opens its meaning
  SceneObject* plate = SceneObject::Create("bgImage", slot);
  plate->rectTransform()->Stretch();
  Image* plateImage = plate->AddComponent<Image>();
  plateImage->raycastTarget = false;
  plateImage->SetSprite(BoardArt::SlotOrigin());
  plate->SetActive(false);
  SceneObject* shadows = SceneObject::Create("shadowRoot", slot);
  shadows->rectTransform()->Stretch();
  auto* shadowRow = shadows->AddComponent<HorizontalLayoutGroup>();
  shadowRow->childAlignment = TextAnchor::MiddleCenter;
  shadowRow->childControlWidth = shadowRow->childControlHeight = false;
  shadowRow->childForceExpandWidth = shadowRow->childForceExpandHeight = false;
  SceneObject* squares = SceneObject::Create("hintRoot", slot);
  squares->rectTransform()->Stretch();
  auto* row = squares->AddComponent<HorizontalLayoutGroup>();
  // The same gap SlotWidth counts with; a different value here would make the row wider or
  // narrower than its slot.
  row->spacing = kLetterGap;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  SceneObject* text = SceneObject::Create("wordText", slot);
  text->rectTransform()->Stretch();
  Text* t = text->AddComponent<Text>();
  t->raycastTarget = false;
  t->alignment = Text::Alignment::MiddleCenter;
  t->fontStyle = Text::FontStyle::Bold;
  t->color = Color::white();
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = kMinFoundTextSize;
  t->horizontalOverflow = t->verticalOverflow = Text::Overflow::Overflow;
  text->SetActive(false);
  // One burst of sparks when the word lands; nothing emits until then.
  SceneObject* burst = SceneObject::Create("burst", slot);
  ParticleSystem* ps = burst->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.5f;
  // With no steady rate and no looping, the burst of 24 is all that one Play gives.
  ps->rateOverTime = 0;
  ps->bursts = {ParticleSystem::Burst{0, 24}};
  ps->startLifetime = {0.35f, 0.7f};
  ps->startSpeed = {60, 180};
  ps->startSize = {6, 14};
  ps->startColor = Color(1, 1, 1, 0.95f);
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->sizeOverLifetimeEnd = 0.2f;
  ps->speedDamping = 2;
  ps->shapeRadius = 20;
  slot->AddComponent<LevelWord>();
  LevelWord* self = slot->GetComponent<LevelWord>();
  self->originSprite = BoardArt::SlotOrigin();
  self->sucSprite = BoardArt::SlotPlates();
  return slot;
}

}  // namespace tavlo
