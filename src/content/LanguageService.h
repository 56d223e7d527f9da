// The current content language and its change event, as far as the level and catalogue holders need them.
//
// This is the seed of the language service: it carries the language table, the current language and
// ChangeLanguageEvent, and nothing else yet (no interface texts, no stored "language" key, no device
// language). The full service grows in this file and keeps these names, so the holders that subscribe
// here need no change when it arrives.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace tavlo {

enum class LanguageType : int32_t {
  EN = 0,
  DE = 1,
  FR = 2,
  ES = 3,
  IT = 4,
  NL = 5,
  DA = 6,
  PT = 7,
  PL = 8,
  SE = 9,
  CS = 10,
  HU = 11,
  JP = 12,
  FI = 13,
  NO = 14,
  RU = 15,
  TH = 16,
};

class LanguageService {
 public:
  // Raised after a new language is applied. Handlers run in subscription order: the level list must
  // subscribe before the catalogue, which checks the list (see LevelData, ChapterData).
  static inline Event<> ChangeLanguageEvent;

  static LanguageType CurrentLanguage() { return currentLanguage_; }
  // Applies a language and raises ChangeLanguageEvent; assigning the current one again does nothing.
  static void SetCurrentLanguage(LanguageType language);

  // The two-letter name that content paths and storage keys use; "en" for any value outside the table.
  static std::string GetLanguageName();
  static std::string GetLanguageName(LanguageType type);

  // Back to English without raising the event (a fresh engine in tests).
  static void Reset() { currentLanguage_ = LanguageType::EN; }

 private:
  static inline LanguageType currentLanguage_ = LanguageType::EN;
};

}  // namespace tavlo
