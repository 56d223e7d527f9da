// Splitting a word into the letters its blocks show.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

// One entry per letter a player reads: a character with the marks written on it (a Thai consonant
// with its vowel signs above or below and its tone mark, a letter with a combining accent), so a mark
// never stands on a block of its own. A byte that starts no valid character stands alone, so
// malformed text still gives a bounded, complete split.
std::vector<std::string> SplitWordLetters(const std::string& word);

}  // namespace tavlo
