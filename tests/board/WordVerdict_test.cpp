// The word check's decision on its own: a table of selections against answers, found words, the
// bonus dictionary, the frontier rule and a requested word.
#include "board/WordVerdict.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/BonusWordCheck.h"

namespace tavlo {
namespace {

// Counts the questions, so a case can tell when the dictionary must not be asked at all.
class CountingDictionary : public IBonusWordDictionary {
 public:
  // Spelled in upper case, and Match compares exactly, so the "act" case becomes a bonus word only
  // if JudgeWord has upper-cased the spelling first. "DOGS" has four letters, a length neither
  // "CAT" nor "GOOSE" has, which separates the length check from the dictionary's answer.
  std::vector<std::string> words{"ACT", "TAC", "DOGS"};
  // A subset of words: "TAC" matches but is no longer new, which must give ExistingBonus, while
  // "ACT" matches and is new.
  std::vector<std::string> foundBefore{"TAC"};
  int asked = 0;
  bool Match(const std::string& word) override {
    ++asked;
    return std::find(words.begin(), words.end(), word) != words.end();
  }
  bool isNewMatchWord(const std::string& word) override {
    ++asked;
    return std::find(foundBefore.begin(), foundBefore.end(), word) == foundBefore.end();
  }
  // Judging must leave the record of bonus words alone. ADD_FAILURE marks the running test as
  // failed without stopping it, so a stray call shows up whatever verdict comes back.
  void AddWord(const std::string&) override { ADD_FAILURE() << "the verdict recorded a word"; }
};

TEST(WordVerdict, Table) {
  struct Case {
    const char* name;
    // Passed apart from spelled because a byte count cannot stand in for it: the last case spells
    // three letters in five bytes (two, two and one) and must still fit a three-letter answer.
    int letters;
    std::string spelled;
    std::vector<std::string> answers;
    std::vector<std::string> found;
    bool frontier;
    std::string requested;
    WordOutcome outcome;
    // True when no answer has this letter count. With answers of 3 and 5 letters, 1 and 4 are
    // wrong lengths, but an empty selection is expected to stay false. The flag is independent of
    // the outcome: "DOGS" is a new bonus word and a wrong length at once.
    bool wrongLength;
    std::string word;
    // Expected true just where a frontier-level selection of several letters has no request and
    // matches no answer; there the dictionary has to decide.
    bool dictionaryAsked;
  };
  const std::vector<std::string> level = {"CAT", "GOOSE"};
  // The rows also fix which rule wins. A single letter beats a request, so "c" while "CAT" is
  // requested stays SingleLetter; a request beats the answer list, so "GOOSE" is WrongForRequest
  // there and "ZOO" counts as a new answer without being listed.
  const Case cases[] = {
      {"nothing picked", 0, "", level, {}, true, "", WordOutcome::Nothing, false, "", false},
      {"nothing picked while a word is requested",
       0,
       "",
       level,
       {},
       true,
       "CAT",
       WordOutcome::WrongForRequest,
       false,
       "",
       false},
      {"one letter, no one-letter answer",
       1,
       "c",
       level,
       {},
       true,
       "",
       WordOutcome::SingleLetter,
       true,
       "",
       false},
      {"one letter with a one-letter answer",
       1,
       "a",
       {"A", "CAT"},
       {},
       true,
       "",
       WordOutcome::SingleLetter,
       false,
       "",
       false},
      {"one letter while a word is requested",
       1,
       "c",
       level,
       {},
       true,
       "CAT",
       WordOutcome::SingleLetter,
       true,
       "",
       false},
      {"new answer, spelled in lower case",
       3,
       "cat",
       level,
       {},
       true,
       "",
       WordOutcome::NewAnswer,
       false,
       "CAT",
       false},
      {"answer found before",
       3,
       "CAT",
       level,
       {"CAT"},
       true,
       "",
       WordOutcome::ExistingAnswer,
       false,
       "CAT",
       false},
      {"answer on a level behind the frontier",
       3,
       "CAT",
       level,
       {},
       false,
       "",
       WordOutcome::NewAnswer,
       false,
       "CAT",
       false},
      {"new bonus word", 3, "act", level, {}, true, "", WordOutcome::NewBonus, false, "ACT", true},
      {"bonus word found before",
       3,
       "TAC",
       level,
       {},
       true,
       "",
       WordOutcome::ExistingBonus,
       false,
       "TAC",
       true},
      {"bonus word behind the frontier",
       3,
       "ACT",
       level,
       {},
       false,
       "",
       WordOutcome::Wrong,
       false,
       "ACT",
       false},
      {"bonus word of a length no answer has",
       4,
       "DOGS",
       level,
       {},
       true,
       "",
       WordOutcome::NewBonus,
       true,
       "DOGS",
       true},
      {"no word at all", 3, "XQZ", level, {}, true, "", WordOutcome::Wrong, false, "XQZ", true},
      {"no word, wrong length", 4, "XQZW", level, {}, true, "", WordOutcome::Wrong, true, "XQZW", true},
      {"another level's answer found before is not an answer here",
       3,
       "DOG",
       level,
       {"DOG"},
       true,
       "",
       WordOutcome::Wrong,
       false,
       "DOG",
       true},
      {"requested word", 3, "CAT", level, {}, true, "cat", WordOutcome::NewAnswer, false, "CAT", false},
      {"requested word found before",
       3,
       "CAT",
       level,
       {"CAT"},
       true,
       "CAT",
       WordOutcome::ExistingAnswer,
       false,
       "CAT",
       false},
      {"a bonus word instead of the requested one",
       3,
       "ACT",
       level,
       {},
       true,
       "CAT",
       WordOutcome::WrongForRequest,
       false,
       "ACT",
       false},
      {"another answer instead of the requested one",
       5,
       "GOOSE",
       level,
       {},
       true,
       "CAT",
       WordOutcome::WrongForRequest,
       false,
       "GOOSE",
       false},
      {"a requested word the level does not list",
       3,
       "zoo",
       level,
       {},
       true,
       "ZOO",
       WordOutcome::NewAnswer,
       false,
       "ZOO",
       false},
      {"letters, not bytes, give the length",
       3,
       "\xC4\x9F\xC3\xBCl",
       {"\xC4\x9E\xC3\x9CL"},
       {},
       true,
       "",
       WordOutcome::NewAnswer,
       false,
       "\xC4\x9E\xC3\x9CL",
       false},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so asked starts at zero and counts this call alone.
    CountingDictionary dictionary;
    WordCheckInput in;
    in.letterCount = c.letters;
    in.spelled = c.spelled;
    in.answers = &c.answers;
    in.found = &c.found;
    in.dictionary = &dictionary;
    in.onFrontierLevel = c.frontier;
    in.requested = c.requested;
    const WordVerdict v = JudgeWord(in);
    // Comparing through std::string goes by the text and prints outcome names when a case fails.
    EXPECT_EQ(ToString(v.outcome), std::string(ToString(c.outcome))) << c.name;
    EXPECT_EQ(v.wrongLength, c.wrongLength) << c.name;
    EXPECT_EQ(v.requested, !c.requested.empty()) << c.name;
    EXPECT_EQ(v.word, c.word) << c.name;
    EXPECT_EQ(dictionary.asked > 0, c.dictionaryAsked) << c.name;
  }
}

// Without a level (no answers known) every selection has the wrong length, and no dictionary is no
// bonus word.
TEST(WordVerdict, NoLevelAndNoDictionary) {
  // Answers, found and dictionary keep their defaults, so JudgeWord has to cope without them.
  // "ACT" would be a bonus word in the table's dictionary, yet must come out as Wrong here.
  WordCheckInput in;
  in.letterCount = 3;
  in.spelled = "ACT";
  const WordVerdict v = JudgeWord(in);
  EXPECT_EQ(v.outcome, WordOutcome::Wrong);
  EXPECT_TRUE(v.wrongLength);
  EXPECT_EQ(v.word, "ACT");
}

}  // namespace
}  // namespace tavlo
