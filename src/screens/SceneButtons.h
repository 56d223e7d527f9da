// The toolbar buttons a screen state machine may answer, one operation each, and the play screen's
// booster actions that the play machine forwards to.
#pragma once

namespace tavlo {

class IBack {
 public:
  virtual ~IBack() = default;
  virtual void OnBackBtnTap() = 0;
};

class IInvite {
 public:
  virtual ~IInvite() = default;
  virtual void OnInviteBtnTap() = 0;
};

class IShuffle {
 public:
  virtual ~IShuffle() = default;
  virtual void OnShuffleBtnTap() = 0;
};

class IFan {
 public:
  virtual ~IFan() = default;
  virtual void OnFanBtnTap() = 0;
};

class IHint {
 public:
  virtual ~IHint() = default;
  virtual void OnHintBtnTap() = 0;
};

class IDic {
 public:
  virtual ~IDic() = default;
  virtual void OnDictionaryBtnTap() = 0;
};

class IBonusWords {
 public:
  virtual ~IBonusWords() = default;
  virtual void OnBonusWordBtnTap() = 0;
};

// The play screen controller's booster taps: each raises its event (handleHintEvent,
// handleShuffleEvent, handleFanEvent) when it has listeners; the board of the current mode listens.
class IPlayBoosterActions {
 public:
  virtual ~IPlayBoosterActions() = default;
  virtual void Hint() = 0;
  virtual void Shuffle() = 0;
  virtual void Fan() = 0;
};

}  // namespace tavlo
