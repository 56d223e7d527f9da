// What a pop-up view answers when the pop-up stack closes it (the back key, or a view above it closing).
#pragma once

namespace tavlo {

class IPopupView {
 public:
  virtual ~IPopupView() = default;
  // May be called again while the view is already closing; each view ignores a second close.
  virtual void CloseView() = 0;
};

}  // namespace tavlo
