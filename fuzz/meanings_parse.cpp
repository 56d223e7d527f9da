// Fuzz target: the meaning table and the bonus-word split must never crash, and keep their shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "progress/WordDictionary.h"

// Feeds the same bytes to two parsers and traps when a result breaks its rules. For an accepted
// meaning table, each entry's description is compared with the senses it holds; the bonus words
// are then split from the same text and checked, whether or not the table was accepted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavlo::Debug::SetQuiet(true);
  return 0;
}

namespace {
// Resumes the search after each match, so four line feeds hold two blank-line separators, not
// three. An empty `what` would never advance.
size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  tavlo::AllMeaning all;
  if (tavlo::AllMeaning::Parse(text, all)) {
    for (tavlo::partOfSpeechMeanings& entry : all.meaningItems) {
      size_t senses = 0;
      bool plain = true;  // no line feeds inside the parts, so the separators can be counted
      for (const auto& item : entry.PartOfSpeechMeanings) {
        senses += item.MeaningList.size();
        plain = plain && item.PartOfSpeech.find('\n') == std::string::npos;
        for (const auto& definition : item.MeaningList)
          plain = plain && definition.find('\n') == std::string::npos;
      }
      const std::string& description = entry.Description();
      if (senses == 0 && !description.empty()) __builtin_trap();
      // One separator per sense: parts with 2 and 1 senses must give 3.
      if (plain && Count(description, "\n\n") != senses) __builtin_trap();
      // A second call must return the same string object.
      if (&entry.Description() != &description) __builtin_trap();
    }
  }

  const tavlo::BonusWordSet words = tavlo::WordDictionary::SplitBonusWords(text);
  for (std::string_view word : words.Words()) {
    if (word.empty() || word.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
  }
  return 0;
}
