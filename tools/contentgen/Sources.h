// Readers of the builder's word sources: Debian word lists and the WordNet database files.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Rules.h"

namespace tavlo::contentgen {

// Reads a word list (one word a line). Missing file: empty set and false.
bool ReadWordList(const WordListSource& source, std::vector<std::string>& words);

// One WordNet synset.
struct Synset {
  char pos = 'n';              // n, v, a (also satellites), r
  int lexFile = 0;
  std::vector<std::string> lemmas;  // as in the file: underscores for spaces, case kept
  std::vector<int> lexIds;
  std::vector<uint32_t> hyponyms;   // "~" pointers (not instance hyponyms: those are names)
  std::vector<uint32_t> hypernyms;  // "@"
  std::string gloss;                // definition only, examples removed
};

// WordNet 3.0 from its database files (data.*, index.*, cntlist.rev).
class WordNet {
 public:
  // Loads the four parts of speech from `dir`. False when data.noun cannot be read.
  bool Load(const std::string& dir);
  bool empty() const { return synsets_.empty(); }

  // A synset by part of speech and offset; nullptr if unknown.
  const Synset* Get(char pos, uint32_t offset) const;
  // The senses of a lower-case lemma (underscores for spaces) for one part of speech, most common
  // first (the index's order); each an offset into that part's data file.
  const std::vector<uint32_t>& Senses(char pos, const std::string& lemma) const;
  // How often a sense was seen in the tagged corpus (cntlist.rev); 0 when never.
  int TagCount(const std::string& lemma, char pos, uint32_t offset) const;
  // 1-based rank of a sense among the lemma's senses of that part of speech; 0 when not a sense.
  int SenseRank(const std::string& lemma, char pos, uint32_t offset) const;
  // Sum of the tag counts of every sense of the lemma (all parts of speech).
  int TotalTagCount(const std::string& lemma) const;

  static constexpr char kPos[4] = {'n', 'v', 'a', 'r'};

 private:
  using Key = std::pair<char, uint32_t>;
  std::map<Key, Synset> synsets_;
  std::unordered_map<std::string, std::vector<uint32_t>> index_[4];
  std::unordered_map<std::string, int> tagCounts_;  // sense key -> count
  std::unordered_map<std::string, int> totalTags_;
  static int PosSlot(char pos);
  std::string SenseKey(const std::string& lemma, char pos, uint32_t offset) const;
};

// "Definition; \"an example\"" -> "Definition"; trims and collapses spaces.
std::string CleanGloss(const std::string& raw);

}  // namespace tavlo::contentgen
