// Command-line flags of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/LanguageService.h"

namespace tavlo {

struct Options {
  std::string dataDir;                // --data-dir: where the player's data lives
  std::string assetsDir;              // --assets: packaged content (default: found by FindAssetsRoot)
  std::vector<std::string> settings;  // --set key=value, in order
  bool headless = false;              // --headless
  int width = 540;                    // --size WxH: the window's size in pixels
  int height = 960;
  std::string screenshot;        // --screenshot FILE: write the frame after --after seconds, then quit
  double after = 0;              // --after SECONDS of game time
  double seconds = 5;            // --seconds: how long a headless run lasts
  std::optional<uint64_t> seed;  // --seed: fixes the random generator
  // --language CODE: the language to start in ("en", "de", ... "th"), stored as the picker stores it.
  std::optional<LanguageType> language;
  // --board-only LEVEL: the board of one level without the screens around it. LEVEL is a level
  // number of the packaged content of the current language, or a level file (FILE, or FILE:N for its
  // N-th level).
  std::string boardOnly;
  // --test-card: the front end's test card (every kind of drawing, the fonts of all 17 languages)
  // instead of the game.
  bool testCard = false;
  // --autoplay N|all: the game plays N levels (all: to the language's last) by its own input path,
  // checks its books after each and ends with a non-zero exit on the first difference.
  std::optional<int> autoplay;
  // --autoplay-lang all|CODE,CODE...: the languages played in turn, N levels each (default: the
  // stored language).
  std::vector<LanguageType> autoplayLanguages;
  // --autoplay-frame-limit MS: a frame that takes longer ends the run (0: no limit).
  double autoplayFrameLimitMs = 500;
  // --autoplay-draw: headless, each frame is drawn on the software device at --size, so the frame
  // times include the drawing.
  bool autoplayDraw = false;
  // --startup-timing: open on the play screen of the level in progress, print when the first frame is
  // shown and when the board takes a swipe, then quit (the start-up benchmark runs the game so).
  bool startupTiming = false;
  bool help = false;
};

// Parses argv; on a bad flag returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace tavlo
