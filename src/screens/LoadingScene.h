// The loading page: first-launch facts, the background load of the main scene, the progress bar, the
// configuration fetch and the wait for an app-open advertisement.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class AsyncOperation;
class Image;

// What the loading page asks of objects that other subsystems own; an unset hook is skipped. The
// game's composition (app/GameComposition.cpp) wires them.
struct LoadingSceneHooks {
  // Start-up duties that depend on whether this is the first launch: the analytics back-end, the
  // culture choice, the board-variant and trivia experiments, the "PageLoading" event of a new
  // player, the network check and the new-day check of the daily keys. Runs before the first-launch
  // marker is written.
  std::function<void(bool isNewUser)> startUp;
  // Downloads and processes the online configuration document; the routine ends when it is in force
  // (or given up).
  std::function<Routine()> fetchConfiguration;
  // The app-open advertisement: request one, whether one is on screen, show the loaded one. Its
  // arrival is reported through LoadingScene::OnOpenAdLoaded.
  std::function<void()> requestOpenAd;
  std::function<bool()> isShowingOpenAd;
  std::function<void()> showOpenAd;
};

// Scene singleton of the loading scene. The main scene loads in the background from Start and is
// allowed to activate only when the bar is full.
class LoadingScene : public SingleInstance<LoadingScene> {
 public:
  static constexpr const char* IsFirstIn = "IsFirstIn_Mirevale";  // first-launch marker

  static constexpr float kStartFill = 0.1f;
  static constexpr float kSlowFillEnd = 0.6f;
  static constexpr float kSlowStep = 0.01f;
  static constexpr float kSlowInterval = 0.02f;
  static constexpr float kReadyPause = 0.2f;
  static constexpr float kFastStep = 0.12f;
  static constexpr float kFastInterval = 0.01f;
  static constexpr float kOpenAdMaxWait = 5;

  static inline LoadingSceneHooks hooks;
  // This launch is the first since installation.
  static inline bool IsInstallPlay = false;

  WeakRef<Image> progressBar;  // its fill shows `process`
  float process = kStartFill;
  bool isNewUser = false;
  bool showOpenAd = false;  // an app-open advertisement is wanted
  bool openAdLoaded = false;
  bool sceneReady = false;  // the bar waits at its mid point for the advertisement

  const std::shared_ptr<AsyncOperation>& mainSceneLoad() const { return mainSceneLoad_; }
  bool finishing() const { return finishing_; }

  // The advertisement arrived; when the bar was already waiting for it, loading finishes with it.
  void OnOpenAdLoaded();
  // The advertisement's time is up: unless one is on screen, loading goes on without it.
  void OpenAdMaxWait();

  void Awake() override { Instance = this; }
  void Start() override;

 private:
  Routine ProgressBar();
  Routine LoadConfiguration();
  Routine FinishLoading();
  void BeginFinish();
  void ShowFill();

  std::shared_ptr<AsyncOperation> mainSceneLoad_;
  bool finishing_ = false;
};

}  // namespace tavlo
