// Setting a label from the current language's interface texts.
#include "content/LanguageText.h"

#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextCase.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

void LanguageText::Awake() {
  label_ = GetComponent<Text>();
  if (Text* label = label_.get()) designText_ = label->text;
}

void LanguageText::Start() {
  if (!label_) {
    Debug::LogWarning("[LanguageText] '" + (gameObject ? gameObject->path() : std::string()) +
                      "' has no Text label to set");
    return;
  }
  Refresh();
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { Refresh(); });
}

void LanguageText::OnDestroy() { languageSubscription_.Reset(); }

void LanguageText::Refresh() {
  Text* label = label_.get();
  if (!label) return;
  // Always from the design text: the label may show another language's text by now.
  const LanguageService& service = LanguageService::Instance();
  std::string text =
      File.empty() ? service.GetStringByKey(Key, designText_) : service.GetFromFile(File, Key, designText_);
  label->text = isToUpper ? ToUpperChars(text) : text;
}

}  // namespace tavlo
