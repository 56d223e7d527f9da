// What a released selection amounts to, decided from the words alone, before anything reacts to it.
#pragma once

#include <string>
#include <vector>

namespace tavlo {

class IBonusWordDictionary;

enum class WordOutcome {
  // Nothing was picked and no word was requested: the release is ignored.
  Nothing,
  // One block: never a word, only cancelled.
  SingleLetter,
  NewAnswer,
  ExistingAnswer,
  NewBonus,
  ExistingBonus,
  // Neither an answer word nor (on the frontier level) a bonus word.
  Wrong,
  // A word is requested and the selection is not it (an empty selection included).
  WrongForRequest,
};

struct WordCheckInput {
  // The number of picked blocks, and the word their first characters spell, in pick order.
  int letterCount = 0;
  std::string spelled;
  // The level's answer words and those found so far (both in upper case, as levels store them).
  const std::vector<std::string>* answers = nullptr;
  const std::vector<std::string>* found = nullptr;
  // Asked only about a word that is not an answer word, and only on the frontier level.
  IBonusWordDictionary* dictionary = nullptr;
  bool onFrontierLevel = true;
  // The only word the tutorial accepts; "" normally.
  std::string requested;
};

struct WordVerdict {
  WordOutcome outcome = WordOutcome::Nothing;
  // No answer word has as many letters as were picked (the notice shows, the check goes on).
  bool wrongLength = false;
  // A word was requested; the answer outcomes then play their sound before saying it is correct.
  bool requested = false;
  // The spelled word in upper case.
  std::string word;

  bool operator==(const WordVerdict&) const = default;
};

// Reads the dictionary, changes nothing.
WordVerdict JudgeWord(const WordCheckInput& in);

const char* ToString(WordOutcome outcome);

}  // namespace tavlo
