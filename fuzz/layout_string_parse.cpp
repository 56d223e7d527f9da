// Fuzz target for the reader of a stored board layout (the level in progress read back from the store).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardPersistence.h"
#include "board/WordLetters.h"
#include "platform/core/Log.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "layout_string_parse: %s for input \"%.*s\"\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

struct Level {
  std::vector<std::string> words;
  int rows, columns;
  std::vector<std::vector<std::string>> letters;
};

std::vector<Level>& Levels() {
  static std::vector<Level> levels = [] {
    // A small board that most inputs overflow, and the largest grid with a word of two-byte letters.
    std::vector<Level> l = {{{"CAT", "DOG", "EMU"}, 4, 4, {}}, {{"CAT", "DOG", "ÄSÖ"}, 13, 12, {}}};
    for (Level& level : l)
      for (const std::string& w : level.words) level.letters.push_back(tavlo::SplitWordLetters(w));
    return l;
  }();
  return levels;
}

bool Same(const tavlo::StoredLayout& a, const tavlo::StoredLayout& b) {
  if (a.colorIndex != b.colorIndex || a.words.size() != b.words.size()) return false;
  for (size_t i = 0; i < a.words.size(); ++i) {
    const auto &x = a.words[i], &y = b.words[i];
    if (x.word != y.word || x.index != y.index || x.cells.size() != y.cells.size()) return false;
    for (size_t k = 0; k < x.cells.size(); ++k)
      if (x.cells[k].found != y.cells[k].found || x.cells[k].hinted != y.cells[k].hinted ||
          x.cells[k].row != y.cells[k].row || x.cells[k].column != y.cells[k].column)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Level& level : Levels()) {
    std::string why;
    auto layout = tavlo::ParseLayoutString(text, level.words, level.letters, level.rows, level.columns, &why);
    if (!layout) {
      if (why.empty()) Fail("rejected without a reason", text);
      continue;
    }
    // What is accepted can be put on the board as it stands: every word once, under its own index,
    // one cell per letter, every cell inside the grid and none taken twice.
    if (layout->words.size() != level.words.size()) Fail("accepted a wrong number of words", text);
    if (layout->colorIndex < 0 || layout->colorIndex > 16)
      Fail("accepted a colour counter out of range", text);
    std::set<int> indices;
    std::set<std::pair<int, int>> cells;
    for (const auto& w : layout->words) {
      if (w.index < 0 || w.index >= static_cast<int>(level.words.size()))
        Fail("accepted a word index out of range", text);
      if (!indices.insert(w.index).second) Fail("accepted a word twice", text);
      if (w.word != level.words[static_cast<size_t>(w.index)]) Fail("accepted another word", text);
      if (w.cells.size() != level.letters[static_cast<size_t>(w.index)].size())
        Fail("accepted a wrong cell count", text);
      for (const auto& c : w.cells) {
        if (c.row < 0 || c.row >= level.rows || c.column < 0 || c.column >= level.columns)
          Fail("accepted a cell outside the grid", text);
        if (!cells.insert({c.row, c.column}).second) Fail("accepted two letters in one cell", text);
      }
    }
    const std::string stored = tavlo::FormatLayoutString(*layout);
    auto reread = tavlo::ParseLayoutString(stored, level.words, level.letters, level.rows, level.columns);
    if (!reread) Fail("the written layout does not read back", text);
    if (!Same(*layout, *reread)) Fail("the written layout reads back different", text);
  }
  return 0;
}
