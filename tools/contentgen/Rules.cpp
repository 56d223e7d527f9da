// Per-language rules of the content builder.
#include "Rules.h"

#include <algorithm>

#include "platform/core/Letters.h"
#include "platform/core/TextCase.h"

namespace tavlo::contentgen {

namespace {

// Set during static initialization and copied once by MakeLanguages, so AllLanguages must not be
// called from another file's static initializer, where this string could still be empty.
const std::u32string kLatin = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// English is built field by field and goes in first; the others follow in table order.
std::vector<LanguageRules> MakeLanguages() {
  auto dict = [](const char* file, bool latin1 = false) { return WordListSource{file, latin1}; };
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
  using K = WordSourceKind;
  // Unlike dict, this names the source kind and fixes latin1 to false.
  auto src = [](const char* path, K kind) { return WordListSource{path, false, kind}; };
  // Rows fill these fields by position, so a new field must keep this order. minLength comes last
  // with a default, so only the Japanese row has to give it.
  struct Other {
    const char* code;
    // Capitals appended to kLatin, except for Russian, where this is the whole alphabet. Japanese
    // and Thai leave it empty and get theirs in the loop below.
    std::u32string extra;
    int maxLevel;
    std::vector<int> levelOne;
    std::vector<WordListSource> answers;
    std::vector<WordListSource> bonus;
    int minLength = 3;
  };
  // German has no capital sharp s: a word with "ß" would change its length in upper case, so such
  // words are left out and the letter is not in the alphabet.
  const std::vector<Other> others = {
      {"de", U"ÄÖÜ", 1760, {5, 5, 4}, {dict("ngerman")}, {dict("ngerman")}},
      {"fr", U"ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ", 1760, {5, 5, 4}, {dict("french")}, {dict("french")}},
      {"es", U"ÁÉÍÑÓÚÜ", 1760, {4, 4, 3}, {dict("spanish")}, {dict("spanish")}},
      {"it", U"ÀÈÉÌÒÙ", 1760, {4, 6, 4}, {dict("italian")}, {dict("italian")}},
      {"nl", U"", 1760, {4, 4, 3}, {dict("dutch")}, {dict("dutch")}},
      {"da", U"ÆØÅ", 1760, {3, 4, 3}, {dict("danish")}, {dict("danish")}},
      {"pt", U"ÁÂÃÀÇÉÊÍÓÔÕÚ", 1760, {3, 5, 3}, {dict("portuguese")}, {dict("portuguese")}},
      {"pl", U"ĄĆĘŁŃÓŚŹŻ", 1760, {5, 6, 5}, {dict("polish")}, {dict("polish")}},
      {"se", U"ÅÄÖ", 1760, {5, 5, 4}, {dict("swedish", true)}, {dict("swedish", true)}},
      {"cs",
       U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ",
       1760,
       {5, 6, 4},
       {src("cs_CZ", K::HunspellStems)},
       {src("cs_CZ", K::HunspellForms)}},
      {"hu",
       U"ÁÉÍÓÖŐÚÜŰ",
       1760,
       {4, 5, 3},
       {src("hu_HU", K::HunspellStems)},
       {src("hu_HU", K::HunspellForms)}},
      {"jp", U"", 1680, {3, 4, 3}, {src("", K::MecabReadings)}, {src("", K::MecabCommon)}, 2},
      {"fi", U"ÄÖÅ", 1760, {5, 5, 3}, {}, {src("freedict-eng-fin", K::FreeDict)}},
      {"no", U"ÆØÅ", 1760, {3, 5, 3}, {dict("bokmaal", true)}, {dict("bokmaal", true)}},
      {"ru",
       U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
       1760,
       {6, 6, 4},
       {src("ru_RU", K::HunspellStems)},
       {src("ru_RU", K::HunspellForms)}},
      // Three three-letter words cannot reach all four corners of the smallest (4 x 4) grid, so Thai
      // level 1 has English's lengths.
      {"th", U"", 1680, {4, 4, 3}, {src("th_TH", K::PlainDic)}, {src("th_TH", K::PlainDic)}},
  };
  // Fields not set here, such as the trivia ones, keep the defaults of LanguageRules.
  for (const Other& o : others) {
    LanguageRules r;
    r.code = o.code;
    // The string_view makes this compare text; two plain char pointers would compare addresses.
    r.alphabet = std::string_view(o.code) == "ru" ? o.extra : kLatin + o.extra;
    if (r.code == "jp") {
      // Hiragana, one precomposed kana a block; loanwords in katakana with their long-vowel mark.
      r.alphabet.clear();
      // Both ends are included, which gives 86 hiragana, small kana among them. Combining voice
      // marks lie outside the range, so a word with decomposed kana fails IsAlphabetWord.
      for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) r.alphabet += c;
      for (char32_t c = U'ァ'; c <= U'ヶ'; ++c) r.alphabet += c;
      // The mark is U+30FC, past the end of the katakana range at U+30F6, so it is added by hand.
      r.alphabet += U'ー';
    } else if (r.code == "th") {
      r.alphabet.clear();
      // Vowel signs and tone marks count as alphabet characters too, since IsAlphabetWord tests
      // each code point separately.
      for (char32_t c = 0x0E01; c <= 0x0E4E; ++c)
        if (c != 0x0E3F) r.alphabet += c;  // U+0E3F is the baht sign; U+0E3B-0E3E are unassigned
      // remove_if only moves the kept characters forward; erase then cuts the leftover tail. Of 78
      // code points, 73 remain.
      r.alphabet.erase(std::remove_if(r.alphabet.begin(), r.alphabet.end(),
                                      [](char32_t c) { return c >= 0x0E3B && c <= 0x0E3E; }),
                       r.alphabet.end());
    }
    r.maxLevel = o.maxLevel;
    r.levelOneLengths = o.levelOne;
    r.answerLists = o.answers;
    r.bonusLists = o.bonus;
    r.minWordLength = o.minLength;
    // Only Finnish sets this, the one row with no answer lists.
    r.voikko = r.code == "fi";
    // Every inflected form is listed for these; the shorter ones are kept so the archive stays small.
    if (r.code == "pl" || r.code == "ru" || r.code == "cs" || r.code == "hu" || r.code == "no" ||
        r.code == "pt" || r.code == "nl" || r.code == "fr" || r.code == "de" || r.code == "da")
      r.bonusCap = 1500000;
    // Japanese is not in the list above, so the two caps never compete. Languages in neither test
    // keep the default cap.
    if (r.code == "jp") r.bonusCap = 400000;
    all.push_back(std::move(r));
  }
  return all;
}

}  // namespace

// Expects text already in upper case: the alphabets hold capitals, so "haus" fails where "HAUS"
// passes. The empty check is needed because all_of is true for an empty range.
bool LanguageRules::IsAlphabetWord(std::u32string_view upper) const {
  if (upper.empty()) return false;
  return std::all_of(upper.begin(), upper.end(),
                     [&](char32_t c) { return alphabet.find(c) != std::u32string::npos; });
}

const std::vector<LanguageRules>& AllLanguages() {
  // Built on the first call and never changed, so references and the pointers from FindLanguage
  // stay valid until the program exits.
  static const std::vector<LanguageRules> all = MakeLanguages();
  return all;
}

// Codes match exactly, case included, and are the table's own: Swedish is "se" and Japanese "jp".
// Callers must handle nullptr for an unknown code.
const LanguageRules* FindLanguage(std::string_view code) {
  for (const auto& r : AllLanguages())
    if (r.code == code) return &r;
  return nullptr;
}

std::u32string FromUtf8(std::string_view s) { return tavlo::Utf8ToCodePoints(s); }

int LetterCount(std::string_view word) { return static_cast<int>(tavlo::CountLetters(word)); }

std::string ToUtf8(std::u32string_view text) { return tavlo::CodePointsToUtf8(text); }

std::string Latin1ToUtf8(std::string_view text) {
  std::u32string wide;
  // A Latin-1 byte equals its code point, so 0xE5 becomes U+00E5. Without the unsigned char step,
  // a signed char would turn it into 0xFFFFFFE5.
  for (char c : text) wide += static_cast<char32_t>(static_cast<unsigned char>(c));
  return ToUtf8(wide);
}

// Maps one code point to one, so the length and letter positions never change.
std::u32string ToUpper(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = tavlo::ToUpperChar(c);
  return out;
}

std::u32string ToLower(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = tavlo::ToLowerChar(c);
  return out;
}

// True for the signs drawn above or below a consonant. Vowels with a place of their own, such as
// U+0E32 or U+0E40, return false.
bool IsThaiMark(char32_t c) {
  return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

bool HasThaiMarks(std::u32string_view text) { return std::any_of(text.begin(), text.end(), IsThaiMark); }

}  // namespace tavlo::contentgen
