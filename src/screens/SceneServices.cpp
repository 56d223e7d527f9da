// The UI event hub, the coin manager and the series colours of a running scene.
#include "board/ColorConfig.h"
#include "platform/core/SceneObject.h"
#include "progress/PlayerCoinManager.h"
#include "screens/GameScenes.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {

void BuildSceneServices(SceneObject* parent) {
  SceneObject::Create("GUIEventHandler", parent)->AddComponent<GUIEventHandler>();
  SceneObject::Create("PlayerCoinManager", parent)->AddComponent<PlayerCoinManager>();
  SceneObject::Create("ColorConfig", parent)->AddComponent<ColorConfig>();
}

}  // namespace tavlo
