// The word check's decision: wrong length, single letter, answer, bonus or wrong word.
#include "board/WordVerdict.h"

#include <algorithm>
#include <iterator>

#include "board/PickupedLetterHandler.h"
#include "board/WordLetters.h"
#include "content/BonusWordCheck.h"

namespace tavlo {
namespace {

// Sorts a released selection into one outcome through early returns, so the order of the tests is
// their priority: empty, single letter, requested word, answer, bonus, wrong. Lists are searched
// for exact matches of the upper-cased spelling, so a lower-case entry is never found. A null list
// counts as empty.
bool Contains(const std::vector<std::string>* list, const std::string& word) {
  return list && std::find(list->begin(), list->end(), word) != list->end();
}

// Lengths count letters, not bytes, as the blocks do.
bool NoAnswerHasLength(const std::vector<std::string>* answers, int n) {
  if (!answers) return true;
  return std::none_of(answers->begin(), answers->end(), [n](const std::string& answer) {
    return static_cast<int>(SplitWordLetters(answer).size()) == n;
  });
}

}  // namespace

WordVerdict JudgeWord(const WordCheckInput& in) {
  WordVerdict v;
  v.requested = !in.requested.empty();
  if (in.letterCount <= 0) {
    v.outcome = v.requested ? WordOutcome::WrongForRequest : WordOutcome::Nothing;
    return v;
  }
  // Set before the single-letter return, so that verdict carries it too: one block against answers
  // of three and four letters gives SingleLetter with wrongLength true and word still empty.
  v.wrongLength = NoAnswerHasLength(in.answers, in.letterCount);
  if (in.letterCount == 1) {
    v.outcome = WordOutcome::SingleLetter;
    return v;
  }
  v.word = UpperWord(in.spelled);
  const bool foundBefore = Contains(in.found, v.word);
  if (v.requested) {
    // The tutorial's word counts as an answer whether or not the level lists it.
    if (v.word != UpperWord(in.requested))
      v.outcome = WordOutcome::WrongForRequest;
    else
      v.outcome = foundBefore ? WordOutcome::ExistingAnswer : WordOutcome::NewAnswer;
    return v;
  }
  if (Contains(in.answers, v.word)) {
    v.outcome = foundBefore ? WordOutcome::ExistingAnswer : WordOutcome::NewAnswer;
    return v;
  }
  // Match goes first because isNewMatchWord can also be true for a word that is no bonus word.
  // With a null dictionary the word ends as Wrong.
  if (in.onFrontierLevel && in.dictionary && in.dictionary->Match(v.word)) {
    v.outcome = in.dictionary->isNewMatchWord(v.word) ? WordOutcome::NewBonus : WordOutcome::ExistingBonus;
    return v;
  }
  v.outcome = WordOutcome::Wrong;
  return v;
}

const char* ToString(WordOutcome outcome) {
  // Indexed by the enum's value, so the names must keep WordOutcome's order.
  static constexpr const char* kNames[] = {"nothing",   "single letter",  "new answer", "existing answer",
                                           "new bonus", "existing bonus", "wrong",      "wrong for request"};
  const auto i = static_cast<size_t>(outcome);
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace tavlo
