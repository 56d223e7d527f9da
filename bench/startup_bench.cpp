// Start-up of the game in its window (dummy video driver, a fresh data folder) beside a minimal SDL
// program that opens the same window and shows one frame: exec to first frame, exec to a playable
// board, the frame that activates the main scene, and peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstFrameMs = -1;  // exec to the first presented frame
  double boardMs = -1;       // exec to the first playable board (the game only)
  double mainSceneFrameMs = -1;
  double longestFrameMs = -1;
  double peakRssMiB = 0;
  bool ok = false;
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `program` with `args` under SDL's dummy drivers, timing its report lines as they arrive.
Run RunProgram(const std::string& program, std::vector<std::string> args) {
  Run run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The game's log would bury the table.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), program);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  std::string pending;
  const auto deadline = start + std::chrono::seconds(60);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd readable{out[0], POLLIN, 0};
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    char buffer[512];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    const double now = Since(start);
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      const std::string line = pending.substr(0, nl);
      if (line.rfind("tavlo-startup: first frame", 0) == 0 && run.firstFrameMs < 0) run.firstFrameMs = now;
      if (line.rfind("tavlo-startup: board playable", 0) == 0) {
        run.boardMs = now;
        int frames = 0;
        std::sscanf(
            line.c_str(),
            "tavlo-startup: board playable after %d frames; main scene frame %lf ms; longest frame %lf ms",
            &frames, &run.mainSceneFrameMs, &run.longestFrameMs);
      }
    }
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrameMs >= 0;
  return run;
}

// A fresh data folder per run, removed afterwards.
struct DataFolder {
  std::filesystem::path path;
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlo-startup-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Each iteration runs the reference and then the game, so both see the machine in the same state.
void BM_Startup(benchmark::State& state, const char* language) {
  double sums[8] = {};
  int runs = 0;
  for (auto _ : state) {
    const Run reference = RunProgram(TAVLO_REFERENCE_BINARY, {"--size", "540x960"});
    DataFolder data;
    const Run game = RunProgram(TAVLO_GAME_BINARY, {"--data-dir", data.path.string(), "--size", "540x960",
                                                    "--language", language, "--startup-timing"});
    if (!reference.ok || !game.ok || game.boardMs < 0) {
      state.SkipWithError("a run did not report its frames (see its output)");
      return;
    }
    state.SetIterationTime(game.firstFrameMs / 1000);
    const double values[8] = {
        game.firstFrameMs, reference.firstFrameMs, game.firstFrameMs / reference.firstFrameMs,
        game.boardMs,      game.mainSceneFrameMs,  game.longestFrameMs,
        game.peakRssMiB,   reference.peakRssMiB};
    for (int i = 0; i < 8; ++i) sums[i] += values[i];
    ++runs;
  }
  const char* names[8] = {"first_frame_ms", "ref_first_frame_ms",  "first_frame_x_ref",
                          "board_ms",       "main_scene_frame_ms", "longest_frame_ms",
                          "peak_rss_MiB",   "ref_peak_rss_MiB"};
  for (int i = 0; i < 8; ++i) state.counters[names[i]] = runs ? sums[i] / runs : 0;
  state.counters["rss_x_ref"] = runs && sums[7] > 0 ? sums[6] / sums[7] : 0;
}
BENCHMARK_CAPTURE(BM_Startup, English, "en")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, Hungarian, "hu")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
