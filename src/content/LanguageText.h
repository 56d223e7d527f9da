// A text label bound to an interface text of the current language, refreshed on every language change.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace tavlo {

class Text;

// On a Text label. When it starts, and after every language change, the label shows the text of `Key`
// in the file `File` of the current language, upper-cased per character when `isToUpper`. Where the
// language has no such text the label shows what it was designed with.
class LanguageText : public Cloneable<LanguageText> {
 public:
  LanguageText() = default;
  // A copy takes the settings, not the subscription or the label of the original.
  LanguageText(const LanguageText& other)
      : Cloneable(other), File(other.File), Key(other.Key), isToUpper(other.isToUpper) {}

  std::string File;  // group id: the text file's name without extension; empty: any file of the language
  std::string Key;
  bool isToUpper = false;

  // Sets the label from the current language now.
  void Refresh();
  // The label's text as designed (the fallback), read when the component wakes.
  const std::string& designText() const { return designText_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  WeakRef<Text> label_;
  std::string designText_;
  Subscription languageSubscription_;
};

}  // namespace tavlo
