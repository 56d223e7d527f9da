// Splits words into letters, keeping every multi-byte character whole and every mark on its letter.
#include "board/WordLetters.h"

#include "platform/core/Letters.h"

namespace tavlo {

std::vector<std::string> SplitWordLetters(const std::string& word) { return SplitLetters(word); }

}  // namespace tavlo
