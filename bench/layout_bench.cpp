// Layout generation over the packaged English levels (or the fixtures): per-level median and 99th percentile,
// and the relaxed share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/TavloLetterLayout.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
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

}  // namespace
