// Building the chapter/series catalogue and cutting it at the first series the level list cannot fill.
#include "content/ChapterData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace tavlo {

namespace {

using nlohmann::json;

// A text field of a catalogue record; a value of another type leaves "" and is counted.
void ReadString(const json& object, const char* key, std::string& field, int& mistyped) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_string())
    field = it->get<std::string>();
  else
    ++mistyped;
}

// The level count of a series, or -1 when it is not a usable integer.
int64_t ReadLevelCount(const json& series) {
  auto it = series.find("levels");
  if (it == series.end()) return 0;
  if (!it->is_number_integer()) return -1;
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    return v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int64_t>(v);
  }
  auto v = it->get<int64_t>();
  return v < 0 || v > std::numeric_limits<int32_t>::max() ? -1 : v;
}

}  // namespace

std::string ChapterData::EntryName(const std::string& languageName) {
  return "chapters_" + languageName + ".json";
}

void ChapterData::Awake() { Instance = this; }

void ChapterData::Start() {
  RebuildLogged();
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { RebuildLogged(); });
}

void ChapterData::OnDestroy() { languageSubscription_.Reset(); }

void ChapterData::RebuildLogged() {
  try {
    CreaterWordChapterArray();
  } catch (const CatalogueReadError& e) {
    Debug::LogError(std::string("[ChapterData] ") + e.what() + ": " + e.cause);
  }
  // Levels shipped without a catalogue are a content fault even when the archive is simply absent:
  // the game then has no chapters to show and progress is bounded by the level list alone.
  const size_t levelCount = LevelData::Instance ? LevelData::Instance->allLevelsData.size() : 0;
  const bool coversLevels = !allChapters.empty() && allChapters.back()->lastLevelAtChapter >= 1;
  if (levelCount > 0 && !coversLevels)
    Debug::LogError("[ChapterData] no catalogue of '" + LanguageService::GetLanguageName() + "' for its " +
                    std::to_string(levelCount) + " levels; progress follows the level list alone");
}

std::string ChapterData::getJsonString() { return CatalogueText(LanguageService::GetLanguageName()); }

std::string ChapterData::CatalogueText(const std::string& languageName) {
  const std::string entry = EntryName(languageName);
  // A missing archive is a content-less build, not a read error: the game runs without a catalogue.
  if (!Resources::Exists(kResourcePath)) {
    Debug::LogWarning(std::string("[ChapterData] catalogue resource '") + kResourcePath + "' not found");
    return "";
  }
  std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(kResourcePath);
  if (!bytes) throw CatalogueReadError(std::string("cannot load '") + kResourcePath + "'");
  std::optional<std::string> text;
  try {
    text = DecryptLevelDataTool::DecryptFile(*bytes, entry, DecryptLevelDataTool::ArchivePassword());
  } catch (const std::exception& e) {
    throw CatalogueReadError(e.what());
  }
  if (!text) {
    Debug::LogWarning("[ChapterData] the catalogue has no entry '" + entry + "'");
    return "";
  }
  return *text;
}

void ChapterData::CreaterWordChapterArray() {
  allChapters.clear();
  std::string text = getJsonString();
  if (text.empty()) return;
  size_t levelCount = LevelData::Instance ? LevelData::Instance->allLevelsData.size() : 0;
  if (!LevelData::Instance) Debug::LogError("[ChapterData] no level list to check the catalogue against");
  BuildCatalogue(text, levelCount, allChapters);
}

bool ChapterData::BuildCatalogue(std::string_view text, size_t levelCount, WordChapterList& chapters) {
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_array()) {
    Debug::LogError("[ChapterData] the catalogue is not a JSON array; no chapters read");
    return false;
  }
  int mistyped = 0;
  int64_t sum = 0;
  // Level numbers are 32-bit; a list longer than that cannot be numbered anyway.
  levelCount = std::min<size_t>(levelCount, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  // Ends the build: the chapter being built and all later ones are left out.
  auto cut = [&](const std::string& why) {
    Debug::LogWarning("[ChapterData] " + why + "; the catalogue ends after " +
                      std::to_string(chapters.size()) + " chapter(s)");
  };
  for (size_t a = 0; a < document.size(); ++a) {
    const json& chapterObject = document[a];
    if (!chapterObject.is_object()) {
      cut("chapter " + std::to_string(a) + " is not an object");
      break;
    }
    auto chapter = std::make_shared<WordChapter>();
    chapter->firstLevelAtChapter = static_cast<int32_t>(sum + 1);
    ReadString(chapterObject, "package_name", chapter->package_name, mistyped);
    const json* seriesList = nullptr;
    if (auto it = chapterObject.find("chapters"); it != chapterObject.end() && !it->is_null()) {
      if (!it->is_array()) {
        cut("chapter '" + chapter->package_name + "' has a \"chapters\" value that is not a list");
        break;
      }
      seriesList = &*it;
    }
    bool complete = true;
    if (seriesList) {
      for (const json& seriesObject : *seriesList) {
        if (!seriesObject.is_object()) {
          cut("a series of chapter '" + chapter->package_name + "' is not an object");
          complete = false;
          break;
        }
        auto series = std::make_shared<WordSeries>();
        series->firstLevelAtSet = static_cast<int32_t>(sum + 1);
        ReadString(seriesObject, "digit_color", series->digit_color, mistyped);
        ReadString(seriesObject, "name", series->name, mistyped);
        ReadString(seriesObject, "bgimg", series->bgimg, mistyped);
        ReadString(seriesObject, "fill_color", series->fill_color, mistyped);
        const int64_t levels = ReadLevelCount(seriesObject);
        // A negative count would run the numbering backwards and make later series overlap.
        if (levels < 0) {
          cut("series '" + series->name + "' has no valid level count");
          complete = false;
          break;
        }
        const int64_t last = sum + levels;
        if (last > static_cast<int64_t>(levelCount)) {
          cut("series '" + series->name + "' names levels " + std::to_string(sum + 1) + "-" +
              std::to_string(last) + " but the level list holds " + std::to_string(levelCount));
          complete = false;
          break;
        }
        series->levels = static_cast<int32_t>(levels);
        sum = last;
        series->lastLevelAtSet = static_cast<int32_t>(sum);
        series->wordChapterName = chapter->package_name;
        chapter->wordSeriesInChapter.push_back(std::move(series));
      }
    }
    if (!complete) break;
    chapter->indexOfAllChapter = static_cast<int32_t>(a);
    chapter->lastLevelAtChapter = static_cast<int32_t>(sum);
    chapters.push_back(std::move(chapter));
  }
  if (mistyped > 0)
    Debug::LogWarning("[ChapterData] the catalogue has " + std::to_string(mistyped) +
                      " text values of the wrong type; they were left empty");
  return true;
}

}  // namespace tavlo
