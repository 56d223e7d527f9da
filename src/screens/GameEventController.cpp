// The game-wide event hub: the raisers are inline; this unit wires the listeners the hub owns.
#include "screens/GameEventController.h"

#include "platform/core/Object.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"

namespace tavlo {

// Rebuilds the hub's own subscriptions, which `wired_` holds together so that one Clear drops
// them. A singleton absent at the time of the call is left unwired until WireHub runs again. The
// manager and the holder are captured weakly and checked on each raise, while the GameData
// handlers are static calls that need its instance only during wiring.
void GameEventController::WireHub() {
  wired_.Clear();

  if (WeakRef<ApplicationSceneManager> manager = ApplicationSceneManager::Instance) {
    wired_ += onWordCollectCompleted.Subscribe([manager] {
      if (ApplicationSceneManager* m = manager.get()) m->OnLevelCompleted();
    });
  }

  if (WeakRef<GameInfoHolder> holder = GameInfoHolder::Instance) {
    wired_ += onLevelCompleted.Subscribe([holder] {
      if (GameInfoHolder* h = holder.get()) h->saveCompletedLevelInfo();
    });
  }
  if (GameData::Instance) {
    wired_ += onLevelCompleted.Subscribe([] { GameData::ResetMatchedWord(); });
    wired_ += onLevelCompleted.Subscribe([] { GameData::ResetDictionaryBonus(); });
    wired_ += onBeforeGotoNextLevel.Subscribe([] { GameData::ResetMatchedWord(); });
    wired_ += onBeforeGotoNextLevel.Subscribe([] { GameData::ResetDictionaryBonus(); });
    wired_ += onPlayerUseHint.Subscribe([] { GameData::OnHintSuccess(); });
  }
}

}  // namespace tavlo
