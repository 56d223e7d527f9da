// Splitting text into the letters a player reads, the one letter count the game and its tools share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo {

// One entry per letter a player reads: a character with the marks written on it (a Thai consonant
// with its vowel signs above or below and its tone mark, a letter with a combining accent), so a mark
// never stands on a block of its own. A byte that starts no valid character stands alone, so
// malformed text still gives a bounded, complete split.
std::vector<std::string> SplitLetters(std::string_view text);

// How many letters SplitLetters gives for `text`, without building them.
size_t CountLetters(std::string_view text);

}  // namespace tavlo
