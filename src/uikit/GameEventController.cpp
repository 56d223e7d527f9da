// The game-wide event hub: publishing a hub and moving its listeners' handlers onto it.
#include "uikit/GameEventController.h"

#include <utility>

namespace tavlo {

void GameEventController::Publish() {
  if (Instance == this) return;
  Instance = this;
  onPublished(*this);
}

void GameEventLink::Follow(Attach attach) {
  Clear();
  auto bind = [this, attach = std::move(attach)](GameEventController& hub) {
    handlers_.Clear();
    attach(hub, handlers_);
  };
  if (GameEventController::Instance) bind(*GameEventController::Instance);
  published_ = GameEventController::onPublished.Subscribe(std::move(bind));
}

void GameEventLink::Clear() {
  published_.Reset();
  handlers_.Clear();
}

}  // namespace tavlo
