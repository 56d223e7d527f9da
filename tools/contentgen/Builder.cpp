// The content build: every language's levels, catalogue, dictionaries and meanings into assets/.
#include "Builder.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "LayoutProbe.h"
#include "Levels.h"
#include "Rules.h"
#include "Sources.h"
#include "Themes.h"
#include "Voikko.h"
#include "Writers.h"
#include "platform/core/Files.h"

namespace tavlo::contentgen {

namespace fs = std::filesystem;

namespace {

// Splits a hand-written text file into its meaningful lines. Everything from the first '#' is
// dropped, then trailing blanks and a Windows '\r', then leading blanks; a line with nothing left
// is skipped. So "  sea 4 # note" comes out as "sea 4", and no value in these files can hold a
// '#'. The parsers below rely on a returned line being neither empty nor padded.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // find gives npos when there is no '#', and substr then keeps the whole line.
    line = line.substr(0, line.find('#'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
      line.pop_back();
    size_t a = line.find_first_not_of(" \t");
    if (a != std::string::npos) out.push_back(line.substr(a));
  }
  return out;
}

// Cuts at the first bar, so a later bar stays in the second part: "sea | Deep | Blue" gives "sea"
// and "Deep | Blue". A line without a bar comes back whole as the second part, with an empty first
// part.
std::pair<std::string, std::string> SplitBar(const std::string& line) {
  size_t bar = line.find('|');
  if (bar == std::string::npos) return {"", line};
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
  };
  return {trim(line.substr(0, bar)), trim(line.substr(bar + 1))};
}

// Creates the folders on the way and replaces the old contents in full. Binary mode matters
// because the archives and images must reach the disk byte for byte, without newline translation.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// Expects text that has passed IsHex6: stoul throws when it finds no hex digit. Six digits always
// fit in 32 bits.
uint32_t ParseHex(const std::string& s) { return static_cast<uint32_t>(std::stoul(s, nullptr, 16)); }

// regex_match has to cover the whole string, so "1A2b3C" passes while "1A2B" and "1A2B3C4D" do
// not. A leading '#' cannot occur, as Lines cuts the line there.
bool IsHex6(const std::string& s) { return std::regex_match(s, std::regex("[0-9A-Fa-f]{6}")); }

// Per-language settings of data/<code>/language.txt: "key value" lines.
std::map<std::string, std::string> ReadSettings(const fs::path& path) {
  std::map<std::string, std::string> out;
  const std::optional<std::string> text = ReadFileText(path);
  if (!text) return out;
  // The key ends at the first space and the value starts at the next non-space, so "series_levels
  // 20" gives "series_levels" and "20". Lines has already stripped trailing blanks, so a line
  // holding a space always has a value after it. A word alone on its line is ignored, and a
  // repeated key takes its last value.
  for (const auto& line : Lines(*text)) {
    size_t space = line.find(' ');
    if (space != std::string::npos)
      out[line.substr(0, space)] = line.substr(line.find_first_not_of(' ', space));
  }
  return out;
}

// Builds the one-line summary shown beside a level file in the build's file list.
std::string Describe(const std::vector<PlannedLevel>& levels) {
  size_t words = 0;
  int minLetters = INT32_MAX, maxLetters = 0, tenPlus = 0;
  for (const auto& l : levels) {
    words += l.words.size();
    minLetters = std::min(minLetters, l.letters());
    maxLetters = std::max(maxLetters, l.letters());
    if (l.order > 100 && l.words.size() >= 10) ++tenPlus;
  }
  // With no levels minLetters still holds its INT32_MAX start value, so 0 is printed in its place.
  return std::to_string(levels.size()) + " levels, " + std::to_string(words) + " words, " +
         std::to_string(levels.empty() ? 0 : minLetters) + "-" + std::to_string(maxLetters) + " letters, " +
         std::to_string(tenPlus) + " beyond 100 with 10+ words";
}

// The longest word length L such that the words of at most L letters are no more than `cap`.
int LongestWithin(const std::vector<std::string>& words, size_t cap) {
  // The ordered map makes the loop below go from the shortest length to the longest. With 30 words
  // of 3 letters, 50 of 4 and 40 of 5 and a cap of 100, the total runs 30, 80, and 120 would pass
  // the cap, so the answer is 4. A length is taken whole or not at all; if even the shortest does
  // not fit, the result is 0.
  std::map<int, size_t> byLength;
  for (const auto& w : words) byLength[LetterCount(w)]++;
  int longest = 0;
  size_t total = 0;
  for (const auto& [length, n] : byLength) {
    if (total + n > cap) break;
    total += n;
    longest = length;
  }
  return longest;
}

// Every entry of an existing archive (the catalogues of the languages not built this time); empty
// when there is no archive or it does not open with `password`.
std::vector<ZipEntry> ReadArchiveEntries(const fs::path& path, const std::string& password,
                                         std::string& error) {
  std::vector<ZipEntry> out;
  // A file that cannot be read leaves `error` untouched, so a first build into an empty folder
  // gives no warning. The other failures below set it.
  const std::optional<std::string> bytes = ReadFileText(path);
  if (!bytes) return out;
  zip_error_t zerror;
  zip_error_init(&zerror);
  // The zero tells libzip not to take over the buffer. The archive reads straight from `bytes`,
  // which therefore has to stay alive and unchanged until zip_close.
  zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &zerror);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
  if (!archive) {
    // zip_open_from_source takes ownership of the source only when it succeeds; after a failure it
    // is still ours to free. On success zip_close releases it.
    if (source) zip_source_free(source);
    error = path.string() + " is not a readable archive; its other catalogues are lost";
    zip_error_fini(&zerror);
    return out;
  }
  zip_error_fini(&zerror);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, password.c_str());
    if (!name || !file) {
      error =
          path.string() + ": an entry does not open with the archive password; its other catalogues are lost";
      // All or nothing: the entries read so far are dropped too, so the caller never gets part of
      // an archive. The break still leads to zip_close.
      out.clear();
      break;
    }
    ZipEntry entry{name, {}};
    char buffer[1 << 14];
    zip_int64_t n;
    // zip_fread gives the number of bytes read, 0 at the end of the entry and a negative value on
    // failure. The loop stops on both of the last two, and the check after it tells them apart.
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
      entry.data.append(buffer, static_cast<size_t>(n));
    zip_fclose(file);
    if (n < 0) {
      error = path.string() + ": entry " + entry.name + " is damaged; its other catalogues are lost";
      out.clear();
      break;
    }
    out.push_back(std::move(entry));
  }
  zip_close(archive);
  return out;
}

}  // namespace

// Returns the password from the settings file, or an empty string with `error` set. Build takes
// the empty string as the sign of failure, so each failing path here must fill in `error`.
std::string ReadArchivePassword(const std::string& settingsPath, std::string& error) {
  const std::optional<std::string> text = ReadFileText(settingsPath);
  if (!text) {
    error = "cannot read " + settingsPath;
    return {};
  }
  // With exceptions turned off, malformed JSON parses to a discarded value. That is not an object,
  // so it ends in the same message as a missing key.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("archivePassword") || !doc["archivePassword"].is_string()) {
    error = settingsPath + " has no \"archivePassword\"";
    return {};
  }
  std::string password = doc["archivePassword"].get<std::string>();
  if (!std::regex_match(password, std::regex("[0-9]{10}[a-z]{2}"))) {
    error = "the archive password in " + settingsPath + " is not ten digits and two lower-case letters";
    return {};
  }
  return password;
}

namespace {

// What every language's build reads: the options and what the build read once for all languages.
struct LanguageInputs {
  // The references point at locals of Build, which joins its worker threads before it returns;
  // nothing may hold on to them longer than that. They are const because several threads read them
  // at once.
  const BuildOptions& options;
  const fs::path& data;
  const fs::path& out;
  const std::string& password;
  uint64_t seed;
  // Null when the layout budget is zero or less; the planner then gets no cost function.
  const LayoutProbe* probe;
  const std::vector<Family>& families;
  const WordNet& wordnet;
  const SourceDirs& dirs;
  std::function<void(const std::string&)> say;  // safe to call from any language's thread
};

// What one language's build gives: its errors, warnings and files, and its part of the shared archives.
struct LanguageOutput {
  BuildResult result;
  std::vector<ZipEntry> catalogues;
  std::vector<MeaningRequest> meaningWords;  // each lemma once, in the order the language found them
  std::set<std::string> familiesUsed;
  LanguageOutput() = default;
  // A build that stopped early gives only what it had to say.
  LanguageOutput(BuildResult stopped) : result(std::move(stopped)) {}  // NOLINT: the early returns
};

// Gives the position of the first family with this id, or -1. Callers that use the result directly
// as an index must hold an id already known to be in the list.
int FamilyIndex(const std::vector<Family>& families, const std::string& id) {
  for (size_t i = 0; i < families.size(); ++i)
    if (families[i].id == id) return static_cast<int>(i);
  return -1;
}

// One language's levels, trivia levels, catalogue, bonus dictionary and meaning words. It reads only its
// inputs and writes only its own files, so the languages build side by side.
LanguageOutput BuildLanguage(const LanguageRules* rules, const LanguageInputs& in) {
  const BuildOptions& options = in.options;
  const fs::path& data = in.data;
  const fs::path& out = in.out;
  const std::string& password = in.password;
  const uint64_t seed = in.seed;
  const LayoutProbe* probe = in.probe;
  const std::vector<Family>& families = in.families;
  const WordNet& wordnet = in.wordnet;
  const SourceDirs& dirs = in.dirs;
  const auto& say = in.say;
  auto familyIndex = [&families](const std::string& id) { return FamilyIndex(families, id); };
  BuildResult result;
  std::vector<ZipEntry> catalogues;
  std::vector<MeaningRequest> meaningWords;
  std::set<std::string> meaningSeen;
  std::set<std::string> familiesUsed;

  const std::string& code = rules->code;
  const fs::path langDir = data / code;
  auto settings = ReadSettings(langDir / "language.txt");
  say(code + ": reading word lists");
  // The base filter. The answer, trivia and bonus filters are all copies of it, so its block list
  // and speller must be in place before the first copy is made.
  WordFilter filter;
  filter.rules = rules;
  filter.blocked = ParseWordSet(ReadFileText(langDir / "blocklist.txt").value_or(""));
  for (const auto& source : rules->answerLists) {
    std::string error;
    const bool plainList = source.kind == WordSourceKind::List;
    // Where capitals mark names, a word is kept exactly as listed. Elsewhere it is stored in lower
    // case, and one with a capital is accepted from a plain list only: "Haus" in such a list
    // becomes "haus", while the same spelling in another kind of source is skipped.
    auto take = [&](const std::string& w) {
      if (rules->capitalsMarkNames) {
        filter.common.insert(w);
        return;
      }
      std::string lower = ToUtf8(ToLower(FromUtf8(w)));
      // Word lists capitalise German nouns; the dictionaries capitalise only names.
      if (plainList || lower == w) filter.common.insert(std::move(lower));
    };
    // A failing answer list ends the language, unlike a failing bonus list further down, which
    // costs only a warning.
    if (!ForEachSourceWord(source, dirs, take, error)) {
      result.errors.push_back(code + ": " + error + " (run scripts/setup)");
      return result;
    }
  }
  std::shared_ptr<VoikkoSpeller> speller;
  if (rules->voikko) {
    speller = std::make_shared<VoikkoSpeller>();
    std::string error;
    if (!speller->Open(options.voikkoLibrary, options.voikkoDictionary, error)) {
      result.errors.push_back(code + ": " + error);
      return result;
    }
    // The lambda holds the shared pointer by value, so the speller lives as long as any copy of
    // the filter does.
    filter.spell = [speller](const std::string& w) { return speller->Accepts(w); };
  }
  const std::string themeText = ReadFileText(langDir / "themes.txt").value_or("");
  std::vector<std::string> themeErrors;
  // Problems found in single themes gather in themeErrors and become warnings further down. Only
  // an unknown family or a lack of usable themes ends the build of this language.
  auto specs = ParseThemeSpecs(themeText, themeErrors);
  say(code + ": building " + std::to_string(specs.size()) + " themes");
  // The family-safety list keeps its words off the boards; unlike the block list they stay bonus words.
  WordFilter answerFilter = filter;
  for (const auto& w : ParseWordSet(ReadFileText(langDir / "blocked.txt").value_or("")))
    answerFilter.blocked.insert(w);
  // Where a capital marks a name (English), the hand-written lists are the source of theme members
  // and the word lists only check that a word is one: any list of the language may hold it, in
  // lower case for the levels, in any case for trivia (a country or a composer is good trivia).
  WordFilter triviaFilter = answerFilter;
  if (rules->capitalsMarkNames) {
    for (const auto& source : rules->bonusLists) {
      std::string sourceError;
      // "river" is added to both filters. "London" differs from its lower-case form, so only the
      // trivia filter gets it, as "london".
      auto take = [&](const std::string& listed) {
        std::string lower = ToUtf8(ToLower(FromUtf8(listed)));
        if (lower == listed) answerFilter.common.insert(lower);
        triviaFilter.common.insert(std::move(lower));
      };
      if (!ForEachSourceWord(source, dirs, take, sourceError, static_cast<size_t>(answerFilter.maxLength)))
        result.warnings.push_back(code + ": " + sourceError);
    }
  }
  auto themes = BuildThemes(specs, rules->wordnetThemes ? &wordnet : nullptr, answerFilter, 8, themeErrors);
  // Trivia themes of their own with a clue per word, where the language has them.
  std::vector<Theme> triviaThemes;
  if (const auto triviaText = ReadFileText(langDir / "trivia.txt")) {
    auto triviaSpecs = ParseTriviaSpecs(*triviaText, themeErrors);
    say(code + ": building " + std::to_string(triviaSpecs.size()) + " trivia themes");
    triviaThemes = BuildThemes(triviaSpecs, nullptr, triviaFilter, 8, themeErrors);
    if (triviaThemes.empty()) {
      result.errors.push_back(code + ": no usable trivia theme in trivia.txt");
      return result;
    }
  }
  for (auto& e : themeErrors) result.warnings.push_back(code + ": " + e);
  // Every theme of both kinds must name a known family. Together with the check for an empty theme
  // list below, this guarantees that the rotation built from the themes has at least one entry,
  // which seriesFor needs when it takes a remainder by its size.
  for (const auto* list : {&themes, &triviaThemes})
    for (const auto& t : *list)
      if (familyIndex(t.family) < 0) {
        result.errors.push_back(code + ": theme '" + t.title + "' names unknown family '" + t.family + "'");
        return result;
      }
  if (themes.empty()) {
    result.errors.push_back(code + ": no usable theme");
    return result;
  }

  const int seriesLevels =
      settings.count("series_levels") ? std::atoi(settings["series_levels"].c_str()) : 20;
  const int seriesPerChapter =
      settings.count("series_per_chapter") ? std::atoi(settings["series_per_chapter"].c_str()) : 5;
  // A positive count in the options overrides the language's own number, here and for trivia.
  const int count = options.levelCount > 0 ? options.levelCount : rules->maxLevel;
  const int triviaCount = options.triviaCount > 0 ? options.triviaCount : rules->triviaLevels;

  // Series families: a rotation over the families that have themes, starting with level 1's.
  std::vector<std::string> rotation;
  for (const Family& f : families)
    if (std::any_of(themes.begin(), themes.end(), [&](const Theme& t) { return t.family == f.id; }))
      rotation.push_back(f.id);
  // Cuts a number of levels into series and gives each the next family of the rotation. For 50
  // levels in series of 20 the sizes are 20, 20 and 10, so they add up to exactly the level count.
  // With the rotation a, b, c and the first family b, the series get b, c and a.
  auto seriesFor = [&](int levels, const std::string& firstFamily) {
    std::vector<SeriesPlan> plan;
    size_t start = std::find(rotation.begin(), rotation.end(), firstFamily) - rotation.begin();
    // A family that is not in the rotation gives the end position, and the series then start with
    // the first family.
    if (start >= rotation.size()) start = 0;
    for (int first = 1, s = 0; first <= levels; first += seriesLevels, ++s)
      plan.push_back({std::min(seriesLevels, levels - first + 1), rotation[(start + s) % rotation.size()]});
    return plan;
  };
  // A title that no normal theme carries, including a missing setting, falls back to the family of
  // the first theme. A title found only among the trivia themes does so as well.
  auto familyOfTitle = [&](const std::string& title) -> std::string {
    for (const auto& t : themes)
      if (t.title == title) return t.family;
    return themes.front().family;
  };

  PlanRequest request;
  request.rules = rules;
  request.count = count;
  // Mixing in the language code gives each language a seed of its own from the one build seed. The
  // value of std::hash belongs to the standard library in use, so the mixed seed does too.
  request.seed = seed ^ std::hash<std::string>{}(code);
  request.levelOneTheme = settings["level_one_theme"];
  if (const auto commonText = ReadFileText(langDir / "common.txt"))
    for (const auto& w : ParseWordSet(*commonText)) request.common.insert(ToUtf8(ToUpper(FromUtf8(w))));
  request.series = seriesFor(count, familyOfTitle(request.levelOneTheme));
  int replanned = 0, overBudget = 0;
  // The planner reports through pointers to these two counters. The trivia request below is a copy
  // and points at the same two, which is why layoutNote sets them back to zero after each report.
  if (probe) {
    request.layoutCost = [&](const PlannedLevel& level) { return probe->Attempts(level); };
    request.layoutBudget = options.layoutBudget;
    request.replanned = &replanned;
    request.overBudget = &overBudget;
  }
  auto layoutNote = [&](const std::string& what) {
    if (!probe) return;
    result.warnings.push_back(code + " " + what + ": " + std::to_string(replanned) +
                              " levels re-planned for a quicker layout, " + std::to_string(overBudget) +
                              " still over " + std::to_string(options.layoutBudget) + " attempts");
    replanned = overBudget = 0;
  };
  std::vector<PlannedLevel> levels;
  std::string error;
  say(code + ": planning " + std::to_string(count) + " levels");
  if (!PlanLevels(request, themes, levels, error)) {
    result.errors.push_back(code + ": " + error);
    return result;
  }
  layoutNote("levels");
  {
    const std::string name = code + "_level";
    // Each kind of archive adds its own offset to the build seed: 1 for levels, 2 for trivia, 3
    // for the bonus dictionary, 4 for the catalogues and 5 for the meanings. The file on disk ends
    // in .bytes, while the entry inside keeps its .txt or .json name.
    auto zip = WriteZip({{name + ".txt", NormalLevelText(levels)}}, password, seed + 1);
    WriteFile(out / "Data/Level" / (name + ".bytes"), zip.data(), zip.size());
    result.files.push_back({"Data/Level/" + name + ".bytes", zip.size(), Describe(levels)});
  }
  if (triviaCount > 0) {
    // Starts from the normal request to keep its rules, common words and layout budget, then
    // replaces what differs. The series must be worked out again because they have to add up to
    // the trivia count.
    PlanRequest trivia = request;
    trivia.trivia = true;
    trivia.count = triviaCount;
    // The count check comes first because operator[] would add an empty value for a missing key
    // and hide the fallback to the normal first theme.
    trivia.levelOneTheme =
        settings.count("trivia_level_one_theme") ? settings["trivia_level_one_theme"] : request.levelOneTheme;
    trivia.series = seriesFor(triviaCount, familyOfTitle(trivia.levelOneTheme));
    trivia.seed = request.seed + 7;
    std::vector<PlannedLevel> triviaLevels;
    say(code + ": planning " + std::to_string(triviaCount) + " trivia levels");
    // A language without a trivia.txt plans its trivia levels from the normal themes.
    if (!PlanLevels(trivia, triviaThemes.empty() ? themes : triviaThemes, triviaLevels, error)) {
      result.errors.push_back(code + " trivia: " + error);
      return result;
    }
    layoutNote("trivia levels");
    const std::string name = code + "_level_Trivia";
    auto zip = WriteZip({{name + ".json", TriviaLevelJson(triviaLevels)}}, password, seed + 2);
    WriteFile(out / "Data/Level" / (name + ".bytes"), zip.data(), zip.size());
    result.files.push_back({"Data/Level/" + name + ".bytes", zip.size(), Describe(triviaLevels)});
  }

  // The catalogue: chapters of several series, covering exactly the level list.
  auto chapterNames = Lines(ReadFileText(langDir / "chapters.txt").value_or(""));
  const std::string seriesText = ReadFileText(langDir / "series.txt").value_or("");
  std::map<std::string, std::vector<std::string>> seriesNames;
  // Each line is "family | name". A family may have several lines, and their order in the file is
  // the order in which the names are used.
  for (const auto& line : Lines(seriesText)) {
    auto [family, name] = SplitBar(line);
    seriesNames[family].push_back(name);
  }
  std::map<std::string, size_t> seriesUsed;
  nlohmann::ordered_json catalogue = nlohmann::ordered_json::array();
  // The catalogue is built from the same series plan the levels were planned with, so the two
  // cannot disagree on how many levels a series has.
  const auto& plan = request.series;
  static const char* kRoman[] = {"", " II", " III", " IV", " V", " VI", " VII", " VIII", " IX", " X"};
  // Only the inner loop moves `s` on, so each pass of the outer loop makes one chapter from the
  // next few series. Twelve series at five per chapter give chapters of 5, 5 and 2.
  for (size_t s = 0, chapter = 0; s < plan.size(); ++chapter) {
    nlohmann::ordered_json c;
    c["package_name"] =
        chapter < chapterNames.size() ? chapterNames[chapter] : "Chapter " + std::to_string(chapter + 1);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int k = 0; k < seriesPerChapter && s < plan.size(); ++k, ++s) {
      // The family came from the rotation, which was filled from this same list, so the index is
      // never -1.
      const Family& f = families[familyIndex(plan[s].family)];
      const auto& names = seriesNames[f.id];
      size_t use = seriesUsed[f.id]++;
      // A family's names are used in turn, and each further round adds a numeral. With the names
      // Tide and Reef, uses 0 to 4 give Tide, Reef, Tide II, Reef II and Tide III. From the tenth
      // round on the numeral stays at X. A family without names shows its id, which also avoids a
      // remainder by zero.
      std::string name = names.empty() ? f.id : names[use % names.size()];
      if (!names.empty() && use / names.size() > 0) name += kRoman[std::min<size_t>(9, use / names.size())];
      // ordered_json writes the keys in the order they are set here. "levels" is the number of
      // levels in the series, not a level number, so a series' place in the level list follows
      // from the ones before it.
      nlohmann::ordered_json series;
      series["digit_color"] = f.digit;
      series["levels"] = plan[s].levels;
      series["name"] = name;
      // This must match the image name Build writes to bg/; adding the family to familiesUsed
      // below is what gets that image drawn.
      series["bgimg"] = f.id + ".png";
      series["fill_color"] = f.fill;
      list.push_back(std::move(series));
      familiesUsed.insert(f.id);
    }
    c["chapters"] = std::move(list);
    catalogue.push_back(std::move(c));
  }
  // Build compares and sorts catalogues by this exact entry name, so a change to its form must be
  // made there too.
  catalogues.push_back({"chapters_" + code + ".json", catalogue.dump(1, '\t')});

  // The bonus dictionary: every listed word the filter accepts, every theme word and every answer word.
  say(code + ": building the bonus dictionary");
  std::vector<std::string> bonusWords;
  // Copied from the base filter rather than answerFilter, so the words of blocked.txt can still
  // count as bonus words. The answer-list words are cleared out because the bonus dictionary draws
  // on lists of its own.
  WordFilter bonusFilter = filter;
  bonusFilter.common.clear();
  bonusFilter.maxLength = rules->bonusMaxLength;
  {
    std::unordered_set<std::string> seen;
    for (const auto& source : rules->bonusLists) {
      std::string sourceError;
      const bool plainList = source.kind == WordSourceKind::List;
      auto take = [&](const std::string& listed) {
        // Repeats are skipped by their listed spelling before the costlier filtering, so the first
        // list holding a spelling decides on it. "Haus" and "haus" count as two spellings here and
        // may both yield "haus"; the sort and unique below remove that repeat.
        if (!seen.insert(listed).second) return;
        const std::string w = rules->capitalsMarkNames ? listed : ToUtf8(ToLower(FromUtf8(listed)));
        if (!plainList && !rules->capitalsMarkNames && w != listed) return;  // a name
        std::string upper;
        if (bonusFilter.Accept(w, upper)) bonusWords.push_back(rules->bonusUpperCase ? upper : w);
      };
      // A missing larger list only makes the dictionary smaller.
      if (!ForEachSourceWord(source, dirs, take, sourceError, static_cast<size_t>(rules->bonusMaxLength)))
        result.warnings.push_back(code + ": " + sourceError);
    }
  }
  std::set<std::string> answers;
  for (const auto& l : levels)
    for (const auto& w : l.words) answers.insert(w.word);
  std::vector<std::string> kept;  // theme and answer words: never dropped by the cap
  for (const auto& t : themes)
    for (const auto& w : t.words) kept.push_back(w.word);
  for (const auto& w : answers) kept.push_back(w);
  // The kept words must have the same case as bonusWords, or the last unique would leave the same
  // word in twice.
  for (auto& w : kept) w = rules->bonusUpperCase ? w : ToUtf8(ToLower(FromUtf8(w)));
  // Repeats go before the cap is checked, so that it counts distinct words. unique removes only
  // neighbours that are equal, hence the sort.
  std::sort(bonusWords.begin(), bonusWords.end());
  bonusWords.erase(std::unique(bonusWords.begin(), bonusWords.end()), bonusWords.end());
  // A cap of zero means no limit. The cut goes by length rather than by single words: either all
  // the words of a length stay or none do.
  if (rules->bonusCap > 0 && bonusWords.size() > rules->bonusCap) {
    const size_t before = bonusWords.size();
    const int longest = LongestWithin(bonusWords, rules->bonusCap);
    bonusWords.erase(std::remove_if(bonusWords.begin(), bonusWords.end(),
                                    [&](const std::string& w) { return LetterCount(w) > longest; }),
                     bonusWords.end());
    result.warnings.push_back(code + ": bonus dictionary cut from " + std::to_string(before) + " to " +
                              std::to_string(bonusWords.size()) + " words of at most " +
                              std::to_string(longest) + " letters");
  }
  // Added only after the cut, so a long theme or answer word survives it. The finished dictionary
  // may therefore hold more words than the cap, and more than the warning above reports.
  bonusWords.insert(bonusWords.end(), kept.begin(), kept.end());
  std::sort(bonusWords.begin(), bonusWords.end());
  bonusWords.erase(std::unique(bonusWords.begin(), bonusWords.end()), bonusWords.end());
  const auto& bonus = bonusWords;
  std::string bonusText;
  for (const auto& w : bonus) bonusText += w + "\n";
  {
    const std::string name = code + "_dict";
    auto zip = WriteZip({{name + ".txt", bonusText}}, password, seed + 3);
    WriteFile(out / "Data/Bonus" / (name + ".bytes"), zip.data(), zip.size());
    result.files.push_back(
        {"Data/Bonus/" + name + ".bytes", zip.size(), std::to_string(bonus.size()) + " words"});
  }

  // Meanings (WordNet languages): the answer words in their theme's sense first, then the bonus words.
  if (rules->wordnetThemes) {
    // When several themes share a lemma, the first one decides its sense. The pointers lead into
    // `themes`, which must not change while this map is in use.
    std::map<std::string, const ThemeWord*> themeSense;
    for (const auto& t : themes)
      for (const auto& w : t.words)
        if (answers.count(w.word) && !themeSense.count(w.lemma)) themeSense[w.lemma] = &w;
    for (const auto& [lemma, w] : themeSense)
      if (meaningSeen.insert(lemma).second) meaningWords.push_back({lemma, w->pos, w->synset});
    for (const auto& w : bonus) {
      std::string lower = ToUtf8(ToLower(FromUtf8(w)));
      // The zero synset marks a word without a chosen sense; Build later uses it to tell the bonus
      // words from the answer words. Lemmas already taken from a theme are skipped, so the theme's
      // sense wins.
      if (meaningSeen.insert(lower).second) meaningWords.push_back({lower, 0, 0});
    }
  }

  LanguageOutput own;
  own.result = std::move(result);
  own.catalogues = std::move(catalogues);
  own.meaningWords = std::move(meaningWords);
  own.familiesUsed = std::move(familiesUsed);
  return own;
}

}  // namespace

// Reads what all languages share, builds the languages in parallel, then merges their output into
// the shared archives and draws the backgrounds. Each early return leaves its reason in
// result.errors, and result.ok is set only once the last step is done.
BuildResult Build(const BuildOptions& options) {
  BuildResult result;
  auto say = [&](const std::string& text) {
    if (options.progress) options.progress(text);
  };
  const fs::path data(options.dataDir), out(options.outDir);
  std::string password = options.password;
  // A password given in the options is used as it is; only one read from settings.json goes
  // through the format check.
  if (password.empty()) {
    std::string error;
    password = ReadArchivePassword((out / "settings.json").string(), error);
    if (password.empty()) {
      result.errors.push_back(error);
      return result;
    }
  }

  // Theme families: colours and backgrounds.
  const std::optional<std::string> familyText = ReadFileText(data / "families.txt");
  if (!familyText) {
    result.errors.push_back("cannot read " + (data / "families.txt").string());
    return result;
  }
  std::vector<Family> families;
  for (const auto& line : Lines(*familyText)) {
    std::vector<std::string> f;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '|')) {
      // For a field of spaces alone the search gives npos, and erase then clears the whole field.
      field.erase(0, field.find_first_not_of(' '));
      while (!field.empty() && field.back() == ' ') field.pop_back();
      f.push_back(field);
    }
    // Seven fields are required, the second to the sixth being colours of six hex digits. Checking
    // here keeps ParseHex from throwing. A single bad line stops the build, since themes refer to
    // families by id.
    if (f.size() != 7 || !IsHex6(f[1]) || !IsHex6(f[2]) || !IsHex6(f[3]) || !IsHex6(f[4]) || !IsHex6(f[5])) {
      result.errors.push_back("families.txt: malformed line '" + line + "'");
      return result;
    }
    families.push_back(
        {f[0], f[1], f[2], ParseHex(f[3]), ParseHex(f[4]), ParseHex(f[5]), std::atoi(f[6].c_str())});
  }
  auto familyIndex = [&families](const std::string& id) { return FamilyIndex(families, id); };

  std::vector<const LanguageRules*> languages;
  // With no language asked for, every known one with a themes.txt is built. One asked for by code
  // must be known, but need not have that file yet; its own build then reports the lack of themes.
  if (options.languages.empty()) {
    for (const auto& rules : AllLanguages())
      if (fs::exists(data / rules.code / "themes.txt")) languages.push_back(&rules);
  } else {
    for (const auto& code : options.languages) {
      const LanguageRules* rules = FindLanguage(code);
      if (!rules) {
        result.errors.push_back("unknown language '" + code + "'");
        return result;
      }
      languages.push_back(rules);
    }
  }
  if (languages.empty()) {
    result.errors.push_back("no language has themes under " + data.string());
    return result;
  }

  WordNet wordnet;
  // WordNet is loaded only if a chosen language takes its themes from it, and before any worker
  // starts, so the threads only ever read it.
  bool needWordnet =
      std::any_of(languages.begin(), languages.end(), [](auto* r) { return r->wordnetThemes; });
  if (needWordnet) {
    say("reading WordNet from " + options.wordnetDir);
    if (!wordnet.Load(options.wordnetDir)) {
      result.errors.push_back("cannot read WordNet from " + options.wordnetDir + " (install wordnet-base)");
      return result;
    }
  }

  SourceDirs dirs;
  dirs.dict = options.dictDir;
  dirs.hunspell = options.hunspellDir;
  dirs.mecab = options.mecabDir;
  dirs.freedict = options.freedictDir;
  std::vector<ZipEntry> catalogues;
  std::vector<MeaningRequest> meaningWords;
  std::set<std::string> meaningSeen;
  std::set<std::string> familiesUsed;
  const uint64_t seed = options.seed;
  std::unique_ptr<LayoutProbe> probe;
  if (options.layoutBudget > 0) probe = std::make_unique<LayoutProbe>(options.layoutBudget);

  // Languages are independent: each builds on a worker of its own (`jobs` at a time) into its own
  // output, merged here in language order, so the archives come out as they do one language at a time.
  std::mutex sayLock;
  // The progress callback is wrapped in a lock, so that it gets one message at a time however many
  // languages are building.
  const LanguageInputs inputs{
      options, data, out, password, seed, probe.get(), families, wordnet, dirs, [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(sayLock);
        say(text);
      }};
  // Sized in full before the threads start. Each worker writes only the slot of its own language,
  // so the results need no lock and keep the language order whichever finishes first.
  std::vector<LanguageOutput> built(languages.size());
  {
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs =
        std::min(languages.size(), static_cast<size_t>(options.jobs > 0 ? options.jobs : cores));
    std::atomic<size_t> next{0};
    auto work = [&] {
      // The atomic counter hands each index to exactly one worker, and a worker that finishes
      // early takes the next language waiting.
      for (size_t i = next++; i < languages.size(); i = next++)
        built[i] = BuildLanguage(languages[i], inputs);
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works as well: three jobs start two threads, and
    // one job starts none.
    for (size_t k = 1; k < jobs; ++k) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();
  }
  bool failed = false;
  // Every language's errors are collected before the build gives up, so one run reports them all.
  // Where two languages supply the same lemma, the earlier one's request is kept.
  for (LanguageOutput& own : built) {
    result.errors.insert(result.errors.end(), own.result.errors.begin(), own.result.errors.end());
    result.warnings.insert(result.warnings.end(), own.result.warnings.begin(), own.result.warnings.end());
    result.files.insert(result.files.end(), own.result.files.begin(), own.result.files.end());
    failed = failed || !own.result.errors.empty();
    for (ZipEntry& entry : own.catalogues) catalogues.push_back(std::move(entry));
    for (MeaningRequest& m : own.meaningWords)
      if (meaningSeen.insert(m.lemma).second) meaningWords.push_back(std::move(m));
    familiesUsed.insert(own.familiesUsed.begin(), own.familiesUsed.end());
  }
  // One failed language leaves the shared archives and backgrounds untouched. Archives that single
  // languages have already written stay on disk.
  if (failed) return result;

  {
    // Catalogues of the languages not built this time stay as they were.
    std::string keepError;
    // The old archive has to be read before it is overwritten below. An old entry is kept only if
    // no catalogue of that name is in the list yet, so a freshly built one always wins.
    for (auto& entry : ReadArchiveEntries(out / "Data/chapters.bytes", password, keepError))
      if (std::none_of(catalogues.begin(), catalogues.end(),
                       [&](const ZipEntry& e) { return e.name == entry.name; }))
        catalogues.push_back(std::move(entry));
    if (!keepError.empty()) result.warnings.push_back(keepError);
    // One order for every build: the game's language order, then anything unknown by name.
    auto rank = [](const ZipEntry& e) {
      const auto& all = AllLanguages();
      for (size_t i = 0; i < all.size(); ++i)
        if (e.name == "chapters_" + all[i].code + ".json") return i;
      return all.size();
    };
    std::stable_sort(catalogues.begin(), catalogues.end(), [&](const ZipEntry& a, const ZipEntry& b) {
      return rank(a) != rank(b) ? rank(a) < rank(b) : a.name < b.name;
    });
    auto zip = WriteZip(catalogues, password, seed + 4);
    WriteFile(out / "Data/chapters.bytes", zip.data(), zip.size());
    result.files.push_back(
        {"Data/chapters.bytes", zip.size(), std::to_string(catalogues.size()) + " catalogues"});
  }
  if (!meaningWords.empty()) {
    say("writing meanings of " + std::to_string(meaningWords.size()) + " words");
    // Answer words come first in meaningWords; they may keep more senses than bonus words.
    std::sort(meaningWords.begin(), meaningWords.end(),
              [](const MeaningRequest& a, const MeaningRequest& b) { return a.lemma < b.lemma; });
    std::vector<MeaningRequest> answersOnly, bonusOnly;
    // Splits on the synset, as the two groups may keep different numbers of senses. An answer word
    // that carries no synset goes with the bonus words.
    for (const auto& m : meaningWords) (m.synset ? answersOnly : bonusOnly).push_back(m);
    size_t writtenAnswers = 0, writtenBonus = 0;
    auto a = nlohmann::ordered_json::parse(
        MeaningsJson(wordnet, answersOnly, options.answerMeaningSenses, writtenAnswers));
    auto b = nlohmann::ordered_json::parse(
        MeaningsJson(wordnet, bonusOnly, options.bonusMeaningSenses, writtenBonus));
    // A reference into `a`, so the bonus items appended here are part of the document written
    // below.
    auto& items = a["meaningItems"];
    for (auto& item : b["meaningItems"]) items.push_back(std::move(item));
    // Appending left two sorted runs one after the other; this merges them into a single order by
    // word. Strings compare byte by byte, not by the rules of a language.
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) {
      return x["Word"].template get<std::string>() < y["Word"].template get<std::string>();
    });
    auto zip = WriteZip({{"word_meanings.json", a.dump()}}, password, seed + 5);
    WriteFile(out / "Data/word_meanings.bytes", zip.data(), zip.size());
    result.files.push_back({"Data/word_meanings.bytes", zip.size(),
                            std::to_string(writtenAnswers + writtenBonus) + " words (" +
                                std::to_string(writtenAnswers) + " answer words)"});
  }
  // A set, so a background used by several languages is drawn once. Its ids come from the families
  // list, so each lookup finds its entry.
  for (const auto& id : familiesUsed) {
    say("drawing background " + id);
    auto png = BackgroundPng(families[familyIndex(id)]);
    WriteFile(out / "bg" / (id + ".png"), png.data(), png.size());
    result.files.push_back({"bg/" + id + ".png", png.size(), "1080x1920 background"});
  }
  result.ok = true;
  return result;
}

}  // namespace tavlo::contentgen
