// The answer panel: rows of slots sized to the level's words, the board under it, found and revealed slots.
#include "board/TestNewModeLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/LevelWord.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/WordLetter.h"
#include "board/WordLetters.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "progress/LevelKeys.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {

namespace {
// Integer division rounded up, for the share of letters or words per row: 23 letters over 4 rows
// give (23 + 3) / 4 = 6. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
// A panel that cannot hold the words even at this square size gives up on the rules and squeezes.
constexpr float kSmallestLetterSize = 4;
// Hard stop for the retry loop in CalWordPanelLayout, beside the test against kSmallestLetterSize.
constexpr int kMaxPanelTries = 1000;
}  // namespace

// Builds the panel, its rows and the two pools on first use. Each part has its own check, so the
// methods that need one of them can call this again and only absent parts are created; the panel
// size is set again each time.
void TestNewModeLayout::EnsurePanel() {
  if (!wordPanel) {
    wordPanel = SceneObject::Create("WordPanel", gameObject);
    RectTransform* rt = wordPanel->rectTransform();
    // Anchored to the parent's top edge with the pivot at its own bottom, so the panel stands 20
    // units above the board object and grows upwards.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {0, 20};
  }
  wordPanel->rectTransform()->sizeDelta = {wordPanelWidth, wordPanelHeight};
  if (!wordPanelCanvas) {
    wordPanelCanvas = wordPanel->GetComponent<CanvasGroup>();
    if (!wordPanelCanvas) wordPanelCanvas = wordPanel->AddComponent<CanvasGroup>();
  }
  if (rowRects.empty()) {
    auto* column = wordPanel->GetComponent<VerticalLayoutGroup>();
    if (!column) column = wordPanel->AddComponent<VerticalLayoutGroup>();
    column->spacing = heightSpace;
    column->childAlignment = TextAnchor::UpperCenter;
    // The groups only position their children; row and slot sizes stay as LayoutWordPanel and the
    // slots set them.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    for (int i = 0; i < kRows; ++i) {
      SceneObject* row = SceneObject::Create("Row" + std::to_string(i + 1), wordPanel);
      row->rectTransform()->sizeDelta = {wordPanelWidth, kMaxLetterSize};
      auto* line = row->AddComponent<HorizontalLayoutGroup>();
      line->spacing = widthSpace;
      line->childAlignment = TextAnchor::MiddleCenter;
      line->childControlWidth = line->childControlHeight = false;
      line->childForceExpandWidth = line->childForceExpandHeight = false;
      rowRects.push_back(row->rectTransform());
    }
  }
  // The template sits under an inactive holder, so it is never active in the scene itself; the
  // pool keeps it as its prefab.
  auto pool = [this](const char* name, SceneObject* (*make)(SceneObject*)) {
    SceneObject* holder = SceneObject::Create(std::string(name) + "Template", gameObject);
    holder->SetActive(false);
    auto* p = SceneObject::Create(std::string(name) + "Pool", gameObject)->AddComponent<ObjectPoolSimple>();
    p->prefab = make(holder);
    return p;
  };
  if (!levelWordObjPool) levelWordObjPool = pool("LevelWord", &LevelWord::CreateTemplate);
  if (!wordLtterObjPool) wordLtterObjPool = pool("WordLetter", &WordLetter::CreateTemplate);
}

// The panel is built before the base class starts the level, so the canvas group is there to be
// made transparent afterwards.
void TestNewModeLayout::GameInit() {
  EnsurePanel();
  TavloLetterLayout::GameInit();
  // The panel stays transparent until the board's entry animation fades it in.
  if (wordPanelCanvas) wordPanelCanvas->alpha = 0;
}

// Only empties the list. Slots go back to the pool through ClearLevelWordObj, so that has to
// happen first or old slots stay in the rows.
void TestNewModeLayout::WordPanelLayout() {
  levelWordObjList.clear();
  CalWordPanelLayout();
}

// The largest square that lets R rows fit the height and k squares in w words fit the width. With
// a width of 900, widthSpace 20, k = 10 and w = 3, byWidth is (900 - 27 - 40) / 10 = 83.3. The
// result is negative when the gaps alone exceed the panel.
float TestNewModeLayout::PanelLetterSize(int R, int k, int w) const {
  if (R <= 0 || k <= 0) return 0;
  const float byHeight = (wordPanelHeight - heightSpace * static_cast<float>(R - 1)) / static_cast<float>(R);
  const float byWidth =
      (wordPanelWidth - static_cast<float>(3 * k - 3) - widthSpace * static_cast<float>(w - 1)) /
      static_cast<float>(k);
  return std::min(byHeight, byWidth);
}

// Estimates the row count that allows the largest squares, then really places the words and
// retries with more rows or smaller squares until they fit. T is the letter total and M the
// longest word.
void TestNewModeLayout::CalWordPanelLayout() {
  EnsurePanel();
  const int n = static_cast<int>(levelWords.size());
  int T = 0, M = 0;
  for (const std::string& w : levelWords) {
    const int L = static_cast<int>(SplitWordLetters(w).size());
    T += L;
    M = std::max(M, L);
  }
  activeCount = 0;
  // With activeCount left at 0, SetLetterPanelPos reserves no height for slot rows.
  if (n == 0 || T == 0) {
    for (RectTransform* row : rowRects) row->gameObject->SetActive(false);
    levelWordSize = kMaxLetterSize;
    return;
  }
  int R = 0, k = 0, w = 0;
  float S = -1;
  // A row must at least hold the longest word. Words of 5, 4, 4 and 3 letters (T = 16) give k =
  // 16, 8 and 6 for one to three rows; four rows give 4, less than 5, and are skipped.
  for (int r = 1; r <= kRows; ++r) {
    k = CeilDiv(T, r);
    if (k < M) continue;
    const float size = PanelLetterSize(r, k, CeilDiv(n, r));
    // The strict comparison keeps the smaller row count when two sizes are equal.
    if (size > S) {
      S = size;
      R = r;
    }
  }
  float used = std::min(S, kMaxLetterSize);
  // The estimate spreads letters evenly, but a word cannot be split between rows, so placing can
  // still fail at this size.
  bool placed = LayoutWordPanel(R, used);
  // A failed try leaves the slots it had already placed, so each round clears them before laying
  // out again.
  for (int tries = 0; !placed; ++tries) {
    ClearLevelWordObj();
    // The order matters: from three rows, the first retry only moves to four, and k grows from the
    // next retry on, shrinking the squares step by step.
    if (R > 3) k += 1;
    if (R < 4) R += 1;
    w = CeilDiv(n, R);
    S = PanelLetterSize(R, k, w);
    used = std::min(S, kMaxLetterSize);
    // The rows were cleared at the top of this round, so the squeezed layout starts empty.
    if (used < kSmallestLetterSize || tries >= kMaxPanelTries) {
      Debug::LogError("[TestNewModeLayout] the " + std::to_string(n) + " words of level " +
                      std::to_string(LevelOrder()) +
                      " do not fit the answer panel; the slots are squeezed into four rows");
      used = std::max(kSmallestLetterSize, used);
      placed = LayoutWordPanel(kRows, used, true);
      break;
    }
    placed = LayoutWordPanel(R, used);
  }
  activeCount = 0;
  // Words go to the first row with space, so occupied rows come first and activeCount - 1 is the
  // index of the last one.
  for (RectTransform* row : rowRects) {
    const bool hasSlot = row->childCount() > 0;
    row->gameObject->SetActive(hasSlot);
    if (hasSlot) ++activeCount;
  }
  if (auto* column = wordPanel->GetComponent<VerticalLayoutGroup>()) column->ForceRebuild();
  for (RectTransform* row : rowRects)
    if (auto* line = row->gameObject->GetComponent<HorizontalLayoutGroup>()) line->ForceRebuild();
  // SetLetterPanelPos and FlyIntoSlot read this size, so the panel has to be laid out before
  // either runs.
  levelWordSize = used;
  if (pickupRt && activeCount > 0) {
    RectTransform* last = rowRects[static_cast<size_t>(activeCount - 1)];
    // The row's position is read when the callback runs, not when it is scheduled.
    Invoke("PlacePickupTray", 0, [this, last] {
      Vector3 p = last->position();
      pickupRt->SetPosition({p.x, p.y - last->rect().height * 0.5f - 0.5f, 90});
    });
  }
}

// Places the words in index order, each in the first row with enough width left. On false, the
// slots placed so far stay in the rows and the caller must clear them. With squeeze, a word that
// fits nowhere goes to the least filled row instead.
bool TestNewModeLayout::LayoutWordPanel(int R, float size, bool squeeze) {
  EnsurePanel();
  if (R <= 0 && !levelWords.empty()) return false;
  R = std::min(R, kRows);
  const float firstWidth = rowRects.front()->sizeDelta.x;
  std::vector<float> usedWidth(static_cast<size_t>(R), 0);
  for (int i = 0; i < R; ++i) {
    rowRects[static_cast<size_t>(i)]->sizeDelta = {firstWidth, size};
    rowRects[static_cast<size_t>(i)]->gameObject->SetActive(true);
  }
  for (int index = 0; index < static_cast<int>(levelWords.size()); ++index) {
    const std::string& word = levelWords[static_cast<size_t>(index)];
    // Each slot is counted with one gap, although a row has one gap fewer than slots.
    const float a = widthSpace + LevelWord::SlotWidth(static_cast<int>(SplitWordLetters(word).size()), size);
    int row = -1;
    // The extra widthSpace makes up for that gap: in a 900 wide panel with a gap of 20, two slots
    // of 440 add up to 920 and just fit.
    for (int i = 0; i < R && row < 0; ++i)
      if (usedWidth[static_cast<size_t>(i)] + a <= wordPanelWidth + widthSpace) row = i;
    if (row < 0 && squeeze)
      row = static_cast<int>(std::min_element(usedWidth.begin(), usedWidth.end()) - usedWidth.begin());
    if (row < 0) return false;
    usedWidth[static_cast<size_t>(row)] += a;
    LevelWord* slot = GetlevelWord();
    if (!slot) return false;
    slot->gameObject->SetParent(rowRects[static_cast<size_t>(row)]->gameObject, false);
    // A pooled slot can still carry the scale and position of its last use.
    slot->myRect->localScale = {1, 1, 1};
    slot->myRect->SetLocalPosition({0, 0, 0});
    slot->OriginState(word, index, size);
    // Appended in word order even when a later word lands in a higher row, so a word index can be
    // used directly on this list.
    levelWordObjList.push_back(slot);
  }
  return true;
}

// Sets the board's height from the space the panel leaves, so activeCount and levelWordSize must
// be current. Level order 1 keeps its position untouched.
void TestNewModeLayout::SetLetterPanelPos() {
  if (LevelOrder() == 1) return;
  TavloLetterLayout::SetLetterPanelPos();  // x, and the containers exist
  const float screenHeight = Screen::canvasSize().y;
  // One fifth of the free height: a 1920 high canvas with four rows of 80, a banner of 100 and a
  // board of 924 leaves 101, so y is 20.2.
  const float y =
      (screenHeight - 475 - levelWordSize * static_cast<float>(activeCount) - bannerHeight - PanelHeight()) *
      0.2f;
  letterParent->rectTransform()->anchoredPosition.y = y;
  // Letters and lines share the same y, or the lines would be drawn beside their blocks.
  lineParent->rectTransform()->anchoredPosition.y = y;
}

void TestNewModeLayout::ClearLevelWordObj() {
  for (LevelWord* slot : levelWordObjList) ReturnlevelWord(slot);
  levelWordObjList.clear();
  // Slots of an earlier try may sit in the rows without being listed.
  for (RectTransform* row : rowRects) {
    // Collected first and returned afterwards, since returning a slot may change the child list
    // being walked.
    std::vector<LevelWord*> left;
    for (const auto& child : row->gameObject->children())
      if (auto* slot = child->GetComponent<LevelWord>()) left.push_back(slot);
    for (LevelWord* slot : left) ReturnlevelWord(slot);
  }
  // The first row stays active; LayoutWordPanel switches on the rows it uses.
  for (size_t i = 1; i < rowRects.size(); ++i) rowRects[i]->gameObject->SetActive(false);
}

// Reverted on the way out, so a reused square shows nothing of its last word. Null when the pool
// yields no usable object.
WordLetter* TestNewModeLayout::GetWordLetter() {
  EnsurePanel();
  SceneObject* o = wordLtterObjPool->New();
  WordLetter* square = o ? o->GetComponent<WordLetter>() : nullptr;
  if (square) square->Revert();
  return square;
}

void TestNewModeLayout::ReturnWordLetter(WordLetter* square) {
  if (square && wordLtterObjPool) wordLtterObjPool->Return(square->gameObject);
}

// Null makes LayoutWordPanel report failure.
LevelWord* TestNewModeLayout::GetlevelWord() {
  EnsurePanel();
  SceneObject* o = levelWordObjPool->New();
  LevelWord* slot = o ? o->GetComponent<LevelWord>() : nullptr;
  if (slot) slot->Revert();
  return slot;
}

// Does not touch levelWordObjList; the caller has to drop the pointer.
void TestNewModeLayout::ReturnlevelWord(LevelWord* slot) {
  if (!slot || !levelWordObjPool) return;
  slot->Revert();
  levelWordObjPool->Return(slot->gameObject);
}

// Marks the slot at once and gives it its final look only when the letters arrive.
void TestNewModeLayout::LevelWordMatchAction(const std::string& word, int color, bool isHintMatch) {
  if (levelWordObjList.empty()) return;
  int index = 0;
  for (size_t i = 0; i < levelWordObjList.size(); ++i)
    if (levelWordObjList[i]->word == word) {
      index = static_cast<int>(i);
      break;
    }
  LevelWord* slot = levelWordObjList[static_cast<size_t>(index)];
  slot->PreSetRightState();
  // The slot may be gone before the flight ends, so the callback holds it weakly. A found word
  // takes the gradient before the counter: color 5 fills the slot with gradient 4.
  WeakRef<LevelWord> target = slot;
  auto arrive = [target, color] {
    if (LevelWord* s = target.get()) s->SetRightState(color - 1, true);
  };
  // A plugged-in flight takes precedence, flyWordIntoSlot before flyingLetters; the built-in one
  // runs only without both.
  if (flyWordIntoSlot)
    flyWordIntoSlot(word, index, slot->hintRoot, isHintMatch, arrive);
  else if (flyingLetters)
    flyingLetters(word, index, slot->hintRoot, isHintMatch, arrive);
  else
    FlyIntoSlot(word, index, isHintMatch, arrive);
}

// Flies a copy of each letter from its block to its square, then removes the copies and calls
// back.
void TestNewModeLayout::FlyIntoSlot(const std::string& word, int slotIndex, bool isHintMatch,
                                    std::function<void()> callback) {
  LevelWord* slot = levelWordObjList[static_cast<size_t>(slotIndex)];
  std::vector<TavloLetter*> sources;
  // A hinted word starts from its own blocks. A swiped one starts from the blocks actually picked,
  // which may belong to other words.
  if (isHintMatch) {
    if (auto* blocks = wordLayoutDic.Find(slot->wordIndex)) sources = *blocks;
  } else if (PickupedLetterHandler::Instance) {
    sources = PickupedLetterHandler::Instance->pickupedWords;
  }
  const std::vector<std::string> letters = SplitWordLetters(word);
  // The three lists can differ in length; the shortest limits the loop so that no index runs past
  // an end.
  const int count = static_cast<int>(std::min({letters.size(), sources.size(), slot->wordLetterList.size()}));
  SceneObject* layer = SceneObject::Create("FlyingLetters", gameObject);
  layer->rectTransform()->Stretch();
  // Its own sorting order lets the letters cross from the board to the panel independently of
  // their place in the hierarchy.
  Canvas* canvas = layer->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 10;
  // Shrinks a board letter to slot size: blocks of 130 and squares of 65 give 0.5. Without a block
  // size yet, the scale stays 1.
  const float scale = letterSize > 0 ? levelWordSize / letterSize : 1;
  for (int k = 0; k < count; ++k) {
    TavloLetter* block = sources[static_cast<size_t>(k)];
    WordLetter* square = slot->wordLetterList[static_cast<size_t>(k)];
    if (!block || !square) continue;
    SceneObject* flying = SceneObject::Create("letter" + std::to_string(k), layer);
    RectTransform* rt = flying->rectTransform();
    rt->sizeDelta = {letterSize, letterSize};
    RectTransform* from = block->letterBG ? block->letterBG->rectTransform() : block->rectTransform();
    rt->SetPosition(from->position());
    Text* text = flying->AddComponent<Text>();
    text->raycastTarget = false;
    text->text = letters[static_cast<size_t>(k)];
    text->alignment = Text::Alignment::MiddleCenter;
    text->fontSize = static_cast<int>(letterSize * 0.6f);
    text->color = Color::white();
    // Each letter leaves 0.03 s after the one before; with five letters the last starts at 0.12 s
    // and lands at 0.72 s, which is the flight time below.
    DOMove(rt, square->myRect->position(), 0.6f)->SetDelay(0.03f * static_cast<float>(k));
    DOScale(rt, scale, 0.6f)->SetEase(Ease::InQuad);
    DOColor(text, LevelWord::revealColor, 0.3f);
  }
  // The slot fills when the flight ends, even if the letters were taken away meanwhile.
  const float flight = 0.6f + 0.03f * static_cast<float>(std::max(0, count - 1));
  WeakRef<SceneObject> flyingLayer = layer;
  Invoke("FlyIntoSlot" + std::to_string(slotIndex), flight, [flyingLayer, callback] {
    if (SceneObject* l = flyingLayer.get()) Destroy(l);
    callback();
  });
}

// An index without a slot is ignored.
void TestNewModeLayout::RevealLevelWord(int index) {
  if (index >= 0 && index < static_cast<int>(levelWordObjList.size()))
    levelWordObjList[static_cast<size_t>(index)]->SetRevealState();
}

void TestNewModeLayout::PreRevealLevelWord(int index) {
  if (index >= 0 && index < static_cast<int>(levelWordObjList.size()))
    levelWordObjList[static_cast<size_t>(index)]->PreSetRevealState();
}

// Found words count as revealed too. An empty panel gives true.
bool TestNewModeLayout::IsAllWordRevealed() const {
  for (const LevelWord* slot : levelWordObjList)
    if (slot->myState != LevelWordState::RevealWord && slot->myState != LevelWordState::Right) return false;
  return true;
}

std::string TestNewModeLayout::RevealLevelWordKey() const {
  return LevelKeys::Current().RevealLevelWordKey();
}

// Appends to a comma-separated list: "2" followed by 5 becomes "2,5". Repeated indices are not
// filtered out; LoadLevelWordState simply applies them again.
void TestNewModeLayout::SaveRevealLevelWord(int index) {
  const std::string key = RevealLevelWordKey();
  std::string value = PlayerPrefs::GetString(key, "");
  value += (value.empty() ? "" : ",") + std::to_string(index);
  PlayerPrefs::SetString(key, value);
}

// Needs the slots in place, so it runs after the panel layout. Found words come first, with their
// colour passed unchanged, then the revealed ones from the stored list.
void TestNewModeLayout::LoadLevelWordState() {
  const int slots = static_cast<int>(levelWordObjList.size());
  for (const auto& [w, color] : wordColorDic) {
    if (w >= 0 && w < slots) levelWordObjList[static_cast<size_t>(w)]->SetRightState(color, false);
  }
  const std::string key = RevealLevelWordKey();
  if (!PlayerPrefs::HasKey(key)) return;
  const std::string list = PlayerPrefs::GetString(key, "");
  size_t start = 0;
  // The <= lets a trailing comma or an empty list end in one empty part, which is skipped
  // silently.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int index = -1;
    auto r = std::from_chars(part.data(), part.data() + part.size(), index);
    // The whole part must be a number within the slot range: "3x" parses as 3 but stops early, so
    // it is logged and skipped.
    if (r.ec == std::errc() && r.ptr == part.data() + part.size() && index >= 0 && index < slots)
      levelWordObjList[static_cast<size_t>(index)]->SetRevealState();
    else if (!part.empty())
      Debug::LogWarning("[TestNewModeLayout] revealed-word entry '" + part + "' names no slot; ignored");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace tavlo
