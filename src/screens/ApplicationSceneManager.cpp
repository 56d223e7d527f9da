// Screen changes: the guards, the machines' transitions, the change event and the shared background.
#include "screens/ApplicationSceneManager.h"

#include "board/GestureController.h"
#include "board/TavloLetterLayout.h"
#include "board/WordTray.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "progress/GameData.h"
#include "screens/ScreenTable.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"

namespace tavlo {

namespace {
// Carries out screen changes and fades the shared background. SwitchTo finds the screen's row,
// stores its view name, lets Prepare create or rebind the machine and hands it to
// SetPresentingSceneFSM. That method applies the guards, tells the board's gate, runs the
// transition and raises the change event last. Machines, controllers and screen objects sit in
// arrays indexed by screen type, so a type from a caller is range-checked before it is used as an
// index.
bool ValidIndex(SceneType type) {
  const int i = SceneIndex(type);
  return i >= 0 && i < kSceneTypeSlots;
}
}  // namespace

ApplicationSceneManager::ApplicationSceneManager() { executionOrder = kExecutionOrder; }

ApplicationSceneManager::~ApplicationSceneManager() {
  // The fade-out's completion captures this manager, so the tween must not outlive it.
  if (backgroundFade_) backgroundFade_->Kill();
}

void ApplicationSceneManager::Awake() {
  Instance = this;
  DontDestroyOnLoad(gameObject);
  Listen(TavloLetterLayout::onWordAnimPlaying.Subscribe([this] { SetWordAnimHold(boardAnimating_, true); }));
  Listen(TavloLetterLayout::onWordAnimStop.Subscribe([this] { SetWordAnimHold(boardAnimating_, false); }));
}

void ApplicationSceneManager::Start() {
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onWordCollectCompleted.Subscribe([this] { OnLevelCompleted(); });
  });
  SwitchTo(firstScreen);
}

void ApplicationSceneManager::SetPresentingSceneFSM(UISceneStateMachine* machine) {
  if (!machine) {
    Debug::LogWarning("[ApplicationSceneManager] no screen to present");
    return;
  }
  // Tested before the guards, so entering the current screen again works even during a word
  // animation or the change guard. It starts no new guard and raises no change event.
  if (machine == presenting_) {
    Debug::LogError("you're attempt getting into the same scene twice");
    machine->EnterFrom(nullptr);
    return;
  }
  if (isPlayWordAnim || isChangingScene) return;

  isChangingScene = true;
  // isChangingScene is public, so it can be cleared while its timer is still pending. Without this
  // cancel the old timer would end the new guard too early.
  CancelInvoke("ClearChangingScene");
  Invoke("ClearChangingScene", kChangeGuardSeconds, [this] { isChangingScene = false; });

  UISceneStateMachine* previous = presenting_;
  // Set before the transition and the event, so code that either one runs already finds the new
  // machine in PresentingSceneFSM.
  presenting_ = machine;
  TellGestureGate(previous ? previous->type : SceneType::Undefined, machine->type);
  SceneType source = SceneType::Undefined;
  if (previous) {
    // Prepare activates a screen only when its machine is new or rebound on each use. A kept
    // machine's screen may have been switched off since, so it is activated here before the old
    // machine leaves to it.
    ActivateScreen(machine->type);
    previous->LeaveTo(machine);
    source = previous->type;
  } else {
    machine->EnterFrom(nullptr);
  }
  if (onPresentingSceneChange.HasListeners()) onPresentingSceneChange(source, machine->type);
}

void ApplicationSceneManager::TellGestureGate(SceneType source, SceneType destination) {
  // Done before the gate is looked up, so the tray is told even when there is no gate.
  if (IsPlayScene(source) && PickupLetterTextController::Instance)
    PickupLetterTextController::Instance->OnViewWillDisappear();
  GestureController* gate = GestureController::Instance;
  if (!gate) return;
  if (IsPlayScene(source)) gate->OnViewWillDisappear();
  // Without a UIViewController no pop-up counts as open, and the board is unlocked.
  const bool popupOpen = UIViewController::Instance && UIViewController::Instance->Count() > 0;
  if (IsPlayScene(destination) && !popupOpen) gate->EnableButton();
}

UISceneStateMachine* ApplicationSceneManager::Prepare(const ScreenRow& row) {
  const ScreenRow* owner = FindScreen(row.machineOwner);
  if (!owner || !owner->makeMachine) return nullptr;
  // The slot belongs to the owner, not to the requested screen. Screens that share a machine
  // therefore get the same pointer, and switching between them while it is presented takes the
  // same-machine path of SetPresentingSceneFSM.
  std::unique_ptr<UISceneStateMachine>& slot = machines_[static_cast<size_t>(SceneIndex(owner->type))];
  const bool created = !slot;
  if (created) slot = owner->makeMachine(this);
  if (created || owner->rebindOnEveryUse) ActivateScreen(slot->type);
  // A kept machine normally keeps its controller. It is looked up again when the reference is
  // empty, for instance because none was found the last time.
  if (created || owner->rebindOnEveryUse || !slot->viewController)
    slot->viewController = ViewControllerFor(slot->type);
  return slot.get();
}

void ApplicationSceneManager::SwitchTo(SceneType type) {
  const ScreenRow* row = FindScreen(type);
  // An unknown screen returns before anything is stored, so the current view name stays as it was.
  if (!row) {
    Debug::LogWarning(std::string("[ApplicationSceneManager] there is no screen ") + SceneTypeName(type));
    return;
  }
  StoreCurrentView(row->viewName);
  // Prepare returns null when the owner has no row or no factory; SetPresentingSceneFSM then logs
  // a warning and keeps the current screen.
  SetPresentingSceneFSM(Prepare(*row));
}

void ApplicationSceneManager::StoreCurrentView(const std::string& viewName) {
  if (GameData::Instance) GameData::Instance->SetCurrentView(viewName);
}

bool ApplicationSceneManager::ActivateScreen(SceneType type) {
  SceneObject* screen =
      ValidIndex(type) ? SceneObjects[static_cast<size_t>(SceneIndex(type))].get() : nullptr;
  if (screen) {
    screen->SetActive(true);
    return true;
  }
  // The flag for each type keeps repeated switches from logging the same missing screen again.
  if (ValidIndex(type) && !warnedMissingScreen_[static_cast<size_t>(SceneIndex(type))]) {
    warnedMissingScreen_[static_cast<size_t>(SceneIndex(type))] = true;
    Debug::LogWarning(std::string("[ApplicationSceneManager] the main scene has no screen object for ") +
                      SceneTypeName(type));
  }
  return false;
}

void ApplicationSceneManager::RegisterViewController(SceneType type, ViewControllerRef controller) {
  // Undefined is refused on its own, besides the range check, because it stands for no screen.
  if (!ValidIndex(type) || type == SceneType::Undefined) {
    Debug::LogWarning(std::string("[ApplicationSceneManager] a controller cannot be registered for ") +
                      SceneTypeName(type));
    return;
  }
  registered_[static_cast<size_t>(SceneIndex(type))] = controller;
}

ViewControllerRef ApplicationSceneManager::ViewControllerFor(SceneType type) const {
  if (!ValidIndex(type)) return {};
  const size_t i = static_cast<size_t>(SceneIndex(type));
  // A registered controller wins over one found on the screen object, so the search below is only
  // the fallback.
  if (registered_[i]) return registered_[i];
  SceneObject* screen = SceneObjects[i].get();
  if (!screen) return {};
  for (Component* component : screen->GetComponentsInChildren<Component>(true))
    if (auto* delegate = dynamic_cast<IViewControllerDelegate*>(component))
      return ViewControllerRef::Of(delegate, component);
  return {};
}

// Looks up without creating, through the owner's slot, so asking for a screen's machine has no
// side effects.
UISceneStateMachine* ApplicationSceneManager::StateMachine(SceneType type) const {
  const ScreenRow* row = FindScreen(type);
  return row ? machines_[static_cast<size_t>(SceneIndex(row->machineOwner))].get() : nullptr;
}

void ApplicationSceneManager::ShowBackgroundCanvas() {
  SceneObject* background = BackgroundCanvas.get();
  if (!background) return;
  // A fade-out still running counts as off: otherwise its end would switch the background off under
  // the screen that just asked for it.
  if (background->activeSelf() && !backgroundHiding_) return;
  if (backgroundFade_) backgroundFade_->Kill();
  // Reset here because the killed fade-out no longer reaches the completion that would reset it.
  backgroundHiding_ = false;
  background->SetActive(true);
  // Without a fade group the background simply appears at once.
  if (CanvasGroup* group = backgroundFadeGroup.get())
    backgroundFade_ = DOFade(group, 1, kBackgroundFadeSeconds);
}

void ApplicationSceneManager::HideBackgroundCanvas() {
  SceneObject* background = BackgroundCanvas.get();
  // A fade-out already running is left alone, so repeated calls do not restart its half second.
  if (!background || !background->activeSelf() || backgroundHiding_) return;
  if (backgroundFade_) backgroundFade_->Kill();
  CanvasGroup* group = backgroundFadeGroup.get();
  // With nothing to fade, the background goes off at once and backgroundHiding_ stays false.
  if (!group) {
    background->SetActive(false);
    return;
  }
  // Tells ShowBackgroundCanvas that an object still active is on its way out and has to be faded
  // in again.
  backgroundHiding_ = true;
  backgroundFade_ = DOFade(group, 0, kBackgroundFadeSeconds);
  backgroundFade_->OnComplete([this] {
    backgroundHiding_ = false;
    // The background is held weakly and looked up again, since it may have gone during the fade.
    if (SceneObject* bg = BackgroundCanvas.get()) bg->SetActive(false);
  });
}

}  // namespace tavlo
