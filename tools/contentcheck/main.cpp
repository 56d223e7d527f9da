// tavlo-contentcheck: reads the packaged levels of each language with the game's readers and checks the
// content rules.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ContentRules.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

using namespace tavlo;
using namespace tavlo::contentcheck;

namespace {

// Check fills either `error` or the counts and results. A row that could not be read keeps zero
// counts and empty `results`, so the result loops in PrintBreaches and Json run zero times for it.
struct Row {
  std::string name;    // "en", "en trivia", or the level file's name
  std::string source;  // the resource path or file read
  std::string error;   // the levels could not be read: the row fails without rules
  size_t levels = 0, words = 0;
  std::vector<RuleResult> results;
  // Only a read error or a Breach fails the row. NotChecked and NotApplicable pass, so a run
  // without the data lists can still end in OK.
  bool ok() const {
    if (!error.empty()) return false;
    for (const auto& r : results)
      if (r.status == Status::Breach) return false;
    return true;
  }
};

// These strings are the "status" values of the JSON output, so changing one changes what consumers
// match on. The switch has no default, which lets a compiler warn about a Status left out.
const char* StatusName(Status s) {
  switch (s) {
    case Status::Pass:
      return "pass";
    case Status::Breach:
      return "breach";
    case Status::NotChecked:
      return "not checked";
    case Status::NotApplicable:
      return "n/a";
  }
  return "";
}

// Both packaged archives and single level files come through here. The caller does the reading and
// passes an empty `text` when it failed; `source` is used for messages and output, not to open
// anything.
Row Check(const std::string& name, const std::string& language, bool trivia, const std::string& source,
          const std::optional<std::string>& text, const std::filesystem::path& dataDir) {
  Row row;
  row.name = name;
  row.source = source;
  if (!text) {
    row.error = "cannot read " + source;
    return row;
  }
  WordLevelList list;
  const bool parsed =
      trivia ? LevelData::ParseTriviaLevels(*text, list) : LevelData::ParseNormalLevels(*text, list);
  // The parse result is tested first, so a list that was only partly filled is rejected rather
  // than checked as if it were the whole language.
  if (!parsed)
    row.error = source + " does not parse completely";
  else if (list.empty())
    row.error = source + " holds no levels";
  if (!row.error.empty()) return row;
  Content content;
  content.language = language;
  content.trivia = trivia;
  content.levels = LevelsFrom(list);
  content.data = LoadLanguageData(dataDir, language);
  row.levels = content.levels.size();
  row.words = DistinctWords(content.levels);
  row.results = CheckContent(content);
  return row;
}

// The packaged archive of one language, read as the game reads it.
Row CheckPackaged(const std::string& language, bool trivia, const std::filesystem::path& dataDir) {
  // The same path serves for the lookup, the unpacking and the row's `source`, so an error names
  // the resource that was tried.
  const std::string path = LevelData::LevelResourcePath(language, trivia);
  std::optional<std::string> text;
  std::string read;
  // `text` is set only when the resource exists and unpacks. Either failure leaves it empty, and
  // Check reports both as "cannot read".
  if (Resources::Exists(path) && DecryptLevelDataTool::UnzipFile(path, read)) text = read;
  return Check(trivia ? language + " trivia" : language, language, trivia, path, text, dataDir);
}

// Headings come from AllRules and cells from each row's results, matched by position alone.
// CheckContent must therefore return one result per rule in table order, including rules that do
// not apply, or figures land under the wrong heading.
void PrintTable(const std::vector<Row>& rows) {
  std::printf("| language | levels | words |");
  for (const Rule& rule : AllRules()) std::printf(" %s (%s) |", rule.heading.c_str(), rule.limit.c_str());
  std::printf("\n|---|---|---|");
  for (size_t i = 0; i < AllRules().size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const Row& row : rows) {
    if (!row.error.empty()) {
      std::printf("| %s | %s |\n", row.name.c_str(), row.error.c_str());
      continue;
    }
    std::printf("| %s | %zu | %zu |", row.name.c_str(), row.levels, row.words);
    for (const RuleResult& r : row.results)
      std::printf(" %s%s |", r.figure.c_str(), r.status == Status::Breach ? " ✗" : "");
    std::printf("\n");
  }
  std::printf("(✗: breaks its limit)\n");
}

// Prints the details behind the marks in the table: unreadable rows with their error, then each
// breached rule with its figure, limit and first findings.
void PrintBreaches(const std::vector<Row>& rows, size_t listed) {
  for (const Row& row : rows) {
    if (!row.error.empty()) std::printf("\n%s: %s\n", row.name.c_str(), row.error.c_str());
    for (const RuleResult& r : row.results) {
      if (r.status != Status::Breach) continue;
      // A result's id must name a rule in the table, because the pointer from FindRule is
      // dereferenced at once. Json relies on the same.
      std::printf("\n%s %s: %s, limit %s\n", row.name.c_str(), r.id.c_str(), r.figure.c_str(),
                  FindRule(r.id)->limit.c_str());
      for (size_t i = 0; i < r.findings.size() && i < listed; ++i) {
        const Finding& f = r.findings[i];
        // Levels are numbered from 1, so 0, the default in Finding, marks a finding that belongs
        // to no single level and is printed without a number.
        if (f.level > 0)
          std::printf("  level %d: %s\n", f.level, f.detail.c_str());
        else
          std::printf("  %s\n", f.detail.c_str());
      }
      // With 11 findings and a limit of 8, eight are printed and this line says "... and 3 more".
      // A limit of 0 prints just this line with the full count.
      if (r.findings.size() > listed) std::printf("  ... and %zu more\n", r.findings.size() - listed);
    }
  }
}

// Builds the document for --json. The ordered type keeps keys in insertion order, so rules appear
// in result order. `ok` is passed in so that it agrees with the exit code.
nlohmann::ordered_json Json(const std::vector<Row>& rows, size_t listed, bool ok) {
  nlohmann::ordered_json doc;
  doc["ok"] = ok;
  doc["languages"] = nlohmann::ordered_json::array();
  for (const Row& row : rows) {
    nlohmann::ordered_json r;
    r["name"] = row.name;
    r["source"] = row.source;
    r["ok"] = row.ok();
    if (!row.error.empty()) r["error"] = row.error;
    r["levels"] = row.levels;
    r["distinct_words"] = row.words;
    // Created as an object explicitly, so a row without results gives {} and not null. The arrays
    // are created explicitly for the same reason.
    nlohmann::ordered_json rules = nlohmann::ordered_json::object();
    for (const RuleResult& result : row.results) {
      nlohmann::ordered_json j;
      j["status"] = StatusName(result.status);
      j["value"] = result.value;
      j["figure"] = result.figure;
      j["limit"] = FindRule(result.id)->limit;
      if (!result.reason.empty()) j["reason"] = result.reason;
      // This is the full number of findings, while "listed" below holds at most `listed` of them;
      // a consumer can compare the two to see whether the list was cut.
      j["breaches"] = result.findings.size();
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      // Each nested pair of braces starts with a string, so nlohmann turns the whole initializer
      // into one object with the keys "level" and "detail".
      for (size_t i = 0; i < result.findings.size() && i < listed; ++i)
        list.push_back({{"level", result.findings[i].level}, {"detail", result.findings[i].detail}});
      j["listed"] = std::move(list);
      rules[result.id] = std::move(j);
    }
    r["rules"] = std::move(rules);
    doc["languages"].push_back(std::move(r));
  }
  return doc;
}

// Prints the help to stderr and returns the exit code 2, so main can write `return Usage()`. The
// numbers are formatted from the limits, so arguments must stay in the order and type of their
// placeholders: %g for shares, %d for counts.
int Usage() {
  using namespace limits;
  std::fprintf(
      stderr,
      "usage: tavlo-contentcheck [--assets DIR] [--data DIR | --no-data] [--trivia] [--json] [--list N]\n"
      "                          [all | CODE | CODE:LEVELFILE]...\n"
      "Reads the normal level archive Data/Level/<code>_level of each language (all 17 by default) under "
      "the\n"
      "assets folder DIR (default: the game's assets) with the game's own readers, checks the content\n"
      "rules, prints one table row a language (each rule's figure, its limit in the heading) and the\n"
      "breaches, at most N of each rule (default %d). CODE:LEVELFILE checks a level file (the normal text,\n"
      "or trivia JSON when it ends in .json) as language CODE. --json prints the same as one JSON document.\n"
      "Exits 1 on any breach or unreadable levels, 2 on a usage error.\n\n",
      kDefaultListed);
  std::fprintf(stderr, "Rules (limit):\n");
  for (const Rule& rule : AllRules())
    std::fprintf(stderr, "  %-22s %s (%s)%s\n", rule.id.c_str(), rule.heading.c_str(), rule.limit.c_str(),
                 rule.trivia ? "" : ", not for trivia");
  // Shares are multiplied by 100 for display, so 0.5 reads as 50 %. The end of the ramp is the
  // last entry of kRamp, here level 300, so its steps must stay in ascending order.
  std::fprintf(
      stderr,
      "\nA level's title (LevelName) is its theme. Two boards share words when their word sets overlap by\n"
      "at least %g %% (Jaccard). The ten-word boards are those of %d or more words after level %d (the\n"
      "daily challenge draws them).\nOver levels %d-%d the word count follows the ramp:",
      100 * kNearRepeatJaccard, kBigBoardWords, kBigBoardsAfter, kRampFirstLevel,
      std::end(kRamp)[-1].lastLevel);
  for (const RampStep& step : kRamp)
    std::fprintf(stderr, " %d words up to %d,", step.maxWords, step.lastLevel);
  std::fprintf(
      stderr,
      "\nand never %d more than the largest board before. The stem of a title word of %d or more letters\n"
      "is its first %g %% (at least %d letters), in every language; an answer is the title word or its stem\n"
      "when it equals a title word of %d or more letters, or shares the stem and is within %d letters of\n"
      "the title word's length. An ordinary board has fewer than %d words; its median is that of the %d\n"
      "boards before it. Letters are code points.\n"
      "\n"
      "From the data folder DIR/<code>/ (default: the builder's tools/contentgen/data; --no-data reads\n"
      "none): blocked.txt, the family-safety list (\"no list\" when missing); themes.txt, whose word-list\n"
      "entries written \"colour/color\" mark two forms of one word (\"not checked\" when missing);\n"
      "common.txt, the very common words levels 1-%d may use (\"not checked\" when missing).\n"
      "\n"
      "--trivia also checks Data/Level/<code>_level_Trivia where it exists. Trivia boards carry one clue\n"
      "card a word and stay small, so the ten-word board, ramp and word-length rules do not apply to them\n"
      "(n/a); every other rule does.\n",
      kMaxRampStep, kMinStemWord, 100 * kStemShare, kMinStem, kMinTitleWord, kMaxFormExtraLetters,
      kBigBoardWords, kMedianWindow, kFirstLevels);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // --data replaces this default and --no-data empties it. Options are read from left to right, so
  // the later of the two wins.
  std::string assets, dataDir = TAVLO_CONTENTCHECK_DATA;
  bool trivia = false, json = false;
  size_t listed = limits::kDefaultListed;
  std::vector<std::string> targets;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value matches only when another argument follows. A trailing
    // "--assets" falls through to the last branch and shows the usage.
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--data" && i + 1 < argc)
      dataDir = argv[++i];
    else if (a == "--no-data")
      dataDir.clear();
    else if (a == "--trivia")
      trivia = true;
    else if (a == "--json")
      json = true;
    else if (a == "--list" && i + 1 < argc)
      listed = std::strtoul(argv[++i], nullptr, 10);
    else if (!a.empty() && a[0] != '-')
      targets.push_back(a);
    else
      return Usage();
  }
  if (targets.empty()) targets.push_back("all");

  Debug::SetPrintLevel(LogLevel::Error);
  // The root must be set before the settings are loaded, since their path is built from it.
  if (!assets.empty()) Resources::SetRoot(assets);
  // The archives open with the password from the deployment settings, as in the game.
  Settings::LoadFile((Resources::Root() / "settings.json").string());

  std::vector<Row> rows;
  // A missing normal archive still adds a row, which then fails, whereas a missing trivia archive
  // is skipped because not every language needs one.
  auto checkLanguage = [&](const std::string& code) {
    rows.push_back(CheckPackaged(code, false, dataDir));
    if (trivia && Resources::Exists(LevelData::LevelResourcePath(code, true)))
      rows.push_back(CheckPackaged(code, true, dataDir));
  };
  for (const std::string& target : targets) {
    // Only the first colon splits, so the path may contain others. Without a colon, find returns
    // npos and substr yields the whole target as the code.
    const size_t colon = target.find(':');
    const std::string code = target.substr(0, colon);
    if (code != "all" && !LanguageService::LanguageFromName(code)) {
      std::fprintf(stderr, "tavlo-contentcheck: unknown language '%s'\n", code.c_str());
      // Returns before anything is printed to stdout, so one unknown code discards the rows
      // already gathered.
      return Usage();
    }
    if (colon != std::string::npos) {
      const std::string path = target.substr(colon + 1);
      // The extension alone selects the parser for a level file, and the comparison is
      // case-sensitive; --trivia has no effect here.
      const bool isTrivia = std::filesystem::path(path).extension() == ".json";
      rows.push_back(Check(code + " " + std::filesystem::path(path).filename().string(), code, isTrivia, path,
                           ReadFileText(path), dataDir));
    } else if (code == "all") {
      for (int t = 0; t < LanguageService::kLanguageCount; ++t)
        checkLanguage(LanguageService::GetLanguageName(static_cast<LanguageType>(t)));
    } else {
      checkLanguage(code);
    }
  }

  bool ok = true;
  // One failing row fails the whole run, and this value drives the JSON "ok", the closing OK or
  // FAILED line and the exit code.
  for (const Row& row : rows) ok = ok && row.ok();
  if (json) {
    std::printf("%s\n", Json(rows, listed, ok).dump(1).c_str());
  } else {
    PrintTable(rows);
    PrintBreaches(rows, listed);
    std::printf("\n%s\n", ok ? "OK" : "FAILED");
  }
  return ok ? 0 : 1;
}
