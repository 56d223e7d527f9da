// Puts pop-over views from the packaged templates on screen with a scale-in, and keeps a registry of
// the views shown once so that presenting them again reuses them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/tween/Ease.h"

namespace tavlo {

class SceneObject;
class RectTransform;

// Templates loaded from a resource bundle file, by name.
using ResourceBundle = std::map<std::string, TemplateBuilder>;

class GUIView {
 public:
  enum class presentType { animation = 0, directly = 1 };

  // Process-wide; survives scene changes until CleanSubviews. Elements are weak: a destroyed one reads
  // as null and its key is free again.
  static inline std::optional<std::map<std::string, WeakRef<RectTransform>>> subviews =
      std::map<std::string, WeakRef<RectTransform>>{};

  // `targetTransformParent` is a scene path ("Canvas/Popups").
  static SceneObject* PresentPopoverViewFormPath(const std::string& targetTransformParent,
                                                 const std::string& objectPath, Vector3 localScale,
                                                 Vector3 targetLocalPos, presentType type, float duration,
                                                 Ease ease, bool ignoreTimeScale, bool addToSubviews);
  static SceneObject* PresentPopoverViewFormGameObject(SceneObject* targetObject,
                                                       const std::string& objectPath, Vector3 localScale,
                                                       Vector3 targetLocalPos, presentType type,
                                                       float duration, Ease ease, bool ignoreTimeScale);
  static SceneObject* PresentPopoverViewFormAssetBundle(const std::string& targetTransformParent,
                                                        const ResourceBundle& bundle,
                                                        const std::string& objectName, Vector3 localScale,
                                                        Vector3 targetLocalPos, presentType type,
                                                        float duration, Ease ease, bool ignoreTimeScale,
                                                        bool addToSubviews);

  static void AddSubview(const std::string& key, RectTransform* rect);
  static bool ContainView(const std::string& key);
  static void CleanSubviews();
  static void HideTargetView(SceneObject* view);
  static void DestroyTargetObject(SceneObject* view);
  static void ScaleViewToZero(SceneObject* viewToShow, float duration, bool deactiveAfterComplete,
                              bool directlyDisplay, bool destroyAfterComplete);

  static void Reset() { subviews = std::map<std::string, WeakRef<RectTransform>>{}; }
};

}  // namespace tavlo
