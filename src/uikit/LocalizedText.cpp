// Setting a layout's label from the lookup of interface texts.
#include "uikit/LocalizedText.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TextCase.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

void LocalizedText::Refresh() {
  Text* label = GetComponent<Text>();
  if (!label) return;
  std::string value = lookup ? lookup(key) : key;
  label->text = isToUpper ? ToUpperChars(value) : value;
}

void LocalizedText::RefreshAll() {
  for (LocalizedText* text : SceneObject::FindObjectsOfType<LocalizedText>(/*includeInactive=*/true))
    text->Refresh();
}

}  // namespace tavlo
