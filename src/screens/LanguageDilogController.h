// The language picker: a pop-up list of the 17 languages; the choice is applied when the picker closes.
#pragma once

#include <vector>

#include "content/LanguageService.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Singleton.h"
#include "screens/IPopupView.h"
#include "screens/IViewControllerDelegate.h"

namespace tavlo {

class CanvasGroup;
class GridLayoutGroup;
class Image;
class Text;

// Scene singleton on the picker's root. Each time it is shown it fades its shadow in (closing is
// refused until that fade ends), joins the pop-up stack, marks the selected row and scrolls it near
// the top. Tapping a row only moves the selection; closing applies it through the language service,
// which reloads everything that depends on the language. A click on the shadow beside the panel
// cancels: the picker closes and the language stays as it was.
class LanguageDilogController : public SingleInstance<LanguageDilogController>,
                                public IViewControllerDelegate,
                                public IPopupView {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kShadowAlpha = 0.8f;
  // The grid cannot scroll further than this (the last rows then sit at the bottom of the view).
  static constexpr float kMaxScroll = 2256;

  // The selection, applied when the picker closes.
  LanguageType languageType = LanguageType::EN;
  // Per language (index = LanguageType): the row's text, its selection mark and its plate.
  std::vector<WeakRef<Text>> languageTexts;
  std::vector<WeakRef<SceneObject>> selectMarks;
  std::vector<WeakRef<Image>> languagePlates;
  // The rows' grid; its rectangle is the scrolled content.
  WeakRef<GridLayoutGroup> languageGrid;
  WeakRef<Image> BackgroundShadow;
  // Objects whose activation plays the entrance and exit animations.
  WeakRef<SceneObject> appearAnimationObject;
  WeakRef<SceneObject> disappearAnimationObject;
  WeakRef<CanvasGroup> viewCanvas;
  // Closing is refused while true: from the start of the entrance until its shadow fade ends, and
  // from a close request on.
  bool didCloseSetting = false;
  Color defaultColor{0.2784314f, 0.30980393f, 0.32941177f, 1};

  // Moves the selection (rows' colours and mark); nothing is applied yet.
  void SelectLanguage(LanguageType newLanguage);
  // Applies the selection and plays the exit; refused while didCloseSetting is set.
  void CloseView() override;
  // Closes without applying: the selection goes back to the current language. Refused like CloseView.
  void CancelView();
  void ViewWillAppear() override;
  void ViewWillDisappear() override;

  // Where the grid scrolls to show `selection` near the top.
  float ScrollPositionFor(LanguageType selection) const;

  // Builds a picker under `parent` (inactive; activate it to show it) and returns its controller.
  // Each row shows the language's own name.
  static LanguageDilogController* Build(SceneObject* parent);

  void Awake() override;
  void OnEnable() override;
  // A picker deactivated from outside (its screen going away) leaves the pop-up stack too.
  void OnDisable() override;

 private:
  void PaintRow(LanguageType language, bool selected);
  void LeaveStack();
  void Leave();
  bool onStack_ = false;
};

}  // namespace tavlo
