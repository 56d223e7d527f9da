// Command-line flags of the game executable.
#include "Options.h"

#include <charconv>

namespace tavlo {
namespace {

bool ParseDouble(const std::string& text, double& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseU64(const std::string& text, uint64_t& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
  return "usage: tavlo [options]\n"
         "  --data-dir DIR     keep the player's data in DIR (default: $XDG_DATA_HOME/tavlo)\n"
         "  --assets DIR       read packaged content from DIR\n"
         "  --set KEY=VALUE    override a deployment setting (repeatable)\n"
         "  --headless         run without a window\n"
         "  --seconds N        length of a headless run in seconds (default 5)\n"
         "  --seed N           fix the random generator\n"
         "  --help             show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--set") {
      if (!value(v)) return std::nullopt;
      if (v.find('=') == std::string::npos || v.front() == '=') {
        error = "--set wants KEY=VALUE, got '" + v + "'";
        return std::nullopt;
      }
      o.settings.push_back(v);
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || !(o.seconds >= 0)) {
        error = "--seconds wants a number of seconds, got '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t seed = 0;
      if (!ParseU64(v, seed)) {
        error = "--seed wants a whole number, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace tavlo
