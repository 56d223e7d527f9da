// Reading a layout file into scene objects, registering the packaged ones, and the controllers' lookups.
#include "uikit/LayoutLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

namespace {

using Json = nlohmann::ordered_json;

// What one outermost build has used so far, across the templates it builds inside itself. The game
// builds on the main thread only.
struct BuildState {
  // Serves two checks in BuildTemplate: a path already in the list would include itself, and the
  // list's length is the template nesting.
  std::vector<std::string> files;  // layouts being built, outermost first
  // Elements open right now. It carries on through a template, because the template is built while
  // the element naming it is still open.
  int depth = 0;
  // Rises with each element and does not fall when one is finished, so it bounds the total size of
  // the build.
  int elements = 0;
  bool elementLimitLogged = false;
  bool depthLimitLogged = false;
};

// A nested layout is reached through Instantiate, which takes just a path and a parent, so the
// counts are shared here instead of being passed along.
BuildState& State() {
  static BuildState state;
  return state;
}

// Keeps `file` on the stack of layouts being built while it lives; the outermost one resets the counts.
class FileScope {
 public:
  explicit FileScope(std::string file) { State().files.push_back(std::move(file)); }
  // Runs on an exception as well, so a failed build does not leave its name behind and make the
  // next build of that file look like a cycle.
  ~FileScope() {
    BuildState& state = State();
    state.files.pop_back();
    if (state.files.empty()) state = BuildState{};
  }
  // A copy would pop the stack a second time.
  FileScope(const FileScope&) = delete;
  FileScope& operator=(const FileScope&) = delete;
};

bool BeingBuilt(std::string_view file) {
  const auto& files = State().files;
  return std::find(files.begin(), files.end(), file) != files.end();
}

// "UI/Toolbar" gives "Toolbar"; a path without a slash is returned whole.
std::string Stem(std::string_view file) {
  const size_t slash = file.rfind('/');
  return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

// Tells a missing field from one that is present with a wrong or null value, which the callers
// treat differently.
const Json* Member(const Json& object, std::string_view name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Fields the format does not know are most likely misspelt; the designer hears of each one.
void CheckFields(const Json& object, const std::vector<std::string_view>& known, std::string_view what,
                 LayoutContext& context) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      context.Fault("unknown " + std::string(what) + " field \"" + it.key() + "\"; ignored");
}

SceneObject* EmptyRoot(const std::string& file, SceneObject* parent) {
  SceneObject* root = SceneObject::Create(Stem(file), parent);
  root->AddComponent<LayoutSource>()->file = file;
  return root;
}

// [left, bottom, right, top] insets from the parent's edges; true for none.
bool ReadStretch(const Json& value, float insets[4]) {
  // A plain false returns false with zero insets; ApplyRect takes that as no stretch and stays
  // quiet.
  if (value.is_boolean()) {
    std::fill(insets, insets + 4, 0.0f);
    return value.get<bool>();
  }
  if (!value.is_array() || value.size() != 4) return false;
  // A bad part stops the loop with the earlier insets already written, so the caller must ignore
  // them when the result is false.
  for (size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number() || !std::isfinite(value[i].get<float>())) return false;
    insets[i] = value[i].get<float>();
  }
  return true;
}

void ApplyScale(const Json& rect, RectTransform* rt, LayoutContext& context) {
  const Json* scale = Member(rect, "scale");
  if (!scale) return;
  // One number scales x and y alike and leaves depth alone: 2 gives {2, 2, 1}.
  if (scale->is_number() && std::isfinite(scale->get<float>())) {
    const float s = scale->get<float>();
    rt->localScale = {s, s, 1};
    return;
  }
  // The list's length picks the reading. Vec2 reports bad parts itself and then keeps the present
  // x and y, so no second fault is needed here.
  if (scale->is_array() && scale->size() == 2) {
    const Vector2 s = context.Vec2(rect, "scale", {rt->localScale.x, rt->localScale.y});
    rt->localScale = {s.x, s.y, 1};
    return;
  }
  if (scale->is_array() && scale->size() == 3) {
    rt->localScale = context.Vec3(rect, "scale", rt->localScale);
    return;
  }
  context.Fault("field \"scale\" is not a number, [x, y] or [x, y, z]");
}

// Each field the file gives replaces the one in place (the engine's defaults, or a template's root).
void ApplyRect(const Json& element, RectTransform* rt, LayoutContext& context) {
  const Json* rect = Member(element, "rect");
  if (!rect) return;
  if (!rect->is_object()) {
    context.Fault("field \"rect\" is not an object");
    return;
  }
  CheckFields(
      *rect,
      {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "stretch", "scale", "rotation"},
      "rect", context);
  // The present value is passed as the fallback, so a missing or malformed field leaves what the
  // engine or the template had set.
  rt->anchorMin = context.Vec2(*rect, "anchorMin", rt->anchorMin);
  rt->anchorMax = context.Vec2(*rect, "anchorMax", rt->anchorMax);
  rt->pivot = context.Vec2(*rect, "pivot", rt->pivot);
  rt->sizeDelta = context.Vec2(*rect, "sizeDelta", rt->sizeDelta);
  rt->anchoredPosition = context.Vec2(*rect, "anchoredPosition", rt->anchoredPosition);
  // Read after the four placing fields, because it replaces them; a refused stretch leaves their
  // values standing.
  if (const Json* stretch = Member(*rect, "stretch")) {
    float insets[4] = {0, 0, 0, 0};
    if (!ReadStretch(*stretch, insets)) {
      if (!stretch->is_boolean())
        context.Fault("field \"stretch\" is not true or [left, bottom, right, top]");
    } else {
      for (const char* placed : {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta"})
        if (Member(*rect, placed))
          context.Fault("field \"" + std::string(placed) + "\" is overridden by \"stretch\"");
      // The anchors go first, since the offsets are measured from them. Right and top are negated
      // because offsetMax counts outward from the upper right corner: [10, 20, 30, 40] gives
      // offsetMin {10, 20} and offsetMax {-30, -40}, so a 400 by 300 parent leaves 360 by 240.
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->SetOffsetMin({insets[0], insets[1]});
      rt->SetOffsetMax({-insets[2], -insets[3]});
    }
  }
  ApplyScale(*rect, rt, context);
  // Rotation turns about z alone; x and y keep the angles already in place.
  rt->localEulerAngles.z = context.Float(*rect, "rotation", rt->localEulerAngles.z);
}

void AddComponentEntry(const Json& entry, size_t index, SceneObject* object, LayoutContext& context) {
  // Counted from 1 for the designer reading the log: the first entry in the list is "component 1".
  const std::string where = "component " + std::to_string(index + 1);
  if (!entry.is_object()) {
    context.Fault(where + " is not an object; left out");
    return;
  }
  const Json* type = Member(entry, "type");
  if (!type || !type->is_string()) {
    context.Fault(where + " has no \"type\" text; left out");
    return;
  }
  const std::string typeName = type->get<std::string>();
  const LayoutComponentReader* reader = LayoutComponents::Find(typeName);
  if (!reader) {
    context.Fault("unknown component type \"" + typeName + "\"; left out");
    return;
  }
  // A reader may throw, for instance on a JSON access of the wrong type. Catching it here costs
  // one fault and lets the remaining components and elements be built; whatever the reader had
  // already added stays on the object.
  try {
    (*reader)(object, entry, context);
  } catch (const std::exception& e) {
    context.Fault("component \"" + typeName + "\" could not be read (" + e.what() + ")");
  }
}

// The element's name; `fallback` when it has none. Leaves the context naming the element.
std::string ReadName(const Json& element, const std::string& parentPath, const std::string& fallback,
                     LayoutContext& context) {
  // The root has no parent path, so its path is its bare name; a child "Slot4" under "Toolbar"
  // becomes "Toolbar/Slot4".
  auto at = [&](const std::string& name) { return parentPath.empty() ? name : parentPath + "/" + name; };
  const Json* name = Member(element, "name");
  if (!name || !name->is_string() || name->get<std::string>().empty()) {
    // Set before the fault is logged, so that the line names this element and not the one read
    // before it.
    context.element = at(fallback);
    context.Fault(std::string(name ? "field \"name\" is not a text" : "has no \"name\"") + "; named \"" +
                  fallback + "\"");
    return fallback;
  }
  std::string value = name->get<std::string>();
  // A slash would make the element unreachable by its path.
  if (value.find('/') != std::string::npos) {
    // The given name is kept for the message: "A/B" is reported as written and built as "A_B".
    const std::string given = value;
    std::replace(value.begin(), value.end(), '/', '_');
    context.element = at(value);
    context.Fault("name \"" + given + "\" holds a '/'; named \"" + value + "\"");
  }
  context.element = at(value);
  return value;
}

// Declared ahead because BuildChildren and BuildElement call each other.
SceneObject* BuildElement(const Json& element, SceneObject* parent, const std::string& parentPath,
                          LayoutContext& context);

// The template an element names, built in the element's place; null when it cannot be.
SceneObject* BuildTemplate(const Json& element, SceneObject* parent, LayoutContext& context) {
  // A template field that is not text has been reported by String by now, and comes back empty
  // like an empty one.
  const std::string path = context.String(element, "template", "");
  if (path.empty()) return nullptr;
  if (!Resources::IsValidPath(path)) {
    context.Fault("template \"" + path + "\" is not a resource path; left out");
    return nullptr;
  }
  // Catches longer loops too: while A builds B, the list holds A and B, so B naming A is refused
  // before it can recurse without end.
  if (BeingBuilt(path)) {
    context.Fault("template \"" + path + "\" includes itself; left out");
    return nullptr;
  }
  // The list includes the outermost layout, so the limit is on layouts open at once, not on
  // templates used side by side.
  if (static_cast<int>(State().files.size()) >= LayoutLoader::kMaxTemplateNesting) {
    context.Fault("templates nest deeper than " + std::to_string(LayoutLoader::kMaxTemplateNesting) + "; \"" +
                  path + "\" left out");
    return nullptr;
  }
  if (!Resources::HasTemplate(path)) {
    context.Fault("no template \"" + path + "\"; left out");
    return nullptr;
  }
  // For a packaged layout this runs the function RegisterPackagedLayouts stored, which goes
  // through Load and Build again with a context of its own, while depth and element counts carry
  // on in the shared state.
  return Instantiate(path, parent);
}

// True when `reached`; the first time in a build it also logs `what`.
bool AtLimit(bool reached, bool& logged, LayoutContext& context, const std::string& what) {
  // `logged` is a flag in the shared build state, so a layout far over the limit gives one line
  // for the whole build, even across templates.
  if (!reached) return false;
  if (!logged) context.Fault(what);
  logged = true;
  return true;
}

void BuildChildren(const Json& element, SceneObject* object, const std::string& path,
                   LayoutContext& context) {
  const Json& children = context.Array(element, "children");
  BuildState& state = State();
  for (size_t i = 0; i < children.size(); ++i) {
    // Building the previous child left the context naming that child; faults raised in this loop
    // belong to the parent.
    context.element = path;
    // Depth already counts `object` itself, so an element at the limit is kept and its children
    // are not. Returning loses nothing a later turn could build: the depth is the same for all
    // siblings, and the element count does not go down during a build.
    if (AtLimit(state.depth >= LayoutLoader::kMaxDepth, state.depthLimitLogged, context,
                "elements nest deeper than " + std::to_string(LayoutLoader::kMaxDepth) +
                    "; the deeper ones are left out") ||
        AtLimit(
            state.elements >= LayoutLoader::kMaxElements, state.elementLimitLogged, context,
            "more than " + std::to_string(LayoutLoader::kMaxElements) + " elements; the rest are left out"))
      return;
    if (!children[i].is_object()) {
      context.Fault("child " + std::to_string(i + 1) + " is not an element object; left out");
      continue;
    }
    BuildElement(children[i], object, path, context);
  }
  context.element = path;
}

SceneObject* BuildElement(const Json& element, SceneObject* parent, const std::string& parentPath,
                          LayoutContext& context) {
  BuildState& state = State();
  // Must be matched by the decrement at the end, so an early return added between the two has to
  // restore it, or later siblings would seem deeper than they are.
  ++state.depth;
  ++state.elements;
  // A nameless root takes its file's name, and a nameless child becomes "GameObject".
  const std::string name =
      ReadName(element, parentPath, parentPath.empty() ? Stem(context.file) : "GameObject", context);
  // Copied because the children and the components move context.element on while this element is
  // still being read.
  const std::string path = context.element;
  CheckFields(element, {"name", "active", "tag", "rect", "components", "children", "template"}, "element",
              context);

  SceneObject* object = nullptr;
  if (Member(element, "template")) {
    if (Member(element, "children"))
      context.Fault("has both \"template\" and \"children\"; the children are left out");
    // The template's root becomes this element's object: it takes the name given here, and the
    // rect, components and tag below are applied on top of what its own file set.
    object = BuildTemplate(element, parent, context);
    context.element = path;
    if (object) object->name = name;
  }
  // Reached without a template or when the template could not be built. In the second case an
  // empty object still holds the place, so its path can be found and its rect and components
  // apply, but the children stay out as the fault above says.
  if (!object) {
    object = SceneObject::Create(name, parent);
    if (!Member(element, "template")) BuildChildren(element, object, path, context);
  }
  ApplyRect(element, object->rectTransform(), context);
  // Entries are added in file order, after the children exist, so a reader can already find the
  // child elements below `object`.
  const Json& components = context.Array(element, "components");
  for (size_t i = 0; i < components.size(); ++i) {
    context.element = path;
    AddComponentEntry(components[i], i, object, context);
  }
  context.element = path;
  if (Member(element, "tag")) object->tag = context.String(element, "tag", object->tag);
  // Only false acts. A missing or malformed field counts as true and leaves the object's state as
  // it is, including one a template's file has set.
  if (!context.Bool(element, "active", true)) object->SetActive(false);
  --state.depth;
  return object;
}

}  // namespace

// Each path returns a root, an empty one when the text cannot be used, so callers need no null
// check. Faults are logged and counted in the context but do not stop the build.
SceneObject* LayoutLoader::Build(std::string_view fileView, std::string_view text, SceneObject* parent) {
  const std::string file(fileView);
  LayoutContext context{file, Stem(file)};
  // Components wake once the whole layout exists, whoever calls.
  SceneBuild build;
  // Must come before FileScope adds this file to the list, or each layout would find itself there.
  if (BeingBuilt(file)) {
    context.Fault("is built inside itself; left empty");
    return EmptyRoot(file, parent);
  }
  // Tested before parsing, so an oversized text costs no parse; a text of exactly the limit is
  // accepted.
  if (text.size() > kMaxFileBytes) {
    context.Fault("is larger than " + std::to_string(kMaxFileBytes) + " bytes; left empty");
    return EmptyRoot(file, parent);
  }
  // With exceptions off, broken JSON comes back as a discarded value, which the next test turns
  // into a fault. Comments in the file are allowed.
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (document.is_discarded()) {
    context.Fault("is not JSON; left empty");
    return EmptyRoot(file, parent);
  }
  if (!document.is_object()) {
    context.Fault("is not an element object; left empty");
    return EmptyRoot(file, parent);
  }
  // Lives until the return, so the file counts as being built for as long as its elements are;
  // leaving the outermost scope clears the counts for the next build.
  FileScope scope(file);
  // The document is a local, so readers must copy what they need: references into the fields end
  // with this call.
  SceneObject* root = BuildElement(document, parent, "", context);
  // A root that is itself another layout's template is this file's now.
  LayoutSource* source = root->GetComponent<LayoutSource>();
  (source ? source : root->AddComponent<LayoutSource>())->file = file;
  return root;
}

SceneObject* LayoutLoader::Load(const std::string& file, SceneObject* parent) {
  std::optional<std::string> text = Resources::LoadText(file);
  if (!text) {
    LayoutContext context{file, Stem(file)};
    context.Fault("cannot be read; an empty root is built");
    return EmptyRoot(file, parent);
  }
  return Build(file, *text, parent);
}

int LayoutLoader::RegisterPackagedLayouts() {
  // What this process registered, so that a second call (every composition calls) stays quiet while
  // a template of another origin under the same path is still reported by Resources.
  static std::set<std::string, std::less<>> registered;
  int count = 0;
  for (const std::string& name : Resources::ListFolder(kFolder)) {
    constexpr std::string_view kExtension = ".json";
    // Other files in the folder are passed over quietly, and so is one named just ".json", which
    // would leave an empty layout name.
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) continue;
    // Templates are known without the extension: "Toolbar.json" is registered as the folder's path
    // plus "/Toolbar".
    const std::string path = std::string(kFolder) + "/" + name.substr(0, name.size() - kExtension.size());
    if (!Resources::IsValidPath(path)) {
      Debug::LogWarning("[Layout] " + std::string(kFolder) + "/" + name +
                        ": not a usable file name; skipped");
      continue;
    }
    // Counted before the test below, so the result is the number of usable layouts found, not of
    // new registrations.
    ++count;
    // Both tests matter: the set alone would skip a layout whose template has since been dropped
    // from Resources, and HasTemplate alone would hide a template of another origin.
    if (registered.contains(path) && Resources::HasTemplate(path)) continue;
    // The path is captured by copy because the function outlives this loop. The text is loaded
    // each time the template is instantiated, not now.
    Resources::RegisterTemplate(path,
                                [path](SceneObject* parent) { return LayoutLoader::Load(path, parent); });
    registered.insert(path);
  }
  return count;
}

namespace detail {

std::string LayoutTypeLabel(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. On failure it
  // returns null and the raw type name is used below.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string label = status == 0 && demangled ? demangled.get() : type.name();
  constexpr std::string_view kNamespace = "tavlo::";
  // Strips the leading namespace alone: "tavlo::LayoutSource" becomes "LayoutSource", while a
  // namespace inside template arguments stays.
  if (label.starts_with(kNamespace)) label.erase(0, kNamespace.size());
  return label;
}

void LayoutLookupFault(const SceneObject* root, std::string_view path, std::string_view what) {
  // Handled first because everything below reads from the root; `what` is not used in this case.
  if (!root) {
    Debug::LogWarning("[Layout] no layout to find \"" + std::string(path) + "\" in");
    return;
  }
  // Searches upward, so a lookup that starts from an inner element still names the layout it
  // belongs to.
  const LayoutSource* source = root->GetComponentInParent<LayoutSource>();
  const std::string file = source ? source->file : "(not a layout: " + root->path() + ")";
  const std::string element = path.empty() ? root->name : root->name + "/" + std::string(path);
  Debug::LogWarning("[Layout] " + file + ": " + element + ": " + std::string(what));
}

}  // namespace detail

SceneObject* FindLayoutElement(const SceneObject* root, std::string_view path) {
  if (!root) {
    detail::LayoutLookupFault(nullptr, path, "");
    return nullptr;
  }
  // An empty path means the root itself. The cast is needed because the root comes in as const
  // while callers get an object they may change.
  if (path.empty()) return const_cast<SceneObject*>(root);
  if (SceneObject* found = root->FindChild(std::string(path))) return found;
  // The fault is logged here, so a caller has just the null result left to handle.
  detail::LayoutLookupFault(root, path, "is missing");
  return nullptr;
}

}  // namespace tavlo
