// Readers of the builder's word sources: word lists, hunspell and mecab dictionaries, FreeDict and WordNet.
#include "Sources.h"

#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Hunspell.h"
#include "platform/core/Files.h"

namespace tavlo::contentgen {

// Turns dictionary files of several formats into a stream of UTF-8 words, and loads WordNet into
// lookup tables for themes and meanings. ForEachSourceWord picks the reader for a source's kind
// and hands each word to a callback; the readers convert and strip the text but remove no
// duplicates. The Japanese path converts a whole file from EUC-JP, takes one reading per line and
// normalises its kana. WordNet::Load must run before the lookups, which only read the tables it
// fills: synsets by offset, senses by lemma, tag counts by sense key.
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

bool ReadPlainDic(const std::string& path, std::vector<std::string>& words) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // The trim comes before the count check: with a carriage return left on, "1234" would fail the
    // digit test and be taken for a word.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (first) {
      first = false;
      // Only the first line can be a count; a later line of digits stays a word.
      if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;  // the entry count
    }
    // Both "word/AB" and a word followed by a tab and notes come out as the bare word. Without a
    // separator, find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('/'));
    line = line.substr(0, line.find('\t'));
    if (!line.empty()) words.push_back(line);
  }
  return true;
}

// The output string serves as a raw buffer, grown when full and cut to the bytes written at the
// end. A bad sequence leaves the loop by break, not return, so that iconv_close is still reached.
bool EucJpToUtf8(std::string_view text, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(text);
  // Kana and common kanji grow from two bytes to three, so twice the input normally suffices; the
  // growth step below covers the rest.
  out.resize(input.size() * 2 + 16);
  char* inPtr = input.data();
  size_t inLeft = input.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        // iconv has already moved inPtr and inLeft past what it converted, so only the output side
        // is set up again. The offset is taken before resize, which may move the buffer and leave
        // outPtr dangling.
        size_t used = static_cast<size_t>(outPtr - out.data());
        out.resize(out.size() * 2);
        outPtr = out.data() + used;
        outLeft = out.size() - used;
        continue;
      }
      ok = false;  // EILSEQ or a sequence cut short
      break;
    }
  }
  iconv_close(cd);
  if (!ok) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(outPtr - out.data()));
  return true;
}

std::u32string KatakanaToHiragana(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text) {
    // The two kana blocks run in parallel, 0x60 apart: カ 0x30AB becomes か 0x304B. The long-vowel
    // mark 0x30FC lies outside the range and stays.
    if (c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
    if ((c == 0x3099 || c == 0x309A) && !out.empty()) {
      // Voiced kana follow their plain kana: か+1 = が, は+2 = ぱ; う with the voiced mark is ゔ.
      char32_t& base = out.back();
      // Plain and voiced kana alternate from か to ぢ, so an even distance from か means a plain one:
      // た is 20 away, だ 21.
      const bool kaToTo = base >= U'か' && base <= U'ぢ' && (base - U'か') % 2 == 0;
      // The small っ after ぢ breaks that alternation, so these three are tested by name.
      const bool tsuToTo = base == U'つ' || base == U'て' || base == U'と';
      // This row goes in threes (は, ば, ぱ); a distance divisible by three is the plain kana, which
      // can take either mark.
      const bool haRow = base >= U'は' && base <= U'ほ' && (base - U'は') % 3 == 0;
      if (c == 0x3099 && (kaToTo || tsuToTo)) {
        base += 1;
        continue;
      }
      if (c == 0x3099 && haRow) {
        base += 1;
        continue;
      }
      if (c == 0x309A && haRow) {
        base += 2;
        continue;
      }
      if (c == 0x3099 && base == U'う') {
        base = U'ゔ';
        continue;
      }
    }
    // A mark that fits no base, or opens the text, is kept as its own code point.
    out += c;
  }
  return out;
}

// Going through hiragana first folds the marks and brings mixed kana to one script before the
// shift back.
std::u32string ToKatakana(std::u32string_view text) {
  std::u32string out = KatakanaToHiragana(text);
  for (char32_t& c : out)
    if (c >= 0x3041 && c <= 0x3096) c += 0x60;
  return out;
}

bool IsKatakanaWord(std::u32string_view text) {
  // all_of is true for an empty range, so empty text has to be refused here.
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char32_t c) {
    return (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC || c == 0x3099 || c == 0x309A;
  });
}

std::string MecabReading(std::string_view line, bool commonOnly) {
  std::vector<std::string_view> f;
  size_t start = 0;
  // The reading is the 12th field, index 11, so nothing past the 13th is split off. When the
  // reading ends the line it may carry a carriage return, hence the trim below.
  while (f.size() < 13) {
    size_t comma = line.find(',', start);
    f.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (f.size() < 12) return {};
  std::string_view reading = f[11];
  while (!reading.empty() && (reading.back() == '\r' || reading.back() == ' ')) reading.remove_suffix(1);
  if (reading.empty() || reading == "*") return {};
  if (commonOnly) {
    const std::string_view pos = f[4], pos1 = f[5], form = f[9];
    bool keep = false;
    // Nouns are kept by exclusion, so a subtype not named here passes; verbs and adjectives must
    // match both conditions exactly.
    if (pos == "名詞")
      keep = pos1 != "固有名詞" && pos1 != "数" && pos1 != "接尾" && pos1 != "非自立" && pos1 != "代名詞";
    else if (pos == "動詞" || pos == "形容詞")
      keep = pos1 == "自立" && form == "基本形";
    if (!keep) return {};
  }
  // Loanwords are written in katakana, and the board shows them so; a reading with the long-vowel
  // mark is one too, even under kanji (珈琲, コーヒー), since hiragana spells long vowels out.
  if (IsKatakanaWord(FromUtf8(f[0])) || reading.find("ー") != std::string_view::npos)
    return ToUtf8(ToKatakana(FromUtf8(reading)));
  return ToUtf8(KatakanaToHiragana(FromUtf8(reading)));
}

namespace {

// Letters of the Latin scripts FreeDict's translations are written in.
bool IsWordChar(char32_t c) {
  // The range from 0xC0 holds the accented Latin letters; the signs × (0xD7) and ÷ (0xF7) lie
  // among them and must split words instead.
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

}  // namespace

// The file is unpacked whole into memory before the first word is emitted, so a read failure
// leaves the callback uncalled.
bool ReadFreeDictWords(const std::string& path, const std::function<void(const std::string&)>& emit,
                       std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::string text;
  char buffer[1 << 16];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  int code = Z_OK;
  // A file cut short can end with n at 0, so the stream's own error state is asked too. The
  // message belongs to the gzFile and is copied before gzclose releases it.
  const char* why = gzerror(file, &code);
  const bool failed = n < 0 || (code != Z_OK && code != Z_STREAM_END);
  const std::string reason = failed && why ? why : "";
  gzclose(file);
  if (failed) {
    error = path + " is not a readable gzip file (" + reason + ")";
    return false;
  }
  const std::u32string wide = FromUtf8(text);
  std::u32string word;
  // The index runs one past the end, so a word that touches the end of the text is flushed as
  // well.
  for (size_t i = 0; i <= wide.size(); ++i) {
    if (i < wide.size() && IsWordChar(wide[i])) {
      word += wide[i];
      continue;
    }
    if (!word.empty()) emit(ToUtf8(ToLower(word)));
    word.clear();
  }
  return true;
}

// False does not mean that nothing was emitted: with mecab, the words of earlier files have
// already gone out when a later file fails. Only the HunspellForms kind looks at maxLength.
bool ForEachSourceWord(const WordListSource& source, const SourceDirs& dirs,
                       const std::function<void(const std::string&)>& emit, std::string& error,
                       size_t maxLength) {
  namespace fs = std::filesystem;
  switch (source.kind) {
    case WordSourceKind::List: {
      std::vector<std::string> words;
      // The copy takes the full path while keeping the latin1 flag, which ReadWordList needs.
      WordListSource s = source;
      s.path = dirs.dict + "/" + source.path;
      if (!ReadWordList(s, words)) {
        error = "cannot read word list " + s.path;
        return false;
      }
      for (const auto& w : words) emit(w);
      return true;
    }
    case WordSourceKind::PlainDic: {
      std::vector<std::string> words;
      const std::string path = dirs.hunspell + "/" + source.path + ".dic";
      if (!ReadPlainDic(path, words)) {
        error = "cannot read " + path;
        return false;
      }
      for (const auto& w : words) emit(w);
      return true;
    }
    case WordSourceKind::HunspellStems:
    case WordSourceKind::HunspellForms: {
      HunspellDictionary dictionary;
      const std::string base = dirs.hunspell + "/" + source.path;
      if (!dictionary.Load(base + ".dic", base + ".aff", error)) return false;
      if (source.kind == WordSourceKind::HunspellStems) {
        for (const auto& w : dictionary.Stems()) emit(w);
      } else {
        dictionary.ForEachForm(emit, kFormsPerStem, maxLength);
      }
      return true;
    }
    case WordSourceKind::MecabReadings:
    case WordSourceKind::MecabCommon: {
      std::vector<fs::path> files;
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(dirs.mecab, ec))
        if (e.path().extension() == ".csv") files.push_back(e.path());
      if (files.empty()) {
        error = "no mecab-ipadic sources (*.csv) in " + dirs.mecab;
        return false;
      }
      // Directory order is unspecified; sorting gives the same word order on each run.
      std::sort(files.begin(), files.end());
      for (const auto& path : files) {
        const std::optional<std::string> raw = ReadFileText(path);
        if (!raw) {
          error = "cannot read " + path.string();
          return false;
        }
        std::string text;
        if (!EucJpToUtf8(*raw, text)) {
          error = path.string() + " is not EUC-JP text";
          return false;
        }
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
          std::string reading = MecabReading(line, source.kind == WordSourceKind::MecabCommon);
          if (!reading.empty()) emit(reading);
        }
      }
      return true;
    }
    case WordSourceKind::FreeDict:
      return ReadFreeDictWords(dirs.freedict + "/" + source.path + ".dict.dz", emit, error);
  }
  return false;
}

// The slots must follow the order of kPos and of kNames in Load, since index_ is filled by one and
// read by the other. A letter other than n, v, a or s lands in the adverb slot.
int WordNet::PosSlot(char pos) {
  switch (pos) {
    case 'n':
      return 0;
    case 'v':
      return 1;
    case 'a':
    case 's':
      return 2;
    default:
      return 3;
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

// Noun data is required. Another missing part is skipped along with its index, and a missing
// cntlist.rev adds no counts but is no failure.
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
      // ssType is read just to step over it: satellites, marked "s", are filed under 'a', which is
      // why Get maps 's' to 'a'.
      s.pos = kPos[slot];
      // The word count is hexadecimal, unlike the pointer count further on: "0a" means ten words.
      // Read as decimal, it would put the later fields out of step.
      int count = static_cast<int>(std::stoul(hex, nullptr, 16));
      for (int i = 0; i < count; ++i) {
        std::string word, lexId;
        fields >> word >> lexId;
        // Adjectives may carry a marker such as "(p)".
        size_t paren = word.find('(');
        if (paren != std::string::npos) word.resize(paren);
        s.lemmas.push_back(word);
        // lemmas and lexIds grow together, because SenseKey pairs them by index.
        s.lexIds.push_back(static_cast<int>(std::stoul(lexId, nullptr, 16)));
      }
      int pointers = 0;
      fields >> pointers;
      for (int i = 0; i < pointers; ++i) {
        std::string symbol, pos, sourceTarget;
        uint32_t target = 0;
        fields >> symbol >> target >> pos >> sourceTarget;
        // "0000" marks a pointer between whole synsets; other values link single words and are
        // passed over.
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
      // The number of pointer symbols varies by lemma, so they are stepped over to reach the sense
      // counts and then the offsets.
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
    // The key "dog%1:05:00::" adds its count to "dog", whatever the sense or part of speech.
    totalTags_[key.substr(0, key.find('%'))] += count;
  }
  return true;
}

const Synset* WordNet::Get(char pos, uint32_t offset) const {
  auto it = synsets_.find({pos == 's' ? 'a' : pos, offset});
  return it == synsets_.end() ? nullptr : &it->second;
}

const std::vector<uint32_t>& WordNet::Senses(char pos, const std::string& lemma) const {
  // Static, because a reference to it is returned for an unknown lemma; callers can then test or
  // iterate without a null check.
  static const std::vector<uint32_t> none;
  const auto& m = index_[PosSlot(pos)];
  auto it = m.find(lemma);
  return it == m.end() ? none : it->second;
}

std::string WordNet::MeaningLemma(const std::string& word) const {
  auto known = [&](const std::string& lemma) {
    return std::any_of(std::begin(kPos), std::end(kPos),
                       [&](char pos) { return !Senses(pos, lemma).empty(); });
  };
  if (known(word)) return word;
  // Plural endings only: those change a noun's form but not its meaning.
  static const std::pair<const char*, const char*> kPlurals[] = {
      {"ies", "y"}, {"ves", "f"}, {"ves", "fe"}, {"es", ""}, {"s", ""}};
  // Several endings may fit, and the first that leaves a known noun wins: "knives" tries "knif",
  // finds nothing and goes on to "knife".
  for (const auto& [ending, replacement] : kPlurals) {
    const std::string end = ending;
    // At least three bytes must remain before the ending. "ties" is too short for "ies" and "es",
    // so it falls to "s" and gives "tie".
    if (word.size() <= end.size() + 2 || word.compare(word.size() - end.size(), end.size(), end) != 0)
      continue;
    const std::string singular = word.substr(0, word.size() - end.size()) + replacement;
    if (!Senses('n', singular).empty()) return singular;
  }
  return {};
}

int WordNet::SenseRank(const std::string& lemma, char pos, uint32_t offset) const {
  const auto& senses = Senses(pos, lemma);
  auto it = std::find(senses.begin(), senses.end(), offset);
  return it == senses.end() ? 0 : static_cast<int>(it - senses.begin()) + 1;
}

// Rebuilds the key that cntlist.rev uses: noun "dog" with lexFile 5 and lex id 0 gives
// "dog%1:05:00::". The lemma must come in lower case, since only the synset's spelling is lowered
// before comparing.
std::string WordNet::SenseKey(const std::string& lemma, char pos, uint32_t offset) const {
  const Synset* s = Get(pos, offset);
  if (!s) return {};
  for (size_t i = 0; i < s->lemmas.size(); ++i) {
    std::string lower = s->lemmas[i];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower != lemma) continue;
    int ssType = pos == 'n' ? 1 : pos == 'v' ? 2 : pos == 'a' ? 3 : 4;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%%%d:%02d:%02d::", ssType, s->lexFile, s->lexIds[i]);
    return lemma + buffer;
  }
  return {};
}

int WordNet::TagCount(const std::string& lemma, char pos, uint32_t offset) const {
  // An unknown sense gives an empty key, which the stream reads in Load never store, so the result
  // is 0.
  auto it = tagCounts_.find(SenseKey(lemma, pos, offset));
  return it == tagCounts_.end() ? 0 : it->second;
}

int WordNet::TotalTagCount(const std::string& lemma) const {
  auto it = totalTags_.find(lemma);
  return it == totalTags_.end() ? 0 : it->second;
}

}  // namespace tavlo::contentgen
