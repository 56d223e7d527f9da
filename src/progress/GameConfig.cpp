// Fetching, caching and accepting the configuration document, and the loading scene's start-up duties.
#include "progress/GameConfig.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/MonotonicClock.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"

namespace tavlo {

// Obtains the configuration document from the server, the cache file or the packaged resource, in
// that order of preference, and puts the accepted one in the static `config`. The download
// coroutine handles the first source and hands over to UpdateAppEditor for the other two; all
// three pass through Accept. GameData reads the result through a callback installed in Awake.
// Separate coroutines fetch the country code and probe the network, and neither touches the
// document.
std::string GameConfig::onlineFilePath() { return Application::persistentDataPath() + kCacheFileName; }

bool GameConfig::isOnlineFileExist() {
  // Without a data folder there is no cache (and nothing may be written to the file-system root).
  if (Application::persistentDataPath().empty()) return false;
  // The error_code overload makes a file-system failure read as "no cache" instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(onlineFilePath(), ec);
}

void GameConfig::Awake() {
  Instance = this;
  // The culture is static and outlives the scene, so loading it again puts back "en-US".
  // SetInvariantCulture therefore has to run after Awake to have an effect.
  CurrentCulture = "en-US";
  InstallConfigSource();
  if (!PlayerPrefs::HasKey(kCountryCodeKey)) TryDownloadCountryCode();
}

void GameConfig::InstallConfigSource() {
  // The callback looks at `config` when it is called, so a document accepted later takes effect
  // without installing again. It uses static state alone and keeps working after this object is
  // gone.
  GameData::configSource = []() -> std::optional<ProgressConfig> {
    if (!config) return std::nullopt;
    ProgressConfig progress;
    progress.init_coins = config->init_coins;
    progress.hint_coins = config->hint_coins;
    progress.wholeword_coins = config->wholeword_coins;
    progress.shuffle_coins = config->shuffle_coins;
    progress.brilliance_number = config->brilliance_number.value_or(std::vector<int32_t>{});
    return progress;
  };
}

std::shared_ptr<const ConfigClass> GameConfig::PackagedDefaults() {
  // Read once per packaged text, so its own missing keys are logged once.
  static std::string lastText;
  static std::shared_ptr<const ConfigClass> last;
  std::string text = Resources::LoadText(kDefaultDocument).value_or("");
  // The null test covers the first call. Unreadable text is remembered too, with a default record,
  // so it is not parsed again on the next call. The result is never null, which Accept relies on
  // when it dereferences it.
  if (!last || text != lastText) {
    std::shared_ptr<const ConfigClass> parsed = ConfigClass::Parse(text);
    last = parsed ? parsed : std::make_shared<const ConfigClass>();
    lastText = std::move(text);
  }
  return last;
}

std::shared_ptr<const ConfigClass> GameConfig::Accept(const std::string& json) {
  std::shared_ptr<ConfigClass> parsed = ConfigClass::Parse(json, *PackagedDefaults());
  if (!parsed || !parsed->Update) return nullptr;
  return parsed;
}

void GameConfig::TryFetchConfigFileOnline() { StartCoroutine(downloadCor()); }

Routine GameConfig::WaitRequest(std::shared_ptr<WebRequest> request, float limit, bool* ok) {
  const double realStart = MonotonicClock::Seconds();
  float waited = 0;
  while (!request->isDone()) {
    // Completion is tested before the time limit, so an answer that arrives during the last wait
    // still counts. With a limit of 4, 5 s of frame time after 1 s of real time keeps waiting.
    if (waited > limit && MonotonicClock::Seconds() - realStart > limit) {
      *ok = false;
      co_return;
    }
    co_await NextFrame{};
    waited += Time::deltaTime;
  }
  *ok = request->error().empty();
}

Routine GameConfig::downloadCor() {
  const std::string server = Settings::GetString("serverUrl");
  std::string body;
  if (server.empty()) {
    Debug::Log("『Json』No server address, skipping the download");
  } else {
    configRequest_ = WebRequest::Get(server + kOnlinePath, {}, 0, kMaxDocumentBytes);
    // Lives in this coroutine's frame, so the pointer given to WaitRequest stays valid while both
    // are suspended.
    bool ok = false;
    co_await WaitRequest(configRequest_, kDownloadLimit, &ok);
    if (ok) {
      body = configRequest_->text();
    } else {
      Debug::LogWarning("『Json』Download failed: " + (configRequest_->isDone()
                                                           ? configRequest_->error()
                                                           : std::string("no answer in time")));
    }
  }
  if (!body.empty()) {
    if (std::shared_ptr<const ConfigClass> accepted = Accept(body)) {
      if (!Application::persistentDataPath().empty() && Application::EnsurePersistentDataPath()) {
        std::ofstream out(onlineFilePath(), std::ios::binary | std::ios::trunc);
        out << body;
        if (!out) Debug::LogWarning("『Json』Could not write " + onlineFilePath());
      }
      config = accepted;
      Ready = processed = true;
      co_return;
    }
    Debug::LogWarning("『Json』Downloaded document rejected (not JSON or no \"Update\"), not cached");
  }
  // Reached without a server address, after a failed or late request, and after an empty or
  // rejected body. The cache or the packaged document then decides, and Ready is set in any case.
  UpdateAppEditor("");
}

std::string GameConfig::getJsonString() {
  if (isOnlineFileExist()) {
    Debug::Log("『Json』Use Cache Or Online");
    std::error_code ec;
    // The size is taken from the file system before reading, so an oversized file is never loaded
    // into memory. A failed size query refuses the file as well.
    const uintmax_t size = std::filesystem::file_size(onlineFilePath(), ec);
    if (ec || size > kMaxDocumentBytes) {
      Debug::LogWarning("『Json』Cached document of " +
                        (ec ? ec.message() : std::to_string(size) + " bytes") + " not read (limit " +
                        std::to_string(kMaxDocumentBytes) + " bytes)");
      return "";
    }
    return ReadFileText(onlineFilePath()).value_or("");
  }
  Debug::Log("『Json』Use Default");
  return Resources::LoadText(kDefaultDocument).value_or("");
}

void GameConfig::UpdateAppEditor(const std::string& json) {
  const bool fromStore = json.empty();
  const bool fromCache = fromStore && isOnlineFileExist();
  std::shared_ptr<const ConfigClass> accepted = Accept(fromStore ? getJsonString() : json);
  // A second try makes sense only after a rejected cache: if the packaged text was the one
  // rejected, reading it again would give the same answer.
  if (!accepted && fromCache) {
    Debug::LogWarning("『Json』Cached document rejected, using the packaged default");
    accepted = Accept(Resources::LoadText(kDefaultDocument).value_or(""));
  }
  if (accepted) {
    config = accepted;
  } else {
    Debug::LogError("『Json』No usable configuration document; keeping the previous one");
  }
  // Set after a rejection too, so code waiting for it can go on. `config` may still be null then,
  // and readers must check it.
  Ready = processed = true;
}

void GameConfig::SetInvariantCulture(bool isNewUser) {
  // The presence of the key decides, not its value. Once a new user has been marked, later
  // launches choose the invariant culture even with isNewUser false.
  if (isNewUser || PlayerPrefs::HasKey(GameData::isInvariantCultureUser_Key)) {
    CurrentCulture = "";
    PlayerPrefs::SetInt(GameData::isInvariantCultureUser_Key, 1);
  }
}

bool GameConfig::RecordFirstLaunch() {
  // The marker is written at once, so a second call in the same run returns false while
  // IsInstallPlay stays true.
  if (PlayerPrefs::HasKey(IsFirstIn)) return false;
  PlayerPrefs::SetInt(IsFirstIn, 1);
  IsInstallPlay = true;
  return true;
}

void GameConfig::TryDownloadCountryCode() { StartCoroutine(loadCountryCode()); }

Routine GameConfig::loadCountryCode() {
  const std::string url = Settings::GetString("geoIpUrl");
  if (url.empty()) co_return;
  countryRequest_ = WebRequest::Get(url);
  while (!countryRequest_->isDone()) co_await NextFrame{};
  if (!countryRequest_->error().empty() || countryRequest_->responseCode() != 200) co_return;
  const std::string text = countryRequest_->text();
  // With exceptions turned off, malformed text gives a discarded value that fails the is_object
  // test below. On failure no key is written, so Awake asks again next time.
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (reply.is_object() && reply.contains("countryCode") && reply["countryCode"].is_string()) {
    GameData::SetCountryCode(reply["countryCode"].get<std::string>());
  } else {
    Debug::LogWarning("GameConfig: the geolocation reply has no \"countryCode\"");
  }
}

Routine GameConfig::WaitPingDone() {
  const std::string url = Settings::GetString("networkCheckUrl");
  if (url.empty()) {
    networkReachable = false;
  } else {
    pingRequest_ = WebRequest::Get(url, {}, kNetworkCheckLimit);
    while (!pingRequest_->isDone()) co_await NextFrame{};
    networkReachable = pingRequest_->error().empty();
  }
  // Set last, so code that polls networkChecked finds networkReachable already decided.
  networkChecked = true;
  Debug::Log(std::string("[Analytics] network_check ") + (networkReachable ? "reachable" : "unreachable"));
}

}  // namespace tavlo
