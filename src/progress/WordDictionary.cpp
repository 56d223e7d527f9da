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

// The text of a bonus-word archive; "" when it cannot be read (logged by the reader).
std::string ReadBonusWords(const std::string& resource) {
  std::string text;
  if (!DecryptLevelDataTool::UnzipFile(resource, text)) return "";
  return text;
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

namespace {

// One entry object of the table, read by the rules of the key-to-record reader.
partOfSpeechMeanings ReadEntry(const json& entryObject, int& mistyped) {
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
  return entry;
}

}  // namespace

bool AllMeaning::Parse(std::string_view text, AllMeaning& out, int* mistypedOut) {
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return false;
  int mistyped = 0;
  ReadArray(document, "meaningItems", mistyped, [&](const json& entryObject) {
    if (!entryObject.is_object()) {
      ++mistyped;
      return;
    }
    out.meaningItems.push_back(ReadEntry(entryObject, mistyped));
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
  // A text given here supersedes any read still waiting for its turn.
  ++latestRequest_;
  std::lock_guard<std::mutex> lock(lockInitBonusWord);
  bonusWordString_.store(std::make_shared<const std::string>(std::move(text)));
}

BonusWordSet WordDictionary::SplitBonusWords(std::string_view text) {
  return BonusWordSet::Build(std::make_shared<const std::string>(text));
}

bool WordDictionary::Match(const std::string& word) {
  const LanguageType language = LanguageService::CurrentLanguage();
  const size_t letters = CountLetters(word);
  if (letters < (language == LanguageType::JP ? 2u : 3u)) return false;
  // English words are packaged in upper case, as the board spells them; the others in lower case.
  const std::string key = language == LanguageType::EN ? word : ToLowerChars(word);
  if (const std::shared_ptr<const BonusWordSet> set = allLevelBonusWord_.load()) return set->contains(key);
  // The first set is still being built: the text answers, without holding up the frame for the set.
  return BonusWordSet::TextHasLine(*bonusWordString_.load(), key);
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
  return ReadBonusWords(BonusResourcePath(LanguageService::GetLanguageName()));
}

void WordDictionary::initBonusWordThread() {
  DropFinishedWorkers();
  // The language is read here, on the main thread that changes it.
  bonusWordSource_ = BonusResourcePath(LanguageService::GetLanguageName());
  const uint64_t request = ++latestRequest_;
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Copied here: a test may clear the hooks while the worker runs.
  std::function<void()> gate = beforeWorkerBuild;
  try {
    std::thread thread([this, done, gate, request, resource = bonusWordSource_] {
      try {
        if (gate) gate();
        ReadAndBuild(request, resource);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("[WordDictionary] building the bonus words failed: ") + e.what());
      }
      *done = true;
    });
    workers_.push_back({std::move(thread), done});
  } catch (const std::system_error& e) {
    // No thread to be had: read and build here rather than leave the language without bonus words.
    Debug::LogWarning(std::string("[WordDictionary] no worker thread (") + e.what() +
                      "); reading the bonus words on this thread");
    ReadAndBuild(request, bonusWordSource_);
  }
}

void WordDictionary::ReadAndBuild(uint64_t request, const std::string& resource) {
  std::function<void()> indexGate = beforeWorkerIndex;
  std::lock_guard<std::mutex> lock(lockInitBonusWord);
  if (stopping_ || request != latestRequest_) return;
  auto text = std::make_shared<const std::string>(ReadBonusWords(resource));
  bonusWordString_.store(text);
  if (indexGate) indexGate();
  if (request != latestRequest_) return;  // a newer language is on its way
  BuildLocked(text);
}

void WordDictionary::InitBonusWordHashTable() {
  std::lock_guard<std::mutex> lock(lockInitBonusWord);
  BuildLocked(bonusWordString_.load());
}

void WordDictionary::BuildLocked(const std::shared_ptr<const std::string>& text) {
  if (!text) return;
  if (text == builtFrom_ && allLevelBonusWord_.load()) return;
  auto set = std::make_shared<const BonusWordSet>(BonusWordSet::Build(text, &stopping_));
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
  MeaningTable::Report report;
  if (!meanings_.Load(std::move(text), &report)) {
    Debug::LogError(std::string("[WordDictionary] '") + kMeaningsResource +
                    "' is not a JSON object; no meanings");
    return;
  }
  if (report.notEntries > 0)
    Debug::LogWarning("[WordDictionary] the meanings have " + std::to_string(report.notEntries) +
                      " values of the wrong type; they were left out");
  if (report.duplicates > 0)
    Debug::LogWarning("[WordDictionary] " + std::to_string(report.duplicates) +
                      " headwords appear more than once in the meanings; the first entry of each is kept");
}

partOfSpeechMeanings* WordDictionary::FindMeaning(const std::string& word) {
  InitDictionary();
  std::string key = ToLowerChars(word);
  if (const auto it = AllWordDictionary.find(key); it != AllWordDictionary.end()) return &it->second;
  const std::string_view entryText = meanings_.Find(key);
  if (entryText.empty()) return nullptr;
  const json entryObject = json::parse(entryText, nullptr, false);
  if (entryObject.is_discarded() || !entryObject.is_object()) {
    Debug::LogError("[WordDictionary] the meaning of '" + key + "' is not a JSON object; it is left out");
    return nullptr;
  }
  int mistyped = 0;
  partOfSpeechMeanings entry = ReadEntry(entryObject, mistyped);
  if (mistyped > 0)
    Debug::LogWarning("[WordDictionary] the meaning of '" + key + "' has " + std::to_string(mistyped) +
                      " values of the wrong type; they were left out");
  return &AllWordDictionary.emplace(std::move(key), std::move(entry)).first->second;
}

void WordDictionary::OnLanguageChanged() {
  // The previous set keeps answering until the worker publishes the new one.
  initBonusWordThread();
  // The found list in memory belongs to the previous language's level; the store has this one's.
  FetchLastRecordBonusWord();
}

void WordDictionary::Awake() {
  Instance = this;
  BonusWordCheck::Install(this);
  initBonusWordThread();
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
