// The loading page's start-up sequence: first launch, the held-back main scene, the bar and the waits.
#include "screens/LoadingScene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "screens/GameScenes.h"

namespace tavlo {

void LoadingScene::Start() {
  isNewUser = !PlayerPrefs::HasKey(GameConfig::IsFirstIn);
  if (hooks.startUp) hooks.startUp(isNewUser);
  // The configuration holder owns the marker; the page keeps its own flag for the screens that read it.
  if (GameConfig::RecordFirstLaunch()) IsInstallPlay = true;

  mainSceneLoad_ = SceneManager::LoadSceneAsync(kMainSceneName);
  mainSceneLoad_->allowSceneActivation = false;
  process = kStartFill;
  ShowFill();
  StartCoroutine(ProgressBar());
  StartCoroutine(LoadConfiguration());

  // Only players who have met an interstitial before are shown an advertisement on opening.
  if (GameData::HaveShowInterstitial() && hooks.requestOpenAd) {
    showOpenAd = true;
    hooks.requestOpenAd();
    Invoke("OpenAdMaxWait", kOpenAdMaxWait, [this] { OpenAdMaxWait(); });
  }
}

void LoadingScene::ShowFill() {
  if (Image* bar = progressBar.get()) bar->fillAmount = process;
}

Routine LoadingScene::ProgressBar() {
  while (process < kSlowFillEnd) {
    co_await WaitForSeconds(kSlowInterval);
    process += kSlowStep;
    ShowFill();
  }
}

Routine LoadingScene::LoadConfiguration() {
  if (hooks.fetchConfiguration) co_await hooks.fetchConfiguration();
  co_await WaitUntil([this] { return process >= kSlowFillEnd; });
  co_await WaitForSeconds(kReadyPause);
  if (showOpenAd && !openAdLoaded) {
    sceneReady = true;
    co_return;
  }
  BeginFinish();
}

void LoadingScene::BeginFinish() {
  // The advertisement's arrival and its time limit can both lead here; the scene activates once.
  if (finishing_) return;
  finishing_ = true;
  StartCoroutine(FinishLoading());
}

Routine LoadingScene::FinishLoading() {
  while (process < 1) {
    co_await WaitForSeconds(kFastInterval);
    process += kFastStep;
    ShowFill();
  }
  process = 1;
  ShowFill();
  co_await NextFrame();
  if (showOpenAd && openAdLoaded && hooks.showOpenAd) hooks.showOpenAd();
  if (mainSceneLoad_) mainSceneLoad_->allowSceneActivation = true;
}

void LoadingScene::OnOpenAdLoaded() {
  openAdLoaded = true;
  if (showOpenAd && sceneReady) BeginFinish();
}

void LoadingScene::OpenAdMaxWait() {
  if (hooks.isShowingOpenAd && hooks.isShowingOpenAd()) return;
  // Give up on the advertisement only: while the configuration is still being fetched, the bar goes
  // on and finishes without one when it gets there.
  showOpenAd = false;
  if (sceneReady) BeginFinish();
}

}  // namespace tavlo
