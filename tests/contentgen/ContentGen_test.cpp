// Tests of the content builder: the archive writer, the level curve, the clue check and a whole
// build on a small input, which must give the same bytes twice.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Builder.h"
#include "Levels.h"
#include "Themes.h"
#include "Writers.h"
#include "support/TestSeed.h"

namespace tavlo::contentgen {
namespace {

namespace fs = std::filesystem;

std::string ReadEntry(const std::vector<uint8_t>& bytes, const char* password, bool& opened) {
  opened = false;
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    return {};
  }
  std::string text;
  zip_file_t* file = zip_fopen_index_encrypted(archive, 0, 0, password);
  if (file) {
    char buffer[4096];
    zip_int64_t n;
    bool failed = false;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    failed = n < 0;
    zip_fclose(file);
    opened = !failed;
  }
  zip_close(archive);
  return opened ? text : std::string();
}

TEST(ContentGenArchive, OpensOnlyWithItsPasswordAndRepeatsByteForByte) {
  const std::string text(5000, 'x');
  auto a = WriteZip({{"one.txt", text + "A"}, {"two.txt", "B"}}, "1234567890ab", 7);
  auto b = WriteZip({{"one.txt", text + "A"}, {"two.txt", "B"}}, "1234567890ab", 7);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, WriteZip({{"one.txt", text + "A"}, {"two.txt", "B"}}, "1234567890ab", 8));
  bool opened = false;
  EXPECT_EQ(ReadEntry(a, "1234567890ab", opened), text + "A");
  EXPECT_TRUE(opened);
  for (const char* wrong : {"1234567890ac", "0234567890ab", ""}) {
    ReadEntry(a, wrong, opened);
    EXPECT_FALSE(opened) << wrong;
  }
}

TEST(ContentGenCurve, StartsSmallAndGrowsToTheLargestBoards) {
  const LanguageRules& en = *FindLanguage("en");
  EXPECT_EQ(ShapeOf(1, 2000, en, false).exactLengths, (std::vector<int>{4, 4, 3}));
  EXPECT_EQ(ShapeOf(1, 2400, en, true).exactLengths, (std::vector<int>{3, 4, 3}));
  int lastWords = 0;
  for (int level : {2, 10, 60, 400, 1000, 1600, 2000}) {
    LevelShape s = ShapeOf(level, 2000, en, false);
    EXPECT_LE(s.maxLetters, 60) << level;
    EXPECT_GE(s.maxLetters, s.words * 3) << level;
    if (level <= 10) {
      EXPECT_LE(s.maxLength, 4) << level;
    }
    if (level % 5 != 0) {
      EXPECT_GE(s.words, lastWords) << level;
    }
    lastWords = s.words;
  }
  // Challenge boards for the daily draw: brought in over levels 101-300, never two words over the
  // largest board before.
  EXPECT_EQ(ShapeOf(105, 2000, en, false).words, 6);
  EXPECT_EQ(ShapeOf(170, 2000, en, false).words, 8);
  EXPECT_EQ(ShapeOf(235, 2000, en, false).words, 10);
  EXPECT_EQ(ShapeOf(2000, 2000, en, false).words, 10);
  // The words the curve leans to grow from four letters to about six.
  EXPECT_NEAR(ShapeOf(2, 2000, en, false).meanLength, 4.0, 0.1);
  EXPECT_GE(ShapeOf(1999, 2000, en, false).meanLength, 6.0);
  EXPECT_EQ(ShapeOf(1001, 2000, en, false).maxLength, 10);
}

TEST(ContentGenClue, RejectsCluesThatHoldTheAnswerOrAForm) {
  struct Case {
    const char* clue;
    const char* answer;
    bool givesAway;
  } cases[] = {
      {"A small domesticated cat", "cat", true},
      {"Small Cats of the house", "CAT", true},
      {"One who bakes bread", "bake", true},
      {"Baking in an oven", "bake", true},
      {"A plant that climbs", "ant", true},  // the letters are there, so the card would show them
      {"Sweet juicy gritty-textured fruit", "pear", false},
      {"The organ of sight", "eye", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ClueGivesAway(c.clue, c.answer), c.givesAway) << c.clue;
  EXPECT_EQ(MakeClue("cat", "feline mammal usually having thick soft fur"),
            "Feline mammal usually having thick soft fur");
  EXPECT_EQ(MakeClue("cat", "a cat; any domestic cat"), "");
}

TEST(ContentGenThemes, ReadsTriviaCluesAndLeavesOutWhatABoardCannotShow) {
  std::vector<std::string> errors;
  const auto specs = ParseTriviaSpecs(
      "# trivia themes\n"
      "== food | Fruits\n"
      "pear: Fruit with a narrow top\n"
      "\n"
      "plum: Small purple fruit that dries into a prune\n"
      "fig: Soft fruit (often dried)\n"
      "kiwi:\n"
      "lime: " +
          std::string(71, 'x') +
          "\n"
          "date: " +
          std::string(70, 'y') +
          "\n"
          "pear: A second clue\n"
          "doughnut/donut: Ring of fried dough\n"
          "fruity: Tasting of fruit\n"
          "== broken line\n"
          "lemon: Sour yellow fruit\n"
          "== animals | Farm\n"
          "cow: Gives milk\n",
      errors);
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].title, "Fruits");
  EXPECT_EQ(specs[0].family, "food");
  const std::map<std::string, std::string> clues = {{"pear", "Fruit with a narrow top"},
                                                    {"plum", "Small purple fruit that dries into a prune"},
                                                    {"date", std::string(70, 'y')},
                                                    {"doughnut/donut", "Ring of fried dough"},
                                                    {"fruity", "Tasting of fruit"}};
  EXPECT_EQ(specs[0].clues, clues);
  EXPECT_EQ(specs[1].title, "Farm");
  EXPECT_EQ(specs[1].clues.at("cow"), "Gives milk");
  // The bracketed, empty, too long and second clues and the bad theme line (its words go with it).
  EXPECT_EQ(errors.size(), 5u);

  WordFilter filter;
  filter.rules = FindLanguage("en");
  filter.common = {"pear", "plum", "date", "doughnut", "donut", "fruity", "cow", "milk"};
  filter.blocked = {"date"};
  errors.clear();
  const auto themes = BuildThemes(specs, nullptr, filter, 1, errors);
  ASSERT_EQ(themes.size(), 2u);
  std::map<std::string, ThemeWord> words;
  for (const auto& w : themes[0].words) words[w.word] = w;
  // DATE is blocked and FRUITY a form of the title word; the two forms of one word share a mark.
  EXPECT_EQ(words.size(), 4u);
  EXPECT_FALSE(words.count("DATE"));
  EXPECT_FALSE(words.count("FRUITY"));
  EXPECT_EQ(words["PEAR"].clue, "Fruit with a narrow top");
  EXPECT_EQ(words["PEAR"].variant, "");
  EXPECT_EQ(words["DONUT"].clue, "Ring of fried dough");
  EXPECT_EQ(words["DONUT"].variant, "DONUT/DOUGHNUT");
  EXPECT_EQ(words["DOUGHNUT"].variant, "DONUT/DOUGHNUT");
}

TEST(ContentGenThemes, TitleWordsAndTheirFormsAreNotAnswers) {
  struct Case {
    const char* title;
    const char* answer;
    bool form;
  } cases[] = {
      {"Fruits", "FRUIT", true},
      {"Fruits", "FRUITS", true},
      {"Big Cats and More", "CAT", true},
      {"Big Cats and More", "CATS", true},
      {"Big Cats and More", "CATFISH", false},
      {"At Sea", "SEA", true},
      {"At Sea", "SEAL", false},
      {"Baking Day", "BAKING", true},
      {"Baking Day", "BAKE", false},
      {"Farm Animals", "farm", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTitleForm(c.title, c.answer), c.form) << c.title << " / " << c.answer;
}

// Two themes of made-up words, three to eight letters, so many of each length that 300 levels
// need no word again soon.
std::vector<Theme> MadeUpThemes() {
  std::vector<Theme> themes;
  for (char family : {'F', 'G'}) {
    Theme t;
    t.family = family == 'F' ? "food" : "animals";
    t.title = std::string(1, family);
    for (int length = 3; length <= 8; ++length)
      for (int i = 0; i < 150; ++i) {
        ThemeWord w;
        w.word.assign(static_cast<size_t>(length), 'Q');
        w.word[0] = family;
        w.word[static_cast<size_t>(length) - 2] = static_cast<char>('A' + i % 26);
        w.word[static_cast<size_t>(length) - 1] = static_cast<char>('A' + i / 26);
        w.lemma = w.word;
        w.score = 1.0;
        t.words.push_back(w);
      }
    themes.push_back(t);
  }
  return themes;
}

TEST(ContentGenPlan, LayoutLoadCountsRepeatedLetters) {
  struct Case {
    std::vector<std::string> words;
    double load;
  } cases[] = {
      {{}, 0.0},           {{"ABC"}, 1.0}, {{"AAA"}, 3.0}, {{"AB", "AB"}, 2.0}, {{"ABBA", "CC"}, 2.0},
      {{"กิน", "กิน"}, 2.0},  // two clusters a word (กิ, น), each twice
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LayoutLoad(c.words), c.load) << ::testing::PrintToString(c.words);
}

// Boards of many repeated letters take the game's layout thousands of grids. Each theme here holds
// words of one letter repeated, scored above the others so that a plain choice takes them first,
// and many more words of varied letters: every board stays under the load cap all the same.
TEST(ContentGenPlan, KeepsBoardsOfRepeatedLettersUnderTheLoadCap) {
  std::vector<Theme> themes;
  for (char heavy : {'A', 'E'}) {
    Theme t;
    t.family = heavy == 'A' ? "food" : "animals";
    t.title = heavy == 'A' ? "F" : "G";
    for (int length = 3; length <= 8; ++length)
      for (int i = 0; i < 150; ++i) {
        ThemeWord w;
        if (i < 26) {
          w.word.assign(static_cast<size_t>(length) - 2, heavy);
          w.word += static_cast<char>('B' + i % 24);
          w.word += static_cast<char>(heavy == 'A' ? 'Y' : 'Z');
          w.score = 3.0;
          w.lemma = w.word;
          t.words.push_back(w);
          w = {};
        }
        for (int k = 0; k < length - 2; ++k)
          w.word += static_cast<char>('A' + (i * 7 + k * 5 + length * 3) % 26);
        w.word += static_cast<char>('A' + i % 26);
        w.word += static_cast<char>(heavy + 1 + i / 26);  // the two themes' words differ
        w.score = 1.0;
        w.lemma = w.word;
        t.words.push_back(w);
      }
    themes.push_back(t);
  }
  PlanRequest request;
  request.rules = FindLanguage("en");
  request.count = 300;
  request.series = {{300, "food"}};
  std::vector<PlannedLevel> planned;
  std::string error;
  ASSERT_TRUE(PlanLevels(request, themes, planned, error)) << error;
  ASSERT_EQ(planned.size(), 300u);
  int repeatedWords = 0;
  for (const auto& level : planned) {
    std::vector<std::string> words;
    for (const auto& w : level.words) {
      words.push_back(w.word);
      repeatedWords += w.word.find("AAA") != std::string::npos || w.word.find("EEE") != std::string::npos;
    }
    EXPECT_LE(LayoutLoad(words), kMaxLayoutLoad)
        << "level " << level.order << " " << ::testing::PrintToString(words);
  }
  EXPECT_GT(repeatedWords, 0);  // the heavy words are still used where a board has room for them
}

TEST(ContentGenPlan, ReplansLevelsTheLayoutFindsSlow) {
  const LanguageRules& en = *FindLanguage("en");
  const auto themes = MadeUpThemes();
  PlanRequest request;
  request.rules = &en;
  request.count = 300;
  request.series = {{300, "food"}};
  std::vector<PlannedLevel> plain, planned;
  std::string error;
  ASSERT_TRUE(PlanLevels(request, themes, plain, error)) << error;
  auto letters = [](const std::vector<PlannedLevel>& levels) {
    int most = 0;
    for (const auto& l : levels) most = std::max(most, l.letters());
    return most;
  };
  ASSERT_GT(letters(plain), 44);  // without the check the largest boards are bigger

  // Boards over 44 letters are "slow"; every level must be re-planned under that.
  int replanned = 0, overBudget = 0, calls = 0;
  request.layoutCost = [&](const PlannedLevel& level) {
    ++calls;
    EXPECT_GT(level.order, 1);  // level 1 has fixed lengths and is never re-planned
    return level.letters() > 44 ? 1000 : 10;
  };
  request.layoutBudget = 500;
  request.replanned = &replanned;
  request.overBudget = &overBudget;
  ASSERT_TRUE(PlanLevels(request, themes, planned, error)) << error;
  ASSERT_EQ(planned.size(), 300u);
  EXPECT_LE(letters(planned), 44);
  EXPECT_GT(replanned, 0);
  EXPECT_EQ(overBudget, 0);
  EXPECT_GE(calls, 299);
  // The letter cap is the first thing given up, not words: boards of 44 letters need no fewer.
  for (size_t i = 0; i < planned.size(); ++i) EXPECT_EQ(planned[i].words.size(), plain[i].words.size()) << i;

  // A budget no plan meets keeps the cheapest plan and counts the level.
  request.layoutCost = [](const PlannedLevel& level) { return 1000 + level.letters(); };
  replanned = overBudget = 0;
  ASSERT_TRUE(PlanLevels(request, themes, planned, error)) << error;
  EXPECT_EQ(overBudget, 299);
}

TEST(ContentGenPlan, TakesAnotherThemeWhenNoPlanOfALevelLaysOut) {
  // Theme H's boards never lay out within the probe's attempts; F and G's always do.
  std::vector<Theme> themes = MadeUpThemes();
  Theme hopeless = themes[0];
  hopeless.title = "H";
  for (ThemeWord& w : hopeless.words) w.word[0] = w.lemma[0] = 'H';
  themes.push_back(hopeless);
  const LanguageRules& en = *FindLanguage("en");
  PlanRequest request;
  request.rules = &en;
  request.count = 120;
  request.series = {{120, "food"}};
  int replanned = 0, overBudget = 0;
  request.layoutCost = [](const PlannedLevel& level) { return level.title == "H" ? INT32_MAX : 10; };
  request.layoutBudget = 300;
  request.replanned = &replanned;
  request.overBudget = &overBudget;
  std::vector<PlannedLevel> planned;
  std::string error;
  ASSERT_TRUE(PlanLevels(request, themes, planned, error)) << error;
  ASSERT_EQ(planned.size(), 120u);
  for (const auto& level : planned) {
    if (level.order > 1) {
      EXPECT_NE(level.title, "H") << "level " << level.order;
    }
  }
  EXPECT_EQ(overBudget, 0);
}

TEST(ContentGenPlan, KeepsThemesOfOnlyShortWordsOffTheSmallestBoards) {
  // Three-letter words alone make a nine-letter board on a three-word level, too small to lay out
  // with every check; two ordinary themes can fill those levels instead.
  auto theme = [](const std::string& title, int shortest, int longest) {
    Theme t;
    t.family = "food";
    t.title = title;
    for (int length = shortest; length <= longest; ++length)
      for (int i = 0; i < 20; ++i) {
        ThemeWord w;
        w.word = title + std::string(static_cast<size_t>(length) - 2, static_cast<char>('A' + i));
        w.lemma = w.word;
        w.score = 1.0;
        t.words.push_back(w);
      }
    return t;
  };
  const std::vector<Theme> themes = {theme("AA", 3, 3), theme("BB", 3, 5), theme("CC", 4, 5)};
  const LanguageRules& en = *FindLanguage("en");
  PlanRequest request;
  request.rules = &en;
  request.count = 60;
  request.series = {{60, "food"}};
  std::vector<PlannedLevel> planned;
  std::string error;
  ASSERT_TRUE(PlanLevels(request, themes, planned, error)) << error;
  bool shortThemeUsed = false;
  for (const auto& level : planned) {
    if (level.order == 1) continue;
    EXPECT_GE(level.letters(), 11) << "level " << level.order << " (" << level.title << ")";
    shortThemeUsed = shortThemeUsed || level.title == "AA";
  }
  EXPECT_TRUE(shortThemeUsed);  // still used where four words fill the board
}

// Forms of one word never share a board, marked or not, nor does a word inside another; words of
// one stem that are not forms of it still may.
TEST(ContentGenPlan, KeepsFormsOfOneWordOffOneBoard) {
  Theme theme;
  theme.family = "people";
  theme.title = "Manners";
  const std::vector<std::pair<const char*, const char*>> words = {{"THANKS", ""},
                                                                  {"THANKFUL", ""},
                                                                  {"SINGER", ""},
                                                                  {"SINGING", ""},
                                                                  {"COLOR", "COLOR/COLOUR"},
                                                                  {"COLOUR", "COLOR/COLOUR"},
                                                                  {"BAKE", ""},
                                                                  {"BAKERY", ""},
                                                                  {"PLEASE", ""},
                                                                  {"SORRY", ""},
                                                                  {"HELLO", ""},
                                                                  {"WAVE", ""},
                                                                  {"BOW", ""},
                                                                  {"NOD", ""}};
  for (const auto& [word, variant] : words) {
    ThemeWord w;
    w.word = word;
    w.lemma = word;
    w.variant = variant;
    w.score = 1;
    theme.words.push_back(w);
  }
  const LanguageRules& en = *FindLanguage("en");
  PlanRequest request;
  request.rules = &en;
  request.count = 40;
  request.series = {{40, "people"}};
  request.seed = tavlo::testing::TestSeed();
  std::vector<PlannedLevel> planned;
  std::string error;
  Theme again = theme;  // a level never takes the theme of the level before
  again.title = "Greetings";
  ASSERT_TRUE(PlanLevels(request, {theme, again}, planned, error)) << "error: " << error;
  const std::vector<std::pair<std::string, std::string>> apart = {
      {"THANKS", "THANKFUL"}, {"SINGER", "SINGING"}, {"COLOR", "COLOUR"}, {"BAKE", "BAKERY"}};
  for (const auto& level : planned) {
    if (level.order == 1) continue;  // the tutorial's fixed lengths
    std::set<std::string> board;
    for (const auto& w : level.words) board.insert(w.word);
    for (const auto& [one, other] : apart)
      EXPECT_FALSE(board.count(one) && board.count(other))
          << "level " << level.order << ": " << one << ", " << other;
  }
}

// A small language built from hand-written themes and a small word list in a temporary folder.
class SmallBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tavlo-contentgen-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "de");
    fs::create_directories(root_ / "dict");
    Write("data/families.txt",
          "food | F39C4B | 7A3E12 | FFE3C2 | F7A66B | FFF6E8 | 0\n"
          "animals | 8BBF5A | 3B5A1E | E4F2C9 | 9CCB6B | F6FBEA | 1\n");
    Write("data/de/themes.txt",
          "food | Obst | "
          "apfel,birne,pflaume,kiwi,feige,dattel,melone,kirsche,traube,zitrone,banane,mango,nuss\n"
          "animals | Tiere | hund,katze,maus,pferd,kuh,schaf,ziege,esel,fuchs,hase,igel,wolf\n"
          "food | Gemüse | lauch,kohl,bohne,erbse,gurke,rübe,möhre,mais,salat,zwiebel,kresse,spinat,kraut\n");
    Write("data/de/chapters.txt", "Anfang\nMitte\n");
    Write("data/de/series.txt", "food | Markt\nanimals | Hof\n");
    Write("data/de/blocklist.txt", "mist\n");
    Write(
        "dict/ngerman",
        "Apfel\nBirne\nPflaume\nKiwi\nFeige\nDattel\nMelone\nKirsche\nTraube\nZitrone\nHund\nKatze\nMaus\n"
        "Pferd\nKuh\nSchaf\nZiege\nEsel\nFuchs\nHase\nIgel\nWolf\nLauch\nKohl\nBohne\nErbse\nGurke\nRübe\n"
        "Möhre\nMais\nSalat\nZwiebel\nBanane\nMango\nNuss\nKresse\nSpinat\nKraut\nmist\nlaufen\nrot\nx1y\n");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  BuildResult BuildInto(const std::string& out) {
    BuildOptions options;
    options.dataDir = (root_ / "data").string();
    options.outDir = (root_ / out).string();
    options.dictDir = (root_ / "dict").string();
    options.password = "1234567890ab";
    options.languages = {"de"};
    options.levelCount = 30;
    return Build(options);
  }
  std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(root_ / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path root_;
};

TEST_F(SmallBuild, SameInputGivesByteIdenticalOutput) {
  BuildResult first = BuildInto("a"), second = BuildInto("b");
  ASSERT_TRUE(first.ok) << (first.errors.empty() ? "" : first.errors[0]);
  ASSERT_TRUE(second.ok);
  ASSERT_EQ(first.files.size(), second.files.size());
  for (const BuildFile& f : first.files) {
    auto a = Bytes("a/" + f.path), b = Bytes("b/" + f.path);
    EXPECT_FALSE(a.empty()) << f.path;
    EXPECT_EQ(a, b) << f.path;
  }
}

// Languages build side by side; the archives they share (the catalogue) and their own must come out the
// same whatever the number of workers.
TEST_F(SmallBuild, LanguagesBuiltSideBySideGiveTheSameFilesAsOneAtATime) {
  fs::create_directories(root_ / "data" / "da");
  Write("data/da/themes.txt",
        "food | Frugt | æble,pære,blomme,kiwi,figen,dadel,melon,drue,citron,banan,mango,nød,ost,brød\n"
        "animals | Dyr | hund,kat,mus,hest,ged,æsel,ræv,hare,ulv,får,gris,and,ugle\n");
  Write("data/da/chapters.txt", "Start\nMidte\n");
  Write("data/da/series.txt", "food | Torv\nanimals | Gård\n");
  Write("data/da/blocklist.txt", "");
  Write("dict/danish",
        "æble\npære\nblomme\nkiwi\nfigen\ndadel\nmelon\ndrue\ncitron\nbanan\nmango\nnød\nost\nbrød\nhund\n"
        "kat\nmus\nhest\nged\næsel\nræv\nhare\nulv\nfår\ngris\nand\nugle\nløbe\nrød\n");
  auto build = [&](const std::string& out, int jobs) {
    BuildOptions options;
    options.dataDir = (root_ / "data").string();
    options.outDir = (root_ / out).string();
    options.dictDir = (root_ / "dict").string();
    options.password = "1234567890ab";
    options.languages = {"de", "da"};
    options.levelCount = 30;
    options.jobs = jobs;
    return Build(options);
  };
  const BuildResult one = build("one", 1), two = build("two", 2);
  ASSERT_TRUE(one.ok) << (one.errors.empty() ? "" : one.errors[0]);
  ASSERT_TRUE(two.ok) << (two.errors.empty() ? "" : two.errors[0]);
  ASSERT_EQ(one.files.size(), two.files.size());
  bool sawDanish = false;
  for (size_t i = 0; i < one.files.size(); ++i) {
    EXPECT_EQ(one.files[i].path, two.files[i].path) << "files are listed in language order";
    auto a = Bytes("one/" + one.files[i].path), b = Bytes("two/" + one.files[i].path);
    EXPECT_FALSE(a.empty()) << one.files[i].path;
    EXPECT_EQ(a, b) << one.files[i].path;
    sawDanish = sawDanish || one.files[i].path == "Data/Level/da_level.bytes";
  }
  EXPECT_TRUE(sawDanish);
  EXPECT_EQ(one.warnings, two.warnings);
}

TEST_F(SmallBuild, WritesThemedLevelsAndACoveringCatalogue) {
  BuildResult result = BuildInto("a");
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  bool opened = false;
  std::string levels = ReadEntry(Bytes("a/Data/Level/de_level.bytes"), "1234567890ab", opened);
  ASSERT_TRUE(opened);
  std::istringstream in(levels);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    ++count;
    ASSERT_NE(line.find('#'), std::string::npos) << line;
    std::string title = line.substr(line.find('#') + 1);
    EXPECT_TRUE(title == "Obst" || title == "Tiere" || title == "Gemüse") << title;
    if (count == 1) {
      // German level 1: five, five and four letters.
      std::vector<size_t> lengths;
      std::istringstream words(line.substr(0, line.find('#')));
      std::string w;
      while (std::getline(words, w, ';')) lengths.push_back(FromUtf8(w).size());
      EXPECT_EQ(lengths, (std::vector<size_t>{5, 5, 4})) << line;
    }
  }
  EXPECT_EQ(count, 30);
  std::string catalogue = ReadEntry(Bytes("a/Data/chapters.bytes"), "1234567890ab", opened);
  ASSERT_TRUE(opened);
  // Series of 20 levels, the last one cut to what is left: exactly the 30 levels.
  EXPECT_NE(catalogue.find("\"levels\": 20"), std::string::npos);
  EXPECT_NE(catalogue.find("\"levels\": 10"), std::string::npos);
  std::string dict = ReadEntry(Bytes("a/Data/Bonus/de_dict.bytes"), "1234567890ab", opened);
  // Lower case outside English; the block list and non-letters stay out.
  EXPECT_NE(dict.find("laufen\n"), std::string::npos);
  EXPECT_EQ(dict.find("mist"), std::string::npos);
  EXPECT_EQ(dict.find("x1y"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ / "a" / "bg" / "food.png"));
}

}  // namespace
}  // namespace tavlo::contentgen
