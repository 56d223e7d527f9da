// Layout generation over the packaged English levels (or the fixtures): per-level median and 99th percentile,
// and the relaxed share; and over every packaged level of every language, against the first relaxation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/LayoutGenerator.h"
#include "board/TavloLetterLayout.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"

namespace {

using namespace tavlo;

// The packaged English levels when they are there (the corpus the game plays), else the fixtures.
WordLevelList LoadCorpus() {
  WordLevelList levels;
  Settings::LoadFile((std::filesystem::path(TAVLO_ASSETS_DIR) / "settings.json").string());
  std::string packaged;
  if (Resources::Exists("Data/Level/en_level") &&
      DecryptLevelDataTool::UnzipFile("Data/Level/en_level", packaged) &&
      LevelData::ParseNormalLevels(packaged, levels) && !levels.empty())
    return levels;
  levels.clear();
  std::filesystem::path dir =
      std::filesystem::path(TAVLO_ASSETS_DIR) / ".." / "tests" / "fixtures" / "levels";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".txt" || name.find("impossible") != std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LevelData::ParseNormalLevels(text.str(), levels);
  }
  return levels;
}

void BM_LayoutGeneration(benchmark::State& state) {
  Debug::SetQuiet(true);
  HeadlessEngine h;
  TavloLetterLayout* board = SceneObject::Create("Board")->AddComponent<TavloLetterLayout>();
  WordLevelList corpus = LoadCorpus();
  if (corpus.empty()) {
    state.SkipWithError("no packaged or fixture levels found");
    return;
  }
  std::vector<double> times;
  int relaxed = 0;
  size_t next = 0;
  for (auto _ : state) {
    board->currentLevel = corpus[next++ % corpus.size()];
    board->SkipFullRatioCheckout = board->SkipCheckoutOtherWord = false;
    board->CalLetterSize();
    board->GenerateLayout();
    benchmark::DoNotOptimize(LetterGraph::letterMap.get());
    times.push_back(board->lastLayoutReport.elapsedMs);
    relaxed += board->lastLayoutReport.relaxedFullRatio || board->lastLayoutReport.relaxedOtherWord ? 1 : 0;
  }
  std::sort(times.begin(), times.end());
  auto at = [&](double q) {
    return times[std::min(times.size() - 1, static_cast<size_t>(q * (times.size() - 1)))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["relaxed_share"] = static_cast<double>(relaxed) / static_cast<double>(times.size());
  state.counters["corpus_levels"] = static_cast<double>(corpus.size());
  Debug::SetQuiet(false);
}
BENCHMARK(BM_LayoutGeneration)->Unit(benchmark::kMillisecond)->Iterations(2000);

// Every packaged level of one language (the argument is its LanguageType), laid out once each as the game
// lays it out at level start, on this machine's clock. A level that reaches the first relaxation time
// has stalled its frame for that long, so the ratios are the 99th percentile and the slowest level over
// that time: 1 or more means levels of the language lean on the relaxations.
void BM_LayoutEveryPackagedLevel(benchmark::State& state) {
  Debug::SetQuiet(true);
  Settings::LoadFile((std::filesystem::path(TAVLO_ASSETS_DIR) / "settings.json").string());
  const std::string name = LanguageService::GetLanguageName(static_cast<LanguageType>(state.range(0)));
  state.SetLabel(name);
  WordLevelList levels;
  std::string text;
  if (!Resources::Exists(LevelData::LevelResourcePath(name, false)) ||
      !DecryptLevelDataTool::UnzipFile(LevelData::LevelResourcePath(name, false), text) ||
      !LevelData::ParseNormalLevels(text, levels) || levels.empty()) {
    state.SkipWithError(("no packaged levels for " + name).c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  RandomStream random(static_cast<uint64_t>(state.range(0)) + 1);
  std::vector<double> times, attempts;
  int slowest = 0;
  double slowestMs = -1;
  for (auto _ : state) {
    times.clear();
    attempts.clear();
    for (const auto& level : levels) {
      const LayoutRequest request = MakeLayoutRequest(level->LevelWords(), level->order);
      LayoutBudget budget;
      const Clock::time_point start = Clock::now();
      budget.elapsedMs = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      };
      const LayoutResult result = GenerateBlockLayout(request, random, budget);
      benchmark::DoNotOptimize(result.grid.get());
      if (result.report.elapsedMs > slowestMs) {
        slowestMs = result.report.elapsedMs;
        slowest = level->order;
      }
      times.push_back(result.report.elapsedMs);
      attempts.push_back(result.report.attempts);
    }
  }
  auto percentile = [](std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(q * static_cast<double>(values.size() - 1)))];
  };
  const double p99 = percentile(times, 0.99);
  const double max = percentile(times, 1);
  state.counters["p99_attempts"] = percentile(attempts, 0.99);
  state.counters["max_attempts"] = percentile(attempts, 1);
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = max;
  state.counters["slowest_level"] = slowest;
  state.counters["p99_ratio"] = p99 / LayoutBudget::kFullRatioRelaxMs;
  state.counters["max_ratio"] = max / LayoutBudget::kFullRatioRelaxMs;
  Debug::SetQuiet(false);
}
BENCHMARK(BM_LayoutEveryPackagedLevel)
    ->DenseRange(0, static_cast<int>(LanguageType::TH))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
