// The level in progress in the store: the block layout, the word colours and the whole-word reveal,
// written while the level is played and restored when it is shown again.
#include "board/BoardPersistence.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include "board/LevelWord.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"

namespace tavlo {

namespace {
constexpr const char* kLog = "[TavloLetterLayout] ";

// Writes the reason only when the caller asked for one, since `why` may be null. The parser's
// callers of this ignore the result and return nullopt themselves.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// A value of 45 bytes shows its first 40 followed by "...", while one of exactly 40 is shown
// whole. The cut counts bytes, so it can fall inside a multi-byte character.
std::string Quoted(std::string_view s) {
  // A stored value can be anything; the log shows a bounded piece of it.
  constexpr size_t kMax = 40;
  std::string out = "'" + std::string(s.substr(0, kMax)) + (s.size() > kMax ? "...'" : "'");
  return out;
}
}  // namespace

// The pieces are views into `text`, so the caller's string must outlive them. There is always at
// least one piece: empty text gives one empty piece, and "a;b;" gives "a", "b" and "".
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// from_chars skips no blanks and takes no "+", and it reports a number too large for int as an
// error. The check that parsing stopped exactly at the end turns away text such as "12a", which
// would otherwise read as 12.
std::optional<int> ParseStoredInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// Checks run from the outside in: number of entries, colour counter, then each entry's word and
// each of its cells. The first failure ends the reading, so a caller gets either a complete layout
// or none.
std::optional<StoredLayout> ParseLayoutString(std::string_view text,
                                              const std::vector<std::string>& levelWords,
                                              const std::vector<std::vector<std::string>>& wordLetters,
                                              int rows, int columns, std::string* why) {
  const std::vector<std::string_view> parts = SplitKeepEmpty(text, ';');
  // Each word entry ends in ';' and the counter follows the last one, so two words must split into
  // three pieces. Splitting yields at least one piece, so the subtraction in the message cannot
  // wrap below zero.
  if (parts.size() != levelWords.size() + 1) {
    Fail(why, std::to_string(parts.size() - 1) + " entries for a level of " +
                  std::to_string(levelWords.size()) + " words");
    return std::nullopt;
  }
  StoredLayout layout;
  const std::optional<int> counter = ParseStoredInt(parts.back());
  // The counter runs 0..16 (it wraps from 16 back to 1); anything else was not written by the board.
  if (!counter || *counter < 0 || *counter > 16) {
    Fail(why, "colour counter " + Quoted(parts.back()) + " is not a number from 0 to 16");
    return std::nullopt;
  }
  layout.colorIndex = *counter;

  // Together with the entry count above, refusing repeats proves that every word is present: as
  // many entries as words, all with different valid indexes, leave no word out.
  std::vector<bool> seen(levelWords.size(), false);
  // Shared by all entries, so it catches a cell claimed by two different words as well as one used
  // twice within a word.
  std::set<std::pair<int, int>> taken;
  for (size_t p = 0; p + 1 < parts.size(); ++p) {
    const std::vector<std::string_view> fields = SplitKeepEmpty(parts[p], ',');
    // Guarantees that fields[1] exists and that fields.size() - 2 below, an unsigned value, does
    // not wrap around.
    if (fields.size() < 2) {
      Fail(why, "entry " + Quoted(parts[p]) + " has no word index");
      return std::nullopt;
    }
    const std::optional<int> w = ParseStoredInt(fields[1]);
    if (!w || *w < 0 || *w >= static_cast<int>(levelWords.size())) {
      Fail(why, "word index " + Quoted(fields[1]) + " names no word of the level");
      return std::nullopt;
    }
    const size_t wi = static_cast<size_t>(*w);
    // An index alone could point at another word after the level's list was reordered, so the
    // stored text must match as well.
    if (levelWords[wi] != fields[0]) {
      Fail(why, "word " + std::to_string(*w) + " is " + Quoted(fields[0]) + ", the level has " +
                    Quoted(levelWords[wi]));
      return std::nullopt;
    }
    if (seen[wi]) {
      Fail(why, "word " + std::to_string(*w) + " is stored twice");
      return std::nullopt;
    }
    seen[wi] = true;
    // A word with no entry in `wordLetters` counts as having no letters, so its stored entry must
    // have no cells either.
    const size_t letters = wi < wordLetters.size() ? wordLetters[wi].size() : 0;
    if (fields.size() - 2 != letters) {
      Fail(why, "word " + std::to_string(*w) + " has " + std::to_string(fields.size() - 2) + " cells for " +
                    std::to_string(letters) + " letters");
      return std::nullopt;
    }
    StoredLayoutWord entry;
    entry.word = levelWords[wi];
    entry.index = *w;
    for (size_t k = 2; k < fields.size(); ++k) {
      const std::vector<std::string_view> numbers = SplitKeepEmpty(fields[k], ' ');
      std::optional<int> n[4];
      // The numbers are read only when there are exactly four. With any other count the array
      // stays empty, and the test below refuses the cell before anything is dereferenced. "1 0 2
      // 3" reads as found, not hinted, row 2, column 3.
      if (numbers.size() == 4)
        for (size_t i = 0; i < 4; ++i) n[i] = ParseStoredInt(numbers[i]);
      if (numbers.size() != 4 || !n[0] || !n[1] || !n[2] || !n[3] || (*n[0] != 0 && *n[0] != 1) ||
          (*n[1] != 0 && *n[1] != 1)) {
        Fail(why, "cell " + Quoted(fields[k]) + " of word " + std::to_string(*w) +
                      " is not 'found hinted row column'");
        return std::nullopt;
      }
      StoredLayoutCell cell{*n[0] == 1, *n[1] == 1, *n[2], *n[3]};
      if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) {
        Fail(why, "cell (" + std::to_string(cell.row) + ", " + std::to_string(cell.column) +
                      ") lies outside the " + std::to_string(rows) + " x " + std::to_string(columns) +
                      " grid");
        return std::nullopt;
      }
      if (!taken.insert({cell.row, cell.column}).second) {
        Fail(why, "cell (" + std::to_string(cell.row) + ", " + std::to_string(cell.column) +
                      ") holds two letters");
        return std::nullopt;
      }
      entry.cells.push_back(cell);
    }
    layout.words.push_back(std::move(entry));
  }
  return layout;
}

// The inverse of ParseLayoutString, so separators and field order must change in both together. A
// word AB at index 0, found, on row 2 in columns 3 and 4, with the counter at 5, becomes "AB,0,1 0
// 2 3,1 0 2 4;5".
std::string FormatLayoutString(const StoredLayout& layout) {
  std::string out;
  for (const StoredLayoutWord& w : layout.words) {
    out += w.word + "," + std::to_string(w.index);
    for (const StoredLayoutCell& c : w.cells)
      out += "," + std::to_string(c.found ? 1 : 0) + " " + std::to_string(c.hinted ? 1 : 0) + " " +
             std::to_string(c.row) + " " + std::to_string(c.column);
    out += ";";
  }
  return out + std::to_string(layout.colorIndex);
}

// Rows and columns count from zero, hence the + 1. Cells (2, 3) and (4, 1) give 5 rows and 4
// columns, each maximum being taken separately.
std::pair<int, int> StoredLayoutExtent(const StoredLayout& layout) {
  std::pair<int, int> extent{0, 0};
  for (const StoredLayoutWord& w : layout.words)
    for (const StoredLayoutCell& c : w.cells) {
      extent.first = std::max(extent.first, c.row + 1);
      extent.second = std::max(extent.second, c.column + 1);
    }
  return extent;
}

// The unsigned type makes the multiplication wrap in a defined way, and reading bytes as unsigned
// char keeps those above 127 from being sign-extended. The result is compared with a value kept in
// the store, so changing the calculation makes LoadLayout reject layouts saved with the old one.
int LevelWordsHash(const std::vector<std::string>& words) {
  uint32_t h = 2166136261u;
  for (const std::string& w : words)
    for (unsigned char ch : w) {
      h ^= ch;
      h *= 16777619u;
    }
  return static_cast<int>(h);
}

// ---- the board ----

int TavloLetterLayout::GetLevelHash() const { return LevelWordsHash(levelWords); }

// The text is built completely before anything is written. An empty board, a word index outside
// the level or a block without a cell returns early and leaves the previously stored layout as it
// was.
void TavloLetterLayout::SaveLayout() {
  if (wordLayoutDic.empty()) return;
  StoredLayout layout;
  layout.colorIndex = colorIndex;
  for (const auto& [w, blocks] : wordLayoutDic) {
    if (w < 0 || w >= static_cast<int>(levelWords.size())) {
      Debug::LogError(std::string(kLog) + "word " + std::to_string(w) +
                      " has blocks but no word; layout not saved");
      return;
    }
    StoredLayoutWord entry{levelWords[static_cast<size_t>(w)], w, {}};
    for (const TavloLetter* block : blocks) {
      if (!block || !block->myLetterVertex) {
        Debug::LogError(std::string(kLog) + "a block of word " + std::to_string(w) +
                        " has no cell; layout not saved");
        return;
      }
      // Row comes from heightIndex and column from widthIndex. Blocks are taken in the order they
      // have in wordLayoutDic, which must be letter order, because LoadLayout gives the k-th cell
      // the k-th letter.
      entry.cells.push_back({block->isRightWord, block->isHintWord, block->myLetterVertex->heightIndex,
                             block->myLetterVertex->widthIndex});
    }
    layout.words.push_back(std::move(entry));
  }
  PlayerPrefs::SetString(GameData::TavloLevelLayoutKey(), FormatLayoutString(layout));
}

// Returns true only when every block is back on the board. The order matters: the text is checked
// and the grid chosen before colours are read, and colours are checked before any cell is filled.
// The blocks on the board are given back first, even when nothing is stored.
bool TavloLetterLayout::LoadLayout() {
  ReturnAllCell();
  const std::string key = GameData::TavloLevelLayoutKey();
  if (!PlayerPrefs::HasKey(key)) return false;

  // A layout the board will not use: its colour list describes found words that are forgotten now
  // (the fresh layout clears the found-word list), so it goes with it.
  auto reject = [this](const std::string& why) {
    Debug::LogWarning(std::string(kLog) + "stored layout of level " + std::to_string(LevelOrder()) +
                      " ignored: " + why);
    ReturnAllCell();
    if (LetterGraph::letterMap) LetterGraph::Clear(LetterGraph::letterMap);
    wordColorDic.clear();
    PlayerPrefs::DeleteKey(GameData::TavloColorKey());
    return false;
  };

  const std::string hashKey = GameData::LevelWordHash();
  // Without a stored hash this test is passed over, and the layout is judged by the parser's
  // checks alone.
  if (PlayerPrefs::HasKey(hashKey) && PlayerPrefs::GetInt(hashKey) != GetLevelHash()) {
    ClearSaveKey();
    // The hash described the older words; left in place it would reject every later layout of the level.
    PlayerPrefs::DeleteKey(hashKey);
    return reject("the level's words changed");
  }

  std::string why;
  // Read against the whole grid: which grid the layout was made on is settled below.
  const std::optional<StoredLayout> layout =
      ParseLayoutString(PlayerPrefs::GetString(key), levelWords, AllWordLetters(), MaxHeight, MaxWidth, &why);
  if (!layout) return reject(why);
  // The grid size is not stored. A layout was made on the grid computed from the words or, on the first
  // level, on the grid the tutorial's table fixes; it comes back on the first of them that holds it.
  const auto [rows, columns] = StoredLayoutExtent(*layout);
  if (rows > curHeight || columns > curWidth) {
    const std::optional<GuideLayoutTable> table =
        LevelOrder() == 1 && guideLayoutSource ? guideLayoutSource() : std::nullopt;
    const std::optional<std::pair<int, int>> fixed = table ? FixedGrid(*table) : std::nullopt;
    // A grid exists only if the table does, so the table can be dereferenced below. For example, a
    // 6 x 5 layout on a computed 5 x 5 grid is accepted only if the fixed grid has at least 6 rows
    // and 5 columns.
    if (!fixed || rows > fixed->first || columns > fixed->second)
      return reject("its cells take up " + std::to_string(rows) + " x " + std::to_string(columns) +
                    " cells, more than the " + std::to_string(curHeight) + " x " + std::to_string(curWidth) +
                    " grid");
    UseFixedGrid(*table);
  }

  wordLayoutDic.Clear();
  colorIndex = layout->colorIndex;
  LoadWordCorlor();
  // A word's first cell speaks for the whole word. This must follow LoadWordCorlor, which fills
  // the colours being looked up.
  for (const StoredLayoutWord& w : layout->words)
    if (!w.cells.empty() && w.cells.front().found && !wordColorDic.count(w.index))
      return reject("found word " + std::to_string(w.index) + " has no stored colour");

  if (!LetterGraph::letterMap) LetterGraph::Init();
  LetterGraph::Clear(LetterGraph::letterMap);
  LetterGrid& grid = *LetterGraph::letterMap;
  for (const StoredLayoutWord& w : layout->words) {
    wordLayoutDic[w.index];  // a word without letters keeps its entry, as a generated layout does
    const std::vector<std::string>& letters = WordLetters(w.index);
    for (size_t k = 0; k < w.cells.size(); ++k) {
      const StoredLayoutCell& c = w.cells[k];
      LetterVertex& cell = grid[c.row][c.column];
      // The cell must be filled before LoadLayoutAction, which takes the letter and the word index
      // from it.
      cell.Place(letters[k], w.index, static_cast<int>(k));
      if (!LoadLayoutAction(cell, {c.found ? 1 : 0, c.hinted ? 1 : 0, c.row, c.column}))
        return reject("the block pool gave no block");
    }
  }
  return true;
}

// `numbers` holds found, hinted, row and column, but only the two flags are read here, since the
// position comes from `cell`. Null means the pool had no block, and LoadLayout then rejects the
// whole layout.
TavloLetter* TavloLetterLayout::LoadLayoutAction(LetterVertex& cell, const std::array<int, 4>& numbers) {
  TavloLetter* block = GetCellObject();
  if (!block) return nullptr;
  block->SetLetter(cell.letter);
  PlaceBlock(block, cell);
  // Both flags go onto the block before LoadState, which is given no arguments and so must find
  // them there.
  block->isRightWord = numbers[0] == 1;
  block->isHintWord = numbers[1] == 1;
  block->LoadState();
  wordLayoutDic[cell.belongIndex].push_back(block);
  return block;
}

// Only the word index is stored; LoadWordCorlor takes the colour from its position in the list.
// Adding word 2 to "4,0" gives "4,0,2", which puts word 2 at position 2.
void TavloLetterLayout::SaveWordColor(int index) {
  const std::string key = GameData::TavloColorKey();
  std::string list = PlayerPrefs::GetString(key, "");
  list += (list.empty() ? "" : ",") + std::to_string(index);
  PlayerPrefs::SetString(key, list);
  // The counter must already have moved on for this word, as HintSucceed does with AddColorIndex,
  // so the word's own colour is one less: a counter of 3 means colour 2.
  wordColorDic[index] = colorIndex - 1;
}

void TavloLetterLayout::LoadWordCorlor() {
  const std::string key = GameData::TavloColorKey();
  if (!PlayerPrefs::HasKey(key)) return;
  const std::string list = PlayerPrefs::GetString(key, "");
  // Splitting an empty list would give one empty piece and log a needless warning.
  if (list.empty()) return;
  const std::vector<std::string_view> entries = SplitKeepEmpty(list, ',');
  // An unreadable entry is skipped but still uses up its position, so later words keep their
  // colours: "4,x,2" gives word 4 colour 0 and word 2 colour 2.
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::optional<int> w = ParseStoredInt(entries[i]);
    if (!w) {
      Debug::LogWarning(std::string(kLog) + "word colour entry " + Quoted(entries[i]) +
                        " is not a word index");
      continue;
    }
    wordColorDic.emplace(*w, static_cast<int>(i));  // a repeated index keeps its first colour
  }
}

// The key's presence is itself the sign that a reveal is active, so ending a reveal means deleting
// the key, as HintSucceed does when that word is completed.
void TavloLetterLayout::SaveRevalWord() { PlayerPrefs::SetInt(GameData::TavloWholeWordKey(), revealIndex); }

bool TavloLetterLayout::HasStoredWholeWord() const {
  return PlayerPrefs::HasKey(GameData::TavloWholeWordKey());
}

// Not a plain query: it also sets UpOrDown to the opposite of the answer.
bool TavloLetterLayout::GetIsWholeWordShowOnLoad() {
  const bool stored = HasStoredWholeWord();
  UpOrDown = !stored;
  return stored;
}

// An index outside the word list gives an empty string instead of reading past the end.
std::string TavloLetterLayout::GetRevealWord() const {
  if (revealIndex < 0 || revealIndex >= static_cast<int>(levelWords.size())) return "";
  return levelWords[static_cast<size_t>(revealIndex)];
}

void TavloLetterLayout::LoadRevealWholeWord() {
  if (!HasStoredWholeWord()) return;
  const int stored = PlayerPrefs::GetInt(GameData::TavloWholeWordKey());
  if (stored < 0 || stored >= static_cast<int>(levelWords.size())) {
    Debug::LogWarning(std::string(kLog) + "stored whole-word reveal " + std::to_string(stored) +
                      " names no word of the level; ignored");
    return;
  }
  // Set before the listeners are called, because GetRevealWord reads it.
  revealIndex = stored;
  isWholeWordShow = true;
  PickupedLetterHandler* picked = PickupedLetterHandler::Instance;
  if (picked && picked->onPickupWordChange.HasListeners()) picked->onPickupWordChange(GetRevealWord());
}

// Checks the index against the panel's slots, not the words, because RevealLevelWord works on a
// slot. Unlike the base version it neither sets isWholeWordShow nor calls the pickup listeners.
void TestNewModeLayout::LoadRevealWholeWord() {
  if (!HasStoredWholeWord()) return;
  const int stored = PlayerPrefs::GetInt(GameData::TavloWholeWordKey());
  if (stored < 0 || stored >= static_cast<int>(levelWordObjList.size())) {
    Debug::LogWarning(std::string(kLog) + "stored whole-word reveal " + std::to_string(stored) +
                      " names no slot; ignored");
    return;
  }
  revealIndex = stored;
  RevealLevelWord(revealIndex);
}

void TavloLetterLayout::CreatePoint() {
  for (const auto& [w, blocks] : wordLayoutDic) {
    if (blocks.empty() || !blocks.front()->isRightWord) continue;
    // The middle block stands for the word, as in HintSucceed: index 2 for four or five letters,
    // and the only block for one letter.
    lineRectStack.push_back(blocks[blocks.size() / 2]);
    if (createMarkerOnLoad && w >= 0 && w < static_cast<int>(levelWords.size()))
      createMarkerOnLoad(levelWords[static_cast<size_t>(w)], w);
  }
}

void TavloLetterLayout::SetLetterRect() {
  for (int w = 0; w < wordLayoutDic.Count(); ++w) {
    const auto* blocks = wordLayoutDic.Find(w);
    if (!blocks) continue;
    // Sorting a copy keeps wordLayoutDic in letter order, which SaveLayout depends on.
    std::vector<TavloLetter*> order = *blocks;
    std::sort(order.begin(), order.end(), [](const TavloLetter* a, const TavloLetter* b) {
      // The swapped operands reverse the cell order, so blocks are reset from the last position to
      // the first.
      return b->myLetterVertex->CompareLetterVertexPos(*a->myLetterVertex);
    });
    for (TavloLetter* block : order) block->ResetRect(false);
  }
  // A separate pass, so every block found by index above has had its rectangle reset before the
  // first OnEnterAnimOver runs.
  for (const auto& [w, blocks] : wordLayoutDic)
    for (TavloLetter* block : blocks) block->OnEnterAnimOver(0.5f);
}

void TavloLetterLayout::ClearSaveKey() { GameData::ClearSaveKey(); }

}  // namespace tavlo
