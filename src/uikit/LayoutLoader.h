// Screen and pop-up layouts read from packaged files (assets/UI/<Name>.json) into scene objects.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tavlo {

// On the root a layout file built: which file it came from, so that a controller's lookup can name it.
class LayoutSource : public Cloneable<LayoutSource, Component> {
 public:
  std::string file;  // the resource path ("UI/Toolbar")
};

class LayoutLoader {
 public:
  // The packaged folder of the layouts; each "<Name>.json" in it is the template "UI/<Name>".
  static constexpr const char* kFolder = "UI";
  // Limits that keep a broken or hostile file from exhausting the stack or the memory. A file that
  // exceeds one is built as far as the limit and logged.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  static constexpr int kMaxDepth = 48;            // element nesting inside one build, templates included
  static constexpr int kMaxElements = 4096;       // elements of one build, templates included
  static constexpr int kMaxTemplateNesting = 12;  // layouts being built inside each other

  // Builds the layout `text` (the file's contents) under `parent`; `file` names it in every log line.
  // Never fails: a text that is not a layout gives an empty root named after the file.
  static SceneObject* Build(std::string_view file, std::string_view text, SceneObject* parent);
  // Reads the packaged layout `file` ("UI/Toolbar") and builds it; a file that cannot be read builds
  // an empty root named after it, so the screen still opens.
  static SceneObject* Load(const std::string& file, SceneObject* parent);
  // Registers every layout of the packaged folder as a template under its resource path; each file
  // is read and parsed when its template is built. Registering again what this already registered is
  // quiet. Returns the number of layouts found.
  static int RegisterPackagedLayouts();
};

namespace detail {
// The type's name for a log line ("Image" for tavlo::Image).
std::string LayoutTypeLabel(const std::type_info& type);
// Logs the fault of a lookup: the layout file of `root` (or its path) and the element.
void LayoutLookupFault(const SceneObject* root, std::string_view path, std::string_view what);
}  // namespace detail

// The element at the slash path `path` under `root` ("BottomBar/Slot4"; inactive ones too; "" is
// `root` itself). When there is none it logs one line naming the layout file and the element and
// returns null, so the controller can go on without it.
SceneObject* FindLayoutElement(const SceneObject* root, std::string_view path);

// The component `T` of that element; null with one log line when the element is missing or has none.
template <class T>
T* FindLayoutComponent(const SceneObject* root, std::string_view path) {
  SceneObject* element = FindLayoutElement(root, path);
  if (!element) return nullptr;
  if (T* component = element->GetComponent<T>()) return component;
  detail::LayoutLookupFault(root, path, "has no " + detail::LayoutTypeLabel(typeid(T)));
  return nullptr;
}

}  // namespace tavlo
