// Reading the bonus words and meanings, building the bonus-word set off the main thread, the found list.
#include "progress/WordDictionary.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "platform/core/Letters.h"
#include "platform/core/Log.h"
#include "platform/core/TextCase.h"
#include "progress/GameData.h"
#include "uikit/GameEventController.h"

namespace tavlo {

namespace {

using nlohmann::json;

// Splits the bonus-word text; gives up early (returning what it has) once `stop` is set.
BonusWordSet Split(std::string_view text, const std::atomic<bool>* stop) {
  BonusWordSet words;
  size_t pos = 0;
  size_t lines = 0;
  while (pos < text.size()) {
    if (stop && (++lines & 0xfff) == 0 && stop->load(std::memory_order_relaxed)) break;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) words.emplace(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

// A text field of a meaning record; a value of another type is left out and counted.
void ReadString(const json& object, const char* key, std::string& field, int& mistyped) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (it->is_string())
    field = it->get<std::string>();
  else
    ++mistyped;
}

// An array field: calls `each` for every element; anything but an array is counted.
template <class Each>
void ReadArray(const json& object, const char* key, int& mistyped, Each each) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  if (!it->is_array()) {
    ++mistyped;
    return;
  }
  for (const json& element : *it) each(element);
}

}  // namespace

// ---- meaning records ----

const std::string& partOfSpeechMeanings::Description() {
  if (!_description.empty()) return _description;
  std::string text;
  int number = 0;
  for (const PartOfSpeechMeaningItem& item : PartOfSpeechMeanings) {
    for (const std::string& definition : item.MeaningList) {
      text += std::to_string(++number) + ".(" + item.PartOfSpeech + ") " + definition + "\n\n";
    }
  }
  _description = std::move(text);
  return _description;
}

bool AllMeaning::Parse(std::string_view text, AllMeaning& out, int* mistypedOut) {
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  int mistyped = 0;
  ReadArray(document, "meaningItems", mistyped, [&](const json& entryObject) {
    if (!entryObject.is_object()) {
      ++mistyped;
      return;
    }
    partOfSpeechMeanings entry;
    ReadString(entryObject, "Word", entry.Word, mistyped);
    ReadArray(entryObject, "PartOfSpeechMeanings", mistyped, [&](const json& itemObject) {
      if (!itemObject.is_object()) {
        ++mistyped;
        return;
      }
      PartOfSpeechMeaningItem item;
      ReadString(itemObject, "PartOfSpeech", item.PartOfSpeech, mistyped);
      ReadArray(itemObject, "MeaningList", mistyped, [&](const json& definition) {
        if (definition.is_string())
          item.MeaningList.push_back(definition.get<std::string>());
        else
          ++mistyped;
      });
      entry.PartOfSpeechMeanings.push_back(std::move(item));
    });
    out.meaningItems.push_back(std::move(entry));
  });
  if (mistypedOut) *mistypedOut = mistyped;
  return true;
}

// ---- the dictionary ----

WordDictionary::~WordDictionary() {
  stopping_ = true;
  JoinWorkers();
  BonusWordCheck::Uninstall(this);
}

std::string WordDictionary::BonusResourcePath(const std::string& languageName) {
  return "Data/Bonus/" + languageName + "_dict";
}

void WordDictionary::SetBonusWordString(std::string text) {
  bonusWordString_.store(std::make_shared<const std::string>(std::move(text)));
}

BonusWordSet WordDictionary::SplitBonusWords(std::string_view text) { return Split(text, nullptr); }

bool WordDictionary::Match(const std::string& word) {
  const LanguageType language = LanguageService::CurrentLanguage();
  const size_t letters = CountLetters(word);
  if (letters < (language == LanguageType::JP ? 2u : 3u)) return false;
  // English words are packaged in upper case, as the board spells them; the others in lower case.
  const std::string key = language == LanguageType::EN ? word : ToLowerChars(word);
  std::shared_ptr<const BonusWordSet> set = allLevelBonusWord_.load();
  if (!set) {
    std::lock_guard<std::mutex> lock(lockInitBonusWord);
    set = allLevelBonusWord_.load();
    if (!set) {
      BuildLocked(bonusWordString_.load());
      set = allLevelBonusWord_.load();
    }
  }
  return set && set->count(key) > 0;
}

bool WordDictionary::isNewMatchWord(const std::string& word) {
  for (const std::string& found : playerDiscoveredBonusWord)
    if (found == word) return false;
  return true;
}

void WordDictionary::AddWord(const std::string& word) {
  playerDiscoveredBonusWord.push_back(word);
  SaveLastResourdBonusWord();
  if (GameEventController::Instance) GameEventController::Instance->BonusWordReveal();
}

void WordDictionary::FetchLastRecordBonusWord() {
  playerDiscoveredBonusWord = GameData::stringToList(GameData::BonusDictionaryWordString());
}

void WordDictionary::SaveLastResourdBonusWord() {
  if (playerDiscoveredBonusWord.empty()) {
    GameData::ResetDictionaryBonus();
    return;
  }
  GameData::SetBonusDictionaryWordString(GameData::arrayToString(playerDiscoveredBonusWord));
}

std::string WordDictionary::getBonusWordEncrypyString() {
  std::string text;
  if (!DecryptLevelDataTool::UnzipFile(BonusResourcePath(LanguageService::GetLanguageName()), text))
    return "";
  return text;
}

void WordDictionary::initBonusWordThread() {
  DropFinishedWorkers();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Copied here: a test may clear the hook while the worker runs.
  std::function<void()> gate = beforeWorkerBuild;
  try {
    std::thread thread([this, done, gate] {
      try {
        if (gate) gate();
        if (!stopping_) InitBonusWordHashTable();
      } catch (const std::exception& e) {
        Debug::LogError(std::string("[WordDictionary] building the bonus words failed: ") + e.what());
      }
      *done = true;
    });
    workers_.push_back({std::move(thread), done});
  } catch (const std::system_error& e) {
    // No thread to be had: build here rather than leave the language without bonus words.
    Debug::LogWarning(std::string("[WordDictionary] no worker thread (") + e.what() +
                      "); building the bonus words on this thread");
    InitBonusWordHashTable();
  }
}

void WordDictionary::InitBonusWordHashTable() {
  std::lock_guard<std::mutex> lock(lockInitBonusWord);
  BuildLocked(bonusWordString_.load());
}

void WordDictionary::BuildLocked(const std::shared_ptr<const std::string>& text) {
  if (!text) return;
  if (text == builtFrom_ && allLevelBonusWord_.load()) return;
  auto set = std::make_shared<const BonusWordSet>(Split(*text, &stopping_));
  // A build cut short by the dictionary going away is never published.
  if (stopping_) return;
  allLevelBonusWord_.store(std::move(set));
  builtFrom_ = text;
}

void WordDictionary::JoinWorkers() {
  for (Worker& worker : workers_)
    if (worker.thread.joinable()) worker.thread.join();
  workers_.clear();
}

void WordDictionary::DropFinishedWorkers() {
  std::erase_if(workers_, [](Worker& worker) {
    if (!*worker.done) return false;
    if (worker.thread.joinable()) worker.thread.join();
    return true;
  });
}

void WordDictionary::InitDictionary() {
  if (meaningsLoaded_) return;
  meaningsLoaded_ = true;
  std::string text;
  if (!DecryptLevelDataTool::UnzipFile(kMeaningsResource, text)) return;  // logged by the reader
  AllMeaning all;
  int mistyped = 0;
  if (!AllMeaning::Parse(text, all, &mistyped)) {
    Debug::LogError(std::string("[WordDictionary] '") + kMeaningsResource +
                    "' is not a JSON object; no meanings");
    return;
  }
  if (mistyped > 0)
    Debug::LogWarning("[WordDictionary] the meanings have " + std::to_string(mistyped) +
                      " values of the wrong type; they were left out");
  int duplicates = 0;
  for (partOfSpeechMeanings& entry : all.meaningItems) {
    std::string word = entry.Word;
    if (!AllWordDictionary.emplace(std::move(word), std::move(entry)).second) ++duplicates;
  }
  if (duplicates > 0)
    Debug::LogWarning("[WordDictionary] " + std::to_string(duplicates) +
                      " headwords appear more than once in the meanings; the first entry of each is kept");
}

partOfSpeechMeanings* WordDictionary::FindMeaning(const std::string& word) {
  const auto it = AllWordDictionary.find(ToLowerChars(word));
  return it == AllWordDictionary.end() ? nullptr : &it->second;
}

void WordDictionary::OnLanguageChanged() {
  // The previous set keeps answering until the worker publishes the new one.
  SetBonusWordString(getBonusWordEncrypyString());
  initBonusWordThread();
  // The found list in memory belongs to the previous language's level; the store has this one's.
  FetchLastRecordBonusWord();
}

void WordDictionary::Awake() {
  Instance = this;
  BonusWordCheck::Install(this);
  SetBonusWordString(getBonusWordEncrypyString());
  initBonusWordThread();
  InitDictionary();
}

void WordDictionary::Start() {
  // A level in progress may have found bonus words already; adding one must not drop them.
  FetchLastRecordBonusWord();
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { OnLanguageChanged(); });
}

void WordDictionary::OnDestroy() {
  languageSubscription_.Reset();
  stopping_ = true;
  JoinWorkers();
  BonusWordCheck::Uninstall(this);
}

void AccessWordDictionary::OnEnable() {
  if (WordDictionary::Instance)
    WordDictionary::Instance->FetchLastRecordBonusWord();
  else
    Debug::LogWarning(
        "[AccessWordDictionary] no word dictionary in the scene; the found bonus words are not loaded");
}

}  // namespace tavlo
