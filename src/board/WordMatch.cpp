// The board's side of a found answer word: colour, found blocks, the spelled-through-others case,
// the shuffle it needs, the panel, and the end of the word's animation.
#include <algorithm>

#include "board/LetterVertex.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Turns a word reported by the selection handler into board state: the next colour, blocks marked
// as found, a reshuffle when the swipe went through blocks of other words, the saved layout and
// the timed end of the animation. The handler's event enters OnNewWordMatch, which finishes in
// PlayWordAnimation; the coroutine started there closes the animation and, on a completed level,
// reports it to the event hub. The shuffle either runs at once or is handed to a worker, and both
// ways use the same relax limits.
void TavloLetterLayout::SubscribeWordMatch() {
  if (wordMatchSubscribed_) return;
  PickupedLetterHandler* handler = PickupedLetterHandler::Instance;
  // The flag is set only once a handler exists, so a call that came too early can be repeated.
  if (!handler) return;
  wordMatchSubscribed_ = true;
  Listen(handler->onPickupNewLevelWord.Subscribe([this](const std::string& word) { OnNewWordMatch(word); }));
}

// Tells whether the found word was spelled with blocks that belong to other words. For word 2
// swiped through blocks of words 2, 2 and 5, otherWordIndex becomes {5} and the result is true. It
// holds one entry per foreign block, so a word can appear twice.
bool TavloLetterLayout::CheckoutPickupedWord(int index) {
  otherWordIndex.clear();
  if (!PickupedLetterHandler::Instance) return false;
  for (const TavloLetter* block : PickupedLetterHandler::Instance->pickupedWords)
    if (block && block->myLetterVertex && block->myLetterVertex->belongIndex != index)
      otherWordIndex.push_back(block->myLetterVertex->belongIndex);
  return !otherWordIndex.empty();
}

// Relies on otherWordIndex as CheckoutPickupedWord just left it. The found word's own blocks count
// as found although they were not swiped, and the words whose blocks were borrowed stay open.
void TavloLetterLayout::DoWhenWrong(int index) {
  if (auto* own = wordLayoutDic.Find(index)) {
    for (TavloLetter* block : *own) {
      block->isRightWord = true;
      block->DoWhenErong();
      // Found without being swiped, so no success animation pays its coin letter: it is paid here.
      block->OnRewardLetterSuccess();
    }
  }
  for (int other : otherWordIndex) {
    auto* blocks = wordLayoutDic.Find(other);
    if (!blocks) continue;
    for (TavloLetter* block : *blocks) {
      block->isRightWord = false;
      block->DoWhenErong();
    }
  }
}

void TavloLetterLayout::OnNewWordMatch(const std::string& word) {
  const auto found = std::find(levelWords.begin(), levelWords.end(), word);
  if (found == levelWords.end()) {
    Debug::LogError("[TavloLetterLayout] '" + word + "' is not an answer word of this level");
    return;
  }
  const int index = static_cast<int>(found - levelWords.begin());
  // The counter moves on before anything below reads colorIndex, so the panel and the saved colour
  // both get this word's new colour.
  AddColorIndex();
  TavloLetter* marker = nullptr;
  if (CheckoutPickupedWord(index)) {
    DoWhenWrong(index);
    Shuffle();
    PlaceRewardLetters();
    // The middle block stands for the word: index 2 for four letters as well as for five.
    if (auto* own = wordLayoutDic.Find(index); own && !own->empty()) marker = (*own)[own->size() / 2];
  } else {
    auto& picked = PickupedLetterHandler::Instance->pickupedWords;
    for (TavloLetter* block : picked)
      if (block) block->isRightWord = true;
    if (!picked.empty()) marker = picked[picked.size() / 2];
  }
  if (marker) lineRectStack.push_back(marker);
  LevelWordMatchAction(word, colorIndex, false);
  SaveLayout();
  SaveWordColor(index);
  PlayWordAnimation();
}

void TavloLetterLayout::PlayWordAnimation() {
  if (crossWordCount) crossWordCount();
  wordAnimPlay = true;
  if (onWordAnimPlaying.HasListeners()) onWordAnimPlaying();
  // Each animation takes a new serial. When a second word is found while the first still plays,
  // the first coroutine wakes with serial 1, sees 2 and leaves, so only the latest one ends the
  // animation.
  StartCoroutine(AfterSuccedAnim(++wordAnimationSerial));
}

void TavloLetterLayout::StopWordAnimation() {
  // Without this check a board disabled while nothing plays would still send the stop event.
  if (!wordAnimPlay) return;
  wordAnimPlay = false;
  if (onWordAnimStop.HasListeners()) onWordAnimStop();
}

Routine TavloLetterLayout::AfterSuccedAnim(int serial) {
  co_await WaitForSeconds(SuccessAnimSeconds());
  if (serial != wordAnimationSerial) co_return;
  // Read before the stop event goes out, so nothing its listeners do can change the answer.
  const bool completed = MatchedWordHandler::Instance && MatchedWordHandler::Instance->levelCompleted();
  StopWordAnimation();
  if (!completed) co_return;
  PlayerPrefs::DeleteKey(GameData::RewardLetterCount_Key());
  if (GameEventController::Instance) GameEventController::Instance->OnAddWordAnimationComplete();
}

// A board that goes away in the middle of a word's animation never reaches its end, so the guard
// would refuse every later screen change.
void TavloLetterLayout::OnDisable() { StopWordAnimation(); }

void TavloLetterLayout::ShowWordExplanation(int belongIndex) {
  // Explanations open for English only; for other languages the call does nothing.
  if (LanguageService::CurrentLanguage() != LanguageType::EN) return;
  if (belongIndex < 0 || belongIndex >= static_cast<int>(levelWords.size())) return;
  if (openSimpleDictionary) openSimpleDictionary(levelWords[static_cast<size_t>(belongIndex)]);
}

void TavloLetterLayout::Shuffle() {
  // FinishLayoutOffFrame moves the blocks once the worker is done.
  if (StartLayoutOffFrame(OffFrameLayout::Shuffle, kShuffleFullRatioRelaxMs, kShuffleOtherWordRelaxMs))
    return;
  GenerateLayout(kShuffleFullRatioRelaxMs, kShuffleOtherWordRelaxMs);
  MoveBlocksToShuffledLayout();
}

void TavloLetterLayout::MoveBlocksToShuffledLayout() {
  // Positions are worked out from the new letter map first, so the saved layout and the animation
  // both use the shuffled places.
  CalculateLayoutPos(LetterGraph::letterMap);
  SaveLayout();
  ShuffleAnim();
}

void TavloLetterLayout::ShuffleAnim() {
  for (int w = 0; w < wordLayoutDic.Count(); ++w) {
    auto* blocks = wordLayoutDic.Find(w);
    if (!blocks) continue;
    // Sorting works on a copy, because the stored list must keep the order of the word's letters.
    // Blocks need a vertex here, since the comparison reads it unchecked.
    std::vector<TavloLetter*> order = *blocks;
    std::sort(order.begin(), order.end(), [](const TavloLetter* a, const TavloLetter* b) {
      return b->myLetterVertex->CompareLetterVertexPos(*a->myLetterVertex);
    });
    for (TavloLetter* block : order) block->ShuffleAnim();
  }
  PlayAfterAnimWithDelay();
}

}  // namespace tavlo
