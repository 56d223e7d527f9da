// The autoplayer: plays levels through the screens with the scripted pointer and checks the game's books.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/LanguageService.h"
#include "platform/core/Math.h"

namespace tavlo {

// How the autoplayer reaches the game: one frame at a time, with the pointer fed before it.
struct AutoplayHost {
  // Runs one frame (the front end's events, the engine's step, its drawing); false once the game or
  // the system asked to stop.
  std::function<bool()> frame;
  // Real seconds, to time frames and levels.
  std::function<double()> clock;
  // The game time one frame moves on.
  double frameSeconds = 1.0 / 60.0;
};

struct AutoplaySettings {
  // Levels to finish; 0 plays to the language's last level.
  int levels = 1;
  // A frame that takes longer (real seconds) ends the run; 0 turns the check off.
  double frameLimitSeconds = 0;
  // Seeds the autoplayer's own choices (which words first, when a bonus word or a booster).
  uint64_t seed = 1;
  // Game seconds a level may take before it counts as not finished.
  double levelTimeoutSeconds = 240;
  // Called after each finished level with its number; tests use it to disturb the books.
  std::function<void(int level)> afterLevel;
};

// What one session (one language) came to.
struct AutoplayResult {
  bool ok = false;
  // Empty when ok; otherwise what went wrong, naming the level.
  std::string failure;
  int levelsFinished = 0;
  int bonusWords = 0;
  int hints = 0, wholeWords = 0, shuffles = 0;
  // Real seconds per finished level, and of every frame stepped.
  std::vector<double> levelSeconds;
  std::vector<double> frameSeconds;
  // Resident memory (bytes) at the start, after every 100th level and at the end.
  std::vector<std::pair<int, int64_t>> residentMemory;
};

// Plays `settings.levels` levels of the game that `host` steps, from the home screen it is loading
// onto. The game must be composed and its loading scene loaded already.
AutoplayResult Autoplay(const AutoplayHost& host, const AutoplaySettings& settings);

// Starts the game afresh on the open store, up to its loading scene, as a new process would: the
// game-wide state reset, `language` (when given) stored as the language picker stores it. The engine
// that will step it must be a new one.
void StartGameForAutoplay(std::optional<LanguageType> language);

// Prints what a session came to: its levels, the time per level, the frame times and the memory.
void PrintAutoplaySummary(const AutoplayResult& result);

// The resident memory of this process in bytes; 0 where it cannot be read.
int64_t ResidentMemoryBytes();

// The value below which `share` (0..1) of `values` lie; 0 for none.
double Percentile(std::vector<double> values, double share);

// Parses a --autoplay-lang value: "all", or language names separated by commas ("en,de"). nullopt
// (with `error` set) on an unknown name.
std::optional<std::vector<LanguageType>> ParseAutoplayLanguages(const std::string& text, std::string& error);

}  // namespace tavlo
