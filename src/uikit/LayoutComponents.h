// How the component entries of a packaged layout file become engine components: one reader per type.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tavlo {

class SceneObject;

// Where a reader is in the file, so that every complaint names the file and the element. A reader
// reports each fault through Fault (one log line) and carries on with a safe default.
struct LayoutContext {
  std::string file;     // the resource path of the layout ("UI/Toolbar")
  std::string element;  // the element's path inside the layout ("Toolbar/Slot4")
  int faults = 0;

  // Logs "[Layout] <file>: <element>: <what>" as a warning and counts it.
  void Fault(std::string_view what);

  // Typed fields of a component entry. A missing field gives `fallback` quietly; a field of the wrong
  // type gives `fallback` and one fault naming the field.
  float Float(const nlohmann::ordered_json& fields, std::string_view name, float fallback);
  int Int(const nlohmann::ordered_json& fields, std::string_view name, int fallback);
  bool Bool(const nlohmann::ordered_json& fields, std::string_view name, bool fallback);
  std::string String(const nlohmann::ordered_json& fields, std::string_view name, std::string fallback);
  // [x, y] and [x, y, z] arrays of numbers.
  Vector2 Vec2(const nlohmann::ordered_json& fields, std::string_view name, Vector2 fallback);
  Vector3 Vec3(const nlohmann::ordered_json& fields, std::string_view name, Vector3 fallback);
  // "#RRGGBB" or "#RRGGBBAA".
  Color Colour(const nlohmann::ordered_json& fields, std::string_view name, Color fallback);
  // One of `names` (the enumeration's values in order); its index, or `fallback`.
  int Choice(const nlohmann::ordered_json& fields, std::string_view name,
             const std::vector<std::string_view>& names, int fallback);
  // The field as an array (empty with a fault when it is something else, empty quietly when missing).
  const nlohmann::ordered_json& Array(const nlohmann::ordered_json& fields, std::string_view name);
};

// Adds the component of one entry ({"type": "...", ...fields}) to `element`.
using LayoutComponentReader =
    std::function<void(SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& context)>;

// The readers by component type name. Each part of the UI kit registers its own components; a
// registration under a name already known replaces the reader.
class LayoutComponents {
 public:
  static void Register(std::string type, LayoutComponentReader reader);
  // The reader of `type`, or null.
  static const LayoutComponentReader* Find(std::string_view type);
  // Every registered type name, sorted (the format's README and tests list them).
  static std::vector<std::string> Types();
  static void Reset();
};

}  // namespace tavlo
