// The cost of one level played by the autoplayer through the screens, headless at the fixed step.
#include <benchmark/benchmark.h>

#include <numeric>

#include "Autoplay.h"
#include "GameGlobals.h"
#include "platform/core/Log.h"
#include "platform/core/MonotonicClock.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {
namespace {

// Each iteration: a new player starts the game and plays the first `range(0)` English levels. The
// counter level_ms is the real time of one level, from its play screen to the next one's.
void BM_AutoplayLevel(benchmark::State& state) {
  Debug::SetQuiet(true);
  Settings::LoadFile((Resources::Root() / "settings.json").string());
  std::vector<double> levelSeconds;
  for (auto _ : state) {
    PlayerPrefs::UseInMemory();
    HeadlessEngine h;
    Random::InitState(1);
    StartGameForAutoplay(LanguageType::EN);
    AutoplayHost host;
    host.frame = [&h] {
      h.Step();
      return true;
    };
    host.clock = MonotonicClock::Seconds;
    AutoplaySettings settings;
    settings.levels = static_cast<int>(state.range(0));
    const AutoplayResult result = Autoplay(host, settings);
    if (!result.ok) state.SkipWithError(result.failure.c_str());
    levelSeconds.insert(levelSeconds.end(), result.levelSeconds.begin(), result.levelSeconds.end());
    h.engine().Shutdown();
    ResetGameGlobals();
  }
  const double total = std::accumulate(levelSeconds.begin(), levelSeconds.end(), 0.0);
  if (!levelSeconds.empty())
    state.counters["level_ms"] = total * 1000 / static_cast<double>(levelSeconds.size());
  state.SetItemsProcessed(static_cast<int64_t>(levelSeconds.size()));
}
BENCHMARK(BM_AutoplayLevel)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tavlo
