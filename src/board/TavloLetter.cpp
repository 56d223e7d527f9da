// The letter block's parts, its reset for reuse and the template the block pool copies.
#include "board/TavloLetter.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchArea2D.h"

namespace tavlo {

namespace {
SceneObject* StretchedChild(const char* name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform* rt = o->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  return o;
}
}  // namespace

void TavloLetter::Awake() { FindParts(); }

void TavloLetter::FindParts() {
  if (!gameObject) return;
  auto part = [this](const char* name) { return gameObject->FindChild(name); };
  if (SceneObject* o = part("shadowBG")) shadowBG = o->GetComponent<Image>();
  if (SceneObject* o = part("letterBG")) letterBG = o->GetComponent<Image>();
  if (SceneObject* o = part("letterText")) letterText = o->GetComponent<Text>();
  if (SceneObject* o = part("coin")) coinRect = o->rectTransform();
  letterBox2D = gameObject->GetComponent<TouchArea2D>();
}

void TavloLetter::Revert() {
  if (!letterText) FindParts();
  myLetterVertex = nullptr;
  curLetterOffset = kDefaultLetterOffset;
  DisGestureState = false;
  if (shadowBG) shadowBG->gameObject->SetActive(true);
  if (letterBG) letterBG->color = Color::white();
  if (coinRect) {
    coinRect->localScale = {1, 1, 1};
    coinRect->gameObject->SetActive(false);
  }
  // A block that showed a tutorial word above the screen goes back to the board's layer.
  if (Canvas* layer = gameObject ? gameObject->GetComponent<Canvas>() : nullptr) {
    layer->overrideSorting = false;
    layer->sortingOrder = 0;
  }
}

void TavloLetter::SetLetter(const std::string& letter) {
  if (!letterText) FindParts();
  if (letterText) letterText->text = letter;
}

const std::string& TavloLetter::Letter() const {
  static const std::string kNone;
  return letterText ? letterText->text : kNone;
}

SceneObject* TavloLetter::CreateTemplate(SceneObject* parent) {
  SceneObject* block = SceneObject::Create("TavloLetter", parent);
  RectTransform* rt = block->rectTransform();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {130, 130};
  block->AddComponent<TouchArea2D>()->size = {130, 130};
  StretchedChild("shadowBG", block)->AddComponent<Image>()->raycastTarget = false;
  StretchedChild("letterBG", block)->AddComponent<Image>()->raycastTarget = false;
  Text* text = StretchedChild("letterText", block)->AddComponent<Text>();
  text->raycastTarget = false;
  text->alignment = Text::Alignment::MiddleCenter;
  text->fontSize = 80;
  text->color = Color(0.2784314f, 0.30980393f, 0.32941177f, 1);
  SceneObject* coin = SceneObject::Create("coin", block);
  coin->AddComponent<Image>()->raycastTarget = false;
  coin->SetActive(false);
  block->AddComponent<TavloLetter>();
  return block;
}

}  // namespace tavlo
