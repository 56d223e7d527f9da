// The bonus-word set of the current language (built on a worker thread), word meanings, found bonus words.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "content/BonusWordCheck.h"
#include "content/SharedSnapshot.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "progress/BonusWordSet.h"
#include "progress/MeaningTable.h"

namespace tavlo {

// One group of senses of a headword.
struct PartOfSpeechMeaningItem {
  std::string PartOfSpeech;
  std::vector<std::string> MeaningList;
};

// One headword of the meaning table.
struct partOfSpeechMeanings {
  std::string Word;
  std::vector<PartOfSpeechMeaningItem> PartOfSpeechMeanings;
  // The display text, built on first use: senses numbered from 1 across the entry, each
  // "n.(part of speech) definition" followed by a blank line. "" for an entry without senses.
  const std::string& Description();

  std::string _description;
};

// The meaning document: {"meaningItems": [...]}.
struct AllMeaning {
  std::vector<partOfSpeechMeanings> meaningItems;
  // Reads the document the way the key-to-record reader does: missing keys keep their defaults,
  // values of another type are left out (and counted in `mistyped`). False for text that is not a
  // JSON object.
  static bool Parse(std::string_view json, AllMeaning& out, int* mistyped = nullptr);
};

// Scene singleton of the main scene. When created it starts the worker that reads the bonus words of the
// current language and builds their set, and it answers the word check (BonusWordCheck). The meaning
// table is read when a meaning is first asked for. It starts after the current-level holder
// (kExecutionOrder), so its language handler runs after the level list's, the catalogue's and the
// holder's. It lives with the progress store, not the content, because it keeps the player's found bonus
// words in the store's keys.
//
// Threads: each worker unzips the text and builds the set under lockInitBonusWord, and publishes each with
// one pointer assignment (SharedSnapshot); Match reads them on the main thread without the lock. Builds
// serialise on the lock and only the newest request does its work, so a quick second language change never
// leaves the older set published. The workers are joined before the dictionary goes away.
//
// Before the first set is published Match never waits for it: once the text is read it searches the text
// itself (one pass, a few milliseconds for the largest language), and before that no word is a bonus word.
class WordDictionary : public SingleInstance<WordDictionary>, public IBonusWordDictionary {
 public:
  static constexpr int kExecutionOrder = -40;  // after GameInfoHolder
  static constexpr const char* kMeaningsResource = "Data/word_meanings";

  WordDictionary() { executionOrder = kExecutionOrder; }
  ~WordDictionary() override;

  // "Data/Bonus/{0}_dict" for a language name.
  static std::string BonusResourcePath(const std::string& languageName);

  // The raw bonus-word file of the current language; never null ("" until the worker has read it or
  // when unreadable). Immutable once published, so a build keeps the text it started from.
  std::shared_ptr<const std::string> bonusWordString() const { return bonusWordString_.load(); }
  void SetBonusWordString(std::string text);
  // The resource the newest read was asked for: set on the main thread when the read is started.
  const std::string& bonusWordSource() const { return bonusWordSource_; }

  // The published set; null until the first build has finished.
  std::shared_ptr<const BonusWordSet> AllLevelBonusWord() const { return allLevelBonusWord_.load(); }

  // Held while a set is built.
  std::mutex lockInitBonusWord;
  // The bonus words found in the level being played, in order of discovery.
  std::vector<std::string> playerDiscoveredBonusWord;
  // The entries of the meaning table looked up so far, keyed by headword (lower case). The table itself
  // stays text with an index of its headwords (MeaningTable) until an entry is asked for.
  std::unordered_map<std::string, partOfSpeechMeanings> AllWordDictionary;

  // Whether `word` (upper case, as the board forms it) is a bonus word of the current language:
  // at least 3 letters (2 in Japanese), looked up as it is in English and lower-cased elsewhere.
  bool Match(const std::string& word) override;
  // True when `word` is not yet among the found bonus words (exact comparison).
  bool isNewMatchWord(const std::string& word) override;
  // Records a found bonus word, stores the list and raises the hub's BonusWordReveal.
  void AddWord(const std::string& word) override;

  // The found list from the store (the key of the current language and mode).
  void FetchLastRecordBonusWord();
  // Stores the found list joined with ","; an empty list deletes the key.
  void SaveLastResourdBonusWord();

  // The text of the current language's bonus-word file; "" when it cannot be read (logged).
  std::string getBonusWordEncrypyString();
  // Starts a worker that reads the current language's bonus-word file and builds its set.
  void initBonusWordThread();
  // Builds the set from the newest bonusWordString and publishes it, under lockInitBonusWord. Does
  // nothing when the published set was built from that text already.
  void InitBonusWordHashTable();
  // Reads the meaning table from "Data/word_meanings" and indexes its headwords (once; a second call
  // does nothing). The first FindMeaning calls it.
  void InitDictionary();
  // The number of headwords of the meaning table (0 until it is read).
  size_t MeaningCount() const { return meanings_.size(); }
  // The entry of a word (looked up lower-cased), or null.
  partOfSpeechMeanings* FindMeaning(const std::string& word);

  // Waits for every build started so far (tests, tools, and the dictionary going away).
  void JoinWorkers();

  // The split: lines at carriage returns and line feeds, empty lines dropped, duplicates collapsed.
  static BonusWordSet SplitBonusWords(std::string_view text);

  // Runs on each worker before it takes the lock and reads (tests hold a build back with it).
  static inline std::function<void()> beforeWorkerBuild;
  // Runs on the worker that has read and published the text, before it builds the set.
  static inline std::function<void()> beforeWorkerIndex;

  void OnLanguageChanged();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Builds from `text` and publishes; the caller holds lockInitBonusWord.
  void BuildLocked(const std::shared_ptr<const std::string>& text);
  // The worker's job for request `request`: read `resource`, publish the text, build and publish the set.
  void ReadAndBuild(uint64_t request, const std::string& resource);
  void DropFinishedWorkers();

  SharedSnapshot<std::string> bonusWordString_{std::make_shared<const std::string>()};
  SharedSnapshot<BonusWordSet> allLevelBonusWord_;
  // The text the published set was built from (guarded by lockInitBonusWord).
  std::shared_ptr<const std::string> builtFrom_;
  std::string bonusWordSource_;
  // The newest read requested; a worker whose request is older leaves the work to the newer one.
  std::atomic<uint64_t> latestRequest_{0};
  std::atomic<bool> stopping_{false};
  std::vector<Worker> workers_;
  bool meaningsLoaded_ = false;
  MeaningTable meanings_;
  Subscription languageSubscription_;
};

// Reloads the found bonus words from the store whenever it is enabled (the screens that show or add to
// the list carry one).
class AccessWordDictionary : public Cloneable<AccessWordDictionary> {
 public:
  void OnEnable() override;
};

}  // namespace tavlo
