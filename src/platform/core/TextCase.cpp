// Per-character case mapping and UTF-8 conversion.
#include "platform/core/TextCase.h"

#include "platform/core/Utf8.h"

namespace tavlo {

namespace {
// Latin Extended-A pairs upper/lower as even/odd code points, except these two runs, which pair odd/even.
bool OddUpperRun(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }
}  // namespace

char32_t ToUpperChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  // U+0131 dotless i, U+0138 kra and U+0149 have no one-letter upper case of their own pair.
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149) {
    if (c == 0x17F) return c;  // long s
    if (OddUpperRun(c)) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t ToLowerChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    if (OddUpperRun(c)) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u32string Utf8ToCodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) out += utf8::Next(s, pos);
  return out;
}

std::string CodePointsToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) utf8::Append(out, c);
  return out;
}

std::string ToUpperChars(std::string_view utf8) {
  std::u32string text = Utf8ToCodePoints(utf8);
  for (char32_t& c : text) c = ToUpperChar(c);
  return CodePointsToUtf8(text);
}

std::string ToLowerChars(std::string_view utf8) {
  std::u32string text = Utf8ToCodePoints(utf8);
  for (char32_t& c : text) c = ToLowerChar(c);
  return CodePointsToUtf8(text);
}

}  // namespace tavlo
