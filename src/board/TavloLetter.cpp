// The letter block: its parts, its looks, its animations and the template the block pool copies.
#include "board/TavloLetter.h"

#include <algorithm>

#include "board/BoardArt.h"
#include "board/FoundWordPieces.h"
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
// Runs one letter block: it finds the child parts, switches looks, plays the tweens and, once the
// block is found, joins it to its word's neighbours with pieces taken from the board's pools. The
// flags isRightWord, isHintWord and isSelected steer the look, and in Cancel, DoWhenErong and
// LoadState found outranks hinted. A success goes from Cancel to SuccessAnim, which releases the
// coin, builds the joins in ResetRect and bounces the block. ResetRect reads the letter grid, so
// myLetterVertex and isRightWord have to be set before it runs. Revert blanks a block for reuse,
// and CreateTemplate builds the object whose child names FindParts looks up.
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

// Copies plain state only. Part pointers, tweens, attached pieces, the grid cell and the
// subscription flag are left out because they belong to the source block; the copy finds its own
// parts in Awake and subscribes for itself in Start.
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
  // Falls back to 1 while no block size is set, so art keeps its reference size.
  return size > 0 ? size / TavloLetterLayout::kReferenceLetterSize : 1.f;
}

void TavloLetter::Awake() {
  FindParts();
  // Faces copied from a template or set beforehand are kept; the defaults fill in only when the
  // first is empty.
  if (letterBGSprites[0].empty()) letterBGSprites = {BoardArt::PlainFace(), BoardArt::ColouredFace()};
}

void TavloLetter::Start() { Subscribe(); }

// A second call returns at once, so no handler runs twice for one event. The flag is set even when
// a singleton is absent, so both have to exist by the first call.
void TavloLetter::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  if (PickupedLetterHandler* picked = PickupedLetterHandler::Instance)
    Listen(
        picked->onPickupNewLevelWord.Subscribe([this](const std::string& word) { UpdateHintColor(word); }));
  if (GameEventController* hub = GameEventController::Instance)
    Listen(hub->OnCardChange.Subscribe([this](int aimIndex) { OnCardChange(aimIndex); }));
}

// Binds the parts by child name, so a child renamed in CreateTemplate has to be renamed here as
// well. Any part may stay null, which is why its users test it. SetLook, Revert and SetLetter call
// this again while letterText is null, so they also work before Awake.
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
    // Face 0 is the plain sprite and 1 the coloured one, in the order Awake fills them.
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
    // As the newest block it is both the position and the count, so the third block asks for (3,
    // 3). UpdateLetterColor corrects the count as the selection grows.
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

// Tints a selected block again after the selection changes length: the third block of five now
// asks for (3, 5). The max keeps the count from falling below the block's own position.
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
  // Tested before the hint flag, because a hinted letter can also be part of a found word; the
  // hint ends here and later looks treat the block as found.
  if (isRightWord) {
    isHintWord = false;
    // A found word takes the colour the counter showed before it moved on.
    const int index = std::max(0, TavloLetterLayout::colorIndex - 1);
    // With the counter at 3 the block takes colour 2; at 0 it stays at 0 instead of going
    // negative.
    FoundLook(TavloLetterLayout::GetLetterCorlorByIndex(index));
    // A coroutine needs an active object, so an inactive block takes the colour without the
    // animation.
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

// Gives the same looks as Cancel without shake or success animation, and leaves colorIndex as it
// was.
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

// Rebuilds the look from restored flags without animating. The grid cell has to be assigned first,
// since the word's colour and its answer slot are both looked up through it.
void TavloLetter::LoadState() {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  const int w = myLetterVertex ? myLetterVertex->belongIndex : -1;
  if (isRightWord) {
    isHintWord = false;
    FoundLook(board ? board->GetWordLoadCorlor(w) : TavloLetterLayout::GetLetterCorlorByIndex(0));
    // Also the result for a word without a stored colour or with a negative one; only an index
    // within the palette replaces it below.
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
  // On a trivia board a hint shows only while its own card is current, so the choice is left to
  // OnCardChange.
  if (board && board->IsTriviaBoard()) {
    OnCardChange(board->CurrentCardIndex());
    return;
  }
  HintLook();
  // The board with the answer panel shows a hinted letter in the word's slot too.
  if (board && myLetterVertex && w >= 0 && w < static_cast<int>(board->levelWordObjList.size())) {
    // The slot is found by word index and the square by the letter's position in the word. Both
    // are range-checked, so a panel with fewer slots or squares is left alone.
    LevelWord* slot = board->levelWordObjList[static_cast<size_t>(w)];
    const int k = myLetterVertex->wordIndex;
    if (slot && k >= 0 && k < static_cast<int>(slot->wordLetterList.size()))
      if (WordLetter* square = slot->wordLetterList[static_cast<size_t>(k)]) square->SetRevealState();
  }
}

void TavloLetter::SetHintState(bool state) {
  isHintWord = state;
  HintLook();
  // Revealing a letter releases its coin as well; one that PayAhead has already credited takes
  // flight from here.
  OnRewardLetterSuccess();
}

// Hinted letters follow the current colour, which can change with a new answer word. Trivia boards
// are left out because there the current card decides whether a hint shows.
void TavloLetter::UpdateHintColor(const std::string& /*word*/) {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  if (board && board->IsTriviaBoard()) return;
  if (isHintWord && !isRightWord) HintLook();
}

void TavloLetter::SetRewardLetter() {
  // A letter that is already solved or revealed takes no coin, so restoring a level does not bring
  // a released one back.
  if (isRightWord || isHintWord) return;
  isRewardLetter = true;
  if (coinRect) coinRect->gameObject->SetActive(true);
}

void TavloLetter::OnRewardLetterSuccess() {
  if (!isRewardLetter) return;
  // Cleared before the callback, so a letter that is hinted first and found later pays once.
  isRewardLetter = false;
  if (coinRect) coinRect->gameObject->SetActive(false);
  // The coin flight and the payment belong to the reward-letter manager.
  if (rewardLetterPaid) rewardLetterPaid(this);
}

// Shows the hinted letters of the chosen card's word and returns other unfound blocks to the plain
// look. Hinted letters of other cards keep isHintWord, so they appear again when their card comes
// up.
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
    // Tags the whole sequence with the rect, so Revert's DOKill(myRect) stops it too.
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
  // A block that is not laid out in a word stands for itself, so UpdateColor still has something
  // to colour.
  return {const_cast<TavloLetter*>(this)};
}

// Colours the whole word from any one of its blocks. Bridges, fillers and corners are images of
// their own, so they have to be tinted along with the faces or the joins would show.
void TavloLetter::UpdateColor(Color colour) {
  for (TavloLetter* block : WordBlocks()) {
    if (!block) continue;
    if (block->letterBG) block->letterBG->color = colour;
    block->ForEachConnector([colour](SucceedObj* piece) { piece->UpdateColor(colour); });
    for (SceneObject* o : block->SuccedObjList2)
      if (SucceedObj2* filler = o ? o->GetComponent<SucceedObj2>() : nullptr) filler->UpdateColor(colour);
    for (SceneObject* o : block->anchorList)
      if (Anchor* corner = o ? o->GetComponent<Anchor>() : nullptr) corner->UpdateColor(colour);
  }
}

void TavloLetter::Revert() {
  if (!letterText) FindParts();
  if (myRect) {
    // A block reused in the middle of a bounce or a move must not carry the tween into its new place.
    DOKill(myRect);
    myRect->localScale = {1, 1, 1};
    myRect->localEulerAngles = {0, 0, 0};
  }
  // Dropped only after DOKill has stopped the tweens on the rect, so none of them keeps moving the
  // reused block.
  shakeTween.reset();
  enterTween.reset();
  shuffleTween.reset();
  successTween.reset();
  // Hands the joining pieces back to the board before the block is reused, or they would travel
  // with it to another word.
  ClearAnchor();
  if (shadowBG) {
    shadowBG->gameObject->SetActive(true);
    shadowBG->color = Color::white();
  }
  isShuffleAnimPlay = isSceneAnimPlay = isShakeAnimPlay = false;
  // A leftover isRightWord would make ResetRect build joins for the next word, and a leftover
  // rewardLetterPrepaid would make its coin skip payment.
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
  // A second call during the move is ignored, so curPos has to be set before the first one.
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
  // Beyond-360 mode makes the tween turn through the full angle; the shortest way would reduce a
  // whole turn to no movement.
  DORotate(myRect, myRect->localEulerAngles + rotateV3, kMoveSeconds, RotateMode::FastBeyond360);
  shuffleTween = DOAnchorPos(myRect, curPos, kMoveSeconds)->OnComplete([this] {
    // The full turn ends where it began, exactly on the new cell.
    myRect->localEulerAngles = {0, 0, 0};
    myRect->anchoredPosition = curPos;
    // Runs once the block is on its new cell, because the neighbours, and with them the bridges
    // and corners, may differ from before the move.
    ResetRect(true);
    OnShuffleAnimOver(0.1f);
    isShuffleAnimPlay = false;
  });
  shuffleTween->OnKill([this] { isShuffleAnimPlay = false; });
}

void TavloLetter::ShakeAnim() {
  // Shaking and shuffling both move the same rect, so a shake gives way to a running shuffle and
  // to an earlier shake.
  if (isShakeAnimPlay || isShuffleAnimPlay || !myRect) return;
  isShakeAnimPlay = true;
  shakeTween = DOShakePosition(myRect, 0.8f, Vector3{8, 8, 0}, 10, 90.f, true)->OnComplete([this] {
    isShakeAnimPlay = false;
  });
  // A killed tween does not complete, so the flag is cleared here too; otherwise the block could
  // not shake again.
  shakeTween->OnKill([this] { isShakeAnimPlay = false; });
}

Routine TavloLetter::SuccessAnim() {
  // The rest waits a frame, by which time the loop that called Cancel has gone through the word's
  // other blocks.
  co_await NextFrame();
  OnRewardLetterSuccess();
  const float s = ArtScale();
  if (rightParticle) {
    // The sparkle's emitter is drawn for the reference block: its shape and rate follow the block size.
    rightParticle->shapeRadius = 0.6f * s * TavloLetterLayout::kReferenceLetterSize * 0.5f;
    // A block of half the reference size has s = 0.5 and emits 15 particles a second from half the
    // radius.
    rightParticle->rateOverTime = 30.f * s;
    rightParticle->Play();
  }
  // The pieces have to be attached before OnSuccessAnimPlay, which hides their shadows along with
  // the block's.
  ResetRect(false);
  OnSuccessAnimPlay();
  if (!myRect) co_return;
  SequencePtr bounce = DOTween::Sequence();
  bounce->Append(DOScale(myRect, 1.08f, 0.3f)->SetEase(Ease::OutBack));
  bounce->Append(DOScale(myRect, 1.04f, 0.1f));
  // Placed 0.4 s in, so the shadows fade back while the block settles from 1.04 to 1.
  bounce->AppendCallback([this] { OnSuccessAnimOver(); });
  bounce->Append(DOScale(myRect, 1.f, 0.1f));
  bounce->SetTarget(myRect);
  successTween = bounce;
}

// ---- the found word's merged shape ----

namespace {
// Returns null without a grid or outside its edges, so callers can ask about a cell beyond the
// border without a check of their own.
LetterVertex* GridCell(int row, int column) {
  if (!LetterGraph::letterMap || !LetterGrid::Inside(row, column)) return nullptr;
  return &(*LetterGraph::letterMap)[row][column];
}
bool OfWord(int row, int column, int word) {
  const LetterVertex* cell = GridCell(row, column);
  // The occupied test comes first, so an empty cell does not count even if its word index matches.
  return cell && cell->occupied() && cell->belongIndex == word;
}
bool Has(const std::vector<int>& positions, int p) {
  return std::find(positions.begin(), positions.end(), p) != positions.end();
}
}  // namespace

// Tells where a cell lies from this block: 1 above, 2 below, 3 left, 4 right, 0 for anything else.
// From row 2, column 2 the cell at row 2, column 1 gives 3. Rows are tested first, so a diagonal
// cell would come out as 1 or 2; SameWordNeighbours passes only straight neighbours.
int TavloLetter::GetPosReferSelf(const LetterVertex& cell) const {
  if (!myLetterVertex) return 0;
  const int dr = cell.heightIndex - myLetterVertex->heightIndex;
  const int dc = cell.widthIndex - myLetterVertex->widthIndex;
  if (dr == 1 || dr == -1) return cell.heightIndex < myLetterVertex->heightIndex ? 1 : 2;
  if (dc == 1 || dc == -1) return cell.widthIndex < myLetterVertex->widthIndex ? 3 : 4;
  return 0;
}

std::vector<int> TavloLetter::SameWordNeighbours() const {
  std::vector<int> positions;
  if (!myLetterVertex) return positions;
  const int r = myLetterVertex->heightIndex, c = myLetterVertex->widthIndex, w = myLetterVertex->belongIndex;
  for (auto [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    if (OfWord(r + dr, c + dc, w)) positions.push_back(GetPosReferSelf(*GridCell(r + dr, c + dc)));
  return positions;
}

// Finds the inner corners where the word turns at this block: 1 upper left, 2 upper right, 3 lower
// left, 4 lower right. A corner needs both sides beside it in the word and the diagonal cell
// outside it. For a block at (2, 2) with (1, 2) and (2, 1) in the word, type 1 is added unless (1,
// 1) belongs to the word too.
std::vector<int> TavloLetter::GetAnchorType(const std::vector<int>& positions) const {
  std::vector<int> types;
  if (!myLetterVertex || positions.size() < 2) return types;
  const int r = myLetterVertex->heightIndex, c = myLetterVertex->widthIndex, w = myLetterVertex->belongIndex;
  const int lastRow = TavloLetterLayout::curHeight - 1, lastColumn = TavloLetterLayout::curWidth - 1;
  if (Has(positions, 1) && Has(positions, 3) && r > 0 && c > 0 && !OfWord(r - 1, c - 1, w))
    types.push_back(1);
  if (Has(positions, 1) && Has(positions, 4) && r > 0 && c < lastColumn && !OfWord(r - 1, c + 1, w))
    types.push_back(2);
  if (Has(positions, 2) && Has(positions, 3) && c > 0 && r < lastRow && !OfWord(r + 1, c - 1, w))
    types.push_back(3);
  if (Has(positions, 2) && Has(positions, 4) && r < lastRow && c < lastColumn && !OfWord(r + 1, c + 1, w))
    types.push_back(4);
  return types;
}

// Answers 1 when the cells above, left and diagonally between them all belong to the word, meaning
// this block is the lower right of a 2 by 2 square. Only that block sees this pattern, so each
// square gets one filler.
int TavloLetter::GetSucceedObj2Type(const std::vector<int>& positions) const {
  if (!myLetterVertex || positions.size() < 2) return 0;
  const int r = myLetterVertex->heightIndex, c = myLetterVertex->widthIndex;
  if (Has(positions, 1) && Has(positions, 3) && r > 0 && c > 0 &&
      OfWord(r - 1, c - 1, myLetterVertex->belongIndex))
    return 1;
  return 0;
}

// Takes a piece from the pool that the member pointer names and centres it on the block. The list
// entry is what lets ClearAnchor give the piece back later; when there is no piece, nothing is
// listed.
SceneObject* TavloLetter::Attach(SceneObject* (TavloLetterLayout::*take)(), std::vector<SceneObject*>& list) {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  SceneObject* piece = board ? (board->*take)() : nullptr;
  if (!piece) return nullptr;
  SceneObject* layer = myHeightLightCanvas ? myHeightLightCanvas->gameObject : gameObject;
  piece->SetParent(layer, false);
  RectTransform* rt = piece->rectTransform();
  rt->localScale = {1, 1, 1};
  rt->anchoredPosition = {0, 0};
  list.push_back(piece);
  return piece;
}

// Pieces copy the face's colour when they are attached, so the found colour has to be set before
// ResetRect.
Color TavloLetter::BackgroundColour() const { return letterBG ? letterBG->color : Color::white(); }

void TavloLetter::InitSucceedObj(int type, bool showFadeAnim) {
  if (SceneObject* piece = Attach(&TavloLetterLayout::GetSucceedObject, SuccedObjList))
    piece->GetComponent<SucceedObj>()->SetSucceedObjState(type, BackgroundColour(), showFadeAnim);
}

void TavloLetter::InitSucceedObj2(int type, bool showFadeAnim) {
  if (SceneObject* piece = Attach(&TavloLetterLayout::GetSucceedObject2, SuccedObjList2))
    piece->GetComponent<SucceedObj2>()->SetSucceedObjState2(type, BackgroundColour(), showFadeAnim);
}

void TavloLetter::InitAnchor(int type, bool showFadeAnim) {
  SceneObject* piece = Attach(&TavloLetterLayout::GetAnchor, anchorList);
  if (!piece) return;
  // Recorded next to the piece because ResetShadow and AfterResetRect go through the corner types
  // after building.
  anchorType.push_back(type);
  piece->GetComponent<Anchor>()->SetAnchorState(type, BackgroundColour(), curLetterOffset, showFadeAnim);
  // A turn's piece draws the turn whole, over the bridges of the blocks after this one too: it moves,
  // where it is, into a layer over all the board's blocks.
  if (SceneObject* blocks = gameObject ? gameObject->parent() : nullptr) {
    // One layer serves all blocks under this parent: the first corner creates it and later ones
    // find it by name. It is moved to the end each time, since blocks added meanwhile would
    // otherwise draw over it.
    SceneObject* layer = blocks->FindChild("cornerLayer");
    if (!layer) layer = SceneObject::Create("cornerLayer", blocks);
    layer->SetAsLastSibling();
    // Keeps the world position, unlike Attach. The piece no longer hangs under the block but stays
    // in anchorList, so ClearAnchor still returns it.
    piece->SetParent(layer, true);
  }
}

template <class F>
void TavloLetter::ForEachConnector(F&& f) const {
  for (SceneObject* o : SuccedObjList)
    if (SucceedObj* piece = o ? o->GetComponent<SucceedObj>() : nullptr) f(piece);
}

// Rebuilds the joins between this block and its word. Old pieces go back first, so repeated calls
// do not pile them up, and a block that is not found ends up bare.
void TavloLetter::ResetRect(bool showFadeAnim) {
  ClearAnchor();
  if (!isRightWord || !myLetterVertex) return;
  const std::vector<int> positions = SameWordNeighbours();
  // Bridges are built only upward and to the left. The block below or to the right builds its own
  // toward this one, so each pair is joined once.
  for (int p : positions)
    if (p == 1 || p == 3) InitSucceedObj(p, showFadeAnim);
  if (Has(positions, 1) && myHeightLightCanvas) myHeightLightCanvas->sortingOrder = 0;
  // An end block has a single neighbour, so it can have neither a turn nor a filler.
  if (positions.size() < 2) return;
  for (int type : GetAnchorType(positions)) InitAnchor(type, showFadeAnim);
  if (const int filler = GetSucceedObj2Type(positions)) {
    // Adjusts the bridges made above, so it has to follow their creation.
    ResetShadowByS2();
    InitSucceedObj2(filler, showFadeAnim);
  }
  // Both remaining steps loop over anchorType, which InitAnchor has just filled.
  ResetShadow();
  AfterResetRect();
}

void TavloLetter::ResetShadow() {
  for (int type : anchorType) ForEachConnector([type](SucceedObj* piece) { piece->ResetShadow(type); });
}

void TavloLetter::AfterResetRect() {
  for (int type : anchorType) GetNeighbor(type);
}

void TavloLetter::GetNeighbor(int type) {
  // The neighbours are read when the delay is over: a shuffle may have moved this block meanwhile.
  Invoke("GetNeighbor", kNeighbourDelay, [this, type] {
    // The block may have been reverted during the delay, and then it has no cell to look around
    // from.
    if (!myLetterVertex) return;
    const int r = myLetterVertex->heightIndex, c = myLetterVertex->widthIndex;
    // Per corner type: the two blocks beside that corner, with where each lies (1 above .. 4 right).
    static constexpr int kBeside[5][2][3] = {{{0, 0, 0}, {0, 0, 0}},
                                             {{-1, 0, 1}, {0, -1, 3}},
                                             {{-1, 0, 1}, {0, 1, 4}},
                                             {{0, -1, 3}, {1, 0, 2}},
                                             {{0, 1, 4}, {1, 0, 2}}};
    // Row 0 of the table is padding that lets the type index it directly, so 0 must not reach the
    // loop.
    if (type < 1 || type > 4) return;
    // For corner 2, upper right, the block above is told position 1 and the block to the right
    // position 4.
    for (const auto& [dr, dc, position] : kBeside[type]) {
      LetterVertex* cell = GridCell(r + dr, c + dc);
      TavloLetter* other = cell && cell->occupied() ? cell->myTavloLetter.get() : nullptr;
      if (other) other->ResetShadowByOther(type, position);
    }
  });
}

// Both arguments are from the caller's side: the corner it turns at, and where this block lies as
// seen from it.
void TavloLetter::ResetShadowByOther(int type, int position) {
  ForEachConnector([&](SucceedObj* piece) { piece->ResetShadowByOther(type, position); });
}

void TavloLetter::ResetShadowByS2() {
  ForEachConnector([](SucceedObj* piece) { piece->DisableHightLightByS2(); });
}

// Gives each piece back to the pool it came from, or destroys it when no board is left. Emptying
// the lists afterwards keeps a second call from returning the same piece twice.
void TavloLetter::ClearAnchor() {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  auto give = [&](std::vector<SceneObject*>& list, void (TavloLetterLayout::*back)(SceneObject*)) {
    for (SceneObject* piece : list) {
      if (!piece) continue;
      if (board)
        (board->*back)(piece);
      else
        Destroy(piece);
    }
    list.clear();
  };
  give(anchorList, &TavloLetterLayout::ReturnAnchor);
  give(SuccedObjList, &TavloLetterLayout::ReturnSucceedObj);
  give(SuccedObjList2, &TavloLetterLayout::ReturnSucceedObj2);
  anchorType.clear();
  if (myHeightLightCanvas) myHeightLightCanvas->sortingOrder = kHeightLightSortingOrder;
}

void TavloLetter::OnSuccessAnimPlay() {
  if (shadowBG) {
    // A fade still running would overwrite the alpha set on the next line.
    DOKill(shadowBG);
    shadowBG->color = Color(1, 1, 1, 0);
  }
  ForEachConnector([](SucceedObj* piece) { piece->HideShadow(); });
  for (SceneObject* o : anchorList)
    if (Anchor* corner = o ? o->GetComponent<Anchor>() : nullptr)
      if (corner->ShadowImage) {
        DOKill(corner->ShadowImage);
        corner->ShadowImage->color = Color(1, 1, 1, 0);
      }
}

// Undoes OnSuccessAnimPlay: the block, bridge and corner shadows hidden there fade in again
// together.
void TavloLetter::OnSuccessAnimOver() {
  if (shadowBG) DOFade(shadowBG, 1.f, kShadowFadeSeconds);
  ForEachConnector([](SucceedObj* piece) { piece->ShowShadow(0, kShadowFadeSeconds, -1); });
  for (SceneObject* o : anchorList)
    if (Anchor* corner = o ? o->GetComponent<Anchor>() : nullptr)
      if (corner->ShadowImage) DOFade(corner->ShadowImage, 1.f, kShadowFadeSeconds);
}

// ShuffleAnim passes 0.1, so each bridge receives a delay of 0.1, a duration of 0.2 and 0.7 as the
// last value.
void TavloLetter::OnShuffleAnimOver(float delay) {
  // The block's own shadow stays as it is; the connectors settle after the move.
  ForEachConnector([delay](SucceedObj* piece) { piece->ShowShadow(delay, 0.2f, 0.8f - delay); });
}

void TavloLetter::OnEnterAnimOver(float delay) {
  ForEachConnector([delay](SucceedObj* piece) { piece->ShowShadow(delay, kShadowFadeSeconds, -1); });
}

void TavloLetter::SetLetter(const std::string& letter) {
  if (!letterText) FindParts();
  if (letterText) letterText->text = letter;
}

const std::string& TavloLetter::Letter() const {
  // Static, so the returned reference stays valid when the block has no text part.
  static const std::string kNone;
  return letterText ? letterText->text : kNone;
}

SceneObject* TavloLetter::CreateTemplate(SceneObject* parent) {
  SceneObject* block = SceneObject::Create("TavloLetter", parent);
  RectTransform* rt = block->rectTransform();
  // Anchored to the parent's lower-left corner, so the positions the tweens move to are measured
  // from there.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  constexpr float kSize = TavloLetterLayout::kReferenceLetterSize;
  rt->sizeDelta = {kSize, kSize};
  // Touches land on this area of the root, which is why the images and the text below switch off
  // raycastTarget.
  block->AddComponent<TouchArea2D>()->size = {kSize, kSize};
  Image* shadow = StretchedChild("shadowBG", block)->AddComponent<Image>();
  shadow->raycastTarget = false;
  shadow->SetSprite(BoardArt::BlockShadow());
  Image* face = StretchedChild("letterBG", block)->AddComponent<Image>();
  face->raycastTarget = false;
  face->SetSprite(BoardArt::PlainFace());
  // The decorations of a found block lie over the faces they join (they repeat the faces' pixels
  // there) and under the letter; blocks come in reading order, so a piece reaching left or up lies
  // over the neighbour it joins.
  SceneObject* heightLight = StretchedChild("heightLight", block);
  Canvas* layer = heightLight->AddComponent<Canvas>();
  layer->sortingOrder = kHeightLightSortingOrder;
  Text* text = StretchedChild("letterText", block)->AddComponent<Text>();
  text->raycastTarget = false;
  text->alignment = Text::Alignment::MiddleCenter;
  text->fontSize = 80;
  text->fontStyle = Text::FontStyle::Bold;
  // The size may shrink from 80 down to 8, so wide text still fits a small block.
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
  // Half of 44 is 22, so the badge sits inside the block with its edges flush against the
  // top-right corner.
  coinRt->anchoredPosition = {-22, -22};
  Image* coinImage = coin->AddComponent<Image>();
  coinImage->raycastTarget = false;
  coinImage->SetSprite(BoardArt::Coin());
  coin->SetActive(false);
  // Added last, when the children exist, so that FindParts can bind them as soon as Awake runs.
  block->AddComponent<TavloLetter>();
  return block;
}

}  // namespace tavlo
