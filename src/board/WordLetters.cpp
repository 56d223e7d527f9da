// Splits words into characters, keeping every multi-byte character whole.
#include "board/WordLetters.h"

namespace tavlo {

std::vector<std::string> SplitWordLetters(const std::string& word) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < word.size()) {
    unsigned char lead = static_cast<unsigned char>(word[i]);
    size_t len = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    bool valid = len > 0 && i + len <= word.size();
    for (size_t k = 1; valid && k < len; ++k)
      valid = (static_cast<unsigned char>(word[i + k]) & 0xC0) == 0x80;
    if (!valid) len = 1;
    out.push_back(word.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace tavlo
