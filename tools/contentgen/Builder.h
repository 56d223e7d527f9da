// The content build: every language's levels, catalogue, dictionaries and meanings into assets/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavlo::contentgen {

struct BuildOptions {
  std::string dataDir;  // tools/contentgen/data
  std::string outDir;   // assets/
  std::string wordnetDir = "/usr/share/wordnet";
  std::string dictDir = "/usr/share/dict";
  std::string hunspellDir = "/usr/share/hunspell";
  std::string mecabDir = "/usr/share/mecab/dic/ipadic";
  std::string freedictDir = "/usr/share/dictd";
  std::string voikkoLibrary = "libvoikko.so.1";  // loaded only for Finnish
  std::string voikkoDictionary;                  // "" = libvoikko's own search path
  std::string password;                          // "" reads "archivePassword" from outDir/settings.json
  // "" = every language that has data/<code>/themes.txt. The shared catalogue archive keeps the
  // entries of the languages not built this time.
  std::vector<std::string> languages;
  int levelCount = 0;  // 0 = the language's own counts (tests use small ones)
  int triviaCount = 0;
  uint64_t seed = 20240601;
  int bonusMeaningSenses = 2, answerMeaningSenses = 3;
  // Grid attempts the game's layout may need for a level (the most over three seeded layouts); a
  // level over it is planned again. About 5 µs an attempt on the largest boards. 0: no layout check.
  int layoutBudget = 300;
  std::function<void(const std::string&)> progress;  // long steps report here; may be empty
  int jobs = 0;                                      // languages built side by side; 0: one per core
};

struct BuildFile {
  std::string path;  // relative to outDir
  size_t bytes = 0;
  std::string what;  // "2000 levels, 9813 words, 3-60 letters"
};

struct BuildResult {
  bool ok = false;
  std::vector<std::string> errors;    // why it failed
  std::vector<std::string> warnings;  // themes left out and the like
  std::vector<BuildFile> files;
};

// Reads the password the way the game does: the "archivePassword" of a settings document. Checks
// its form (ten digits, two lower-case letters); "" when missing or malformed.
std::string ReadArchivePassword(const std::string& settingsPath, std::string& error);

BuildResult Build(const BuildOptions& options);

}  // namespace tavlo::contentgen
