// The board's entry: every block flies in from off-screen, row by row, then the answer panel fades in.
#include <algorithm>

#include "board/LetterVertex.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"

namespace tavlo {

namespace {
constexpr float kWaitBeforeEntry = 1.4f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kPanelFadeSeconds = 0.5f;
// Beyond half the canvas height: far enough that no block of any board shows before it moves.
constexpr float kEntryMargin = 600;

template <class F>
void ForEachPlacedBlock(F&& f) {
  if (!LetterGraph::letterMap) return;
  LetterGrid& g = *LetterGraph::letterMap;
  for (int r = 0; r < TavloLetterLayout::curHeight; ++r)
    for (int c = 0; c < TavloLetterLayout::curWidth; ++c)
      if (g[r][c].occupied())
        if (TavloLetter* block = g[r][c].myTavloLetter.get()) f(block, r, c);
}
}  // namespace

float TavloLetterLayout::EntryRowDelay(int rows) {
  return std::clamp(1.f / static_cast<float>(std::max(rows, 1)), 0.1f, 0.12f);
}

float TavloLetterLayout::EntryColumnDelay(int columns) {
  return std::clamp(1.f / static_cast<float>(std::max(columns, 1)), 0.01f, 0.015f);
}

float TavloLetterLayout::EntryDelay(int row, int column, bool upOrDown) {
  const float r = EntryRowDelay(curHeight), c = EntryColumnDelay(curWidth);
  if (upOrDown)
    return c * static_cast<float>(curWidth - 1 - column) + r * static_cast<float>(curHeight - 1 - row);
  return c * static_cast<float>(column) + r * static_cast<float>(row);
}

// The play screen measures the canvas once it is laid out; the screen's canvas size is the same
// measure, and it is known from the first frame.
float TavloLetterLayout::EntryDistance() { return Screen::canvasSize().y * 0.5f + kEntryMargin; }

void TavloLetterLayout::StartEntryAnimation() {
  if (!gameObject || !gameObject->activeInHierarchy()) {
    // Nothing would run the routine: put the blocks where they belong instead of leaving them off-screen.
    ForEachPlacedBlock([](TavloLetter* block, int, int) {
      if (block->myRect) block->myRect->anchoredPosition = block->curPos;
    });
    isSceneInAnimPlay = false;
    return;
  }
  if (entryRoutine_.running()) StopCoroutine(entryRoutine_);
  entryRoutine_ = StartCoroutine(LetterAnim(false, true));
}

Routine TavloLetterLayout::LetterAnim(bool isload, bool isEnter) {
  const int H = curHeight, W = curWidth;
  const float r = EntryRowDelay(H), c = EntryColumnDelay(W);
  const float y0 = EntryDistance();
  const bool up = UpOrDown;
  ForEachPlacedBlock([&](TavloLetter* block, int, int) {
    if (block->myRect) block->myRect->anchoredPosition = block->curPos + Vector2{0, up ? y0 : -y0};
  });
  co_await WaitForSeconds(kWaitBeforeEntry);
  // The grid is read again: the blocks are the ones on the board now.
  ForEachPlacedBlock([&](TavloLetter* block, int row, int column) {
    block->EnterAnim(EntryDelay(row, column, up), isload, isEnter, up ? y0 : -y0);
  });
  co_await WaitForSeconds(r * static_cast<float>(H - 1) + c * static_cast<float>(W - 1) + kMoveSeconds);
  if (wordPanelCanvas) DOFade(wordPanelCanvas, 1.f, kPanelFadeSeconds);
  co_await WaitForSeconds(kPanelFadeSeconds);
  isSceneInAnimPlay = false;
  AnimStop();
}

void TavloLetterLayout::EnterAnim() {
  isSceneInAnimPlay = true;
  if (appear) appear->SetActive(false);
  if (disappear) disappear->SetActive(false);
  if (appear) appear->SetActive(true);
}

void TavloLetterLayout::ExitAnim() {
  if (appear) appear->SetActive(false);
  if (disappear) disappear->SetActive(false);
  if (disappear) disappear->SetActive(true);
}

}  // namespace tavlo
