// tavlo-levelcheck: lays out every packaged level and every level file given, and reports per language.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/LayoutCheck.h"
#include "board/LayoutGenerator.h"
#include "content/ChapterData.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

using namespace tavlo;

namespace {

// Time one level's layout took, paired with the level's own order number so that sorting by time
// does not lose which level it was.
struct Slow {
  double ms;
  int order;
};

// Result of one language or file, filled in two stages: main sets the name and any reading
// problems, then LayOut adds the counters and layout problems. An entry can therefore have failed
// before its first level is laid out.
struct Summary {
  std::string name;
  int levels = 0, words = 0, letters = 0;
  int fewestLetters = 0, mostLetters = 0;  // of one level
  // Number of levels per grid size, keyed as rows "x" columns, for example "8x6". Keys sort as
  // text, so "10x8" prints before "9x8".
  std::map<std::string, int> grids;
  // One level can raise several of these counters, for instance both relaxations, or fallbacks and
  // broken together.
  int relaxedFullRatio = 0, relaxedOtherWord = 0, fallbacks = 0, broken = 0, emptyWords = 0;
  // Slowest first, trimmed by LayOut to at most three.
  std::vector<Slow> slowest;
  std::vector<int> relaxedLevels;  // the levels that needed a relaxation, so they can be planned again
  std::vector<std::string> problems;
  // Relaxed rules and empty words are reported but do not fail an entry. A language whose levels
  // all needed a relaxation still passes.
  bool ok() const { return fallbacks == 0 && broken == 0 && problems.empty(); }
};

// Each level is generated as the game generates it at level start: the same relaxation times on this
// machine's clock, every draw from `random`.
void LayOut(RandomStream& random, const WordLevelList& levels, Summary& s) {
  using Clock = std::chrono::steady_clock;
  // The whole list draws from one stream in sequence, so a level's board depends on the draws made
  // for the levels before it. Repeating one level means running the same list from its start with
  // the same seed.
  for (const auto& level : levels) {
    const LayoutRequest request = MakeLayoutRequest(level->LevelWords(), level->order);
    int letters = 0;
    for (const auto& w : request.words) {
      letters += static_cast<int>(w.size());
      // An empty word is only counted here; it stays in the request and adds nothing to the
      // letters.
      s.emptyWords += w.empty() ? 1 : 0;
    }
    LayoutBudget budget;
    const Clock::time_point start = Clock::now();
    // The start time is captured by value and the clock is read again on each call, so the
    // generator sees the time spent on this level alone.
    budget.elapsedMs = [start] {
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const LayoutResult result = GenerateBlockLayout(request, random, budget);
    const LayoutReport& r = result.report;
    ++s.levels;
    s.words += static_cast<int>(request.words.size());
    s.letters += letters;
    // The count was raised just above, so 1 means the first level, which must set the minimum: the
    // initial 0 would otherwise win every comparison. Levels of 12, 9 and 15 letters give 12, 9,
    // 9. The maximum can start from 0.
    s.fewestLetters = s.levels == 1 ? letters : std::min(s.fewestLetters, letters);
    s.mostLetters = std::max(s.mostLetters, letters);
    s.grids[std::to_string(result.rows) + "x" + std::to_string(result.columns)]++;
    s.relaxedFullRatio += r.relaxedFullRatio ? 1 : 0;
    s.relaxedOtherWord += r.relaxedOtherWord ? 1 : 0;
    // A level that relaxed both rules is listed once, so this list can be shorter than the sum of
    // the two counters.
    if (r.relaxedFullRatio || r.relaxedOtherWord) s.relaxedLevels.push_back(level->order);
    if (r.usedFallback) {
      ++s.fallbacks;
      s.problems.push_back("level " + std::to_string(level->order) + " needed the fallback layout");
    }
    // An empty string means the layout kept the invariants. Fallback layouts are checked too, with
    // the flag passed along.
    std::string fault =
        CheckLayoutInvariants(*result.grid, result.rows, result.columns, request.words, r.usedFallback);
    if (!fault.empty()) {
      ++s.broken;
      s.problems.push_back("level " + std::to_string(level->order) + ": " + fault);
    }
    s.slowest.push_back({r.elapsedMs, level->order});
    // Sorting after each push and dropping the last keeps the vector at four elements or fewer,
    // however long the level list is.
    std::sort(s.slowest.begin(), s.slowest.end(), [](const Slow& a, const Slow& b) { return a.ms > b.ms; });
    if (s.slowest.size() > 3) s.slowest.pop_back();
  }
}

void Print(const Summary& s) {
  std::printf("%s: %d levels, %d words, %d letters (%d-%d a level)", s.name.c_str(), s.levels, s.words,
              s.letters, s.fewestLetters, s.mostLetters);
  if (s.emptyWords) std::printf(", %d empty words", s.emptyWords);
  std::printf("\n  grids:");
  for (const auto& [size, count] : s.grids) std::printf(" %s=%d", size.c_str(), count);
  std::printf("\n  relaxed corner/isolation rules: %d, relaxed ambiguity rule: %d, fallback: %d\n",
              s.relaxedFullRatio, s.relaxedOtherWord, s.fallbacks);
  if (!s.relaxedLevels.empty()) {
    std::printf("  relaxed levels:");
    for (int order : s.relaxedLevels) std::printf(" %d", order);
    std::printf("\n");
  }
  std::printf("  slowest:");
  for (const Slow& slow : s.slowest) std::printf(" level %d %.2f ms;", slow.order, slow.ms);
  std::printf("\n");
  for (const auto& p : s.problems) std::printf("  FAIL %s\n", p.c_str());
}

// The per-language table of the README's content section.
void PrintTable(const std::vector<Summary>& all) {
  std::printf(
      "\n| language | levels | words | letters a level | relaxed corner/isolation | relaxed ambiguity | "
      "fallbacks | result |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const Summary& s : all)
    std::printf("| %s | %d | %d | %d-%d | %d | %d | %d | %s |\n", s.name.c_str(), s.levels, s.words,
                s.fewestLetters, s.mostLetters, s.relaxedFullRatio, s.relaxedOtherWord, s.fallbacks,
                s.ok() ? "ok" : "FAIL");
}

// Lays out each entry's levels, `jobs` entries at a time; entry i draws from its own stream seeded
// `seed` + i, so a seed gives the same boards whatever the number of jobs.
void LayOutAll(std::vector<std::pair<Summary, WordLevelList>>& entries, uint64_t seed, int jobs) {
  // Next unclaimed entry, shared by all the threads. The atomic post-increment hands each index to
  // exactly one thread, so the summaries can be written without a lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < entries.size(); i = next++) {
      RandomStream random(seed + i);
      LayOut(random, entries[i].second, entries[i].first);
    }
  };
  std::vector<std::thread> workers;
  // The calling thread works as well, so one fewer is started: 5 entries with 8 jobs give 4 extra
  // threads, with 2 jobs 1. Both the lower bound of 1 on jobs and the test for no entries keep
  // this unsigned subtraction from wrapping below zero.
  const size_t extra =
      std::min(entries.size(), static_cast<size_t>(std::max(1, jobs))) - (entries.empty() ? 0 : 1);
  for (size_t k = 0; k < extra; ++k) workers.emplace_back(work);
  work();
  // The threads use `next`, `work` and the entries by reference, so they must end before this
  // function returns.
  for (std::thread& t : workers) t.join();
}

// Returns 2, which tells a usage exit, including --help, from the 1 of a failed check.
int Usage() {
  std::fprintf(
      stderr,
      "usage: tavlo-levelcheck [--no-packaged] [--require-all] [--assets DIR] [--seed N] [--jobs N]\n"
      "                        [level files...]\n"
      "Lays out every level of every packaged language (under DIR, default the game's assets)\n"
      "and of each given file (the normal level text, or trivia JSON when the name ends in\n"
      ".json) with the game's layout code, then prints a table per language. The languages and\n"
      "files are laid out side by side on N threads (default: one per core).\n"
      "Exits 1 when a level needs the fallback layout, a layout breaks a word, a catalogue\n"
      "does not cover its level list, a file cannot be read, or (--require-all) a language\n"
      "has no packaged levels.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool packaged = true, requireAll = false;
  std::string assets;
  std::vector<std::string> files;
  uint64_t seed = 0;
  bool seeded = false;
  // hardware_concurrency may return 0 when the core count is unknown, hence the minimum of 1.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--no-packaged") {
      packaged = false;
    } else if (a == "--require-all") {
      requireAll = true;
    } else if (a == "--assets" && i + 1 < argc) {
      // Takes the following argument as the value. When there is none, the condition above fails
      // and the option falls through to the leading-dash branch, which prints the usage.
      assets = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
      seeded = true;
    } else if (a == "--jobs" && i + 1 < argc) {
      jobs = std::atoi(argv[++i]);
      // atoi gives 0 for text that is not a number, so that is turned away here along with zero
      // and negative counts.
      if (jobs < 1) return Usage();
    } else if (a == "-h" || a == "--help" || (a.size() > 1 && a[0] == '-')) {
      return Usage();
    } else {
      files.push_back(a);
    }
  }

  // The root must be set before the settings are loaded and the levels looked up, since both paths
  // depend on it.
  if (!assets.empty()) Resources::SetRoot(assets);
  Debug::SetPrintLevel(LogLevel::Error);
  // The packaged archives open with the password from the deployment settings, as in the game.
  Settings::LoadFile((Resources::Root() / "settings.json").string());
  // Two 32-bit draws fill the high and low halves; the cast before the shift keeps the high half
  // from being lost. The seed is printed next so that --seed can repeat the run.
  if (!seeded) seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  std::printf("random seed %llu\n", static_cast<unsigned long long>(seed));

  bool ok = true;
  int checked = 0;
  std::vector<Summary> report;
  // Everything is read here, in order; only the layouts (pure, one stream each) run side by side.
  std::vector<std::pair<Summary, WordLevelList>> entries;
  // The language table lists packaged languages, with those missing in their place; files are not in it.
  enum class Entry { Missing, Packaged, File };
  // Runs parallel to `entries`: whatever adds to one must add to the other, as the final loop
  // reads both by the same index.
  std::vector<Entry> kinds;

  if (packaged) {
    // Relies on the language values running from 0 to TH without gaps. A language added after TH
    // is not checked until this bound moves.
    for (int t = 0; t <= static_cast<int>(LanguageType::TH); ++t) {
      auto type = static_cast<LanguageType>(t);
      std::string name = LanguageService::GetLanguageName(type);
      if (!Resources::Exists(LevelData::LevelResourcePath(name, false))) {
        std::printf("%s: no packaged levels\n", name.c_str());
        if (requireAll) {
          // The placeholder has no levels but takes an index, and indices set the seeds. Repeating
          // a run thus needs the same options and files as well as the same seed.
          Summary missing;
          missing.name = name;
          missing.problems.push_back("no packaged levels");
          // Set here because the final loop does not look at the result of missing entries.
          ok = false;
          entries.emplace_back(std::move(missing), WordLevelList{});
          kinds.push_back(Entry::Missing);
        }
        continue;
      }
      // Read as the game reads the current language's files, without a scene to hold them.
      WordLevelList levels;
      std::string levelText;
      // A failed or empty unpack leaves the list empty, which is recorded below as "no levels".
      if (DecryptLevelDataTool::UnzipFile(LevelData::LevelResourcePath(name, false), levelText) &&
          !levelText.empty())
        LevelData::ParseNormalLevels(levelText, levels);
      Summary s;
      s.name = name;
      const size_t count = levels.size();
      // An exception while reading the catalogue becomes a problem of this language, so the
      // remaining ones are still checked.
      try {
        WordChapterList chapters;
        std::string text = ChapterData::CatalogueText(name);
        if (text.empty() || !ChapterData::BuildCatalogue(text, count, chapters))
          s.problems.push_back("no readable catalogue");
        // The last chapter's final level should equal the level count: 200 levels with a last
        // chapter ending at 180 are reported as "1-180 of 200". Without chapters this is 0, so a
        // language that has levels gets this problem as well as the unreadable one.
        int32_t covered = chapters.empty() ? 0 : chapters.back()->lastLevelAtChapter;
        if (static_cast<size_t>(covered) != count)
          s.problems.push_back("the catalogue covers levels 1-" + std::to_string(covered) + " of " +
                               std::to_string(count));
      } catch (const std::exception& e) {
        s.problems.push_back(std::string("catalogue: ") + e.what());
      }
      if (count == 0) s.problems.push_back("no levels");
      entries.emplace_back(std::move(s), std::move(levels));
      kinds.push_back(Entry::Packaged);
    }
  }

  for (const std::string& path : files) {
    Summary s;
    s.name = std::filesystem::path(path).filename().string();
    // An unreadable file gives no value, which keeps it apart from an empty one; that goes on to
    // the parser.
    const std::optional<std::string> file = ReadFileText(path);
    WordLevelList levels;
    if (!file) {
      s.problems.push_back("cannot read " + path);
    } else {
      const std::string& text = *file;
      // The comparison is case-sensitive, so a name ending in ".JSON" is read as normal level
      // text.
      bool trivia = std::filesystem::path(path).extension() == ".json";
      bool parsed =
          trivia ? LevelData::ParseTriviaLevels(text, levels) : LevelData::ParseNormalLevels(text, levels);
      // Levels already in the list are still laid out and reported, though the entry fails.
      if (!parsed) s.problems.push_back("the file does not parse completely");
      if (levels.empty()) s.problems.push_back("no levels");
    }
    entries.emplace_back(std::move(s), std::move(levels));
    kinds.push_back(Entry::File);
  }

  // Both vectors are complete by now; the threads hold references into `entries`, so nothing may
  // be added while they run.
  LayOutAll(entries, seed, jobs);
  // Printing waits until all layouts are done, which keeps the output in reading order and unmixed
  // between threads.
  for (size_t i = 0; i < entries.size(); ++i) {
    const Summary& s = entries[i].first;
    if (kinds[i] != Entry::Missing) {
      Print(s);
      ok = ok && s.ok();
      ++checked;
    }
    if (kinds[i] != Entry::File) report.push_back(s);
  }

  if (!report.empty()) PrintTable(report);
  // Having nothing to check is not a failure in itself: the exit code stays 0 unless --require-all
  // found a language missing.
  if (checked == 0) std::printf("nothing to check: no packaged levels and no files given\n");
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}
