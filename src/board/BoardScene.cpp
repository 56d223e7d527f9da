// A board scene for one level without the play screen around it.
#include "board/BoardScene.h"

#include "board/BoosterKeys.h"
#include "board/GestureController.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TestNewModeLayout.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "uikit/GameEventController.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {
// Starts the level once every object of the scene has started (the board's grid exists then).
class BoardStarter : public Behaviour {
 public:
  static constexpr int kExecutionOrder = 1000;
  BoardStarter() { executionOrder = kExecutionOrder; }
  BoardScene scene;
  bool started = false;
  bool resume = false;
  // In the first Update: by then every object created with the scene has run its Start.
  void Update() override {
    if (started) return;
    started = true;
    if (!resume) {
      // The stored layout goes too: its found blocks would otherwise come back without their words.
      GameData::ResetMatchedWord();
      PlayerPrefs::DeleteKey(scene.matched->MatchLevelWordKey());
      PlayerPrefs::DeleteKey(scene.matched->UnMatchLevelWordKey());
    }
    scene.matched->OnNextBtnClick();
    scene.board->GameInit();
    // Without the play screen nothing else brings the panel in, nor the whole-word reveal back
    // after its title intro: the board does it once it has entered.
    if (scene.board->wordPanelCanvas) DOFade(scene.board->wordPanelCanvas, 1, 0.5f);
    StartCoroutine(LoadRevealWholeWordAfterEntry(scene.board));
  }

  static Routine LoadRevealWholeWordAfterEntry(WeakRef<TestNewModeLayout> board) {
    WaitUntil entered([board] { return !board.get() || !board.get()->IsEntering(); });
    co_await entered;
    if (TestNewModeLayout* b = board.get()) b->LoadRevealWholeWord();
  }
};
}  // namespace

BoardScene BuildBoardScene(std::shared_ptr<WordLevel> level, bool resume, GameEventController* sceneHub) {
  BoardScene s;
  s.root = SceneObject::Create("BoardScene");
  s.root->AddComponent<Canvas>();
  RectTransform* canvas = s.root->rectTransform();
  canvas->anchorMin = {0, 0};
  canvas->anchorMax = {1, 1};
  canvas->sizeDelta = {0, 0};
  SceneObject* background = SceneObject::Create("Background", s.root);
  background->rectTransform()->Stretch();
  Image* bg = background->AddComponent<Image>();
  bg->color = UiPalette::kBackground;
  bg->raycastTarget = false;

  s.hub = sceneHub ? sceneHub
                   : SceneObject::Create("GameEventController", s.root)->AddComponent<GameEventController>();
  s.gesture = SceneObject::Create("GestureController", s.root)->AddComponent<GestureController>();
  s.picked = SceneObject::Create("PickupedLetterHandler", s.root)->AddComponent<PickupedLetterHandler>();
  s.matched = SceneObject::Create("MatchedWordHandler", s.root)->AddComponent<MatchedWordHandler>();
  s.matched->currentLevel = level;

  // The board area: 924 wide, centred; the panel sits over it, under the top of the canvas.
  SceneObject* boardObject = SceneObject::Create("Board", s.root);
  RectTransform* area = boardObject->rectTransform();
  area->anchorMin = area->anchorMax = {0.5f, 0};
  area->pivot = {0.5f, 0};
  area->sizeDelta = {924, 1000};
  area->anchoredPosition = {0, 260};
  SceneObject* panel = SceneObject::Create("WordPanel", s.root);
  RectTransform* prt = panel->rectTransform();
  prt->anchorMin = prt->anchorMax = {0.5f, 1};
  prt->pivot = {0.5f, 1};
  prt->anchoredPosition = {0, -230};
  s.board = boardObject->AddComponent<TestNewModeLayout>();
  s.board->wordPanel = panel;
  s.board->currentLevel = level;

  s.root->AddComponent<BoosterKeys>()->board = s.board;
  auto* starter = s.root->AddComponent<BoardStarter>();
  starter->scene = s;
  starter->resume = resume;
  return s;
}

}  // namespace tavlo
