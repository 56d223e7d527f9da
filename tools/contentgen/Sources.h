// Readers of the builder's word sources: word lists, hunspell and mecab dictionaries, FreeDict and WordNet.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Rules.h"

namespace tavlo::contentgen {

// Reads a word list (one word a line). Missing file: empty set and false.
bool ReadWordList(const WordListSource& source, std::vector<std::string>& words);

// The folders the word sources live in (Debian's by default; tests point them at fixtures).
struct SourceDirs {
  std::string dict = "/usr/share/dict";
  std::string hunspell = "/usr/share/hunspell";
  std::string mecab = "/usr/share/mecab/dic/ipadic";
  std::string freedict = "/usr/share/dictd";
};

// Calls `emit` with every word of `source` (UTF-8, as the source writes it; a word may come more than
// once). Hunspell forms longer than `maxLength` letters (0: any) are not made at all, and each stem
// keeps its kFormsPerStem shortest forms. False with `error` naming the file when the source cannot be read.
constexpr size_t kFormsPerStem = 40;
bool ForEachSourceWord(const WordListSource& source, const SourceDirs& dirs,
                       const std::function<void(const std::string&)>& emit, std::string& error,
                       size_t maxLength = 0);

// A hunspell .dic read as a plain list: the count line skipped, "/flags" stripped.
bool ReadPlainDic(const std::string& path, std::vector<std::string>& words);

// EUC-JP to UTF-8 through iconv(3). False (and `out` empty) on a byte sequence EUC-JP does not have.
bool EucJpToUtf8(std::string_view text, std::string& out);
// Katakana to hiragana, code point by code point; a combining (semi-)voiced mark after a kana is
// folded into the precomposed kana, since every block holds one kana. Katakana without a hiragana
// form (ヷ-ヺ) and the middle dot stay as they are, so such a reading fails the alphabet check.
std::u32string KatakanaToHiragana(std::u32string_view text);
// The same kana in katakana, with the combining marks folded as KatakanaToHiragana folds them.
std::u32string ToKatakana(std::u32string_view text);
// True when `text` is written in katakana only (with the long-vowel mark): how loanwords are spelled.
bool IsKatakanaWord(std::u32string_view text);
// The reading of one line of the mecab-ipadic sources (already UTF-8):
// surface,left,right,cost,pos,pos1,pos2,pos3,conjugation type,conjugation form,base,reading,...
// in hiragana, or in katakana for a loanword: the surface is written in katakana (コーヒー) or the
// reading has the long-vowel mark (珈琲).
// `commonOnly` keeps nouns (not names, numbers or suffixes), and verbs and adjectives in their base
// form. "" when the line is not kept.
std::string MecabReading(std::string_view csvLine, bool commonOnly);
// Every word of the translations in a FreeDict dictionary (dictd's .dict.dz, a gzip file): the
// candidates a spell checker then sorts out. Lower case, letters only.
bool ReadFreeDictWords(const std::string& dictDzPath, const std::function<void(const std::string&)>& emit,
                       std::string& error);

// One WordNet synset.
struct Synset {
  char pos = 'n';  // n, v, a (also satellites), r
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
  // The headword whose senses give `word` its meaning: the word itself when WordNet has it, else the
  // singular a plural ending leaves ("oats" -> "oat", "berries" -> "berry"); "" when neither is known.
  std::string MeaningLemma(const std::string& word) const;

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
