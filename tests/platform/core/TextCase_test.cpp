// Per-character case mapping: every letter keeps one code point, so words keep their block count.
#include "platform/core/TextCase.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlo {
namespace {

TEST(TextCase, UpperAndLowerOfEachScriptTheGameShips) {
  struct Case {
    const char* lower;
    const char* upper;
  };
  const Case cases[] = {
      {"pear", "PEAR"},           {"äöüé", "ÄÖÜÉ"}, {"æøå", "ÆØÅ"}, {"ąćęłńśźż", "ĄĆĘŁŃŚŹŻ"},
      {"čďěňřšťůž", "ČĎĚŇŘŠŤŮŽ"}, {"őű", "ŐŰ"},     {"ÿ", "Ÿ"},     {"ёжик", "ЁЖИК"},
      {"щука", "ЩУКА"},           {"ねこ", "ねこ"}, {"ปลา", "ปลา"}, {"œ", "Œ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpperChars(c.lower), c.upper) << c.lower;
    EXPECT_EQ(ToLowerChars(c.upper), c.lower) << c.upper;
  }
}

TEST(TextCase, LettersWithoutAOneLetterUpperCaseStayAsTheyAre) {
  // "ß" upper-cases to two letters elsewhere; here it stays, so the word keeps its length.
  EXPECT_EQ(ToUpperChars("straße"), "STRAßE");
  EXPECT_EQ(ToUpperChars("\xC4\xB1"), "\xC4\xB1");  // dotless i
  EXPECT_EQ(ToLowerChars("\xC4\xB0"), "\xC4\xB0");  // dotted capital I
  EXPECT_EQ(ToUpperChars("\xC5\xBF"), "\xC5\xBF");  // long s
}

TEST(TextCase, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf8ToCodePoints("a\xFF"
                             "b"),
            (std::u32string{U'a', 0xFFFD, U'b'}));
  EXPECT_EQ(Utf8ToCodePoints("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
  EXPECT_EQ(Utf8ToCodePoints("\xED\xA0\x80").size(), 3u);                     // a surrogate
  EXPECT_EQ(Utf8ToCodePoints("\xE3\x81"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(CodePointsToUtf8(Utf8ToCodePoints("ねこ ЁЖ ä")), "ねこ ЁЖ ä");
}

}  // namespace
}  // namespace tavlo
