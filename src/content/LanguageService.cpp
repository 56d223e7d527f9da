// The language table and the change of the current language.
#include "content/LanguageService.h"

#include <array>

namespace tavlo {

namespace {
constexpr std::array<const char*, 17> kLanguageNames = {"en", "de", "fr", "es", "it", "nl", "da", "pt", "pl",
                                                        "se", "cs", "hu", "jp", "fi", "no", "ru", "th"};
}  // namespace

void LanguageService::SetCurrentLanguage(LanguageType language) {
  if (language == currentLanguage_) return;
  currentLanguage_ = language;
  ChangeLanguageEvent.Invoke();
}

std::string LanguageService::GetLanguageName() { return GetLanguageName(currentLanguage_); }

std::string LanguageService::GetLanguageName(LanguageType type) {
  auto index = static_cast<int32_t>(type);
  if (index < 0 || index >= static_cast<int32_t>(kLanguageNames.size())) return "en";
  return kLanguageNames[static_cast<size_t>(index)];
}

}  // namespace tavlo
