// A board's services and view, under a play screen or in a scene of their own.
#include "board/BoardScene.h"

#include <utility>

#include "board/BoosterKeys.h"
#include "board/GestureController.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TestNewModeLayout.h"
#include "board/WordTray.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/resources/Resources.h"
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

BoardServices BuildBoardServices(SceneObject* parent, std::shared_ptr<WordLevel> level) {
  BoardServices s;
  s.gesture = SceneObject::Create("GestureController", parent)->AddComponent<GestureController>();
  s.picked = SceneObject::Create("PickupedLetterHandler", parent)->AddComponent<PickupedLetterHandler>();
  s.matched = SceneObject::Create("MatchedWordHandler", parent)->AddComponent<MatchedWordHandler>();
  s.matched->currentLevel = std::move(level);
  return s;
}

TestNewModeLayout* BuildBoardView(SceneObject* parent, std::shared_ptr<WordLevel> level) {
  SceneObject* boardObject = SceneObject::Create("Board", parent);
  RectTransform* area = boardObject->rectTransform();
  area->anchorMin = area->anchorMax = {0.5f, 0};
  area->pivot = {0.5f, 0};
  area->sizeDelta = {924, 1000};
  area->anchoredPosition = {0, 260};
  SceneObject* panel = SceneObject::Create("WordPanel", parent);
  RectTransform* prt = panel->rectTransform();
  prt->anchorMin = prt->anchorMax = {0.5f, 1};
  prt->pivot = {0.5f, 1};
  prt->anchoredPosition = {0, -230};
  TestNewModeLayout* board = boardObject->AddComponent<TestNewModeLayout>();
  board->wordPanel = panel;
  board->currentLevel = std::move(level);
  return board;
}

BoardScene BuildBoard(SceneObject* parent, std::shared_ptr<WordLevel> level, GameEventController& hub) {
  BoardScene s;
  s.root = SceneObject::Create("BoardRoot", parent);
  s.root->rectTransform()->Stretch();
  s.hub = &hub;
  const BoardServices services = BuildBoardServices(s.root, level);
  s.gesture = services.gesture;
  s.picked = services.picked;
  s.matched = services.matched;
  s.board = BuildBoardView(s.root, std::move(level));
  s.root->AddComponent<BoosterKeys>()->board = s.board;
  return s;
}

void AddWordTrayAndNotice(BoardScene& scene) {
  // Both are packaged layouts, registered with the rest of the layout kit; a board built without the
  // kit (the board's own tests) plays without them.
  if (Resources::HasTemplate(kWordTrayLayout)) {
    SceneObject* tray = Instantiate(std::string(kWordTrayLayout), scene.root);
    scene.tray = tray ? tray->GetComponent<PickupLetterTextController>() : nullptr;
    if (scene.tray) {
      scene.tray->picked = scene.picked;
      scene.tray->board = scene.board;
      // The board hangs the tray under the answer panel's last row, and the whole word flies to it.
      scene.board->pickupRt = tray->rectTransform();
      scene.board->pickUpBGRect = tray->rectTransform();
    }
  }
  if (Resources::HasTemplate(kNoticeLayout)) {
    SceneObject* notice = Instantiate(std::string(kNoticeLayout), scene.root);
    scene.notice = notice ? notice->GetComponent<GameNofitication>() : nullptr;
    if (scene.notice) scene.notice->picked = scene.picked;
  }
}

void StartBoardOnFirstFrame(const BoardScene& board, bool resume) {
  auto* starter = board.root->AddComponent<BoardStarter>();
  starter->scene = board;
  starter->resume = resume;
}

BoardScene BuildBoardScene(std::shared_ptr<WordLevel> level, bool resume) {
  SceneObject* root = SceneObject::Create("BoardScene");
  root->AddComponent<Canvas>();
  RectTransform* canvas = root->rectTransform();
  canvas->anchorMin = {0, 0};
  canvas->anchorMax = {1, 1};
  canvas->sizeDelta = {0, 0};
  SceneObject* background = SceneObject::Create("Background", root);
  background->rectTransform()->Stretch();
  Image* bg = background->AddComponent<Image>();
  bg->color = UiPalette::kBackground;
  bg->raycastTarget = false;

  // No scene around this board has a hub: it brings its own, before the board so it starts first.
  auto* hub = SceneObject::Create("GameEventController", root)->AddComponent<GameEventController>();
  BoardScene s = BuildBoard(root, std::move(level), *hub);
  s.root = root;
  AddWordTrayAndNotice(s);
  StartBoardOnFirstFrame(s, resume);
  return s;
}

}  // namespace tavlo
