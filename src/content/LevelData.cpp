// Building the level list from the normal (text) or trivia (JSON) level file of the current language.
#include "content/LevelData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"

namespace tavlo {

namespace {

using nlohmann::json;

// Reads one level-file value into a field the way a key-to-field record reader does: a missing key
// leaves the default, a value of another type is ignored (and counted, so the file can be reported).
struct FieldReader {
  // Shared by all the records of one parse, so the file gets a single warning with the total.
  int mistyped = 0;

  void Int(const json& object, const char* key, int32_t& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_number_integer()) {
      // Integers outside 32 bits are as wrong as a string would be.
      if (it->is_number_unsigned()) {
        // Read as unsigned because a value above the signed 64-bit range would turn negative and
        // could pass the check. 2147483647 is stored; 2147483648 falls through and is counted.
        auto v = it->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
          field = static_cast<int32_t>(v);
          return;
        }
      } else {
        auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
          field = static_cast<int32_t>(v);
          return;
        }
      }
    }
    // Reached by wrong types and by integers out of range alike; a fraction such as 5.0 counts as
    // a wrong type. The field keeps its value.
    ++mistyped;
  }

  void String(const json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string())
      field = it->get<std::string>();
    else
      ++mistyped;
  }

  // null counts as absent: that is how the trivia file says "no word list, use PuzzleItems".
  void StringList(const json& object, const char* key, std::optional<std::vector<std::string>>& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_array()) {
      ++mistyped;
      return;
    }
    // Collected apart from the field so that one bad item rejects the whole list: ["a", 5, "b"]
    // counts once and leaves the field unset. An empty array does set it, to an empty list.
    std::vector<std::string> list;
    for (const auto& item : *it) {
      if (!item.is_string()) {
        ++mistyped;
        return;
      }
      list.push_back(item.get<std::string>());
    }
    field = std::move(list);
  }
};

WordPuzzleItem ReadPuzzleItem(const json& object, FieldReader& reader) {
  WordPuzzleItem item;
  reader.String(object, "puzzle", item.puzzle);
  reader.Int(object, "row", item.row);
  reader.Int(object, "column", item.column);
  // Read as a plain number first, so that a value such as 2 is counted and never cast into the
  // enum. A missing key leaves 0, which is accepted.
  int32_t direction = 0;
  reader.Int(object, "direction", direction);
  if (direction == 0 || direction == 1)
    item.direction = static_cast<PuzzleDirection>(direction);
  else
    ++reader.mistyped;
  reader.String(object, "wordclue", item.wordclue);
  return item;
}

std::shared_ptr<WordLevel> ReadTriviaLevel(const json& object, FieldReader& reader) {
  auto level = std::make_shared<WordLevel>();
  reader.Int(object, "order", level->order);
  reader.String(object, "LevelName", level->LevelName);
  reader.StringList(object, "puzzleItems", level->puzzleItems);
  reader.String(object, "words", level->words);
  reader.Int(object, "rowLength", level->rowLength);
  reader.Int(object, "columnLength", level->columnLength);
  // Not the key read above: names are case-sensitive, "puzzleItems" being a list of words and
  // "PuzzleItems" a list of objects.
  auto items = object.find("PuzzleItems");
  if (items != object.end() && !items->is_null()) {
    if (!items->is_array()) {
      ++reader.mistyped;
    } else {
      for (const auto& item : *items) {
        if (item.is_object())
          level->PuzzleItems.push_back(ReadPuzzleItem(item, reader));
        else
          ++reader.mistyped;
      }
    }
  }
  return level;
}

}  // namespace

// The switch is asked only in English and only when one is set. The answer is not kept, so the
// list reflects the switch as it was at the last build.
bool LevelData::IsTriviaVariant() {
  return LanguageService::CurrentLanguage() == LanguageType::EN && triviaSwitch && triviaSwitch();
}

int32_t LevelData::MaxLevel() {
  // Must come before the language switch, since the trivia variant is English too and would get
  // 2000. These limits are fixed numbers and do not follow the size of the loaded list.
  if (IsTriviaVariant()) return 2400;
  switch (LanguageService::CurrentLanguage()) {
    case LanguageType::EN:
      return 2000;
    case LanguageType::JP:
    case LanguageType::TH:
      return 1680;
    default:
      return 1760;
  }
}

std::string LevelData::LevelResourcePath(const std::string& languageName, bool trivia) {
  return "Data/Level/" + languageName + (trivia ? "_level_Trivia" : "_level");
}

void LevelData::Awake() { Instance = this; }

void LevelData::Start() {
  // Built before subscribing because the build may itself create the language service, which
  // raises the event. A handler already in place would then fill the list in the middle of this
  // build, after the clear, and the levels would be added twice.
  CreateWordLevelArray();
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { CreateWordLevelArray(); });
}

// The handler holds a bare pointer to this object and the event is static, so the subscription has
// to end here.
void LevelData::OnDestroy() { languageSubscription_.Reset(); }

void LevelData::CreateWordLevelArray() {
  // The parsers append, so the old levels must go first. A failed read then leaves an empty list,
  // not another language's levels.
  allLevelsData.clear();
  if (IsTriviaVariant())
    InitLevelData_Trivia();
  else
    InitLevelData_Normal();
}

std::string LevelData::getJsonString() {
  std::string text;
  // The result can be ignored: a failure leaves the text empty, and both callers take that to mean
  // no levels.
  DecryptLevelDataTool::UnzipFile(LevelResourcePath(LanguageService::GetLanguageName(), IsTriviaVariant()),
                                  text);
  return text;
}

void LevelData::InitLevelData_Normal() {
  std::string text = getJsonString();
  if (text.empty()) return;
  ParseNormalLevels(text, allLevelsData);
}

void LevelData::InitLevelData_Trivia() {
  std::string text = getJsonString();
  if (text.empty()) return;
  ParseTriviaLevels(text, allLevelsData);
}

// One level per line, words before the '#' and title after it: "CAT;DOG#Pets" gives two words and
// the title "Pets". On false, the levels read before the bad line stay in the list.
bool LevelData::ParseNormalLevels(std::string_view text, WordLevelList& levels) {
  int32_t order = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // A "\r\n" ending splits twice; the empty piece between the two characters is dropped below
    // before it is counted.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    // Blank lines are not counted, so in a list that began empty each level sits at index order -
    // 1.
    ++order;
    size_t hash = line.find('#');
    if (hash == std::string_view::npos) {
      Debug::LogError("[LevelData] level " + std::to_string(order) +
                      " has no '#' between its words and its title; the level list ends at level " +
                      std::to_string(order - 1));
      // Skipping the line instead would move each later level one place away from its number.
      return false;
    }
    auto level = std::make_shared<WordLevel>();
    level->order = order;
    // The title is the second "#"-separated part; anything after a further "#" is not part of it.
    std::string_view title = line.substr(hash + 1);
    // "CAT#Pets#x" gives "Pets"; without a second '#' the rest of the line is the title.
    level->LevelName = std::string(title.substr(0, title.find('#')));
    std::vector<std::string> words;
    std::string_view list = line.substr(0, hash);
    // Yields at least one entry, and empty parts are kept: "CAT;" gives "CAT" and "", and a line
    // starting with '#' gives one empty word.
    for (size_t start = 0;;) {
      size_t semi = list.find(';', start);
      words.emplace_back(
          list.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
      if (semi == std::string_view::npos) break;
      start = semi + 1;
    }
    level->puzzleItems = std::move(words);
    levels.push_back(std::move(level));
  }
  return true;
}

bool LevelData::ParseTriviaLevels(std::string_view text, WordLevelList& levels) {
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Debug::LogError("[LevelData] the trivia level file is not a JSON object; no levels read");
    return false;
  }
  FieldReader reader;
  LevelFileBean bean;
  auto items = document.find("LevelItems");
  // A missing or null list is not a failure: the function returns true and adds no levels.
  if (items != document.end() && !items->is_null()) {
    if (!items->is_array()) {
      ++reader.mistyped;
    } else {
      // An entry that is not an object is dropped and those after it move up: with orders 1, a bad
      // entry, then 3, position 2 holds order 3, which the check below reports.
      for (const auto& item : *items) {
        if (item.is_object())
          bean.LevelItems.push_back(ReadTriviaLevel(item, reader));
        else
          ++reader.mistyped;
      }
    }
  }
  if (reader.mistyped > 0)
    Debug::LogWarning("[LevelData] the trivia level file has " + std::to_string(reader.mistyped) +
                      " values of the wrong type; they were left at their defaults");
  // Every reader of the list indexes it by level number - 1, so an "order" that is not the position
  // points the game at the wrong level; say so once instead of renumbering what the file states.
  for (size_t i = 0; i < bean.LevelItems.size(); ++i) {
    if (bean.LevelItems[i]->order != static_cast<int32_t>(i + 1)) {
      Debug::LogWarning("[LevelData] trivia level at position " + std::to_string(i + 1) + " has order " +
                        std::to_string(bean.LevelItems[i]->order));
      // One dropped level puts all the later ones out of step, so only the first mismatch is
      // logged.
      break;
    }
  }
  for (auto& level : bean.LevelItems) levels.push_back(std::move(level));
  return true;
}

}  // namespace tavlo
