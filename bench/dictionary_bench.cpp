// Dictionary loading: splitting and hashing the packaged bonus words (the worker's job) and parsing the
// meaning table (the main thread's, when the dictionary is created).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/DecryptLevelDataTool.h"
#include "platform/core/Log.h"
#include "platform/resources/Settings.h"
#include "progress/WordDictionary.h"

namespace {

using namespace tavlo;

// The packaged text of a resource, or a generated stand-in of a similar size when it is not packaged.
std::string Packaged(const char* resource, std::string (*standIn)()) {
  Settings::LoadFile((std::filesystem::path(TAVLO_ASSETS_DIR) / "settings.json").string());
  std::string text;
  if (DecryptLevelDataTool::UnzipFile(resource, text) && !text.empty()) return text;
  return standIn();
}

std::string MadeUpWords() {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "W" + std::to_string(i * 7919 % 1000003) + "\n";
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

void BM_SplitBonusWords(benchmark::State& state) {
  Debug::SetQuiet(true);
  const std::string text = Packaged("Data/Bonus/en_dict", MadeUpWords);
  size_t words = 0;
  for (auto _ : state) {
    BonusWordSet set = WordDictionary::SplitBonusWords(text);
    words = set.size();
    benchmark::DoNotOptimize(set);
  }
  state.counters["words"] = static_cast<double>(words);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitBonusWords)->Unit(benchmark::kMillisecond);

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
