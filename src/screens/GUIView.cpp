// Presenting pop-over views from templates, the registry of shown views, hiding and shrinking them.
#include "screens/GUIView.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"

namespace tavlo {
namespace {

// Creates template views under a scene parent, places them and can scale them in; other calls
// hide, destroy or shrink them. The path and bundle presenters first ask Reuse for a live
// registered view. On a miss they find the parent, build the template and pass it to Place, which
// sets scale and position, registers the view if asked and starts the scale-in. The presenter that
// takes a parent object neither reads nor fills the registry. That registry is the static map
// `subviews`, whose weak references make a destroyed view count as missing.
constexpr const char* kNoParent = "targetTransformParent is null.";
constexpr const char* kNoObject = "gameobject cann't be null";

// Null covers three cases: CleanSubviews dropped the map, the key was not added, or its element
// has been destroyed. Using find keeps a mere query from inserting an empty entry.
SceneObject* Registered(const std::string& key) {
  if (!GUIView::subviews) return nullptr;
  auto it = GUIView::subviews->find(key);
  if (it == GUIView::subviews->end() || !it->second) return nullptr;
  return it->second->gameObject;
}

// `scale` is taken by value, so the target survives the zeroing below even when the caller read it
// from this same transform.
void ScaleIn(SceneObject* view, Vector3 scale, float duration, Ease ease, bool ignoreTimeScale) {
  RectTransform* rt = view->rectTransform();
  rt->localScale = {0, 0, 0};
  DOScale(rt, scale, duration)->SetEase(ease)->SetUpdate(ignoreTimeScale);
}

// Reuses the registered element of `key` when asked to.
SceneObject* Reuse(const std::string& key, bool addToSubviews, GUIView::presentType type, float duration,
                   Ease ease, bool ignoreTimeScale) {
  // Without registration the registry is not consulted, so a new instance is built even if the key
  // holds a live view.
  if (!addToSubviews) return nullptr;
  SceneObject* view = Registered(key);
  if (!view) return nullptr;
  if (!view->activeSelf()) view->SetActive(true);
  // A view shrunk by ScaleViewToZero has scale zero, and tweening from zero to zero would keep it
  // invisible, so {1, 1, 1} becomes the target. A view resting at {0.8, 0.8, 0.8} grows back to
  // 0.8.
  if (type == GUIView::presentType::animation)
    ScaleIn(view,
            view->rectTransform()->localScale == Vector3{0, 0, 0} ? Vector3{1, 1, 1}
                                                                  : view->rectTransform()->localScale,
            duration, ease, ignoreTimeScale);
  return view;
}

SceneObject* Place(SceneObject* view, const std::string& key, Vector3 localScale, Vector3 targetLocalPos,
                   GUIView::presentType type, float duration, Ease ease, bool ignoreTimeScale,
                   bool addToSubviews) {
  // A template that produced no object stops here, before registration, so its key stays free.
  if (!view) return nullptr;
  RectTransform* rt = view->rectTransform();
  rt->localScale = localScale;
  rt->SetLocalPosition(targetLocalPos);
  if (addToSubviews) GUIView::AddSubview(key, rt);
  // ScaleIn zeroes the scale set above and tweens back to it; with `directly` that scale is
  // already final.
  if (type == GUIView::presentType::animation) ScaleIn(view, localScale, duration, ease, ignoreTimeScale);
  return view;
}

}  // namespace

SceneObject* GUIView::PresentPopoverViewFormPath(const std::string& targetTransformParent,
                                                 const std::string& objectPath, Vector3 localScale,
                                                 Vector3 targetLocalPos, presentType type, float duration,
                                                 Ease ease, bool ignoreTimeScale, bool addToSubviews) {
  // Reuse comes before the parent lookup, so a reused view needs no valid parent path and keeps
  // its old parent and position; the scale and position arguments apply to new views only.
  if (SceneObject* view = Reuse(objectPath, addToSubviews, type, duration, ease, ignoreTimeScale))
    return view;
  SceneObject* parent = SceneObject::Find(targetTransformParent);
  if (!parent) {
    Debug::LogWarning(kNoParent);
    return nullptr;
  }
  return Place(Instantiate(objectPath, parent), objectPath, localScale, targetLocalPos, type, duration, ease,
               ignoreTimeScale, addToSubviews);
}

SceneObject* GUIView::PresentPopoverViewFormGameObject(SceneObject* targetObject,
                                                       const std::string& objectPath, Vector3 localScale,
                                                       Vector3 targetLocalPos, presentType type,
                                                       float duration, Ease ease, bool ignoreTimeScale) {
  if (!targetObject) {
    Debug::LogWarning(kNoParent);
    return nullptr;
  }
  // The final false keeps the view out of the registry: each call builds another instance.
  return Place(Instantiate(objectPath, targetObject), objectPath, localScale, targetLocalPos, type, duration,
               ease, ignoreTimeScale, false);
}

SceneObject* GUIView::PresentPopoverViewFormAssetBundle(const std::string& targetTransformParent,
                                                        const ResourceBundle& bundle,
                                                        const std::string& objectName, Vector3 localScale,
                                                        Vector3 targetLocalPos, presentType type,
                                                        float duration, Ease ease, bool ignoreTimeScale,
                                                        bool addToSubviews) {
  // The suffix keeps bundle views apart from packaged ones: "Dialog" is stored as
  // "Dialog_objAtBundle" and cannot collide with a template path "Dialog".
  const std::string key = objectName + "_objAtBundle";
  if (SceneObject* view = Reuse(key, addToSubviews, type, duration, ease, ignoreTimeScale)) return view;
  SceneObject* parent = SceneObject::Find(targetTransformParent);
  if (!parent) {
    Debug::LogWarning(kNoParent);
    return nullptr;
  }
  auto it = bundle.find(objectName);
  if (it == bundle.end() || !it->second) {
    Debug::LogWarning("[GUIView] the bundle holds no '" + objectName + "'");
    return nullptr;
  }
  return Place(it->second(parent), key, localScale, targetLocalPos, type, duration, ease, ignoreTimeScale,
               addToSubviews);
}

void GUIView::AddSubview(const std::string& key, RectTransform* rect) {
  // CleanSubviews leaves the optional empty, so the map is created again on the first registration
  // after it.
  if (!subviews) subviews.emplace();
  auto it = subviews->find(key);
  // A live entry wins over a second registration under the same key; a dead one is overwritten.
  if (it != subviews->end() && it->second) return;
  (*subviews)[key] = rect;
}

bool GUIView::ContainView(const std::string& key) { return Registered(key) != nullptr; }

void GUIView::CleanSubviews() { subviews.reset(); }

// The registry entry stays, so presenting the same key again with addToSubviews reactivates this
// object.
void GUIView::HideTargetView(SceneObject* view) {
  if (!view) {
    Debug::LogWarning(kNoObject);
    return;
  }
  view->SetActive(false);
}

void GUIView::DestroyTargetObject(SceneObject* view) {
  if (!view) {
    Debug::LogWarning(kNoObject);
    return;
  }
  Destroy(view);
}

void GUIView::ScaleViewToZero(SceneObject* viewToShow, float duration, bool deactiveAfterComplete,
                              bool directlyDisplay, bool destroyAfterComplete) {
  if (!viewToShow) {
    Debug::LogWarning(kNoObject);
    return;
  }
  // The view may be destroyed while the tween runs; the weak reference lets `finish` notice that
  // and do nothing.
  WeakRef<SceneObject> view(viewToShow);
  auto finish = [view, deactiveAfterComplete, destroyAfterComplete] {
    SceneObject* o = view.get();
    if (!o) return;
    // Destroying takes precedence when both flags are set. With neither, the view stays active at
    // scale zero.
    if (destroyAfterComplete)
      Destroy(o);
    else if (deactiveAfterComplete)
      o->SetActive(false);
  };
  // The direct path ignores `duration` and runs the same `finish` before returning.
  if (directlyDisplay) {
    viewToShow->rectTransform()->localScale = {0, 0, 0};
    finish();
    return;
  }
  DOScale(viewToShow->rectTransform(), Vector3{0, 0, 0}, duration)->OnComplete(finish);
}

}  // namespace tavlo
