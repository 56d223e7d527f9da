// Fuzz target: the level file parsers (normal text lines and trivia JSON) must never crash and give
// consistent levels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/LevelData.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);  // malformed files are logged by design
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  tavlo::WordLevelList normal;
  tavlo::LevelData::ParseNormalLevels(text, normal);
  for (size_t i = 0; i < normal.size(); ++i) {
    // Level n sits at index n - 1 and always has its word list.
    if (normal[i]->order != static_cast<int32_t>(i + 1)) __builtin_trap();
    if (!normal[i]->puzzleItems || normal[i]->LevelWords().empty()) __builtin_trap();
  }

  tavlo::WordLevelList trivia;
  bool parsed = tavlo::LevelData::ParseTriviaLevels(text, trivia);
  if (!parsed && !trivia.empty()) __builtin_trap();
  for (auto& level : trivia) {
    bool hadList = level->puzzleItems.has_value();
    const auto& words = level->LevelWords();
    if (!hadList && words.size() != level->PuzzleItems.size()) __builtin_trap();
    (void)level->GetLevelWordArray();
    (void)level->Series(tavlo::WordChapterList{});
  }
  return 0;
}
