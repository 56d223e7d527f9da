// The letter block: its parts, its looks, its animations and the template the block pool copies.
#include "board/TavloLetter.h"

#include <algorithm>

#include "board/BoardArt.h"
#include "board/LetterVertex.h"
#include "board/LevelWord.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetterLayout.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/TouchArea2D.h"
#include "uikit/GameEventController.h"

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

constexpr float kMoveSeconds = 0.5f;
}  // namespace

TavloLetter::TavloLetter(const TavloLetter& other)
    : Cloneable(other),
      letterBGSprites(other.letterBGSprites),
      isRewardLetter(other.isRewardLetter),
      rewardLetterPrepaid(other.rewardLetterPrepaid),
      selectIndex(other.selectIndex),
      isSelected(other.isSelected),
      isRightWord(other.isRightWord),
      isHintWord(other.isHintWord),
      curPos(other.curPos),
      curLetterOffset(other.curLetterOffset),
      colorIndex(other.colorIndex),
      isUpdateColor(other.isUpdateColor),
      DisGestureState(other.DisGestureState) {}

float TavloLetter::ArtScale() {
  const float size = TavloLetterLayout::letterSize;
  return size > 0 ? size / TavloLetterLayout::kReferenceLetterSize : 1.f;
}

void TavloLetter::Awake() {
  FindParts();
  if (letterBGSprites[0].empty()) letterBGSprites = {BoardArt::PlainFace(), BoardArt::ColouredFace()};
}

void TavloLetter::Start() { Subscribe(); }

void TavloLetter::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  if (PickupedLetterHandler* picked = PickupedLetterHandler::Instance)
    Listen(
        picked->onPickupNewLevelWord.Subscribe([this](const std::string& word) { UpdateHintColor(word); }));
  if (GameEventController* hub = GameEventController::Instance)
    Listen(hub->OnCardChange.Subscribe([this](int aimIndex) { OnCardChange(aimIndex); }));
}

void TavloLetter::FindParts() {
  if (!gameObject) return;
  myRect = gameObject->rectTransform();
  auto part = [this](const char* name) { return gameObject->FindChild(name); };
  if (SceneObject* o = part("shadowBG")) shadowBG = o->GetComponent<Image>();
  if (SceneObject* o = part("letterBG")) letterBG = o->GetComponent<Image>();
  if (SceneObject* o = part("letterText")) letterText = o->GetComponent<Text>();
  if (SceneObject* o = part("coin")) {
    coinRect = o->rectTransform();
    coinImage = o->GetComponent<Image>();
  }
  if (SceneObject* o = part("rightParticle")) rightParticle = o->GetComponent<ParticleSystem>();
  if (SceneObject* o = part("heightLight")) myHeightLightCanvas = o->GetComponent<Canvas>();
  letterBox2D = gameObject->GetComponent<TouchArea2D>();
}

// ---- looks ----

void TavloLetter::SetLook(Color text, Color background, int face) {
  if (!letterText) FindParts();
  if (letterText) letterText->color = text;
  if (letterBG) {
    letterBG->color = background;
    letterBG->SetSprite(letterBGSprites[static_cast<size_t>(face)]);
  }
}

void TavloLetter::HintLook() { SetLook(Color::white(), TavloLetterLayout::GetCurrentColor(), 1); }

void TavloLetter::SetLetterState(bool selected) {
  if (selected) {
    isSelected = true;
    // The caller has pushed this block already, so it is the last of the selection.
    selectIndex = std::max(1, static_cast<int>(TavloLetterLayout::selectedLetters.size()));
    const GradientColor& g = TavloLetterLayout::GetGradientColorByIndex(TavloLetterLayout::colorIndex);
    SetLook(Color::white(), g.GetPlayColor(selectIndex, selectIndex), 1);
    return;
  }
  isSelected = false;
  selectIndex = -1;
  if (isHintWord)
    HintLook();
  else
    PlainLook();
}

void TavloLetter::UpdateLetterColor() {
  if (!isSelected || !letterBG) return;
  const int count = std::max(selectIndex, static_cast<int>(TavloLetterLayout::selectedLetters.size()));
  letterBG->color = TavloLetterLayout::GetGradientColorByIndex(TavloLetterLayout::colorIndex)
                        .GetPlayColor(selectIndex, count);
}

void TavloLetter::Cancel() { Cancel(true); }

void TavloLetter::Cancel(bool shake) {
  isSelected = false;
  selectIndex = -1;
  if (isRightWord) {
    isHintWord = false;
    // A found word takes the colour the counter showed before it moved on.
    const int index = std::max(0, TavloLetterLayout::colorIndex - 1);
    FoundLook(TavloLetterLayout::GetLetterCorlorByIndex(index));
    if (gameObject && gameObject->activeInHierarchy()) StartCoroutine(SuccessAnim());
    colorIndex = index;
  } else if (isHintWord) {
    HintLook();
    if (shake) ShakeAnim();
  } else {
    PlainLook();
    if (shake) ShakeAnim();
  }
}

void TavloLetter::DoWhenErong() {
  isSelected = false;
  selectIndex = -1;
  if (isRightWord) {
    isHintWord = false;
    FoundLook(TavloLetterLayout::GetLetterCorlorByIndex(std::max(0, TavloLetterLayout::colorIndex - 1)));
  } else if (isHintWord) {
    HintLook();
  } else {
    PlainLook();
  }
}

void TavloLetter::LoadState() {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  const int w = myLetterVertex ? myLetterVertex->belongIndex : -1;
  if (isRightWord) {
    isHintWord = false;
    FoundLook(board ? board->GetWordLoadCorlor(w) : TavloLetterLayout::GetLetterCorlorByIndex(0));
    colorIndex = 0;
    if (board) {
      auto it = board->wordColorDic.find(w);
      // The same reset as the colour itself, so that a press highlights the gradient it shows.
      if (it != board->wordColorDic.end() && it->second >= 0 && it->second < TavloLetterLayout::kColorCount)
        colorIndex = it->second;
      if (it != board->wordColorDic.end() && it->second >= TavloLetterLayout::kColorCount) colorIndex = 0;
    }
    return;
  }
  if (!isHintWord) {
    PlainLook();
    return;
  }
  if (board && board->IsTriviaBoard()) {
    OnCardChange(board->CurrentCardIndex());
    return;
  }
  HintLook();
  // The board with the answer panel shows a hinted letter in the word's slot too.
  if (board && myLetterVertex && w >= 0 && w < static_cast<int>(board->levelWordObjList.size())) {
    LevelWord* slot = board->levelWordObjList[static_cast<size_t>(w)];
    const int k = myLetterVertex->wordIndex;
    if (slot && k >= 0 && k < static_cast<int>(slot->wordLetterList.size()))
      if (WordLetter* square = slot->wordLetterList[static_cast<size_t>(k)]) square->SetRevealState();
  }
}

void TavloLetter::SetHintState(bool state) {
  isHintWord = state;
  HintLook();
  OnRewardLetterSuccess();
}

void TavloLetter::UpdateHintColor(const std::string& /*word*/) {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (board && board->IsTriviaBoard()) return;
  if (isHintWord && !isRightWord) HintLook();
}

void TavloLetter::SetRewardLetter() {
  if (isRightWord || isHintWord) return;
  isRewardLetter = true;
  if (coinRect) coinRect->gameObject->SetActive(true);
}

void TavloLetter::OnRewardLetterSuccess() {
  if (!isRewardLetter) return;
  isRewardLetter = false;
  if (coinRect) coinRect->gameObject->SetActive(false);
  // The coin flight and the payment belong to the reward-letter manager.
  if (rewardLetterPaid) rewardLetterPaid(this);
}

void TavloLetter::OnCardChange(int aimIndex) {
  if (isRightWord) return;
  if (isHintWord && myLetterVertex && myLetterVertex->belongIndex == aimIndex) {
    HintLook();
    ShakeAnim();
    if (!myRect) return;
    // Only a previous bounce gives way; the shake just started runs on.
    if (successTween) successTween->Kill();
    SequencePtr bounce = DOTween::Sequence();
    bounce->Append(DOScale(myRect, 1.05f, 0.3f)->SetEase(Ease::OutBack));
    bounce->Append(DOScale(myRect, 1.025f, 0.1f));
    bounce->Append(DOScale(myRect, 1.f, 0.1f));
    bounce->SetTarget(myRect);
    successTween = bounce;
    return;
  }
  PlainLook();
}

std::vector<TavloLetter*> TavloLetter::WordBlocks() const {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (board && myLetterVertex && myLetterVertex->belongIndex >= 0)
    if (const auto* blocks = board->wordLayoutDic.Find(myLetterVertex->belongIndex)) return *blocks;
  return {const_cast<TavloLetter*>(this)};
}

void TavloLetter::UpdateColor(Color colour) {
  for (TavloLetter* block : WordBlocks())
    if (block && block->letterBG) block->letterBG->color = colour;
}

void TavloLetter::Revert() {
  if (!letterText) FindParts();
  if (myRect) {
    // A block reused in the middle of a bounce or a move must not carry the tween into its new place.
    DOKill(myRect);
    myRect->localScale = {1, 1, 1};
    myRect->localEulerAngles = {0, 0, 0};
  }
  shakeTween.reset();
  enterTween.reset();
  shuffleTween.reset();
  successTween.reset();
  ClearAnchor();
  if (shadowBG) {
    shadowBG->gameObject->SetActive(true);
    shadowBG->color = Color::white();
  }
  isShuffleAnimPlay = isSceneAnimPlay = isShakeAnimPlay = false;
  isHintWord = isSelected = isRightWord = isUpdateColor = isRewardLetter = rewardLetterPrepaid = false;
  DisGestureState = false;
  isPickedWordBack = false;
  selectIndex = -1;
  PlainLook();
  myLetterVertex = nullptr;
  curLetterOffset = kDefaultLetterOffset;
  anchorType.clear();
  colorIndex = 0;
  if (coinRect) {
    coinRect->localScale = {1, 1, 1};
    coinRect->gameObject->SetActive(false);
  }
  if (rightParticle) {
    rightParticle->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  }
  if (myHeightLightCanvas) myHeightLightCanvas->sortingOrder = kHeightLightSortingOrder;
  // A block that showed a tutorial word above the screen goes back to the board's layer.
  if (Canvas* layer = gameObject ? gameObject->GetComponent<Canvas>() : nullptr) {
    layer->overrideSorting = false;
    layer->sortingOrder = 0;
  }
}

// ---- animations ----

void TavloLetter::EnterAnim(float delay, bool /*isload*/, bool /*isEnter*/, float /*moveY*/) {
  if (isSceneAnimPlay || !myRect) return;
  isSceneAnimPlay = true;
  enterTween = DOAnchorPos(myRect, curPos, kMoveSeconds)->SetDelay(delay)->OnComplete([this] {
    // Exactly on the cell: the touch square and the decoration are placed from it.
    myRect->anchoredPosition = curPos;
    isSceneAnimPlay = false;
  });
  // A move cut short (the block went back to the pool) must not leave the block deaf to the pointer.
  enterTween->OnKill([this] { isSceneAnimPlay = false; });
}

void TavloLetter::ShuffleAnim() {
  if (isShuffleAnimPlay || !myRect) return;
  isShuffleAnimPlay = true;
  DORotate(myRect, myRect->localEulerAngles + rotateV3, kMoveSeconds, RotateMode::FastBeyond360);
  shuffleTween = DOAnchorPos(myRect, curPos, kMoveSeconds)->OnComplete([this] {
    // The full turn ends where it began, exactly on the new cell.
    myRect->localEulerAngles = {0, 0, 0};
    myRect->anchoredPosition = curPos;
    ResetRect(true);
    OnShuffleAnimOver(0.1f);
    isShuffleAnimPlay = false;
  });
  shuffleTween->OnKill([this] { isShuffleAnimPlay = false; });
}

void TavloLetter::ShakeAnim() {
  if (isShakeAnimPlay || isShuffleAnimPlay || !myRect) return;
  isShakeAnimPlay = true;
  shakeTween = DOShakePosition(myRect, 0.8f, Vector3{8, 8, 0}, 10, 90.f, true)->OnComplete([this] {
    isShakeAnimPlay = false;
  });
  shakeTween->OnKill([this] { isShakeAnimPlay = false; });
}

Routine TavloLetter::SuccessAnim() {
  co_await NextFrame();
  OnRewardLetterSuccess();
  const float s = ArtScale();
  if (rightParticle) {
    // The sparkle's emitter is drawn for the reference block: its shape and rate follow the block size.
    rightParticle->shapeRadius = 0.6f * s * TavloLetterLayout::kReferenceLetterSize * 0.5f;
    rightParticle->rateOverTime = 30.f * s;
    rightParticle->Play();
  }
  ResetRect(false);
  OnSuccessAnimPlay();
  if (!myRect) co_return;
  SequencePtr bounce = DOTween::Sequence();
  bounce->Append(DOScale(myRect, 1.08f, 0.3f)->SetEase(Ease::OutBack));
  bounce->Append(DOScale(myRect, 1.04f, 0.1f));
  bounce->AppendCallback([this] { OnSuccessAnimOver(); });
  bounce->Append(DOScale(myRect, 1.f, 0.1f));
  bounce->SetTarget(myRect);
  successTween = bounce;
}

// ---- the found word's merged shape ----

void TavloLetter::ResetRect(bool /*showFadeAnim*/) {
  // The rebuild starts from nothing: the old pieces go, new ones come from the decoration pool.
  ClearAnchor();
  if (myHeightLightCanvas) myHeightLightCanvas->sortingOrder = kHeightLightSortingOrder;
}

void TavloLetter::ClearAnchor() {
  for (auto* list : {&anchorList, &SuccedObjList, &SuccedObjList2}) {
    for (SceneObject* piece : *list)
      if (piece) Destroy(piece);
    list->clear();
  }
  anchorType.clear();
}

void TavloLetter::OnSuccessAnimPlay() {
  if (shadowBG) shadowBG->color = Color(1, 1, 1, 0);
}

void TavloLetter::OnSuccessAnimOver() {
  if (shadowBG) DOFade(shadowBG, 1.f, 0.1f);
}

void TavloLetter::OnShuffleAnimOver(float /*delay*/) {
  // Only the connectors settle after a move; the block's own shadow stays as it is.
}

void TavloLetter::OnEnterAnimOver(float /*delay*/) {}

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
  constexpr float kSize = TavloLetterLayout::kReferenceLetterSize;
  rt->sizeDelta = {kSize, kSize};
  block->AddComponent<TouchArea2D>()->size = {kSize, kSize};
  Image* shadow = StretchedChild("shadowBG", block)->AddComponent<Image>();
  shadow->raycastTarget = false;
  shadow->SetSprite(BoardArt::BlockShadow());
  // The decorations of a found block sit between the shadow and the face.
  SceneObject* heightLight = StretchedChild("heightLight", block);
  Canvas* layer = heightLight->AddComponent<Canvas>();
  layer->sortingOrder = kHeightLightSortingOrder;
  Image* face = StretchedChild("letterBG", block)->AddComponent<Image>();
  face->raycastTarget = false;
  face->SetSprite(BoardArt::PlainFace());
  Text* text = StretchedChild("letterText", block)->AddComponent<Text>();
  text->raycastTarget = false;
  text->alignment = Text::Alignment::MiddleCenter;
  text->fontSize = 80;
  text->fontStyle = Text::FontStyle::Bold;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 80;
  text->color = defaultColor;
  SceneObject* sparkle = StretchedChild("rightParticle", block);
  ParticleSystem* ps = sparkle->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.4f;
  ps->startLifetime = {0.4f, 0.8f};
  ps->startSpeed = {40, 120};
  ps->startSize = {8, 18};
  ps->startColor = Color(1, 1, 1, 0.9f);
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->sizeOverLifetimeEnd = 0.2f;
  SceneObject* coin = SceneObject::Create("coin", block);
  RectTransform* coinRt = coin->rectTransform();
  coinRt->anchorMin = coinRt->anchorMax = {1, 1};
  coinRt->pivot = {0.5f, 0.5f};
  coinRt->sizeDelta = {44, 44};
  coinRt->anchoredPosition = {-22, -22};
  Image* coinImage = coin->AddComponent<Image>();
  coinImage->raycastTarget = false;
  coinImage->SetSprite(BoardArt::Coin());
  coin->SetActive(false);
  block->AddComponent<TavloLetter>();
  return block;
}

}  // namespace tavlo
