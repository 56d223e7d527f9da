// Test helper: one component entry of a layout file read onto an element, as the layout loader reads it.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/SceneObject.h"
#include "uikit/LayoutComponents.h"

namespace tavlo::testing {

// Reads `entry` ({"type": "<class>", ...fields}) onto `element` with its type's registered reader; a
// type without a reader fails the test. Returns the element.
inline SceneObject* ReadLayoutEntry(SceneObject* element, const std::string& entry, LayoutContext& context) {
  const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(entry);
  const LayoutComponentReader* reader = LayoutComponents::Find(fields.at("type").get<std::string>());
  if (!reader) {
    ADD_FAILURE() << "no reader for " << fields.at("type");
    return element;
  }
  (*reader)(element, fields, context);
  return element;
}

}  // namespace tavlo::testing
