// Proof that a laid-out grid spells every word: each word's letters in order on neighbouring cells.
#pragma once

#include <string>
#include <vector>

#include "board/LetterVertex.h"

namespace tavlo {

// "" when every non-empty word of `words` (letters per word) lies in the top-left rows × columns of
// `grid`, letter k of word w on the cell with belongIndex w and wordIndex k, consecutive letters on
// orthogonal neighbours, no cell outside the used area holding a letter. Otherwise what is wrong.
// `allowMissing` accepts words with no cells at all (words the layout had to drop).
std::string CheckLayoutInvariants(const LetterGrid& grid, int rows, int columns,
                                  const std::vector<std::vector<std::string>>& words,
                                  bool allowMissing = false);

}  // namespace tavlo
