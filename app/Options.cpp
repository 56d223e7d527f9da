// Command-line flags of the game executable.
#include "Options.h"

#include <charconv>

#include "Autoplay.h"

namespace tavlo {
namespace {

// An hour of game time bounds every timed flag: a run that was asked for "inf" or 1e9 seconds would
// otherwise never end.
constexpr double kMaxSeconds = 3600;

// Accepts the text only when the number uses all of it: "1.5" passes, while "1.5s" stops at the s
// and fails, as does an empty text. from_chars also reads "inf" and "nan" as numbers, so callers
// must check the range themselves.
bool ParseDouble(const std::string& text, double& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Splits at the first x or X and parses each side in full. For "540x960" the x is at index 3,
// giving w = 540 and h = 960; "540x960x2" fails because the second number stops before the end.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto a = std::from_chars(text.data(), text.data() + x, w);
  auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // The comparison with the position of the x refuses stray characters before it, as in "540
  // x960". Negative numbers parse as int but fall to the lower bounds.
  return a.ec == std::errc() && a.ptr == text.data() + x && b.ec == std::errc() &&
         b.ptr == text.data() + text.size() && w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
}

// For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping round to
// a huge seed; a number beyond 64 bits fails as out of range.
bool ParseU64(const std::string& text, uint64_t& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

// The limits and defaults are written out as plain text, so a change to kMaxSeconds or to a
// default must be repeated here and in the error messages.
std::string UsageText() {
  return "usage: tavlo [options]\n"
         "  --data-dir DIR     keep the player's data in DIR (default: $XDG_DATA_HOME/tavlo)\n"
         "  --assets DIR       read packaged content from DIR\n"
         "  --set KEY=VALUE    override a deployment setting (repeatable)\n"
         "  --headless         run without a window\n"
         "  --size WxH         window size in pixels (default 540x960; the window can be resized)\n"
         "  --screenshot FILE  write a PNG of the frame after --after seconds of game time, then quit\n"
         "  --after SECONDS    when to take the --screenshot (default 0: the first frame)\n"
         "  --seconds N        length of a headless run in seconds (default 5, at most 3600)\n"
         "  --seed N           fix the random generator\n"
         "  --language CODE    start in this language: en de fr es it nl da pt pl se cs hu jp fi no\n"
         "                     ru th (kept for later runs, as the language picker keeps it; a\n"
         "                     --board-only run keeps nothing)\n"
         "  --board-only LEVEL play one level's board: a packaged level number of the current\n"
         "                     language, or a level file (FILE or FILE:N for its N-th level);\n"
         "                     H hint, W whole word, S shuffle, L language\n"
         "  --test-card        show the front end's test card instead of the game\n"
         "  --autoplay N|all   play N levels (all: to the last) through the screens, checking the\n"
         "                     coins and progress after each; exit 1 on the first difference\n"
         "  --autoplay-lang L  all, or languages such as en,de: N levels in each (default: the\n"
         "                     stored language)\n"
         "  --autoplay-frame-limit MS  a slower frame ends the autoplay (default 500; 0: none)\n"
         "  --autoplay-draw    headless autoplay draws every frame on the software device\n"
         "  --startup-timing   open on the play screen, print when the first frame is shown and\n"
         "                     when the board is playable, then quit (the start-up benchmark)\n"
         "  --help             show this text\n";
}

// Reads the arguments once from left to right and stops at the first error. The list must not
// include the program name, which would be refused as an unknown option. A repeated flag
// overwrites its earlier value, except --set, which collects. Rules between flags are checked
// after the loop, so the order on the command line does not matter.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moving i on keeps the loop from reading the value as a flag. The next argument is taken
      // whatever it looks like: "--screenshot --headless" names a file "--headless".
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--test-card") {
      o.testCard = true;
    } else if (a == "--startup-timing") {
      o.startupTiming = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--set") {
      if (!value(v)) return std::nullopt;
      // An empty text has no '=', so the first test already refuses it and front() is not called
      // on an empty string. "=x" is refused for its missing key, while "KEY=" passes with an empty
      // value.
      if (v.find('=') == std::string::npos || v.front() == '=') {
        error = "--set wants KEY=VALUE, got '" + v + "'";
        return std::nullopt;
      }
      o.settings.push_back(v);
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      // Written as !(x >= 0) because every comparison with NaN is false: x < 0 would let "nan"
      // through. Infinity falls to the upper bound.
      if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0) || o.seconds > kMaxSeconds) {
        error = "--seconds wants a number of seconds (0 to 3600), got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // A failed parse may already have written the width, which does no harm because the options
      // are then dropped whole.
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size wants WIDTHxHEIGHT in pixels (90x160 up to 8192x8192), got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
      // An empty name means "no screenshot" to the checks below and to RunHeadlessFrames, so
      // accepting one would silently ignore the flag.
      if (o.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
    } else if (a == "--after") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.after) || !(o.after >= 0) || o.after > kMaxSeconds) {
        error = "--after wants a number of seconds (0 to 3600), got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--language") {
      if (!value(v)) return std::nullopt;
      o.language = LanguageService::LanguageFromName(v);
      if (!o.language) {
        error = "--language wants one of en de fr es it nl da pt pl se cs hu jp fi no ru th, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--board-only") {
      if (!value(o.boardOnly)) return std::nullopt;
      if (o.boardOnly.empty()) {
        error = "--board-only needs a level number or a level file";
        return std::nullopt;
      }
    } else if (a == "--autoplay") {
      if (!value(v)) return std::nullopt;
      int n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      // "all" is tested before the parse result, since from_chars fails on it. It is stored as 0,
      // which AutoplaySettings reads as "to the last level"; a typed 0 is therefore refused by n <
      // 1.
      if (v == "all") {
        n = 0;
      } else if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 1) {
        error = "--autoplay wants a number of levels (1 or more) or 'all', got '" + v + "'";
        return std::nullopt;
      }
      o.autoplay = n;
    } else if (a == "--autoplay-lang") {
      if (!value(v)) return std::nullopt;
      std::optional<std::vector<LanguageType>> languages = ParseAutoplayLanguages(v, error);
      // ParseAutoplayLanguages has already set `error`, so nothing is added here.
      if (!languages) return std::nullopt;
      o.autoplayLanguages = std::move(*languages);
    } else if (a == "--autoplay-frame-limit") {
      if (!value(v)) return std::nullopt;
      // This flag counts in milliseconds, so the hour's bound becomes 3600 * 1000 = 3,600,000;
      // AutoplaySettings holds its limit in seconds.
      if (!ParseDouble(v, o.autoplayFrameLimitMs) || !(o.autoplayFrameLimitMs >= 0) ||
          o.autoplayFrameLimitMs > kMaxSeconds * 1000) {
        error = "--autoplay-frame-limit wants milliseconds (0 for none), got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--autoplay-draw") {
      o.autoplayDraw = true;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t seed = 0;
      if (!ParseU64(v, seed)) {
        error = "--seed wants a whole number, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else {
      // Arguments without dashes end here too, as no option is positional.
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (!o.autoplay && (!o.autoplayLanguages.empty() || o.autoplayDraw)) {
    error = "--autoplay-lang and --autoplay-draw go with --autoplay";
    return std::nullopt;
  }
  // --headless is missing from this list on purpose of the rule: autoplay runs with or without a
  // window.
  if (o.autoplay && (!o.boardOnly.empty() || o.testCard || !o.screenshot.empty() || o.startupTiming)) {
    error =
        "--autoplay plays the whole game: not with --board-only, --test-card, --screenshot or "
        "--startup-timing";
    return std::nullopt;
  }
  // Only a positive time is refused, so "--after 0" without a screenshot passes; it equals the
  // default and changes nothing.
  if (o.after > 0 && o.screenshot.empty()) {
    error = "--after only goes with --screenshot";
    return std::nullopt;
  }
  // Autoplay needs no mention here, because the check above has already refused it together with
  // --startup-timing.
  if (o.startupTiming && (o.headless || !o.screenshot.empty() || !o.boardOnly.empty() || o.testCard)) {
    error =
        "--startup-timing times the game in its window; it goes with none of --headless, --screenshot, "
        "--board-only, --test-card";
    return std::nullopt;
  }
  return o;
}

}  // namespace tavlo
