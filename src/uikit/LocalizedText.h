// A text label of a layout whose words come from the interface texts of the current language.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace tavlo {

// On a Text label. The interface texts belong to the content layer above this kit, so the composition
// root hands in the lookup. The label is set when it becomes active and on RefreshAll (which the
// composition calls on every language change). Without a lookup the key itself shows.
class LocalizedText : public Cloneable<LocalizedText> {
 public:
  using Lookup = std::function<std::string(const std::string& key)>;
  // The current language's text of a key.
  static inline Lookup lookup;

  std::string key;
  bool isToUpper = false;

  // Sets the label from the lookup now.
  void Refresh();
  // Refreshes every label in the scene, inactive ones included.
  static void RefreshAll();

  void OnEnable() override { Refresh(); }
};

}  // namespace tavlo
