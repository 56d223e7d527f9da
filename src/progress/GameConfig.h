// The configuration holder of the loading scene: the packaged, cached and downloaded configuration
// document, plus the start-up duties that go with it (culture, first launch, country code, network).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "content/LanguageService.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"
#include "progress/ConfigClass.h"

namespace tavlo {

class WebRequest;

// Scene singleton. Server addresses are the settings "serverUrl", "geoIpUrl" and "networkCheckUrl";
// an empty setting skips its request as if it had failed.
class GameConfig : public SingleInstance<GameConfig> {
 public:
  static constexpr const char* IsFirstIn = "IsFirstIn_Mirevale";
  static constexpr const char* LANGUAGE = LanguageService::kLanguageKey;
  // The player's coin balance (GameData); its presence also marks a player of a build before the
  // language choice, who starts in English. The language service reads it, so it is kept there.
  static constexpr const char* kCoinBalanceKey = LanguageService::kCoinBalanceKey;
  static constexpr const char* kDefaultDocument = "Data/mv_config";
  static constexpr const char* kOnlinePath = "/WordServer/tavlo.json";
  static constexpr const char* kCacheFileName = "/mv_config_online.json";
  static constexpr const char* kCountryCodeKey = "countryCode";
  // Seconds: the download is given up once both frame time and real time have passed it.
  static constexpr float kDownloadLimit = 4;
  static constexpr float kNetworkCheckLimit = 30;  // seconds
  // A download or cache file larger than this is refused unread (the packaged one is about 1 KB).
  static constexpr size_t kMaxDocumentBytes = size_t{1} << 20;

  // The document in force; null until one is accepted. Kept for the rest of the process.
  static inline std::shared_ptr<const ConfigClass> config;
  static inline bool IsInstallPlay = false;
  static inline bool IsShowTestBtn = false;
  // "en-US", or "" for the invariant culture; decides how dates are written as text.
  static inline std::string CurrentCulture = "en-US";

  // Set once a document has been processed, accepted or not; never cleared.
  bool Ready = false;
  // Ready, also after the loading scene (and with it this holder) is gone.
  static inline bool processed = false;
  static bool IsReady() { return processed; }

  static std::string onlineFilePath();
  static bool isOnlineFileExist();

  // Starts downloadCor on this object.
  void TryFetchConfigFileOnline();
  // GET the online document (4 s at most, of kMaxDocumentBytes at most), then process it. A download
  // is cached only when it is accepted, so the last good copy survives a broken or incomplete download.
  Routine downloadCor();
  // The cached document if the cache exists, else the packaged default. An oversized cache reads as "".
  std::string getJsonString();
  // Processes a document: an empty text means the cache (or the packaged default). An accepted text
  // becomes `config`; when the cache itself is rejected the packaged default is tried. Sets Ready.
  void UpdateAppEditor(const std::string& json);

  // The culture choice of the loading scene.
  static void SetInvariantCulture(bool isNewUser);
  // Writes the first-launch marker and sets IsInstallPlay on the first launch; true when it was.
  // The "PageLoading" analytics event goes with the loading page's start-up duties.
  static bool RecordFirstLaunch();

  void TryDownloadCountryCode();
  Routine loadCountryCode();
  // Reports whether the network-check page was reachable; sets networkReachable.
  Routine WaitPingDone();
  bool networkChecked = false;
  bool networkReachable = false;

  // Makes GameData's prices, starting balance and combo table follow `config`.
  static void InstallConfigSource();
  // The accepted document, or null: it parses and carries "Update". Its missing and invalid keys take
  // the packaged document's values.
  static std::shared_ptr<const ConfigClass> Accept(const std::string& json);
  // The packaged document as read on its own (missing keys 0); the zero record when it is unreadable.
  static std::shared_ptr<const ConfigClass> PackagedDefaults();

  void Awake() override;

  // The configuration download of this launch (null before it starts or without a server address).
  const std::shared_ptr<WebRequest>& configRequest() const { return configRequest_; }
  // The geolocation request of this launch (null before it starts or without an address).
  const std::shared_ptr<WebRequest>& countryRequest() const { return countryRequest_; }

 private:
  // Polls `request` once per frame; false on error, or once `limit` seconds of both frame time and
  // real time have passed. Frame time alone would give up early headless, where the engine steps
  // faster than real time; real time alone would count a stalled or paused game's time. The request
  // is left running when the time is up.
  Routine WaitRequest(std::shared_ptr<WebRequest> request, float limit, bool* ok);

  // Kept so a request that ran out of time is not cancelled by dropping it.
  std::shared_ptr<WebRequest> configRequest_;
  std::shared_ptr<WebRequest> countryRequest_;
  std::shared_ptr<WebRequest> pingRequest_;
};

}  // namespace tavlo
