// The registry of layout component readers and the typed field reads they share.
#include "uikit/LayoutComponents.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// The map is a function-local static, built on the first call, so a registration made while other
// files' statics are still being set up finds it ready. std::less<> lets Find search with a
// string_view without making a std::string, and the map's name order is what keeps Types sorted.
std::map<std::string, LayoutComponentReader, std::less<>>& Readers() {
  static std::map<std::string, LayoutComponentReader, std::less<>> readers;
  return readers;
}

// Null means the field is missing, or that the entry is not an object. A field written as JSON
// null is present, so the typed reads report it as the wrong type instead of passing over it. The
// pointer aims into `fields` and lives no longer than that document.
const Json* Field(const Json& fields, std::string_view name) {
  if (!fields.is_object()) return nullptr;
  auto it = fields.find(name);
  return it == fields.end() ? nullptr : &*it;
}

// A number a float holds: JSON has no infinities, but 1e999 reads as one.
bool IsFiniteNumber(const Json& value) { return value.is_number() && std::isfinite(value.get<float>()); }

std::string TypeFault(std::string_view name, std::string_view wanted) {
  return "field \"" + std::string(name) + "\" is not " + std::string(wanted);
}

}  // namespace

void LayoutContext::Fault(std::string_view what) {
  ++faults;
  Debug::LogWarning("[Layout] " + file + ": " + element + ": " + std::string(what));
}

float LayoutContext::Float(const Json& fields, std::string_view name, float fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  // Whole numbers pass too, so 2 reads as 2.0. A value such as 1e39 fits the parser's double but
  // becomes infinite as a float, and so takes the fallback.
  if (!IsFiniteNumber(*f)) {
    Fault(TypeFault(name, "a finite number"));
    return fallback;
  }
  return f->get<float>();
}

int LayoutContext::Int(const Json& fields, std::string_view name, int fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  // The test is on how the number is written: 3 passes, while 3.0 was parsed as a floating-point
  // value and is refused.
  if (!f->is_number_integer()) {
    Fault(TypeFault(name, "a whole number"));
    return fallback;
  }
  // Read wide first, so that the range test comes before the narrowing: 3000000000 is refused here
  // instead of wrapping in an int. The bounds themselves are accepted.
  const auto v = f->get<long long>();
  if (v < -1000000 || v > 1000000) {
    Fault(TypeFault(name, "within ±1000000"));
    return fallback;
  }
  return static_cast<int>(v);
}

bool LayoutContext::Bool(const Json& fields, std::string_view name, bool fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  if (!f->is_boolean()) {
    Fault(TypeFault(name, "true or false"));
    return fallback;
  }
  return f->get<bool>();
}

std::string LayoutContext::String(const Json& fields, std::string_view name, std::string fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  if (!f->is_string()) {
    Fault(TypeFault(name, "a text"));
    return fallback;
  }
  return f->get<std::string>();
}

Vector2 LayoutContext::Vec2(const Json& fields, std::string_view name, Vector2 fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  // The size is tested before the parts are indexed. One bad part drops the whole pair: [5, "a"]
  // gives the fallback, not 5 with the fallback's y.
  if (!f->is_array() || f->size() != 2 || !IsFiniteNumber((*f)[0]) || !IsFiniteNumber((*f)[1])) {
    Fault(TypeFault(name, "[x, y]"));
    return fallback;
  }
  return {(*f)[0].get<float>(), (*f)[1].get<float>()};
}

Vector3 LayoutContext::Vec3(const Json& fields, std::string_view name, Vector3 fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  if (!f->is_array() || f->size() != 3 || !IsFiniteNumber((*f)[0]) || !IsFiniteNumber((*f)[1]) ||
      !IsFiniteNumber((*f)[2])) {
    Fault(TypeFault(name, "[x, y, z]"));
    return fallback;
  }
  return {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>()};
}

Color LayoutContext::Colour(const Json& fields, std::string_view name, Color fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  Color c;
  // "@accent" is looked up as "accent". The view points into a temporary string that lives until
  // the whole condition is evaluated, so it must not be kept beyond it. A name the palette lacks
  // goes on to the test below.
  if (f->is_string() && f->get<std::string>().starts_with('@') &&
      UiPalette::Find(std::string_view(f->get<std::string>()).substr(1), c))
    return c;
  if (!f->is_string() || !Text::ParseColor(f->get<std::string>(), c)) {
    Fault(TypeFault(name, "a colour (#RRGGBB, #RRGGBBAA or a palette name such as @accent)"));
    return fallback;
  }
  return c;
}

// The result is a position in `names`, so that list must stay in the enumeration's order: with
// {"left", "center", "right"}, "center" gives 1. The match is exact, including case.
int LayoutContext::Choice(const Json& fields, std::string_view name,
                          const std::vector<std::string_view>& names, int fallback) {
  const Json* f = Field(fields, name);
  if (!f) return fallback;
  if (f->is_string()) {
    const auto value = f->get<std::string>();
    auto it = std::find(names.begin(), names.end(), value);
    if (it != names.end()) return static_cast<int>(it - names.begin());
  }
  // Both a value that is not text and an unknown name end here, and the message lists the accepted
  // names.
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  Fault(TypeFault(name, "one of " + list));
  return fallback;
}

// Returns a reference, either into the caller's document or to the shared empty array, which is
// static so that the reference stays valid after the return.
const Json& LayoutContext::Array(const Json& fields, std::string_view name) {
  static const Json kEmpty = Json::array();
  const Json* f = Field(fields, name);
  if (!f) return kEmpty;
  if (!f->is_array()) {
    Fault(TypeFault(name, "a list"));
    return kEmpty;
  }
  return *f;
}

void LayoutComponents::Register(std::string type, LayoutComponentReader reader) {
  Readers()[std::move(type)] = std::move(reader);
}

// The pointer stays good while other types are registered, since map nodes do not move;
// registering the same type changes the reader it points to, and Reset leaves it dangling.
const LayoutComponentReader* LayoutComponents::Find(std::string_view type) {
  auto& readers = Readers();
  auto it = readers.find(type);
  return it == readers.end() ? nullptr : &it->second;
}

std::vector<std::string> LayoutComponents::Types() {
  std::vector<std::string> types;
  for (const auto& [name, reader] : Readers()) types.push_back(name);
  return types;
}

void LayoutComponents::Reset() { Readers().clear(); }

}  // namespace tavlo
