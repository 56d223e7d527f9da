// Tests of the builder's word sources: hunspell expansion, mecab readings, FreeDict candidates,
// voikko loading, the case rules shared with the game and the catalogue kept across one-language builds.
#include "Sources.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Builder.h"
#include "Hunspell.h"
#include "Rules.h"
#include "Themes.h"
#include "Voikko.h"
#include "platform/core/TextCase.h"

namespace tavlo::contentgen {
namespace {

namespace fs = std::filesystem;

// Collects into a set, so the order in which ForEachForm hands out forms, and any repeats, don't
// matter to the comparisons. The zero defaults leave the number of forms per stem and their length
// unlimited.
std::set<std::string> Forms(const HunspellDictionary& d, size_t perStem = 0, size_t maxLength = 0) {
  std::set<std::string> out;
  d.ForEachForm([&](const std::string& w) { out.insert(w); }, perStem, maxLength);
  return out;
}

// Traced: "hrad" ends in d, so the first and third suffixes fit and give "hrady" and "hradové"; S
// and P both carry Y, so "ne" goes in front of all three. "žena" ends in a, so only the second
// suffix fits: it strips the a and adds ě. Q carries N, so it makes "pražena" but never "praženě".
TEST(ContentGenHunspell, ExpandsStemsWithTheirAffixRules) {
  // Suffixes with a strip and a condition, a prefix allowed with them (cross product), a prefix
  // that is not, a stem that needs an affix, a forbidden word and the count line of the .dic.
  const char* aff =
      "SET UTF-8\n"
      "NEEDAFFIX n\n"
      "FORBIDDENWORD !\n"
      "SFX S Y 3\n"
      "SFX S 0 y [^aeiouy]\n"
      "SFX S a ě a\n"
      "SFX S 0 ové/X [^a]\n"  // a continuation flag does not stop the form itself
      "PFX P Y 1\n"
      "PFX P 0 ne .\n"
      "PFX Q N 1\n"
      "PFX Q 0 pra .\n";
  // The leading 5 must not turn into a stem, and on the "les" line everything from the tab on is a
  // morphological field that must be cut off.
  const char* dic =
      "5\n"
      "hrad/SP\n"
      "žena/SQ\n"
      "kořen/nS\n"
      "zakázaný/!\n"
      "les\tpo:noun\n";
  HunspellDictionary d;
  std::string error;
  ASSERT_TRUE(d.Parse(dic, aff, error)) << error;
  // Compared as a vector, so file order counts. "kořen" is missing because its n flag makes it
  // unusable without an affix, and "zakázaný" because it is forbidden.
  EXPECT_EQ(d.Stems(), (std::vector<std::string>{"hrad", "žena", "les"}));
  const std::set<std::string> expected = {
      "hrad",   "hrady",    "hradové", "nehrad", "nehrady", "nehradové",  // cross product
      "žena",   "ženě",     "pražena",  // "y" needs a consonant; Q only on the stem
      "kořeny", "kořenové",             // the stem alone is no word
      "les"};
  EXPECT_EQ(Forms(d), expected);
}

// All four notations must lead to the same two suffix rules. Long flags take two characters each,
// so AaBb is Aa and Bb; num flags are split at commas; with aliases, walk/1 means the first AF
// entry, AB, hence A and B; in UTF-8 mode Ä is one flag although it takes two bytes.
TEST(ContentGenHunspell, ReadsEveryFlagNotation) {
  struct Case {
    const char* name;
    const char* aff;
    const char* dic;
  } cases[] = {
      {"long", "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Bb Y 1\nSFX Bb 0 ing .\n", "walk/AaBb\n"},
      {"num", "FLAG num\nSFX 101 Y 1\nSFX 101 0 s .\nSFX 7 Y 1\nSFX 7 0 ing .\n", "walk/101,7\n"},
      {"alias", "AF 2\nAF AB # 1\nAF B # 2\nSFX A Y 1\nSFX A 0 s .\nSFX B Y 1\nSFX B 0 ing .\n", "walk/1\n"},
      {"utf8", "FLAG UTF-8\nSFX Ä Y 1\nSFX Ä 0 s .\nSFX Ö Y 1\nSFX Ö 0 ing .\n", "walk/ÄÖ\n"},
  };
  for (const Case& c : cases) {
    // A new dictionary for each case keeps the flag notation of the previous one from carrying
    // over.
    HunspellDictionary d;
    std::string error;
    ASSERT_TRUE(d.Parse(c.dic, c.aff, error)) << c.name << ": " << error;
    EXPECT_EQ(Forms(d), (std::set<std::string>{"walk", "walks", "walking"})) << c.name;
  }
}

TEST(ContentGenHunspell, KeepsTheShortestFormsOfAStemAndRefusesOtherEncodings) {
  HunspellDictionary d;
  std::string error;
  ASSERT_TRUE(d.Parse(
      "ház/A\n", "SFX A Y 4\nSFX A 0 ak .\nSFX A 0 akban .\nSFX A 0 unkban .\nSFX A 0 aitokban .\n", error));
  // The stem counts towards the limit: of five possible forms, "ház" and the two shortest suffixed
  // ones remain.
  EXPECT_EQ(Forms(d, 3), (std::set<std::string>{"ház", "házak", "házakban"}));
  // The zero lifts the count limit and leaves the length cap alone to decide: "házak" (5 letters,
  // 6 bytes) passes a cap of 6, "házakban" (8 letters) does not.
  EXPECT_EQ(Forms(d, 0, 6), (std::set<std::string>{"ház", "házak"}));
  // An alias number past every alias (or past 32 bits) names no flags instead of throwing.
  ASSERT_TRUE(d.Parse("ház/99999999999\nkert/2\n", "AF 1\nAF A # 1\nSFX A Y 1\nSFX A 0 ek .\n", error));
  // Parse ran a second time on the same object, so this also shows that it replaces the earlier
  // content: no "házak" is left from the first dictionary. Neither stem gets an "ek" form, since
  // the file defines only alias 1.
  EXPECT_EQ(Forms(d), (std::set<std::string>{"ház", "kert"}));
  // Only the encoding line is at fault here. The error has to name the encoding so that whoever
  // runs the builder knows which file to convert.
  EXPECT_FALSE(d.Parse("ház\n", "SET ISO8859-2\n", error));
  EXPECT_NE(error.find("ISO8859-2"), std::string::npos);
  EXPECT_FALSE(d.Load("/nonexistent/hu.dic", "/nonexistent/hu.aff", error));
  // Both files are absent, and the message has to name the affix file.
  EXPECT_NE(error.find("/nonexistent/hu.aff"), std::string::npos);
}

TEST(ContentGenJapanese, ReadsEucJpEntriesAsHiraganaReadings) {
  // "猫,1285,1285,5000,名詞,一般,*,*,*,*,猫,ネコ,ネコ" as the mecab-ipadic sources store it.
  const std::string euc =
      "\xc7\xad,1285,1285,5000,\xcc\xbe\xbb\xec,\xb0\xec\xc8\xcc,*,*,*,*,\xc7\xad,\xa5\xcd\xa5\xb3,"
      "\xa5\xcd\xa5\xb3";
  std::string line;
  ASSERT_TRUE(EucJpToUtf8(euc, line));
  EXPECT_EQ(line, "猫,1285,1285,5000,名詞,一般,*,*,*,*,猫,ネコ,ネコ");
  // The reading comes from the second-to-last field, not from the word itself or from the
  // pronunciation at the end; the 東京 case below tells the last two apart, giving とうきょう and not the
  // long-vowel トーキョー.
  EXPECT_EQ(MecabReading(line, true), "ねこ");
  std::string bad;
  EXPECT_FALSE(EucJpToUtf8("\xc7", bad));  // a lead byte without its second byte
  // A failed conversion leaves the output empty, so no half-converted line can pass for an entry.
  EXPECT_TRUE(bad.empty());

  // The two columns differ where an entry is real but unsuitable as an answer: 走ら is an inflected
  // form and 東京 a proper noun, so both have a reading but come back empty when only common words
  // are wanted.
  struct Case {
    const char* line;
    const char* all;     // any entry's reading
    const char* common;  // nouns, and verbs and adjectives in their base form
  } cases[] = {
      {"走る,1,1,1,動詞,自立,*,*,五段・ラ行,基本形,走る,ハシル,ハシル", "はしる", "はしる"},
      {"走ら,1,1,1,動詞,自立,*,*,五段・ラ行,未然形,走る,ハシラ,ハシラ", "はしら", ""},
      {"東京,1,1,1,名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー", "とうきょう", ""},
      {"赤い,1,1,1,形容詞,自立,*,*,形容詞・アウオ段,基本形,赤い,アカイ,アカイ", "あかい", "あかい"},
      // Loanwords are written in katakana and keep it; a word only partly in katakana is read in hiragana.
      {"ヴァイオリン,1,1,1,名詞,一般,*,*,*,*,ヴァイオリン,ヴァイオリン,バイオリン", "ヴァイオリン",
       "ヴァイオリン"},
      {"コーヒー,1,1,1,名詞,一般,*,*,*,*,コーヒー,コーヒー,コーヒー", "コーヒー", "コーヒー"},
      {"珈琲,1,1,1,名詞,一般,*,*,*,*,珈琲,コーヒー,コーヒー", "コーヒー", "コーヒー"},
      {"ガス代,1,1,1,名詞,一般,*,*,*,*,ガス代,ガスダイ,ガスダイ", "がすだい", "がすだい"},
      {"短い,1,1", "", ""},
  };
  // The written form alone does not settle the script: 珈琲 holds no katakana yet keeps コーヒー, while
  // 猫 above becomes ねこ. The last entry stops after three fields and must give an empty reading in
  // both modes instead of reaching for fields that are not there.
  for (const Case& c : cases) {
    EXPECT_EQ(MecabReading(c.line, false), c.all) << c.line;
    EXPECT_EQ(MecabReading(c.line, true), c.common) << c.line;
  }
}

TEST(ContentGenJapanese, GivesOnePrecomposedKanaABlock) {
  struct Case {
    std::u32string in, out;
  } cases[] = {
      {U"ネコ", U"ねこ"},
      {U"カ\u3099ッコウ", U"がっこう"},  // a combining voiced mark folds into its kana
      {U"ハ\u309Aン", U"ぱん"},
      {U"ウ\u3099", U"ゔ"},
      {U"ラーメン", U"らーめん"},
      {U"ヷ", U"ヷ"},  // no hiragana form: stays, and the alphabet check rejects it
  };
  // Folding shortens the text: カ followed by U+3099 is two code points and becomes the single が.
  // The long vowel mark ー has no hiragana twin and passes through, as in らーめん.
  for (const Case& c : cases) EXPECT_EQ(KatakanaToHiragana(c.in), c.out) << ToUtf8(c.in);
  // The opposite direction folds combining marks too, so both conversions yield one code point for
  // a voiced kana.
  EXPECT_EQ(ToKatakana(U"カ\u3099ム"), U"ガム");
  EXPECT_EQ(ToKatakana(U"ゔぁ"), U"ヴァ");
  // The whole word has to be katakana. The mark ー is allowed in it but is not enough by itself, as
  // じゅーす shows, and one kanji, as in ガス代, is enough to refuse.
  EXPECT_TRUE(IsKatakanaWord(U"ジュース"));
  EXPECT_FALSE(IsKatakanaWord(U"じゅーす"));
  EXPECT_FALSE(IsKatakanaWord(U"ガス代"));
  const LanguageRules& jp = *FindLanguage("jp");
  // The alphabet takes hiragana and katakana alike but refuses a separate voicing mark, so words
  // must go through the folding above before this check; か with U+3099 would otherwise be dropped
  // although が is allowed.
  EXPECT_TRUE(jp.IsAlphabetWord(U"がっこう"));
  EXPECT_TRUE(jp.IsAlphabetWord(U"カンガルー"));
  EXPECT_FALSE(jp.IsAlphabetWord(U"ヷ"));
  EXPECT_FALSE(jp.IsAlphabetWord(U"か\u3099"));
  EXPECT_EQ(jp.minWordLength, 2);
}

// One temporary folder per test, removed afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("tavlo-sources-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, so each test starts
    // with an empty folder.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The path is relative to the test's folder and missing parent folders are created. Binary mode
  // keeps line ends and raw bytes as given, and the temporary stream closes at the end of the
  // statement, so the file is complete before anything reads it.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  fs::path root_;
};

using ContentGenThai = TempDir;

TEST_F(ContentGenThai, ReadsTheDictionaryAsAPlainListAndKnowsItsMarks) {
  Write("th_TH.dic", "3\nแมว/A\nกิน\nน้ำ/BC\n");
  std::vector<std::string> words;
  ASSERT_TRUE(ReadPlainDic((root_ / "th_TH.dic").string(), words));
  // The count line is dropped and everything from the slash on is cut; the flags are not expanded,
  // which is why no affix file is needed.
  EXPECT_EQ(words, (std::vector<std::string>{"แมว", "กิน", "น้ำ"}));
  EXPECT_FALSE(HasThaiMarks(FromUtf8("แมว")));
  EXPECT_TRUE(HasThaiMarks(FromUtf8("กิน")));  // U+0E34 above the consonant
  EXPECT_TRUE(HasThaiMarks(FromUtf8("น้ำ")));  // the tone mark U+0E49
  EXPECT_FALSE(ReadPlainDic((root_ / "missing.dic").string(), words));
}

using ContentGenFreeDict = TempDir;

// The separators are part of what is tested: "kissa, kissat" splits at the comma, and "Talo;
// koti-" splits at the semicolon, is lower-cased and loses its trailing hyphen. "domestic" comes
// from an explanatory English line, so the results are mere candidates that still need a check
// against the language.
TEST_F(ContentGenFreeDict, TakesEveryTranslationWordFromTheGzipFile) {
  const std::string text = "cat /kæt/ <n>\nkissa, kissat\ndomestic animal\nhouse /haʊs/\nTalo; koti-\n";
  gzFile file = gzopen((root_ / "freedict-eng-fin.dict.dz").string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  // Closing writes out the buffered data and the gzip trailer; reading before this would meet a
  // truncated file.
  gzclose(file);
  std::set<std::string> words;
  std::string error;
  ASSERT_TRUE(ReadFreeDictWords((root_ / "freedict-eng-fin.dict.dz").string(),
                                [&](const std::string& w) { words.insert(w); }, error));
  for (const char* w : {"kissa", "kissat", "talo", "koti", "domestic"}) EXPECT_TRUE(words.count(w)) << w;
  EXPECT_FALSE(words.count("Talo"));  // lower case
  // The length of 11 is given because the fourth byte is zero and would end a C string early. The
  // two gzip magic bytes matter as well: without them zlib's gz functions would pass the text
  // through as plain data, and nothing would fail.
  Write("broken.dict.dz", std::string("\x1f\x8b\x08\x00garbage", 11));
  EXPECT_FALSE(ReadFreeDictWords((root_ / "broken.dict.dz").string(), [](const std::string&) {}, error));
  EXPECT_FALSE(ReadFreeDictWords((root_ / "none.dict.dz").string(), [](const std::string&) {}, error));
  EXPECT_NE(error.find("none.dict.dz"), std::string::npos);
}

// Length is counted in visible letters: ช้าง has four code points, one of them a tone mark, so it
// counts as three and passes, while กุ้ง has two marks in four code points, counts as two and
// fails. The digit in "hund1" and the kanji 猫 lie outside their alphabets.
TEST(ContentGenCase, StoresAnswerWordsAsTheGameUpperCasesThem) {
  struct Case {
    const char* code;
    const char* lower;
    bool accepted;
  } cases[] = {
      {"de", "äpfel", true},    {"de", "straße", false},  // ß has no one-letter capital
      {"pl", "źródło", true},   {"cs", "kůň", true},     {"ru", "ёжик", true},
      {"hu", "tűz", true},      {"fr", "cœur", true},    {"se", "öga", true},
      {"de", "hund1", false},   {"jp", "ねこ", true},    {"jp", "猫", false},
      {"jp", "コーヒー", true}, {"th", "แมว", true},     {"es", "ñu", false},  // too short
      {"th", "ช้าง", true},      {"th", "กุ้ง", false},  // letters as the blocks show them: two in four code
                                                      // points
  };
  for (const Case& c : cases) {
    WordFilter filter;
    // Only the rules are set, so the verdict rests on the alphabet, length and capitals of the
    // language and not on a word list.
    filter.rules = FindLanguage(c.code);
    ASSERT_NE(filter.rules, nullptr) << c.code;
    std::string upper;
    EXPECT_EQ(filter.Accept(c.lower, upper), c.accepted) << c.code << " " << c.lower;
    if (c.accepted) {
      // The stored answer must equal what the game's own upper-casing makes of the word, or a
      // correctly spelled word would not match its answer.
      EXPECT_EQ(upper, tavlo::ToUpperChars(c.lower)) << c.lower;
    }
  }
  // Unicode does have a capital ẞ, but no letter block may show it, so words with ß are refused
  // instead of stored with it.
  EXPECT_EQ(FindLanguage("de")->alphabet.find(U'ẞ'), std::u32string::npos);
}

TEST(ContentGenCase, LevelOneLengthsMatchTheTutorialLayouts) {
  const std::map<std::string, std::vector<int>> table = {
      {"en", {4, 4, 3}}, {"es", {4, 4, 3}}, {"nl", {4, 4, 3}}, {"de", {5, 5, 4}}, {"fr", {5, 5, 4}},
      {"se", {5, 5, 4}}, {"pt", {3, 5, 3}}, {"no", {3, 5, 3}}, {"it", {4, 6, 4}}, {"pl", {5, 6, 5}},
      {"hu", {4, 5, 3}}, {"cs", {5, 6, 4}}, {"da", {3, 4, 3}}, {"jp", {3, 4, 3}}, {"fi", {5, 5, 3}},
      {"ru", {6, 6, 4}}, {"th", {4, 4, 3}}};
  // Catches a language added on one side only. A code the table lacks would make at() throw below,
  // which also fails the test.
  ASSERT_EQ(AllLanguages().size(), table.size());
  for (const auto& rules : AllLanguages()) {
    // The vectors are compared in order, so {3, 5, 3} and {3, 3, 5} are different layouts.
    EXPECT_EQ(rules.levelOneLengths, table.at(rules.code)) << rules.code;
    EXPECT_EQ(rules.maxLevel, rules.code == "en"                         ? 2000
                              : rules.code == "jp" || rules.code == "th" ? 1680
                                                                         : 1760)
        << rules.code;
  }
}

TEST(ContentGenVoikko, AMissingLibraryIsAClearError) {
  VoikkoSpeller speller;
  std::string error;
  // The path exists on no machine, so the outcome is the same whether or not the library is
  // installed.
  EXPECT_FALSE(speller.Open("/nonexistent/libvoikko.so.1", "", error));
  EXPECT_NE(error.find("/nonexistent/libvoikko.so.1"), std::string::npos);
  EXPECT_NE(error.find("voikko"), std::string::npos);
  EXPECT_FALSE(speller.Accepts("kissa"));  // a closed speller accepts nothing
}

TEST(ContentGenVoikko, AcceptsFinnishWordsWhenInstalled) {
  VoikkoSpeller speller;
  std::string error;
  // Without the library the test is skipped, not failed, and the loader's message becomes the
  // reason shown.
  if (!speller.Open("libvoikko.so.1", "", error)) GTEST_SKIP() << error;
  for (const char* w : {"kissa", "talossa", "järvi"}) EXPECT_TRUE(speller.Accepts(w)) << w;
  // One misspelling, one English word and one proper name without its capital: a speller that
  // ignores case would let the last one through.
  for (const char* w : {"kisssa", "house", "helsinki"}) EXPECT_FALSE(speller.Accepts(w)) << w;
}

// Two tiny languages built one at a time into the same assets folder.
class OneLanguageBuild : public TempDir {
 protected:
  // The base SetUp has to run first, since Write needs the folder it creates. The Dutch words all
  // stand in the word list written here, whereas Finnish gets no list and depends on voikko;
  // "xqzzy" is planted among its fruit to be turned down.
  void SetUp() override {
    TempDir::SetUp();
    Write("data/families.txt", "food | F39C4B | 7A3E12 | FFE3C2 | F7A66B | FFF6E8 | 0\n");
    Write("data/nl/themes.txt",
          "food | Fruit | peer,pruim,appel,kers,vijg,dadel,meloen,druif,citroen,banaan,mango,noot,kiwi,bes\n"
          "food | Groente | kool,prei,boon,erwt,sla,mais,raap,biet,tomaat,paprika\n");
    Write("data/nl/chapters.txt", "Begin\n");
    Write("data/nl/series.txt", "food | Markt\n");
    Write("dict/dutch",
          "peer\npruim\nappel\nkers\nvijg\ndadel\nmeloen\ndruif\ncitroen\nbanaan\nmango\nnoot\nkiwi\nbes\n"
          "kool\nprei\nboon\nerwt\nsla\nmais\nraap\nbiet\ntomaat\npaprika\n");
    Write(
        "data/fi/themes.txt",
        "food | Hedelmät | omena,päärynä,luumu,kirsikka,viikuna,taateli,meloni,rypäle,sitruuna,banaani,mango,"
        "pähkinä,kiivi,xqzzy\n"
        "food | Ruoka | suola,leipä,voi,liha,kala,juusto,maito,puuro,keitto,muna,riisi,kahvi\n");
    Write("data/fi/chapters.txt", "Alku\n");
    Write("data/fi/series.txt", "food | Tori\n");
  }
  // Every call writes to the same output folder, which is what lets a later build meet the
  // catalogue of an earlier one. Twelve levels keep the build short.
  BuildResult BuildOne(const std::string& code, const std::string& voikko = "libvoikko.so.1") {
    BuildOptions options;
    options.dataDir = (root_ / "data").string();
    options.outDir = (root_ / "out").string();
    options.dictDir = (root_ / "dict").string();
    options.freedictDir = (root_ / "freedict").string();
    options.voikkoLibrary = voikko;
    options.password = "1234567890ab";
    options.languages = {code};
    options.levelCount = 12;
    options.layoutBudget = 0;
    return Build(options);
  }
  // Returns the entries in archive order, so callers can check the order too. If the archive can't
  // be opened the list is empty, and the comparison fails instead of the test crashing.
  std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open((root_ / "out/Data/chapters.bytes").string().c_str(), ZIP_RDONLY, &error);
    if (!archive) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
      names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_close(archive);
    return names;
  }
};

TEST_F(OneLanguageBuild, KeepsTheCataloguesOfTheLanguagesNotBuilt) {
  VoikkoSpeller probe;
  std::string error;
  const bool haveVoikko = probe.Open("libvoikko.so.1", "", error);
  // Dutch needs no voikko, so this half is checked before the skip on machines without the
  // library.
  BuildResult nl = BuildOne("nl");
  ASSERT_TRUE(nl.ok) << (nl.errors.empty() ? "" : nl.errors[0]);
  EXPECT_EQ(CatalogueNames(), (std::vector<std::string>{"chapters_nl.json"}));
  if (!haveVoikko) GTEST_SKIP() << error;
  BuildResult fi = BuildOne("fi");
  ASSERT_TRUE(fi.ok) << (fi.errors.empty() ? "" : fi.errors[0]);
  // In the game's language order, whichever was built last.
  EXPECT_EQ(CatalogueNames(), (std::vector<std::string>{"chapters_nl.json", "chapters_fi.json"}));
  // Rebuilding Dutch must replace its own entry in place: appending would give fi before nl, or nl
  // twice.
  BuildResult again = BuildOne("nl");
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(CatalogueNames(), (std::vector<std::string>{"chapters_nl.json", "chapters_fi.json"}));
  // The made-up word is not Finnish, so no level holds it.
  bool noted = std::any_of(fi.warnings.begin(), fi.warnings.end(),
                           [](const std::string& w) { return w.find("xqzzy") != std::string::npos; });
  EXPECT_TRUE(noted);
}

TEST_F(OneLanguageBuild, FinnishWithoutVoikkoFailsAndSaysWhy) {
  // The path lies in the test's own folder, where no such file was written, so the build fails
  // even where voikko is installed.
  BuildResult fi = BuildOne("fi", (root_ / "no-such-libvoikko.so.1").string());
  EXPECT_FALSE(fi.ok);
  ASSERT_FALSE(fi.errors.empty());
  EXPECT_NE(fi.errors[0].find("libvoikko"), std::string::npos) << fi.errors[0];
  // A failed language must leave no level file behind that the game could pick up.
  EXPECT_FALSE(fs::exists(root_ / "out/Data/Level/fi_level.bytes"));
}

}  // namespace
}  // namespace tavlo::contentgen
