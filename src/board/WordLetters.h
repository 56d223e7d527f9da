// Splitting a word into the letters its blocks show.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

// One entry per character (UTF-8 code point). A byte that starts no valid character stands alone, so
// malformed text still gives a bounded, complete split.
std::vector<std::string> SplitWordLetters(const std::string& word);

}  // namespace tavlo
