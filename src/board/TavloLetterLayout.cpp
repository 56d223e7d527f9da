// The board controller: a new level's grid size, the blocks of a layout, the fixed first-level layout.
#include "board/TavloLetterLayout.h"

#include <algorithm>
#include <tuple>

#include "board/FoundWordPieces.h"
#include "board/GestureController.h"
#include "board/TavloLetter.h"
#include "board/WordLetters.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchArea2D.h"
#include "progress/GameData.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {

// Builds the board of a level: it splits the words into letters, sizes the grid and puts one
// pooled block on each occupied cell. GameInit drives it and either restores a saved layout or
// calculates a new one, which may go on outside the call. Cell and block point at each other, and
// wordLayoutDic lists the blocks by word, sorted by letter, so that a later grid can find the same
// blocks again. Sizes must be known before anything is placed, since positions derive from
// letterSize and curHeight. Rows count from the top, while positions are measured from the lower
// left corner.
TavloLetterLayout::TavloLetterLayout() = default;
TavloLetterLayout::~TavloLetterLayout() = default;

void TavloLetterLayout::Awake() {
  Instance = this;
  InitLetterColor();
  SubscribeWordMatch();
}

// Being enabled claims Instance again, in case another board has set it since Awake.
void TavloLetterLayout::OnEnable() { Instance = this; }

void TavloLetterLayout::Start() {
  LetterGraph::Init();
  SubscribeWordMatch();
}

// Creates only what is still null, so callers can run it before each use of a parent or pool
// without making a second one.
void TavloLetterLayout::EnsureParts() {
  auto container = [this](const char* name) {
    SceneObject* o = SceneObject::Create(name, gameObject);
    RectTransform* rt = o->rectTransform();
    // Anchors and pivot sit in the lower left corner, the origin that CellCentre counts from.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {924, PanelHeight()};
    return o;
  };
  if (!letterParent) letterParent = container("LetterParent");
  if (!lineParent) lineParent = container("LineParent");
  if (!objectPool) {
    SceneObject* poolObject = SceneObject::Create("LetterPool", gameObject);
    SceneObject* holder = SceneObject::Create("LetterTemplate", gameObject);
    holder->SetActive(false);  // the template is never drawn or touched
    objectPool = poolObject->AddComponent<ObjectPoolSimple>();
    objectPool->prefab = TavloLetter::CreateTemplate(holder);
    // Every copy of the block takes part in the swipe.
    if (!objectPool->prefab->GetComponent<LetterGesture>()) objectPool->prefab->AddComponent<LetterGesture>();
  }
  // Each kind of piece has its own pool and its own inactive template holder, so a piece must go
  // back through the Return method of its kind.
  auto piecePool = [this](const char* name, SceneObject* (*create)(SceneObject*)) {
    SceneObject* holder = SceneObject::Create((std::string(name) + "Template").c_str(), gameObject);
    holder->SetActive(false);
    ObjectPoolSimple* pool = SceneObject::Create(name, gameObject)->AddComponent<ObjectPoolSimple>();
    pool->prefab = create(holder);
    return pool;
  };
  if (!SucceedObjectPool) SucceedObjectPool = piecePool("SucceedObjectPool", &SucceedObj::CreateTemplate);
  if (!SucceedObject2Pool) SucceedObject2Pool = piecePool("SucceedObject2Pool", &SucceedObj2::CreateTemplate);
  if (!anchorObjPool) anchorObjPool = piecePool("anchorObjPool", &Anchor::CreateTemplate);
}

void TavloLetterLayout::ClearAnchor(TavloLetter* block) {
  if (block) block->ClearAnchor();
}

namespace {
// Reverts the piece as it is taken, not as it is returned, so nothing from its last use shows.
// Without a pool the result is null.
template <class Piece>
SceneObject* TakePiece(ObjectPoolSimple* pool) {
  SceneObject* o = pool ? pool->New() : nullptr;
  if (Piece* piece = o ? o->GetComponent<Piece>() : nullptr) piece->Revert();
  return o;
}
}  // namespace

SceneObject* TavloLetterLayout::GetSucceedObject() {
  EnsureParts();
  return TakePiece<SucceedObj>(SucceedObjectPool);
}
SceneObject* TavloLetterLayout::GetSucceedObject2() {
  EnsureParts();
  return TakePiece<SucceedObj2>(SucceedObject2Pool);
}
SceneObject* TavloLetterLayout::GetAnchor() {
  EnsureParts();
  return TakePiece<Anchor>(anchorObjPool);
}
// A null piece, or a pool that was never made, is ignored; unlike the getters, the Return methods
// create nothing.
void TavloLetterLayout::ReturnSucceedObj(SceneObject* piece) {
  if (piece && SucceedObjectPool) SucceedObjectPool->Return(piece);
}
void TavloLetterLayout::ReturnSucceedObj2(SceneObject* piece) {
  if (piece && SucceedObject2Pool) SucceedObject2Pool->Return(piece);
}
void TavloLetterLayout::ReturnAnchor(SceneObject* piece) {
  if (piece && anchorObjPool) anchorObjPool->Return(piece);
}

int TavloLetterLayout::LevelOrder() const { return currentLevel ? currentLevel->order : 0; }

// Must run again whenever levelWords changes. An empty word keeps an empty entry, so an index here
// is the same as in levelWords.
void TavloLetterLayout::PrepareWords() {
  wordLetters_.clear();
  for (size_t i = 0; i < levelWords.size(); ++i) {
    wordLetters_.push_back(SplitWordLetters(levelWords[i]));
    if (wordLetters_.back().empty())
      Debug::LogWarning("[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": word " +
                        std::to_string(i) + " is empty and gets no blocks");
  }
}

// An index out of range gives a shared empty list instead of failing. The reference holds only
// until the next PrepareWords.
const std::vector<std::string>& TavloLetterLayout::WordLetters(int w) const {
  static const std::vector<std::string> kNone;
  return w >= 0 && w < static_cast<int>(wordLetters_.size()) ? wordLetters_[static_cast<size_t>(w)] : kNone;
}

void TavloLetterLayout::GameInit() {
  layoutJob_.reset();  // the layout of a level shown before is no longer wanted
  isShuffleAnimPlaying = false;
  StopWordAnimation();  // a word of the level before may still be in its animation
  // Without a level the running work has been stopped by now, but the blocks already on the board
  // stay as they are.
  if (!currentLevel) {
    Debug::LogWarning("[TavloLetterLayout] GameInit without a current level");
    return;
  }
  EnsureParts();
  if (levelTitle) {
    std::string title;
    // In daily mode the title is masked letter by letter, keeping spaces and double quotes: A "B"
    // becomes ? "?".
    for (const std::string& ch : SplitWordLetters(currentLevel->LevelName))
      title += GameData::IsDailyMode() && ch != " " && ch != "\"" ? "?" : ch;
    levelTitle->text = title;
  }
  ClearLevelWordObj();
  colorIndex = 0;
  lineRectStack.clear();
  revealIndex = -1;
  isShuffleAnimPlaying = false;
  hintButtonLocked = false;
  isWholeWordShow = false;
  otherWordIndex.clear();
  wordColorDic.clear();
  SkipFullRatioCheckout = false;
  SkipCheckoutOtherWord = false;
  GetIsWholeWordShowOnLoad();
  // Sets levelWords, the grid size and letterSize; SetLetterPanelPos below centres with these
  // values.
  CalLetterSize();
  WordPanelLayout();
  SetLetterPanelPos();
  // Stops the routine of an earlier GameInit before it can act on the new board.
  if (finishHintedRoutine_.running()) StopCoroutine(finishHintedRoutine_);
  if (LoadLayout()) {
    CreatePoint();
    SetLetterRect();
    StartEntryAnimation();
    LoadLevelWordState();
    if (gameObject && gameObject->activeInHierarchy())
      finishHintedRoutine_ = StartCoroutine(FinishHintedWords());
  } else {
    colorIndex = 0;
    ClearSaveKey();
    // FinishLayoutOffFrame goes on from here.
    if (StartLayoutOffFrame(OffFrameLayout::NewLevel, kFullRatioRelaxMs, kOtherWordRelaxMs)) return;
    // Reached only when the off-frame layout did not start: the grid is then calculated within
    // this call.
    Calculation();
    StartEntryAnimation();
  }
  AfterAnim();
  PlaceRewardLetters();
}

// The grid size follows from the letter count of all words together, so PrepareWords has to come
// first. Without a level the words set earlier are used.
void TavloLetterLayout::CalLetterSize() {
  if (currentLevel) levelWords = currentLevel->LevelWords();
  PrepareWords();
  int n = 0;
  for (const auto& w : wordLetters_) n += static_cast<int>(w.size());
  std::tie(curHeight, curWidth) = LayoutGridSize(n, offset);
  FitLetterSizeToGrid();
}

void TavloLetterLayout::FitLetterSizeToGrid() {
  // The tighter side decides, so that the whole grid fits the panel. The width is divided as
  // integers: 5 columns give 924 / 5 = 184, not 184.8. curWidth must therefore never be 0.
  letterSize = std::min(PanelHeight() / static_cast<float>(curHeight), static_cast<float>(924 / curWidth));
}

// Centres the grid by halving the space left over: 5 columns of 184 fill 920 of 924, so x is 2.
// Blocks and lines get the same offset, or the lines would miss the letters. Level 1 keeps the
// position it has.
void TavloLetterLayout::SetLetterPanelPos() {
  if (LevelOrder() == 1) return;
  EnsureParts();
  Vector2 size = letterParent->rectTransform()->rect().size();
  Vector2 pos{(size.x - letterSize * static_cast<float>(curWidth)) * 0.5f,
              (size.y - letterSize * static_cast<float>(curHeight)) * 0.5f};
  letterParent->rectTransform()->anchoredPosition = pos;
  lineParent->rectTransform()->anchoredPosition = pos;
}

// Row 0 is the top row, so the row is flipped for y. With letterSize 100 and curHeight 4, row 0,
// column 2 lies at (250, 350) and row 3 of that column at (250, 50).
Vector2 TavloLetterLayout::CellCentre(int row, int column) {
  return {static_cast<float>(column) * letterSize + letterSize * 0.5f,
          static_cast<float>(curHeight - 1 - row) * letterSize + letterSize * 0.5f};
}

// The block comes reverted, without the state of its last use, and still has to be given a letter
// and a place. Callers must handle null.
TavloLetter* TavloLetterLayout::GetCellObject() {
  EnsureParts();
  SceneObject* o = objectPool->New();
  TavloLetter* block = o ? o->GetComponent<TavloLetter>() : nullptr;
  if (!block) {
    Debug::LogError("[TavloLetterLayout] the block pool gave no block");
    return nullptr;
  }
  block->Revert();
  return block;
}

void TavloLetterLayout::ReturnAllCell() {
  if (!letterParent || !objectPool) return;
  // Gathered first, so that the walk over the children does not depend on what Return does to
  // them.
  std::vector<SceneObject*> blocks;
  for (const auto& child : letterParent->children())
    if (child->GetComponent<TavloLetter>()) blocks.push_back(child.get());
  for (SceneObject* b : blocks) objectPool->Return(b);
  // The lists point at blocks that are now back in the pool and may be handed out for other words.
  wordLayoutDic.Clear();
}

// Links block and cell, then sizes every part by the same factor: a block half the reference size
// gets half the inset. The cell must outlive the link, as the block keeps a plain pointer to it.
void TavloLetterLayout::PlaceBlock(TavloLetter* block, LetterVertex& cell) {
  const float s = letterSize / kReferenceLetterSize;
  block->myLetterVertex = &cell;
  cell.myTavloLetter = block;
  SceneObject* o = block->gameObject;
  if (o->parent() != letterParent) o->SetParent(letterParent, false);
  RectTransform* rt = o->rectTransform();
  rt->localScale = {1, 1, 1};
  rt->SetLocalPosition({0, 0, 0});
  if (block->letterBox2D) {
    block->letterBox2D->size = {letterSize, letterSize};
    block->letterBox2D->offset = {0, 0};
  }
  const float inset = defaultLetterOffset * s;
  for (Graphic* part : {static_cast<Graphic*>(block->letterBG), static_cast<Graphic*>(block->letterText)}) {
    if (!part) continue;
    part->rectTransform()->SetOffsetMin({inset, inset});
    part->rectTransform()->SetOffsetMax({-inset, -inset});
  }
  block->curLetterOffset = inset;
  if (block->shadowBG) {
    block->shadowBG->rectTransform()->SetOffsetMin({shadowOffset * s, shadowOffset * s});
    block->shadowBG->rectTransform()->SetOffsetMax({-shadowOffset * s, -shadowOffset * s});
  }
  if (block->coinRect) block->coinRect->localScale = {s, s, 1};
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {letterSize, letterSize};
  // curPos is the target of the block's move animations, so it has to agree with the position set
  // here.
  block->curPos = CellCentre(cell.heightIndex, cell.widthIndex);
  // Set last, once the anchors and pivot it is measured from are in place.
  rt->anchoredPosition = block->curPos;
}

void TavloLetterLayout::LayoutAction() {
  EnsureParts();
  // Empties only the lists; blocks still under letterParent stay there until ReturnAllCell or the
  // like gives them back.
  wordLayoutDic.Clear();
  if (!LetterGraph::letterMap) {
    Debug::LogError("[TavloLetterLayout] LayoutAction without a grid");
    return;
  }
  LetterGrid& g = *LetterGraph::letterMap;
  for (int r = 0; r < curHeight; ++r) {
    for (int c = 0; c < curWidth; ++c) {
      LetterVertex& cell = g[r][c];
      if (!cell.occupied()) continue;
      TavloLetter* block = GetCellObject();
      if (!block) return;
      block->SetLetter(cell.letter);
      PlaceBlock(block, cell);
      // Blocks arrive in grid order, row by row, which need not be the order of the letters in the
      // word; the sort below puts that right.
      wordLayoutDic[cell.belongIndex].push_back(block);
    }
  }
  // A word without blocks (an empty word) still has its entry, so every word index is present.
  for (int w = 0; w < static_cast<int>(levelWords.size()); ++w) wordLayoutDic[w];
  SortWordLayoutDic();
  SaveLayout();
}

// Afterwards entry k of a word's list is the block of its letter k, which CalculateLayoutPos
// relies on. Keys are tried from 0 to Count() - 1, so they must have no gaps: with only words 0
// and 2 present, word 2 would be left unsorted.
void TavloLetterLayout::SortWordLayoutDic() {
  for (int w = 0; w < wordLayoutDic.Count(); ++w) {
    auto* list = wordLayoutDic.Find(w);
    if (!list) continue;
    // Bubble sort by wordIndex: 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2 in one pass. Writing i +
    // 1 < size() keeps an empty list out, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < list->size(); ++i)
      for (size_t j = 0; j + 1 < list->size() - i; ++j)
        if ((*list)[j + 1]->myLetterVertex->wordIndex < (*list)[j]->myLetterVertex->wordIndex)
          std::swap((*list)[j], (*list)[j + 1]);
  }
}

// Ties the existing blocks to a new grid without moving them: only curPos changes, and an
// animation or the caller brings them there. The blocks keep pointers into the map, so it has to
// stay alive.
void TavloLetterLayout::CalculateLayoutPos(const LetterMap& map) {
  if (!map) return;
  LetterGrid& g = *map;
  for (int r = 0; r < curHeight; ++r) {
    for (int c = 0; c < curWidth; ++c) {
      LetterVertex& cell = g[r][c];
      if (!cell.occupied()) continue;
      auto* list = wordLayoutDic.Find(cell.belongIndex);
      // Both indexes come from the new grid, so they are checked against the blocks that exist; a
      // letter without a block is logged and skipped.
      if (!list || cell.wordIndex < 0 || cell.wordIndex >= static_cast<int>(list->size())) {
        Debug::LogError("[TavloLetterLayout] the new grid has a letter with no block: word " +
                        std::to_string(cell.belongIndex) + ", letter " + std::to_string(cell.wordIndex));
        continue;
      }
      TavloLetter* block = (*list)[static_cast<size_t>(cell.wordIndex)];
      // The attached pieces were shaped for the old neighbours and would not fit at the new place.
      ClearAnchor(block);
      block->myLetterVertex = &cell;
      cell.myTavloLetter = block;
      block->curPos = CellCentre(r, c);
    }
  }
}

// Moving each block to the end in turn leaves the siblings in reading order, with the lower right
// block last.
void TavloLetterLayout::AfterAnim() {
  if (!LetterGraph::letterMap) return;
  LetterGrid& g = *LetterGraph::letterMap;
  for (int r = 0; r < curHeight; ++r)
    for (int c = 0; c < curWidth; ++c)
      if (TavloLetter* block = g[r][c].occupied() ? g[r][c].myTavloLetter.get() : nullptr)
        block->gameObject->SetAsLastSibling();
}

// A table without a positive size in both directions gives no grid; larger sizes are cut to
// MaxHeight and MaxWidth.
std::optional<std::pair<int, int>> TavloLetterLayout::FixedGrid(const GuideLayoutTable& table) {
  if (table.rows <= 0 || table.columns <= 0) return std::nullopt;
  return std::pair(std::clamp(table.rows, 1, MaxHeight), std::clamp(table.columns, 1, MaxWidth));
}

void TavloLetterLayout::UseFixedGrid(const GuideLayoutTable& table) {
  const std::optional<std::pair<int, int>> grid = FixedGrid(table);
  if (!grid) return;
  curHeight = grid->first;
  curWidth = grid->second;
  // A table without a letter size leaves the one already set.
  if (table.letterSize > 0) letterSize = table.letterSize;
}

// Places the words cell by cell from the table. The first check that fails ends the attempt and
// generates a layout instead.
void TavloLetterLayout::GuideLayout() {
  std::optional<GuideLayoutTable> table = guideLayoutSource ? guideLayoutSource() : std::nullopt;
  PrepareWords();
  auto generate = [this](const std::string& why) {
    Debug::LogWarning("[TavloLetterLayout] first-level layout not used: " + why);
    GenerateLayout();
    LayoutAction();
  };
  if (!table) return generate("no layout table");
  // Comes before the cells are read, because they are checked against curHeight and curWidth.
  UseFixedGrid(*table);
  LetterMap grid = LetterGraph::GetLetterMap();
  // At most three words, and no more than both the table and the level have: 2 in the table and 3
  // in the level give 2.
  const size_t words = std::min<size_t>(3, std::min(table->words.size(), wordLetters_.size()));
  if (words == 0) return generate("the table has no words for this level");
  for (size_t i = 0; i < words; ++i) {
    const auto& cells = table->words[i];
    if (cells.size() != wordLetters_[i].size())
      return generate("word " + std::to_string(i) + " has " + std::to_string(wordLetters_[i].size()) +
                      " letters, the table " + std::to_string(cells.size()));
    for (size_t k = 0; k < cells.size(); ++k) {
      auto [r, c] = cells[k];
      if (r < 0 || c < 0 || r >= curHeight || c >= curWidth) return generate("a cell lies outside the grid");
      LetterVertex& cell = (*grid)[r][c];
      // A second Place on the same cell would overwrite the letter already there.
      if (cell.occupied()) return generate("a cell is listed twice");
      cell.Place(wordLetters_[i][k], static_cast<int>(i), static_cast<int>(k));
    }
  }
  // The grid is installed only when every listed word has fitted, so a half-filled one never
  // reaches LayoutAction, which reads letterMap.
  LetterGraph::letterMap = grid;
  LayoutAction();
}

// Each call frees the blocks of one word and locks all others, then moves on: with GuideIndex 0
// only word 0 can be swiped, on the next call only word 1. Past the last word every block is
// locked.
void TavloLetterLayout::EnableGuideWord() {
  for (auto& [w, blocks] : wordLayoutDic) {
    for (TavloLetter* block : blocks) {
      if (w == GuideIndex) {
        block->DisGestureState = false;
        Canvas* layer = block->GetComponent<Canvas>();
        if (!layer) layer = block->gameObject->AddComponent<Canvas>();
        layer->overrideSorting = true;
        // Above the block decorations, which use order 6.
        layer->sortingOrder = 12;
      } else {
        block->DisGestureState = true;
      }
    }
  }
  GuideIndex += 1;
}

}  // namespace tavlo
