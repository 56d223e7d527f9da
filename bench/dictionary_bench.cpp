// Dictionary loading and lookups: the worker's read and build of the bonus words beside the per-string
// hash set they replaced, the word check on both, and the meaning table's index beside a full JSON parse.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "content/DecryptLevelDataTool.h"
#include "platform/core/Log.h"
#include "platform/resources/Settings.h"
#include "progress/BonusWordSet.h"
#include "progress/MeaningTable.h"
#include "progress/WordDictionary.h"

namespace {

using namespace tavlo;

const char* const kLanguages[] = {"en", "hu"};

// The packaged text of a resource, or a generated stand-in of a similar size when it is not packaged.
std::string Packaged(const std::string& resource, std::string (*standIn)()) {
  Settings::LoadFile((std::filesystem::path(TAVLO_ASSETS_DIR) / "settings.json").string());
  std::string text;
  if (DecryptLevelDataTool::UnzipFile(resource, text) && !text.empty()) return text;
  return standIn();
}

std::string MadeUpWords() {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "w" + std::to_string(i * 7919 % 1000003) + "\n";
  return text;
}

std::string MadeUpMeanings() {
  std::string text = R"({"meaningItems":[)";
  for (int i = 0; i < 50000; ++i) {
    if (i) text += ',';
    text +=
        R"({"Word":"w)" + std::to_string(i) +
        R"(","PartOfSpeechMeanings":[{"PartOfSpeech":"noun","MeaningList":["a made-up sense of this word"]}]})";
  }
  return text + "]}";
}

std::shared_ptr<const std::string> BonusText(int64_t language) {
  static std::shared_ptr<const std::string> texts[2];
  auto& text = texts[language];
  if (!text)
    text = std::make_shared<const std::string>(
        Packaged(WordDictionary::BonusResourcePath(kLanguages[language]), MadeUpWords));
  return text;
}

// Bytes the heap has handed out and not had back.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void Label(benchmark::State& state) {
  Debug::SetQuiet(true);
  state.SetLabel(kLanguages[state.range(0)]);
}

// The words of the text, each spelled as the board would ask for it (the set's own spelling), and as
// many that are not words.
std::vector<std::string> Probes(const std::string& text) {
  std::vector<std::string> probes;
  BonusWordSet set = BonusWordSet::Build(std::make_shared<const std::string>(text));
  const std::vector<std::string_view> words = set.Words();
  for (size_t i = 0; i < words.size() && probes.size() < 4096; i += words.size() / 2048 + 1) {
    probes.emplace_back(words[i]);
    probes.push_back(std::string(words[i]) + "qx");
  }
  return probes;
}

void BM_ReadBonusWords(benchmark::State& state) {
  Label(state);
  const std::string resource = WordDictionary::BonusResourcePath(kLanguages[state.range(0)]);
  Settings::LoadFile((std::filesystem::path(TAVLO_ASSETS_DIR) / "settings.json").string());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    DecryptLevelDataTool::UnzipFile(resource, text);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["MB_text"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadBonusWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times `build(text)`, which returns what it built and the number of words in it; MB counts the heap
// it took and the text it keeps. Freeing what was built is left out of the time.
template <class Build>
void TimeBuild(benchmark::State& state, Build build) {
  Label(state);
  const auto text = BonusText(state.range(0));
  size_t words = 0;
  double bytes = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    auto [built, count] = build(text);
    bytes = HeapBytes() - before + static_cast<double>(text->size());
    words = count;
    state.PauseTiming();
    built.reset();
    state.ResumeTiming();
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["MB"] = bytes / 1e6;
}

// The set the worker builds.
void BM_BuildBonusWordSet(benchmark::State& state) {
  TimeBuild(state, [](const std::shared_ptr<const std::string>& text) {
    auto set = std::make_shared<BonusWordSet>(BonusWordSet::Build(text));
    const size_t count = set->size();
    return std::pair<std::shared_ptr<void>, size_t>(std::move(set), count);
  });
}
BENCHMARK(BM_BuildBonusWordSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: one separately allocated string per word in a hash set, as the words were kept before.
void BM_BuildPerStringHashSet(benchmark::State& state) {
  TimeBuild(state, [](const std::shared_ptr<const std::string>& text) {
    auto set = std::make_shared<std::unordered_set<std::string>>();
    for (std::string_view word : BonusWordSet::Build(text).Words()) set->emplace(word);
    const size_t count = set->size();
    return std::pair<std::shared_ptr<void>, size_t>(std::move(set), count);
  });
}
BENCHMARK(BM_BuildPerStringHashSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One word check per probe, half of them words.
template <class Contains>
void TimeMatch(benchmark::State& state, const std::string& text, Contains contains) {
  const std::vector<std::string> probes = Probes(text);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(contains(probes[i++ % probes.size()]));
}

void BM_MatchBonusWordSet(benchmark::State& state) {
  Label(state);
  const auto text = BonusText(state.range(0));
  const BonusWordSet set = BonusWordSet::Build(text);
  TimeMatch(state, *text, [&](const std::string& word) { return set.contains(word); });
}
BENCHMARK(BM_MatchBonusWordSet)->Arg(0)->Arg(1);

void BM_MatchPerStringHashSet(benchmark::State& state) {
  Label(state);
  const auto text = BonusText(state.range(0));
  std::unordered_set<std::string> set;
  for (std::string_view word : BonusWordSet::Build(text).Words()) set.emplace(word);
  TimeMatch(state, *text, [&](const std::string& word) { return set.count(word) > 0; });
}
BENCHMARK(BM_MatchPerStringHashSet)->Arg(0)->Arg(1);

// A swipe before the set is built: the word looked for in the text itself.
void BM_MatchInTheText(benchmark::State& state) {
  Label(state);
  const auto text = BonusText(state.range(0));
  const std::vector<std::string> probes = Probes(*text);
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(BonusWordSet::TextHasLine(*text, probes[i++ % probes.size()]));
}
BENCHMARK(BM_MatchInTheText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The meaning table on its first use: the headword index over the text.
void BM_IndexMeanings(benchmark::State& state) {
  Debug::SetQuiet(true);
  const std::string text = Packaged("Data/word_meanings", MadeUpMeanings);
  size_t entries = 0;
  for (auto _ : state) {
    MeaningTable table;
    table.Load(text);
    entries = table.size();
    benchmark::DoNotOptimize(table);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["MB_text"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_IndexMeanings)->Unit(benchmark::kMillisecond);

// The reference: the whole table parsed into a JSON tree and records, as it was read before.
void BM_ParseMeanings(benchmark::State& state) {
  Debug::SetQuiet(true);
  const std::string text = Packaged("Data/word_meanings", MadeUpMeanings);
  size_t entries = 0;
  for (auto _ : state) {
    AllMeaning all;
    AllMeaning::Parse(text, all);
    entries = all.meaningItems.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ParseMeanings)->Unit(benchmark::kMillisecond);

}  // namespace
