// The stored layout of a level in progress as text: its reader (checked against the level) and writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo {

struct StoredLayoutCell {
  bool found = false;
  bool hinted = false;
  int row = 0;
  int column = 0;
};

struct StoredLayoutWord {
  std::string word;
  int index = -1;
  std::vector<StoredLayoutCell> cells;  // in letter order
};

// "WORD,index,found hinted row column,...;" per word, then the word-colour counter.
struct StoredLayout {
  std::vector<StoredLayoutWord> words;  // in the stored order
  int colorIndex = 0;
};

// Reads a stored layout for a level with `levelWords` (wordLetters[w]: the letters of word w as the
// blocks show them) on a used area of rows × columns. Accepted only when every word of the level
// appears once, under its own index, with one cell per letter, every cell inside the used area and
// no cell taken twice; otherwise nullopt, with the reason in `why`.
std::optional<StoredLayout> ParseLayoutString(std::string_view text,
                                              const std::vector<std::string>& levelWords,
                                              const std::vector<std::vector<std::string>>& wordLetters,
                                              int rows, int columns, std::string* why = nullptr);

std::string FormatLayoutString(const StoredLayout& layout);

// The rows and columns the layout's cells take up from the top-left corner (0, 0 without cells).
std::pair<int, int> StoredLayoutExtent(const StoredLayout& layout);

// FNV-1a of the words joined without separator, as a signed 32-bit value.
int LevelWordsHash(const std::vector<std::string>& words);

// Splits like the store's list values: every separator splits, empty pieces are kept.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator);

// A whole decimal integer ("-" allowed, nothing else around it).
std::optional<int> ParseStoredInt(std::string_view text);

}  // namespace tavlo
