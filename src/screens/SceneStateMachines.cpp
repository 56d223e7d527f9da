// The screen state machines' buttons: back on every screen, the boosters and the dictionary.
#include "screens/SceneStateMachines.h"

#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "progress/GameData.h"
#include "progress/ScreenFlags.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"

namespace tavlo {

namespace {
// Turns each screen's toolbar taps into a scene change or a call on the screen's controller. Scene
// changes go through the ApplicationSceneManager singleton and are skipped while it is null. Board
// and dictionary taps cast the controller to the needed interface at the moment of the tap, so a
// tap is ignored when no controller is bound or the bound one lacks that interface. The play
// machine also keeps its own screen type in step with the language.
template <class Capability>
Capability* ControllerAs(const ViewControllerRef& controller) {
  return dynamic_cast<Capability*>(controller.get());
}
}  // namespace

void HomeStateMachine::OnBackBtnTap() {
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  // Without a manager no change can be in progress, so back still quits.
  if (manager && manager->isChangingScene) return;
  ApplicationController::QuitApplication();
}

SceneType PlayStateMachine::CurrentPlaySceneType() {
  // The switch is tested first: while it is off, the trivia variant has no effect on the result.
  if (!isTestGameMode) return SceneType::GamePlay;
  return LevelData::IsTriviaVariant() ? SceneType::TriviaGamePlay : SceneType::NewGamePlay;
}

PlayStateMachine::PlayStateMachine(ViewControllerRef controller, Behaviour* host)
    : UISceneStateMachine(CurrentPlaySceneType(), controller, host) {
  // Only a language change triggers this handler; a new value of isTestGameMode reaches the type
  // at the next UpdateType call.
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { UpdateType(); });
}

void PlayStateMachine::OnBackBtnTap() {
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  if (!manager) return;
  if (GameData::curGameMode == GameMode::Daily) {
    // The mode is reset before the switch, so whatever the switch runs already sees Normal.
    GameData::curGameMode = GameMode::Normal;
    manager->SwitchToCalendarScene();
    HomeViewFlags::isBackFormDaily = true;
    return;
  }
  manager->SwitchToHomeScene();
}

void PlayStateMachine::OnDictionaryBtnTap() {
  if (IDic* dic = ControllerAs<IDic>(viewController)) dic->OnDictionaryBtnTap();
}

void PlayStateMachine::OnBonusWordBtnTap() {
  if (IBonusWords* bonus = ControllerAs<IBonusWords>(viewController)) bonus->OnBonusWordBtnTap();
}

void PlayStateMachine::OnHintBtnTap() {
  if (IPlayBoosterActions* play = ControllerAs<IPlayBoosterActions>(viewController)) play->Hint();
}

void PlayStateMachine::OnShuffleBtnTap() {
  if (IPlayBoosterActions* play = ControllerAs<IPlayBoosterActions>(viewController)) play->Shuffle();
}

void PlayStateMachine::OnFanBtnTap() {
  if (IPlayBoosterActions* play = ControllerAs<IPlayBoosterActions>(viewController)) play->Fan();
}

void CompleteGameStateMachine::OnDictionaryBtnTap() {
  if (IDic* dic = ControllerAs<IDic>(viewController)) dic->OnDictionaryBtnTap();
}

void ChapterStateMachine::OnBackBtnTap() {
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance) manager->SwitchToHomeScene();
}

void LevelStateMachine::OnBackBtnTap() {
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance)
    manager->SwitchToSelectChapterScene();
}

void CalendarStateMachine::OnBackBtnTap() {
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance) manager->SwitchToHomeScene();
}

}  // namespace tavlo
