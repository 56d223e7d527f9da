// Splits text into letters, keeping every multi-byte character whole and every mark on its letter.
#include "platform/core/Letters.h"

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

// Calls `letter(start, length, joins)` for every character of `text`; `joins` is true for a mark
// that belongs to the letter before it.
template <typename F>
void ForEachCharacter(std::string_view text, F&& letter) {
  size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t len = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    bool valid = len > 0 && i + len <= text.size();
    for (size_t k = 1; valid && k < len; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) len = 1;
    char32_t c = valid ? (len == 1 ? lead : lead & (0xFF >> (len + 1))) : 0xFFFD;
    for (size_t k = 1; valid && k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    letter(i, len, valid && JoinsPrevious(c) && any);
    any = true;
    i += len;
  }
}

}  // namespace

std::vector<std::string> SplitLetters(std::string_view text) {
  std::vector<std::string> out;
  ForEachCharacter(text, [&](size_t start, size_t length, bool joins) {
    if (joins)
      out.back() += text.substr(start, length);
    else
      out.emplace_back(text.substr(start, length));
  });
  return out;
}

size_t CountLetters(std::string_view text) {
  size_t n = 0;
  ForEachCharacter(text, [&](size_t, size_t, bool joins) { n += joins ? 0 : 1; });
  return n;
}

}  // namespace tavlo
