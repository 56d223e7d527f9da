// Splits words into letters, keeping every multi-byte character whole and every mark on its letter.
#include "board/WordLetters.h"

namespace tavlo {

namespace {

// Characters written on the one before them, never on their own: Thai vowel signs above and below,
// SARA AM and the tone marks, combining accents, the kana voicing marks, joiners and variation
// selectors.
bool JoinsPrevious(char32_t c) {
  return c == 0x0E31 || c == 0x0E33 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
         (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A ||
         c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

}  // namespace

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
    char32_t c = valid ? (len == 1 ? lead : lead & (0xFF >> (len + 1))) : 0xFFFD;
    for (size_t k = 1; valid && k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(word[i + k]) & 0x3F);
    if (valid && JoinsPrevious(c) && !out.empty())
      out.back() += word.substr(i, len);
    else
      out.push_back(word.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace tavlo
