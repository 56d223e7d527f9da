// The six screen state machines and what their toolbar buttons do on each screen.
#pragma once

#include "platform/core/Event.h"
#include "screens/SceneButtons.h"
#include "screens/UISceneStateMachine.h"

namespace tavlo {

// Back quits the application, except while a screen change is in progress; invite does nothing.
class HomeStateMachine : public UISceneStateMachine, public IBack, public IInvite {
 public:
  HomeStateMachine(ViewControllerRef controller, Behaviour* host)
      : UISceneStateMachine(SceneType::Home, controller, host) {}
  void OnBackBtnTap() override;
  void OnInviteBtnTap() override {}
};

// The play screen of the board variant in force. Back leads home in the normal mode; from a daily
// level it returns to the calendar in the normal mode. Boosters go to the play screen controller.
class PlayStateMachine : public UISceneStateMachine,
                         public IBack,
                         public IDic,
                         public IBonusWords,
                         public IHint,
                         public IShuffle,
                         public IFan {
 public:
  // The test-layout experiment's switch. TestGameModeManager owns the flag under this name and
  // aliases it (`static inline bool& isTestGameMode = PlayStateMachine::isTestGameMode;`).
  static inline bool isTestGameMode = false;

  // GamePlay without the experiment; with it TriviaGamePlay while the trivia variant is shown
  // (English with the trivia switch on), else NewGamePlay.
  static SceneType CurrentPlaySceneType();

  // Works the type out now and again after every language change.
  PlayStateMachine(ViewControllerRef controller, Behaviour* host);
  void UpdateType() { type = CurrentPlaySceneType(); }

  void OnBackBtnTap() override;
  void OnDictionaryBtnTap() override;
  void OnBonusWordBtnTap() override;
  void OnHintBtnTap() override;
  void OnShuffleBtnTap() override;
  void OnFanBtnTap() override;

 private:
  Subscription languageSubscription_;
};

// Back does nothing on the level-complete screen; the dictionary goes to its controller.
class CompleteGameStateMachine : public UISceneStateMachine, public IBack, public IDic {
 public:
  CompleteGameStateMachine(ViewControllerRef controller, Behaviour* host)
      : UISceneStateMachine(SceneType::GameComplete, controller, host) {}
  void OnBackBtnTap() override {}
  void OnDictionaryBtnTap() override;
};

// Back leads home. The chapter list appears at once, not after the usual delay.
class ChapterStateMachine : public UISceneStateMachine, public IBack {
 public:
  ChapterStateMachine(ViewControllerRef controller, Behaviour* host)
      : UISceneStateMachine(SceneType::ChapterSelect, controller, host) {}
  void Next() override { AppearNow(); }
  void OnBackBtnTap() override;
};

// Back leads to the chapter list.
class LevelStateMachine : public UISceneStateMachine, public IBack {
 public:
  LevelStateMachine(ViewControllerRef controller, Behaviour* host)
      : UISceneStateMachine(SceneType::LevelSelect, controller, host) {}
  void OnBackBtnTap() override;
};

// Back leads home.
class CalendarStateMachine : public UISceneStateMachine, public IBack {
 public:
  CalendarStateMachine(ViewControllerRef controller, Behaviour* host)
      : UISceneStateMachine(SceneType::Calendar, controller, host) {}
  void OnBackBtnTap() override;
};

}  // namespace tavlo
