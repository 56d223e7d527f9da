// Per-language rules of the content builder.
#include "Rules.h"

#include <algorithm>

namespace tavlo::contentgen {

namespace {

const std::u32string kLatin = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::vector<LanguageRules> MakeLanguages() {
  auto dict = [](const char* file, bool latin1 = false) {
    return WordListSource{file, latin1};
  };
  std::vector<LanguageRules> all;
  LanguageRules en;
  en.code = "en";
  en.alphabet = kLatin;
  en.bonusUpperCase = true;
  en.maxLevel = 2000;
  en.triviaLevels = 2400;
  en.levelOneLengths = {4, 4, 3};
  en.triviaLevelOneLengths = {3, 4, 3};
  en.answerLists = {dict("american-english")};
  en.bonusLists = {dict("american-english"), dict("american-english-large")};
  en.wordnetThemes = true;
  en.capitalsMarkNames = true;
  all.push_back(en);

  // The other languages: hand-written themes under data/<code>/, checked against their own lists.
  struct Other {
    const char* code;
    std::u32string extra;
    int maxLevel;
    std::vector<int> levelOne;
    std::vector<WordListSource> lists;
    int minLength = 3;
  };
  const std::vector<Other> others = {
      {"de", U"ÄÖÜẞ", 1760, {5, 5, 4}, {dict("ngerman")}},
      {"fr", U"ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ", 1760, {5, 5, 4}, {dict("french")}},
      {"es", U"ÁÉÍÑÓÚÜ", 1760, {4, 4, 3}, {dict("spanish")}},
      {"it", U"ÀÈÉÌÒÙ", 1760, {4, 6, 4}, {dict("italian")}},
      {"nl", U"", 1760, {4, 4, 3}, {dict("dutch")}},
      {"da", U"ÆØÅ", 1760, {3, 4, 3}, {dict("danish")}},
      {"pt", U"ÁÂÃÀÇÉÊÍÓÔÕÚ", 1760, {3, 5, 3}, {dict("portuguese")}},
      {"pl", U"ĄĆĘŁŃÓŚŹŻ", 1760, {5, 6, 5}, {dict("polish")}},
      {"se", U"ÅÄÖ", 1760, {5, 5, 4}, {dict("swedish", true)}},
      {"cs", U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", 1760, {5, 6, 4}, {}},
      {"hu", U"ÁÉÍÓÖŐÚÜŰ", 1760, {4, 5, 3}, {}},
      {"jp", U"", 1680, {3, 4, 3}, {}, 2},
      {"fi", U"ÄÖÅ", 1760, {5, 5, 3}, {}},
      {"no", U"ÆØÅ", 1760, {3, 5, 3}, {dict("bokmaal", true)}},
      {"ru", U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", 1760, {6, 6, 4}, {}},
      {"th", U"", 1680, {3, 3, 3}, {}},
  };
  for (const Other& o : others) {
    LanguageRules r;
    r.code = o.code;
    r.alphabet = std::string_view(o.code) == "ru" ? o.extra : kLatin + o.extra;
    if (r.code == "jp") {
      for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) r.alphabet += c;
      r.alphabet += U'ー';
    } else if (r.code == "th") {
      for (char32_t c = 0x0E01; c <= 0x0E4E; ++c) r.alphabet += c;
    }
    r.maxLevel = o.maxLevel;
    r.levelOneLengths = o.levelOne;
    r.answerLists = o.lists;
    r.bonusLists = o.lists;
    r.minWordLength = o.minLength;
    all.push_back(std::move(r));
  }
  return all;
}

}  // namespace

bool LanguageRules::IsAlphabetWord(std::u32string_view upper) const {
  if (upper.empty()) return false;
  return std::all_of(upper.begin(), upper.end(),
                     [&](char32_t c) { return alphabet.find(c) != std::u32string::npos; });
}

const std::vector<LanguageRules>& AllLanguages() {
  static const std::vector<LanguageRules> all = MakeLanguages();
  return all;
}

const LanguageRules* FindLanguage(std::string_view code) {
  for (const auto& r : AllLanguages())
    if (r.code == code) return &r;
  return nullptr;
}

std::u32string FromUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out += ok ? cp : U'\uFFFD';
    i += ok ? n : 1;
  }
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::u32string wide;
  for (char c : text) wide += static_cast<char32_t>(static_cast<unsigned char>(c));
  return ToUtf8(wide);
}

namespace {
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149) {
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}
char32_t LowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149) {
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}
}  // namespace

std::u32string ToUpper(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = UpperOf(c);
  return out;
}

std::u32string ToLower(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = LowerOf(c);
  return out;
}

}  // namespace tavlo::contentgen
