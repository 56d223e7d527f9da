// Creating the language service, applying a language, loading its interface texts and looking them up.
#include "content/LanguageService.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {

namespace {

using nlohmann::ordered_json;

// Indexed by the numeric value of LanguageType, so the order must follow the enum: 9 is "se" and
// 12 is "jp". LanguageFromName searches the same table the other way, so no name may appear twice.
// An entry left out would be a null pointer, from which no string can be built.
constexpr std::array<const char*, LanguageService::kLanguageCount> kLanguageNames = {
    "en", "de", "fr", "es", "it", "nl", "da", "pt", "pl", "se", "cs", "hu", "jp", "fi", "no", "ru", "th"};

// A stored number is cast straight to LanguageType, so a value may lie outside the enum. This
// check has to come before any value is used as an index: 16 passes, -1 and 17 do not.
bool InTable(LanguageType type) {
  const auto index = static_cast<int32_t>(type);
  return index >= 0 && index < LanguageService::kLanguageCount;
}

// The file name's part before its last dot: the group id of a text file.
std::string GroupId(const std::string& resource) {
  const size_t slash = resource.rfind('/');
  std::string name = slash == std::string::npos ? resource : resource.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // The test for a dot past the first character keeps a name such as ".json" whole instead of
  // cutting it to nothing. "Localization/en/menu.v2.json" gives "menu.v2".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// Text files are the ones the packager writes as JSON or plain text; anything else in the folder
// (notes, backups) is not read as interface texts.
bool IsTextFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot);
  return extension == ".json" || extension == ".txt";
}

}  // namespace

// ---- LanguageDel ----

LanguageDel::LanguageDel() : state_(std::make_shared<State>()) {}

// Old and new lists share the same slot objects, so a removed flag set later is seen through
// either of them.
void LanguageDel::State::Add(std::shared_ptr<Slot> slot) {
  list.Modify([&](const std::shared_ptr<const List>& current) {
    auto next = std::make_shared<List>(*current);
    next->push_back(slot);
    return std::shared_ptr<const List>(std::move(next));
  });
}

void LanguageDel::State::Remove(uint64_t id) {
  list.Modify([&](const std::shared_ptr<const List>& current) {
    auto next = std::make_shared<List>();
    for (const auto& slot : *current) {
      if (slot->id == id)
        slot->removed = true;  // a raise already walking the old list skips it
      else
        next->push_back(slot);
    }
    return std::shared_ptr<const List>(std::move(next));
  });
}

Subscription LanguageDel::Subscribe(Handler handler) {
  auto slot = std::make_shared<Slot>();
  // Ids start at 1 and are not reused, even after Clear, so a stale subscription cannot remove
  // another handler.
  slot->id = ++state_->nextId;
  slot->fn = std::move(handler);
  const uint64_t id = slot->id;
  state_->Add(std::move(slot));
  // The subscription may outlive the event, so it holds the state weakly; once the state is gone,
  // unsubscribing does nothing.
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, id] {
    if (auto state = weak.lock()) state->Remove(id);
  });
}

void LanguageDel::Invoke() {
  // A handler may destroy this object or unsubscribe itself. The two shared pointers keep the
  // state, the list and the running function alive until the loop ends.
  const std::shared_ptr<State> keep = state_;
  const std::shared_ptr<const List> snapshot = keep->list.load();
  for (const auto& slot : *snapshot) {
    if (slot->removed) continue;
    // An exception from a handler ends the loop, so the handlers after it are not called for this
    // raise.
    slot->fn();
  }
}

bool LanguageDel::HasListeners() const { return listenerCount() > 0; }

size_t LanguageDel::listenerCount() const {
  size_t n = 0;
  for (const auto& slot : *state_->list.load()) n += slot->removed ? 0 : 1;
  return n;
}

void LanguageDel::Clear() {
  state_->list.Modify([](const std::shared_ptr<const List>& current) {
    // The flags also silence a raise in progress, which still walks the old list and would
    // otherwise call the handlers it has yet to reach.
    for (const auto& slot : *current) slot->removed = true;
    return std::make_shared<const List>();
  });
}

// ---- the service ----

LanguageService& LanguageService::Storage() {
  // Never destroyed before the program ends: the service lives for the whole process.
  static LanguageService service;
  return service;
}

// Construction in Storage() and the start-up steps are kept apart because those steps can call
// Instance() again. Entering a function-local static's initializer a second time is undefined;
// here the inner call just gets the service that is still starting.
LanguageService& LanguageService::Instance() {
  LanguageService& service = Storage();
  if (!service.created_) {
    // Marked before the start-up steps, whose change event may already ask for the service.
    service.created_ = true;
    service.Create();
  }
  return service;
}

void LanguageService::Reset() {
  LanguageService& service = Storage();
  service = LanguageService();
  // These three flags work together: Instance() skips Create, assigning English counts as no
  // change, and ReadJosnFiles stops once it has emptied the tables.
  service.created_ = true;
  service.isFirstIn = false;
  service.textsWanted_ = false;
}

// Only the object in memory is replaced, so the next Create still finds the stored language.
void LanguageService::ResetToFirstUse() { Storage() = LanguageService(); }

void LanguageService::Create() {
  LanguageNames.clear();
  // English is already the default of _currentLanguage, so without this flag ApplyLanguage would
  // take a first assignment of English for no change and load nothing.
  isFirstIn = true;
  // Must precede ApplyLanguage, which needs the folder names to find the texts.
  LoadContent();
  if (PlayerPrefs::HasKey(kLanguageKey)) {
    const int stored = PlayerPrefs::GetInt(kLanguageKey, 0);
    const auto language = static_cast<LanguageType>(stored);
    if (InTable(language)) {
      ApplyLanguage(language);
    } else {
      Debug::LogWarning("[LanguageService] the stored language " + std::to_string(stored) +
                        " is not one of the game's; English is used");
      // This also overwrites the bad value: a stored 42 becomes 0, and the next start takes the
      // normal path.
      ApplyLanguage(LanguageType::EN);
    }
    return;
  }
  ApplyLanguage(PlayerPrefs::HasKey(kCoinBalanceKey) ? LanguageType::EN : GetSystemLanguage());
  PlayerPrefs::SetInt(kLanguageKey, static_cast<int>(_currentLanguage));
}

void LanguageService::ApplyLanguage(LanguageType value) {
  if (!InTable(value)) {
    Debug::LogError("[LanguageService] refused the language " + std::to_string(static_cast<int32_t>(value)) +
                    ": not one of the game's");
    return;
  }
  // The flag is cleared before the event is raised, so a handler that assigns the same language
  // again returns here instead of starting another load.
  if (value == _currentLanguage && !isFirstIn) return;
  isFirstIn = false;
  // Set before loading because ReadJosnFiles takes its folder from this field, and before the
  // event so that handlers asking for the language get the new one.
  _currentLanguage = value;
  PlayerPrefs::SetInt(kLanguageKey, static_cast<int>(value));
  // Texts are loaded first so that handlers read the new language. If loading throws, the event is
  // not raised; in either failure the language stays selected and stored.
  try {
    ReadJosnFiles();
    ChangeLanguageEvent.Invoke();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[LanguageService] applying the language '") + GetLanguageName(value) +
                    "' failed: " + e.what());
  }
}

std::string LanguageService::GetLanguageName() { return GetLanguageName(CurrentLanguage()); }

std::string LanguageService::GetLanguageName(LanguageType type) {
  if (!InTable(type)) return "en";
  return kLanguageNames[static_cast<size_t>(type)];
}

std::optional<LanguageType> LanguageService::LanguageFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kLanguageNames); ++i)
    if (name == kLanguageNames[i]) return static_cast<LanguageType>(i);
  return std::nullopt;
}

LanguageType LanguageService::GetSystemLanguage() {
  // The first variable that is set decides, even when its language is not shipped: LC_ALL "C" with
  // LANG "de_DE" gives English.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageFromLocale(value);
  }
  return LanguageType::EN;
}

LanguageType LanguageService::LanguageFromLocale(std::string_view locale) {
  // LANGUAGE holds a priority list ("sv:en"); the first entry is the one the desktop shows.
  locale = locale.substr(0, locale.find(':'));
  // The region, encoding and modifier are cut off: "nb_NO.UTF-8" becomes "nb". With none of these
  // marks the whole text is the code.
  const size_t end = locale.find_first_of("_-.@");
  std::string code(locale.substr(0, end));
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Keyed by locale codes, which differ from kLanguageNames: Swedish is "sv" here and "se" there,
  // Japanese "ja" and "jp". English needs no entry because it is the default for an unknown code.
  static const std::map<std::string, LanguageType, std::less<>> kByCode = {
      {"cs", LanguageType::CS}, {"da", LanguageType::DA}, {"nl", LanguageType::NL}, {"fi", LanguageType::FI},
      {"fr", LanguageType::FR}, {"de", LanguageType::DE}, {"hu", LanguageType::HU}, {"it", LanguageType::IT},
      {"ja", LanguageType::JP}, {"nb", LanguageType::NO}, {"nn", LanguageType::NO}, {"no", LanguageType::NO},
      {"pl", LanguageType::PL}, {"pt", LanguageType::PT}, {"ru", LanguageType::RU}, {"es", LanguageType::ES},
      {"sv", LanguageType::SE}, {"th", LanguageType::TH}};
  const auto it = kByCode.find(code);
  return it == kByCode.end() ? LanguageType::EN : it->second;
}

std::string LanguageService::FolderName(LanguageType type) const {
  if (!InTable(type)) return "";
  const auto index = static_cast<size_t>(type);
  // The list is shorter than the enum when the configuration failed to load or names fewer
  // folders.
  return index < LanguageNames.size() ? LanguageNames[index] : "";
}

void LanguageService::LoadContent() {
  const std::optional<std::string> text = Resources::LoadText(kConfigResource);
  if (!text) {
    Debug::LogError(std::string("[LanguageService] no language configuration '") + kConfigResource +
                    "'; every text lookup gives its fallback");
    return;
  }
  // With exceptions off, bad JSON comes back as a discarded value. The ordered type matters:
  // LoadAllLanguages goes by position, and a plain json object would sort its keys, putting "de"
  // ahead of "en" at index 0.
  const ordered_json document = ordered_json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Debug::LogError(std::string("[LanguageService] '") + kConfigResource +
                    "' is not a JSON object; every text lookup gives its fallback");
    return;
  }
  LoadAllLanguages(document);
}

void LanguageService::LoadAllLanguages(const ordered_json& jsonClass) {
  if (!jsonClass.is_object()) {
    Debug::LogError("[LanguageService] the language configuration is not an object");
    return;
  }
  // Only the position links a folder to its language; the key appears just in the warning. Entries
  // are appended, so LanguageNames must be empty beforehand, which Create sees to.
  for (const auto& item : jsonClass.items()) {
    if (item.value().is_string()) {
      LanguageNames.push_back(item.value().get<std::string>());
    } else {
      // Kept as a gap so that the languages after it keep their places.
      Debug::LogWarning("[LanguageService] the folder of '" + item.key() + "' is not a text");
      LanguageNames.emplace_back();
    }
  }
}

void LanguageService::ReadJosnFiles() {
  // Emptied before any early return, so a failed load leaves lookups on their fallbacks instead of
  // the previous language's texts.
  LanguageKeyValue.clear();
  GetValueByFile.clear();
  Files.clear();
  if (!textsWanted_) return;
  const std::string folder = FolderName(_currentLanguage);
  std::vector<std::string> files;
  if (!folder.empty()) {
    for (const std::string& name : Resources::ListFolder(kTextFolder + folder))
      if (IsTextFile(name)) files.push_back(name);
  }
  // Covers both a language without a configured folder and a folder holding no text files.
  if (files.empty()) {
    Debug::LogError("Localization Files Not Found : " + folder);
    return;
  }
  // The listing order decides which file wins when two define the same key.
  for (const std::string& name : files) ReadTextAsset(kTextFolder + folder + "/" + name);
}

void LanguageService::ReadTextAsset(const std::string& resource) {
  const std::optional<std::string> text = Resources::LoadText(resource);
  if (!text) return;  // Resources has said why
  const ordered_json document = ordered_json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Debug::LogError("[LanguageService] '" + resource + "' is not a JSON object; its texts are left out");
    return;
  }
  const std::string file = GroupId(resource);
  Files.push_back(file);
  // "menu.json" and "menu.txt" share the group "menu": both fill this one map, where the first
  // text of a key stays, and Files lists the name twice.
  auto& values = GetValueByFile[file];
  for (const auto& item : document.items()) {
    if (!item.value().is_string()) {
      Debug::LogWarning("[LanguageService] '" + resource + "' : " + item.key() + " is not a text; left out");
      continue;
    }
    const std::string value = item.value().get<std::string>();
    values.emplace(item.key(), value);
    // The later text is left out of the merged table only. If a.json and b.json both define
    // "play", GetStringByKey gives the one read first, while GetFromFile still finds each under
    // its own group.
    if (LanguageKeyValue.count(item.key())) {
      Debug::LogWarning("Duplicate string : " + file + " : " + item.key());
    } else {
      LanguageKeyValue.emplace(item.key(), value);
    }
  }
}

std::string LanguageService::GetStringByKey(const std::string& key, const std::string& fallback) const {
  const auto it = LanguageKeyValue.find(key);
  // An empty text counts as found and is returned as it is, not replaced by the fallback. The
  // result is a copy, so it outlasts the next language change.
  if (it != LanguageKeyValue.end()) return it->second;
  Debug::LogWarning("Localization Key Not Found " + FolderName(_currentLanguage) + " : " + key + " ");
  return fallback;
}

std::string LanguageService::GetFromFile(const std::string& groupId, const std::string& key,
                                         const std::string& fallback) const {
  // The search stays within the one group: a key that only another file defines gives the
  // fallback.
  const auto file = GetValueByFile.find(groupId);
  if (file == GetValueByFile.end()) {
    Debug::LogWarning("Localization File Not Found : " + groupId);
    return fallback;
  }
  const auto it = file->second.find(key);
  if (it == file->second.end()) {
    Debug::LogWarning("Localization Key Not Found : " + key);
    return fallback;
  }
  return it->second;
}

}  // namespace tavlo
