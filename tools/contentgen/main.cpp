// tavlo-contentgen: rebuilds the packaged content (levels, catalogue, dictionaries, meanings, backgrounds).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Builder.h"

namespace {

// Returns 2 so that a script can tell a wrong command line from a failed build, which exits with
// 1.
int Usage() {
  std::fprintf(
      stderr,
      "usage: tavlo-contentgen [--data DIR] [--out DIR] [--wordnet DIR] [--dict DIR] [--hunspell DIR]\n"
      "                        [--mecab DIR] [--freedict DIR] [--voikko LIBRARY] [--voikko-dict DIR]\n"
      "                        [--lang CODE]... [--levels N] [--trivia N] [--seed N] [--layout-budget N]\n"
      "                        [--jobs N]\n"
      "Builds levels, trivia levels, catalogues, bonus dictionaries, meanings and backgrounds\n"
      "from Debian word sources and the hand-written data into the assets folder. The archive\n"
      "password is the \"archivePassword\" of <out>/settings.json. With --lang, the catalogues of\n"
      "the other languages in Data/chapters stay as they are. The languages are built side by side\n"
      "on N threads (default: one per core).\n");
  return 2;
}

}  // namespace

// Arguments overwrite the defaults in order, so for a repeated option the last value counts,
// except --lang, which collects them. An unknown argument ends the run before anything is built.
int main(int argc, char** argv) {
  tavlo::contentgen::BuildOptions options;
  // The two folders default to paths fixed when the tool is compiled, so it can run without
  // arguments from any working directory.
  options.dataDir = TAVLO_CONTENTGEN_DATA;
  options.outDir = TAVLO_ASSETS_ROOT;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option. An option at the very end gets an empty string, which the numeric options turn into
    // 0.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--data")
      options.dataDir = value();
    else if (a == "--out")
      options.outDir = value();
    else if (a == "--wordnet")
      options.wordnetDir = value();
    else if (a == "--dict")
      options.dictDir = value();
    else if (a == "--hunspell")
      options.hunspellDir = value();
    else if (a == "--mecab")
      options.mecabDir = value();
    else if (a == "--freedict")
      options.freedictDir = value();
    else if (a == "--voikko")
      options.voikkoLibrary = value();
    else if (a == "--voikko-dict")
      options.voikkoDictionary = value();
    else if (a == "--lang")
      options.languages.push_back(value());
    else if (a == "--levels")
      options.levelCount = std::atoi(value().c_str());
    else if (a == "--trivia")
      options.triviaCount = std::atoi(value().c_str());
    else if (a == "--layout-budget")
      options.layoutBudget = std::atoi(value().c_str());
    else if (a == "--seed")
      options.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--jobs")
      options.jobs = std::atoi(value().c_str());
    else
      return Usage();
  }
  // Progress, notes and errors go to stderr, leaving stdout with just the list of written files.
  options.progress = [](const std::string& step) { std::fprintf(stderr, "contentgen: %s\n", step.c_str()); };
  auto result = tavlo::contentgen::Build(options);
  // Notes and errors are printed before the result is tested, so they also appear when the build
  // fails.
  for (const auto& w : result.warnings) std::fprintf(stderr, "contentgen: note: %s\n", w.c_str());
  for (const auto& e : result.errors) std::fprintf(stderr, "contentgen: error: %s\n", e.c_str());
  if (!result.ok) return 1;
  size_t total = 0;
  for (const auto& f : result.files) {
    std::printf("wrote %-34s %9zu bytes  %s\n", f.path.c_str(), f.bytes, f.what.c_str());
    total += f.bytes;
  }
  std::printf("total %zu bytes in %zu files under %s\n", total, result.files.size(), options.outDir.c_str());
  return 0;
}
