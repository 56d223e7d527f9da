// Words split into the letters their blocks show: marks stay on their letter.
#include "board/WordLetters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixtures.h"
#include "board/LevelWord.h"

namespace tavlo {
namespace {

using testing::Play;

TEST(WordLetters, EveryMarkStaysOnTheLetterItIsWrittenOn) {
  struct Case {
    const char* name;
    std::string word;
    std::vector<std::string> letters;
  };
  const Case cases[] = {
      {"plain Latin", "PEAR", {"P", "E", "A", "R"}},
      {"precomposed accents", "CAFÉ", {"C", "A", "F", "É"}},
      {"a combining accent", "CAFE\u0301", {"C", "A", "F", "E\u0301"}},
      {"Thai without marks", "แมว", {"แ", "ม", "ว"}},
      {"a Thai tone mark on its consonant", "เต่า", {"เ", "ต่", "า"}},
      {"a vowel above and a tone mark", "ช้าง", {"ช้", "า", "ง"}},
      {"a vowel below and a tone mark", "กุ้ง", {"กุ้", "ง"}},
      {"SARA AM after a tone mark", "น้ำตา", {"น้ำ", "ต", "า"}},
      {"a voicing mark on kana", "か\u3099き", {"か\u3099", "き"}},
      {"Cyrillic", "ЁЖИК", {"Ё", "Ж", "И", "К"}},
      {"a mark with nothing before it stands alone", "\u0E48ก", {"\u0E48", "ก"}},
      {"a stray continuation byte stands alone",
       "A\x80"
       "B",
       {"A", "\x80", "B"}},
      {"a cut-off character stands alone", "A\xE0\xB8", {"A", "\xE0", "\xB8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitWordLetters(c.word), c.letters);
  }
}

// A Thai level: each block and each answer square shows a consonant with its marks, and a word with
// a tone mark is spelled over its three blocks.
TEST(WordLetters, AThaiWordWithAToneMarkIsSpelledOverItsWholeLetterBlocks) {
  Play p({"ช้าง", "เต่า", "ห่าน"});
  const std::vector<std::string> shown = {p.Block(0, 0)->Letter(), p.Block(0, 1)->Letter(),
                                          p.Block(0, 2)->Letter(), p.Block(1, 1)->Letter(),
                                          p.Block(2, 0)->Letter()};
  EXPECT_EQ(shown, (std::vector<std::string>{"ช้", "า", "ง", "ต่", "ห่"}));
  ASSERT_GE(p.s.board->levelWordObjList.size(), 3u);
  for (LevelWord* slot : p.s.board->levelWordObjList) EXPECT_EQ(slot->wordLetterList.size(), 3u);

  p.SwipeWord(1);
  p.h.RunFor(2);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(p.Block(1, k)->isRightWord) << k;
  EXPECT_FALSE(p.Block(0, 0)->isRightWord);
}

}  // namespace
}  // namespace tavlo
