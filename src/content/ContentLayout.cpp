// Reading language-bound labels from layout files.
#include "content/ContentLayout.h"

#include "content/LanguageText.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// Attaches a LanguageText to an element that already has a Text, for both the "LanguageText" entry
// and a "Text" entry with a "key"; the two differ only in the field names passed in. A component
// already present is reused, and its current values are the fallbacks for the fields read.
void ReadLanguageText(SceneObject* element, const Json& fields, LayoutContext& c, const char* fileField,
                      const char* keyField) {
  if (!element->GetComponent<Text>()) {
    c.Fault("a language text needs a Text before it; left out");
    return;
  }
  LanguageText* bound = element->GetComponent<LanguageText>();
  if (!bound) bound = element->AddComponent<LanguageText>();
  bound->File = c.String(fields, fileField, bound->File);
  bound->Key = c.String(fields, keyField, bound->Key);
  bound->isToUpper = c.Bool(fields, "isToUpper", bound->isToUpper);
}

}  // namespace

void RegisterContentLayoutComponents() {
  LayoutComponents::Register("LanguageText", [](SceneObject* element, const Json& fields, LayoutContext& c) {
    ReadLanguageText(element, fields, c, "File", "Key");
  });
  const LayoutComponentReader* engineText = LayoutComponents::Find("Text");
  if (!engineText) return;
  // The earlier reader is captured by value, so the wrapper does not depend on the registry's
  // pointer once "Text" is registered again.
  LayoutComponents::Register(
      "Text", [text = *engineText](SceneObject* element, const Json& fields, LayoutContext& c) {
        // Runs first because ReadLanguageText refuses an element without a Text.
        text(element, fields, c);
        if (fields.contains("key")) ReadLanguageText(element, fields, c, "file", "key");
      });
}

}  // namespace tavlo
