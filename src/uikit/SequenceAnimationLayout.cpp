// Reads the sequence animation entries of a layout file into components on their element.
#include "uikit/SequenceAnimationLayout.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "uikit/LayoutComponents.h"
#include "uikit/SequenceAnimations.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;

// Turns one entry of a layout file into a configured animation component.
// RegisterSequenceAnimationLayoutComponents pairs a type name with a family reader, and Add wraps
// that reader in a callback which reads the common settings, then "self", then the family's own
// fields. The readers mostly pass the value already held as the fallback, so the defaults live in
// the component types. Problems are reported through the LayoutContext and reading goes on with a
// fallback, a clamped value or a skipped item.
std::string Quoted(std::string_view name) { return "field \"" + std::string(name) + "\""; }

// Time does not run backwards: a negative number of seconds is a fault.
float Seconds(LayoutContext& c, const Json& fields, std::string_view name, float fallback) {
  const float value = c.Float(fields, name, fallback);
  // Zero passes, so a frame or delay of no length is legal. A value of -0.5 is reported and
  // replaced by the fallback, not by 0.
  if (value >= 0) return value;
  c.Fault(Quoted(name) + " is negative");
  return fallback;
}

// A nested object such as "completeSequence" or "curve"; null when missing (quietly) or not an object.
const Json* Nested(LayoutContext& c, const Json& fields, std::string_view name) {
  auto it = fields.find(std::string(name));
  if (it == fields.end()) return nullptr;
  // The pointer leads into the caller's Json, so it must not outlive `fields`.
  if (it->is_object()) return &*it;
  c.Fault(Quoted(name) + " is not an object");
  return nullptr;
}

Ease ReadEase(LayoutContext& c, const Json& fields) {
  // The fallback is the tween library's current default, not the frame's own initial ease, and the
  // callers assign the result to the frame either way.
  const Ease fallback = DOTween::defaultEaseType;
  // A missing name is normal and returns quietly; only one that is present but empty or unknown
  // reaches the fault below.
  if (!fields.contains("ease")) return fallback;
  const std::string name = c.String(fields, "ease", "");
  Ease ease = fallback;
  if (!name.empty() && TryParseEase(name, ease)) return ease;
  c.Fault(Quoted("ease") + ": unknown ease \"" + name + "\"");
  return fallback;
}

AnimationCurve ReadCurve(LayoutContext& c, const Json& fields) {
  const Json* curve = Nested(c, fields, "curve");
  // Without a usable object the frame gets an empty curve, which matters only when useEase is off.
  if (!curve) return {};
  // The result is an index into this list, and the return below tests for 1 as "Linear", so the
  // order of the two names matters.
  const int mode = c.Choice(*curve, "tangents", {"Smooth", "Linear"}, 0);
  std::vector<Keyframe> keys;
  for (const Json& key : c.Array(*curve, "keys")) {
    if (!key.is_object()) {
      c.Fault("a key of " + Quoted("curve") + " is not an object");
      // Only the bad key is dropped; the others still form the curve, in file order.
      continue;
    }
    keys.push_back({c.Float(key, "time", 0), c.Float(key, "value", 0)});
  }
  return AnimationCurve(std::move(keys), mode == 1 ? TangentMode::Linear : TangentMode::Smooth);
}

GUIAlpha ReadAlpha(LayoutContext& c, const Json& f) {
  GUIAlpha frame;
  frame.endValue = c.Float(f, "endValue", frame.endValue);
  if (frame.endValue < 0 || frame.endValue > 1) {
    c.Fault(Quoted("endValue") + " is not an alpha within 0..1");
    // An alpha out of range is moved to the nearest limit instead of the fallback: 1.5 becomes 1
    // and -0.2 becomes 0.
    frame.endValue = std::clamp(frame.endValue, 0.f, 1.f);
  }
  frame.duration = Seconds(c, f, "duration", frame.duration);
  return frame;
}

GUIKeyFrame ReadKeyFrame(LayoutContext& c, const Json& f) {
  GUIKeyFrame frame;
  frame.endValue = c.Vec3(f, "endValue", frame.endValue);
  frame.duration = Seconds(c, f, "duration", frame.duration);
  return frame;
}

GUIAnchorMove ReadAnchorMove(LayoutContext& c, const Json& f) {
  GUIAnchorMove frame;
  frame.endValue = c.Vec2(f, "endValue", frame.endValue);
  frame.duration = Seconds(c, f, "duration", frame.duration);
  frame.curve = ReadCurve(c, f);
  frame.useEase = c.Bool(f, "useEase", frame.useEase);
  // Both the curve and the ease are read whatever useEase says; the choice between them is made
  // when the chain is built.
  frame.ease = ReadEase(c, f);
  return frame;
}

GUIRotate ReadRotate(LayoutContext& c, const Json& f) {
  GUIRotate frame;
  frame.rotateValue = c.Vec3(f, "rotateValue", frame.rotateValue);
  frame.duration = Seconds(c, f, "duration", frame.duration);
  // The index found in the list is cast straight to RotateMode, so the names must stay in the
  // order of the enumerators.
  frame.rotateMode = static_cast<RotateMode>(
      c.Choice(f, "rotateMode", {"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"},
               static_cast<int>(frame.rotateMode)));
  frame.curve = ReadCurve(c, f);
  frame.ease = ReadEase(c, f);
  frame.useEase = c.Bool(f, "useEase", frame.useEase);
  return frame;
}

// The key frames of "allSequence"; a list left out keeps the frames the component has.
template <class Frame>
void ReadFrames(LayoutContext& c, const Json& fields, Frame (*read)(LayoutContext&, const Json&),
                std::vector<Frame>& frames) {
  if (!fields.contains("allSequence")) return;
  // A list that is present replaces the old frames instead of adding to them, which matters when
  // the entry sets an existing component. An empty list leaves no frames.
  frames.clear();
  int index = 0;
  for (const Json& entry : c.Array(fields, "allSequence")) {
    if (entry.is_object())
      frames.push_back(read(c, entry));
    else
      c.Fault("allSequence[" + std::to_string(index) + "] is not an object");
    // Skipped entries are counted too, so the fault names the position in the file: for an object,
    // a number and an object it reports allSequence[1] and two frames remain.
    ++index;
  }
}

void ReadCommon(GUISequenceAnimation& a, LayoutContext& c, const Json& f) {
  a.PlayOnEnable = c.Bool(f, "PlayOnEnable", a.PlayOnEnable);
  a.delay = Seconds(c, f, "delay", a.delay);
  a.isLoop = c.Bool(f, "isLoop", a.isLoop);
  a.interval = Seconds(c, f, "interval", a.interval);
  a.loops = c.Int(f, "loops", a.loops);
  // -1 is the lowest value with a meaning, so -3 is reported and becomes -1, while 0 passes
  // unchanged.
  if (a.loops < -1) {
    c.Fault(Quoted("loops") + " is below -1 (endless)");
    a.loops = -1;
  }
}

template <class T>
void ReadStartFromZero(T& a, LayoutContext& c, const Json& f) {
  // The test is made at compile time on T, so one family reader serves components with and without
  // this member. For a type that lacks it the field is not read at all.
  if constexpr (requires { a.startFromZero; }) a.startFromZero = c.Bool(f, "startFromZero", a.startFromZero);
}

template <class T>
void ReadCompleteSequence(T& a, LayoutContext& c, const Json& f) {
  a.finishToCompleteRotate = c.Bool(f, "finishToCompleteRotate", a.finishToCompleteRotate);
  // Without the object the component keeps the closing frame it has; with it the whole frame is
  // replaced, not merged field by field.
  if (const Json* frame = Nested(c, f, "completeSequence")) a.completeSequence = ReadKeyFrame(c, *frame);
}

template <class T>
void ReadAlphaFields(T& a, LayoutContext& c, const Json& f) {
  ReadFrames(c, f, ReadAlpha, a.allSequence);
  a.PlayOnStart = c.Bool(f, "PlayOnStart", a.PlayOnStart);
  ReadStartFromZero(a, c, f);
}

template <class T>
void ReadAnchorMoveFields(T& a, LayoutContext& c, const Json& f) {
  ReadFrames(c, f, ReadAnchorMove, a.allSequence);
  // As with the rotate mode, the list must follow the order of LoopType, because the index is
  // cast.
  a.loopType = static_cast<LoopType>(
      c.Choice(f, "loopType", {"Restart", "Yoyo", "Incremental"}, static_cast<int>(a.loopType)));
  a.setToCompletePosition = c.Bool(f, "setToCompletePosition", a.setToCompletePosition);
  a.completePosition = c.Vec2(f, "completePosition", a.completePosition);
  // The test is for this exact type, so another anchor-move component would not read
  // completeDuration until it is named here.
  if constexpr (std::is_same_v<T, GUIAnchorMoveSequenceAnimation>)
    a.completeDuration = Seconds(c, f, "completeDuration", a.completeDuration);
}

template <class T>
void ReadScaleFields(T& a, LayoutContext& c, const Json& f) {
  ReadFrames(c, f, ReadKeyFrame, a.allSequence);
  ReadCompleteSequence(a, c, f);
  ReadStartFromZero(a, c, f);
}

template <class T>
void ReadRotateFields(T& a, LayoutContext& c, const Json& f) {
  ReadFrames(c, f, ReadRotate, a.allSequence);
  a.PlayOnStart = c.Bool(f, "PlayOnStart", a.PlayOnStart);
  ReadStartFromZero(a, c, f);
  ReadCompleteSequence(a, c, f);
}

template <class T>
void Add(const char* type, void (*readOwn)(T&, LayoutContext&, const Json&)) {
  // `readOwn` is captured by value because the callback is used after Add has returned.
  LayoutComponents::Register(type, [readOwn](SceneObject* element, const Json& fields, LayoutContext& c) {
    if (!element) return;
    auto read = [&](T& a) {
      ReadCommon(a, c, fields);
      // Left unset, the path makes target() look for the component on the animation's own element.
      if (fields.contains("self")) a.selfPath = decltype(a.selfPath)::Read(fields, "self", c);
      readOwn(a, c, fields);
    };
    // A template's root placed by an element already has its component: the entry sets that one.
    if (T* existing = element->GetComponent<T>()) return read(*existing);
    // Otherwise the settings are read into a copy first, so that the component wakes (and remembers
    // its origin) with them even when it is added outside a scene build.
    T settings;
    read(settings);
    element->AddComponent<T>(settings);
  });
}

}  // namespace

// The strings are the keys that layout files use, so a spelling such as "Seqence" is part of the
// format. The type given to Add picks the matching instantiation of the reader template.
void RegisterSequenceAnimationLayoutComponents() {
  Add<GUIAlphaSeqenceAnimation>("GUIAlphaSeqenceAnimation", ReadAlphaFields);
  Add<GUIGameObjectAlphaSequenceAnimation>("GUIGameObjectAlphaSequenceAnimation", ReadAlphaFields);
  Add<GUIGameObjectFadeSequenceAnimation>("GUIGameObjectFadeSequenceAnimation", ReadAlphaFields);
  Add<GUIAnchorMoveSequenceAnimation>("GUIAnchorMoveSequenceAnimation", ReadAnchorMoveFields);
  Add<GUIGameObjectAnchorMoveSequenceAnimation>("GUIGameObjectAnchorMoveSequenceAnimation",
                                                ReadAnchorMoveFields);
  Add<GUIScaleSequenceAnimation>("GUIScaleSequenceAnimation", ReadScaleFields);
  Add<GUIScaleSequenceAnimation2>("GUIScaleSequenceAnimation2", ReadScaleFields);
  Add<GUIGameObjectScaleSequenceAnimation>("GUIGameObjectScaleSequenceAnimation", ReadScaleFields);
  Add<GUIRotateSeqenceAnimation>("GUIRotateSeqenceAnimation", ReadRotateFields);
  Add<GUIGameObjectRotateSeqenceAnimation>("GUIGameObjectRotateSeqenceAnimation", ReadRotateFields);
}

}  // namespace tavlo
