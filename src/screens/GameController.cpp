// Level completion: the check after each found word, the win sound, the event and the delayed switch.
#include "screens/GameController.h"

#include "board/MatchedWordHandler.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"
#include "screens/ApplicationSceneManager.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Ends a level once its last word is found: each finished word animation leads to
// checkCompletedWord, which asks the matched-word handler, raises the win effects and starts the
// delayed screen switch. Start makes both connections, so the hub and the handler must exist by
// then. The handler's hook is taken only if empty, and it looks up Instance when called instead of
// holding `this`.
void GameController::Start() {
  if (GameEventController* hub = GameEventController::Instance)
    Listen(hub->afterAddWordAnimation.Subscribe([this] { checkCompletedWord(); }));
  else
    Debug::LogWarning("[GameController] no event hub: levels will not complete");
  if (MatchedWordHandler* matched = MatchedWordHandler::Instance; matched && !matched->checkCompletedWord) {
    matched->checkCompletedWord = [] {
      if (GameController::Instance) GameController::Instance->checkCompletedWord();
    };
  }
}

void GameController::checkCompletedWord() {
  MatchedWordHandler* matched = MatchedWordHandler::Instance;
  if (!matched || !matched->levelCompleted()) return;
  if (playSoundEffect) playSoundEffect("win");
  if (GameEventController* hub = GameEventController::Instance) hub->LevelCompleted();
  StartCoroutine(SwitchToCompleteScene());
}

Routine GameController::SwitchToCompleteScene() {
  if (GameData::curGameMode == GameMode::Daily) {
    if (playLevelTitleAnimation) playLevelTitleAnimation();
    co_await WaitForSeconds(kDailyTitleSeconds);
  }
  // A daily level waits 1.2 + 0.5 = 1.7 seconds in all, other modes 0.5.
  co_await WaitForSeconds(kCompleteDelaySeconds);
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance)
    manager->SwitchToCompleteGameScene();
}

}  // namespace tavlo
