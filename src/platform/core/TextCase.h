// Per-character upper and lower case of UTF-8 text, the one case mapping the game and its tools share.
#pragma once

#include <string>
#include <string_view>

namespace tavlo {

// Each code point maps to one code point, so a word keeps its number of letters (one block a letter):
// ASCII, Latin-1, Latin Extended-A and Cyrillic have case; every other script maps to itself, and so
// do letters whose upper case is longer (German "ß" stays "ß"). Malformed bytes become U+FFFD.
std::string ToUpperChars(std::string_view utf8);
std::string ToLowerChars(std::string_view utf8);
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);

// UTF-8 <-> code points. Malformed or overlong sequences decode to U+FFFD, one per bad byte.
std::u32string Utf8ToCodePoints(std::string_view utf8);
std::string CodePointsToUtf8(std::u32string_view text);

}  // namespace tavlo
