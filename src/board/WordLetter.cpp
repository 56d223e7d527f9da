// The answer slot's letter square.
#include "board/WordLetter.h"

#include "board/BoardArt.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

// Runs one letter square: finding its child objects by name, sizing it, showing or hiding its
// letter, and moving its shadow between the square and a shared layer. Methods that need a part
// look it up again when it is still null, so they also work on a square whose parts were not found
// in Awake. CreateTemplate builds the object tree that this lookup expects.
void WordLetter::Awake() { FindParts(); }

void WordLetter::FindParts() {
  if (!gameObject) return;
  myRect = gameObject->rectTransform();
  // The pointer is replaced only when the child is found, so a shadow already moved under a layer
  // stays known when the parts are looked up again.
  if (SceneObject* o = gameObject->FindChild("shadow")) myShadowRect = o->rectTransform();
  if (SceneObject* o = gameObject->FindChild("wordText")) wordText = o->GetComponent<Text>();
}

void WordLetter::SetWordLetter(const std::string& letter, float size) {
  if (!wordText) FindParts();
  if (wordText) {
    wordText->text = letter;
    // The font size is cut to a whole number: a square of 64 gives 44.8, so 44, and a shadow of
    // 80.
    wordText->fontSize = static_cast<int>(size * 0.7f);
    wordText->gameObject->SetActive(false);
  }
  if (myRect) myRect->sizeDelta = {size, size};
  if (myShadowRect) myShadowRect->sizeDelta = {size * ratio, size * ratio};
}

void WordLetter::SetRevealState() {
  if (!wordText) FindParts();
  if (wordText) wordText->gameObject->SetActive(true);
}

void WordLetter::PutShadowUnder(RectTransform* layer) {
  if (!myShadowRect) FindParts();
  if (!myShadowRect || !gameObject) return;
  SceneObject* home = layer ? layer->gameObject : gameObject;
  // A shadow already in the right place keeps its position, so repeated calls do no harm.
  if (myShadowRect->gameObject->parent() == home) return;
  myShadowRect->gameObject->SetParent(home, false);
  myShadowRect->localScale = {1, 1, 1};
  if (!layer) {
    // Centred under its square again.
    myShadowRect->anchorMin = myShadowRect->anchorMax = myShadowRect->pivot = {0.5f, 0.5f};
    myShadowRect->anchoredPosition = {0, 0};
  }
}

bool WordLetter::revealed() const { return wordText && wordText->gameObject->activeSelf(); }

void WordLetter::Revert() {
  if (!wordText) FindParts();
  if (wordText) {
    wordText->text = "";
    wordText->gameObject->SetActive(false);
  }
}

// The names "shadow" and "wordText" must match those FindParts looks up. The component is added
// last, when the children already exist.
SceneObject* WordLetter::CreateTemplate(SceneObject* parent) {
  SceneObject* square = SceneObject::Create("WordLetter", parent);
  RectTransform* rt = square->rectTransform();
  rt->sizeDelta = {60, 60};
  SceneObject* shadow = SceneObject::Create("shadow", square);
  Image* shadowImage = shadow->AddComponent<Image>();
  shadowImage->raycastTarget = false;
  shadowImage->SetSprite(BoardArt::SlotLetterShadow());
  shadow->rectTransform()->sizeDelta = {60 * ratio, 60 * ratio};
  SceneObject* face = SceneObject::Create("face", square);
  face->rectTransform()->Stretch();
  Image* faceImage = face->AddComponent<Image>();
  faceImage->raycastTarget = false;
  faceImage->SetSprite(BoardArt::SlotLetterSquare());
  SceneObject* text = SceneObject::Create("wordText", square);
  text->rectTransform()->Stretch();
  Text* t = text->AddComponent<Text>();
  t->raycastTarget = false;
  t->alignment = Text::Alignment::MiddleCenter;
  t->fontStyle = Text::FontStyle::Bold;
  t->color = Color(0.2784314f, 0.30980393f, 0.32941177f, 1);
  text->SetActive(false);
  square->AddComponent<WordLetter>();
  return square;
}

}  // namespace tavlo
