// Words split into the letters their blocks show: marks stay on their letter.
#include "board/WordLetters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixtures.h"
#include "board/LevelWord.h"
#include "platform/core/Letters.h"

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
    EXPECT_EQ(CountLetters(c.word), c.letters.size());
  }
}

// Levels of three-letter words in scripts with marks: each block and each answer square shows a whole
// letter (a Thai consonant with its marks, a kana with its voicing mark, the long-vowel mark on a
// block of its own), and a word is spelled over its three blocks.
TEST(WordLetters, AWordWithMarksIsSpelledOverItsWholeLetterBlocks) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> firstLetters;  // word 0's three blocks, then the first block of words 1 and 2
    int spelled;                            // the word swiped
  };
  const Case cases[] = {
      {"Thai tone marks", {"ช้าง", "เต่า", "ห่าน"}, {"ช้", "า", "ง", "เ", "ห่"}, 1},
      {"katakana loanwords", {"ケーキ", "ハ\u309Aンダ", "ゴリラ"}, {"ケ", "ー", "キ", "ハ\u309A", "ゴ"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p(c.words);
    const std::vector<std::string> shown = {p.Block(0, 0)->Letter(), p.Block(0, 1)->Letter(),
                                            p.Block(0, 2)->Letter(), p.Block(1, 0)->Letter(),
                                            p.Block(2, 0)->Letter()};
    EXPECT_EQ(shown, c.firstLetters);
    EXPECT_EQ(p.Block(1, 1)->Letter(), SplitWordLetters(c.words[1])[1]);
    ASSERT_GE(p.s.board->levelWordObjList.size(), 3u);
    for (LevelWord* slot : p.s.board->levelWordObjList) EXPECT_EQ(slot->wordLetterList.size(), 3u);

    p.SwipeWord(c.spelled);
    p.h.RunFor(2);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(p.Block(c.spelled, k)->isRightWord) << k;
    EXPECT_FALSE(p.Block(2, 0)->isRightWord);
  }
}

}  // namespace
}  // namespace tavlo
