// Readers of the builder's word sources: Debian word lists and the WordNet database files.
#include "Sources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tavlo::contentgen {

bool ReadWordList(const WordListSource& source, std::vector<std::string>& words) {
  std::ifstream in(source.path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    words.push_back(source.latin1 ? Latin1ToUtf8(line) : line);
  }
  return true;
}

int WordNet::PosSlot(char pos) {
  switch (pos) {
    case 'n': return 0;
    case 'v': return 1;
    case 'a': case 's': return 2;
    default: return 3;
  }
}

std::string CleanGloss(const std::string& raw) {
  // Examples follow the definition after "; \"" (or start right away with a quote).
  std::string text = raw;
  size_t quote = text.find('"');
  if (quote != std::string::npos) text = text.substr(0, quote);
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';' || out.back() == ',' || out.back() == ':'))
    out.pop_back();
  return out;
}

bool WordNet::Load(const std::string& dir) {
  static const char* kNames[4] = {"noun", "verb", "adj", "adv"};
  synsets_.clear();
  for (auto& m : index_) m.clear();
  for (int slot = 0; slot < 4; ++slot) {
    std::ifstream data(dir + "/data." + kNames[slot], std::ios::binary);
    if (!data) {
      if (slot == 0) return false;
      continue;
    }
    std::string line;
    while (std::getline(data, line)) {
      if (line.empty() || line[0] == ' ') continue;  // the licence header
      size_t bar = line.find(" | ");
      std::istringstream fields(line.substr(0, bar));
      Synset s;
      uint32_t offset = 0;
      std::string ssType, hex;
      fields >> offset >> s.lexFile >> ssType >> hex;
      s.pos = kPos[slot];
      int count = static_cast<int>(std::stoul(hex, nullptr, 16));
      for (int i = 0; i < count; ++i) {
        std::string word, lexId;
        fields >> word >> lexId;
        // Adjectives may carry a marker such as "(p)".
        size_t paren = word.find('(');
        if (paren != std::string::npos) word.resize(paren);
        s.lemmas.push_back(word);
        s.lexIds.push_back(static_cast<int>(std::stoul(lexId, nullptr, 16)));
      }
      int pointers = 0;
      fields >> pointers;
      for (int i = 0; i < pointers; ++i) {
        std::string symbol, pos, sourceTarget;
        uint32_t target = 0;
        fields >> symbol >> target >> pos >> sourceTarget;
        if (symbol == "~" && sourceTarget == "0000") s.hyponyms.push_back(target);
        if (symbol == "@" && sourceTarget == "0000") s.hypernyms.push_back(target);
      }
      if (bar != std::string::npos) s.gloss = CleanGloss(line.substr(bar + 3));
      synsets_[{kPos[slot], offset}] = std::move(s);
    }
    std::ifstream index(dir + "/index." + kNames[slot], std::ios::binary);
    while (std::getline(index, line)) {
      if (line.empty() || line[0] == ' ') continue;
      std::istringstream fields(line);
      std::string lemma, pos;
      int synsetCount = 0, pointerCount = 0;
      fields >> lemma >> pos >> synsetCount >> pointerCount;
      std::string skip;
      for (int i = 0; i < pointerCount; ++i) fields >> skip;
      int senseCount = 0, tagged = 0;
      fields >> senseCount >> tagged;
      auto& offsets = index_[slot][lemma];
      for (int i = 0; i < synsetCount; ++i) {
        uint32_t offset = 0;
        if (fields >> offset) offsets.push_back(offset);
      }
    }
  }
  std::ifstream counts(dir + "/cntlist.rev", std::ios::binary);
  std::string key;
  int senseNumber = 0, count = 0;
  while (counts >> key >> senseNumber >> count) {
    tagCounts_[key] = count;
    totalTags_[key.substr(0, key.find('%'))] += count;
  }
  return true;
}

const Synset* WordNet::Get(char pos, uint32_t offset) const {
  auto it = synsets_.find({pos == 's' ? 'a' : pos, offset});
  return it == synsets_.end() ? nullptr : &it->second;
}

const std::vector<uint32_t>& WordNet::Senses(char pos, const std::string& lemma) const {
  static const std::vector<uint32_t> none;
  const auto& m = index_[PosSlot(pos)];
  auto it = m.find(lemma);
  return it == m.end() ? none : it->second;
}

int WordNet::SenseRank(const std::string& lemma, char pos, uint32_t offset) const {
  const auto& senses = Senses(pos, lemma);
  auto it = std::find(senses.begin(), senses.end(), offset);
  return it == senses.end() ? 0 : static_cast<int>(it - senses.begin()) + 1;
}

std::string WordNet::SenseKey(const std::string& lemma, char pos, uint32_t offset) const {
  const Synset* s = Get(pos, offset);
  if (!s) return {};
  for (size_t i = 0; i < s->lemmas.size(); ++i) {
    std::string lower = s->lemmas[i];
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != lemma) continue;
    int ssType = pos == 'n' ? 1 : pos == 'v' ? 2 : pos == 'a' ? 3 : 4;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%%%d:%02d:%02d::", ssType, s->lexFile, s->lexIds[i]);
    return lemma + buffer;
  }
  return {};
}

int WordNet::TagCount(const std::string& lemma, char pos, uint32_t offset) const {
  auto it = tagCounts_.find(SenseKey(lemma, pos, offset));
  return it == tagCounts_.end() ? 0 : it->second;
}

int WordNet::TotalTagCount(const std::string& lemma) const {
  auto it = totalTags_.find(lemma);
  return it == totalTags_.end() ? 0 : it->second;
}

}  // namespace tavlo::contentgen
