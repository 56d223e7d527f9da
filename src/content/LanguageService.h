// The language service: the current language, its interface texts, text lookups and the change event.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/SharedSnapshot.h"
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

// The language-change event. Subscribing and unsubscribing are safe from any thread: the handler list
// is an immutable snapshot that each change replaces whole, so a raise on the main thread walks a list
// nobody changes under it. Handlers run in subscription order; one added during a raise is first
// called on the next raise, and one removed before its turn is skipped.
class LanguageDel {
 public:
  using Handler = std::function<void()>;

  LanguageDel();
  LanguageDel(const LanguageDel&) = delete;
  LanguageDel& operator=(const LanguageDel&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler);
  void Invoke();
  void operator()() { Invoke(); }
  bool HasListeners() const;
  size_t listenerCount() const;
  // Removes every handler (their subscriptions become inert).
  void Clear();

 private:
  struct Slot {
    uint64_t id = 0;
    Handler fn;
    std::atomic<bool> removed{false};
  };
  using List = std::vector<std::shared_ptr<Slot>>;
  struct State {
    SharedSnapshot<List> list{std::make_shared<const List>()};
    std::atomic<uint64_t> nextId{0};
    void Add(std::shared_ptr<Slot> slot);
    void Remove(uint64_t id);
  };
  std::shared_ptr<State> state_;
};

// One service per process, created on first use. Creating it reads the language folders from
// "LocalizationConfig" and applies the stored language ("language"); a player from a build without a
// language choice (a stored coin balance but no language) starts in English, and a fresh install
// starts in the device's language.
//
// Everything except subscribing to ChangeLanguageEvent runs on the main thread.
class LanguageService {
 public:
  static constexpr int kLanguageCount = 17;
  static constexpr const char* kConfigResource = "LocalizationConfig";
  static constexpr const char* kTextFolder = "Localization/";
  // The stored choice of language (also GameConfig::LANGUAGE).
  static constexpr const char* kLanguageKey = "language";
  // The player's coin balance (GameData, GameConfig::kCoinBalanceKey); its presence marks a player
  // of a build before the language choice, who starts in English.
  static constexpr const char* kCoinBalanceKey = "player_own_coins";

  // Raised after the texts of a newly applied language are loaded. Handlers run in subscription order,
  // which the content relies on: the level list, then the catalogue (it checks the list), then the
  // current-level holder, then the bonus-word dictionary, then the screens.
  static inline LanguageDel ChangeLanguageEvent;

  // The service, created (and its language applied) on first use.
  static LanguageService& Instance();

  static LanguageType CurrentLanguage() { return Instance()._currentLanguage; }
  // Applies a language: stores it under "language", loads its texts and raises ChangeLanguageEvent.
  // Assigning the current language again does nothing, except as the very first assignment.
  static void SetCurrentLanguage(LanguageType value) { Instance().ApplyLanguage(value); }

  // The two-letter name that content paths and storage keys use; "en" for any value outside the table.
  static std::string GetLanguageName();
  static std::string GetLanguageName(LanguageType type);
  // The language whose name that is ("de" is DE); nullopt for any other text.
  static std::optional<LanguageType> LanguageFromName(std::string_view name);

  // The device's language from the desktop's locale settings: the first of LC_ALL, LC_MESSAGES, LANG
  // and LANGUAGE that is set and not empty ("sv_SE.UTF-8" is Swedish; "C", "POSIX" or nothing is
  // English).
  static LanguageType GetSystemLanguage();
  // The language of one locale name ("sv_SE.UTF-8", "nb_NO", "pt-BR", "de:en"); English for any
  // language the game does not ship.
  static LanguageType LanguageFromLocale(std::string_view locale);

  // Tests: a fresh service in English, as if English had been applied, without reading the store, the
  // device or any text, and without raising the event. Later language changes are announced as usual
  // but load no texts (every lookup gives its fallback). Subscriptions to the event stay.
  static void Reset();
  // Tests: forgets the service; the next use creates it as a new process would.
  static void ResetToFirstUse();

  // ---- the service ----
  // The folder of each language's interface texts, indexed by LanguageType.
  std::vector<std::string> LanguageNames;
  // The text files loaded for the current language (group ids, in reading order).
  std::vector<std::string> Files;
  // Group id → key → text.
  std::map<std::string, std::unordered_map<std::string, std::string>> GetValueByFile;
  // Every key of every file of the current language; the first file that defines a key wins.
  std::unordered_map<std::string, std::string> LanguageKeyValue;
  // True until the language is first assigned.
  bool isFirstIn = true;

  // The current language's text for `key`; `fallback` (with a warning) when it has none.
  std::string GetStringByKey(const std::string& key, const std::string& fallback) const;
  // The text of `key` in the file `groupId`; `fallback` (with a warning) when the file or the key is
  // missing.
  std::string GetFromFile(const std::string& groupId, const std::string& key,
                          const std::string& fallback) const;
  // The text folder of a language, "" when the configuration names none.
  std::string FolderName(LanguageType type) const;

  // The loading steps.
  void LoadContent();
  void LoadAllLanguages(const nlohmann::ordered_json& jsonClass);
  void ReadJosnFiles();
  // Reads one text file of the current language's folder (`resource` is its resource path, file
  // name included). A file that is not a JSON object is skipped with an error log.
  void ReadTextAsset(const std::string& resource);

 private:
  LanguageService() = default;
  // The start-up steps of a new service.
  void Create();
  void ApplyLanguage(LanguageType value);
  static LanguageService& Storage();

  LanguageType _currentLanguage = LanguageType::EN;
  bool created_ = false;
  bool textsWanted_ = true;
};

}  // namespace tavlo
