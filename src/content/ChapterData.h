// The chapter and series catalogue of the current language, checked against the level list.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// The one error the content raises upward: reading the catalogue archive failed. what() is the
// fixed message; `cause` is the underlying error's text.
class CatalogueReadError : public std::runtime_error {
 public:
  explicit CatalogueReadError(std::string underlying)
      : std::runtime_error(kMessage), cause(std::move(underlying)) {}
  static constexpr const char* kMessage = "文件读取发生错误";
  std::string cause;
};

// Scene singleton. Start (after LevelData's, see kExecutionOrder) builds the catalogue and then
// subscribes to LanguageService::ChangeLanguageEvent, behind the level list's handler.
class ChapterData : public SingleInstance<ChapterData> {
 public:
  static constexpr int kExecutionOrder = -100;

  ChapterData() { executionOrder = kExecutionOrder; }

  WordChapterList allChapters;

  // Clears allChapters and builds it from the current language's catalogue against
  // LevelData::Instance->allLevelsData. Throws CatalogueReadError when the archive cannot be read
  // (allChapters then stays empty). Start and the language handler catch it and log it, so a bad
  // archive neither stops the scene nor the listeners after this one.
  void CreaterWordChapterArray();
  // The catalogue text of the current language: the entry "chapters_{0}.json" of "Data/chapters".
  // "" when the resource or the entry is missing (logged). Throws CatalogueReadError for a damaged
  // archive or a wrong password.
  std::string getJsonString();
  // The same for the language named `languageName` ("en"), whatever the current language is.
  static std::string CatalogueText(const std::string& languageName);

  static constexpr const char* kResourcePath = "Data/chapters";
  static std::string EntryName(const std::string& languageName);  // "chapters_en.json"

  // Builds the catalogue from its JSON text into `chapters` (appending), for a level list of
  // `levelCount` levels. Stops at the first series that names a level beyond the list, or has a
  // negative level count: that series' chapter and every later one are left out. False, with an
  // error logged, for text that is not a JSON array (nothing is added).
  static bool BuildCatalogue(std::string_view text, size_t levelCount, WordChapterList& chapters);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Runs a build and logs a read error instead of letting it escape into the frame loop or the
  // language event. A catalogue that ends up covering none of the language's levels is logged as an
  // error too.
  void RebuildLogged();
  Subscription languageSubscription_;
};

}  // namespace tavlo
