// Layout entries of the sequence animations: one entry per family lands in the component's fields, and
// bad fields give one fault each and a default.
#include "uikit/SequenceAnimationLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "support/LayoutEntry.h"
#include "uikit/LayoutComponents.h"
#include "uikit/LayoutLoader.h"
#include "uikit/SequenceAnimations.h"

namespace tavlo {
namespace {

using Json = nlohmann::ordered_json;

// Reads `entry` onto a fresh element carrying an image and a canvas group; returns the element.
SceneObject* Read(const std::string& entry, LayoutContext& context) {
  // Each Read registers the readers again, and the table test calls Read once per case in one
  // process, so a repeated registration has to be harmless.
  RegisterSequenceAnimationLayoutComponents();
  SceneObject* element = SceneObject::Create("Element");
  // Both targets go on before the entry is read. The alpha components come in an Image and a
  // CanvasGroup kind, and a component takes its origin from the element as it wakes, so a target
  // added later would come too late.
  element->AddComponent<Image>();
  element->AddComponent<CanvasGroup>();
  return testing::ReadLayoutEntry(element, entry, context);
}

TEST(SequenceAnimationLayout, EveryComponentHasAReader) {
  RegisterSequenceAnimationLayoutComponents();
  // Readers are found by this exact text, including "Seqence" in three of the names. Changing a
  // spelling on one side alone makes Find return null; the streamed type tells which name failed.
  for (const char* type : {"GUIAlphaSeqenceAnimation", "GUIGameObjectAlphaSequenceAnimation",
                           "GUIGameObjectFadeSequenceAnimation", "GUIAnchorMoveSequenceAnimation",
                           "GUIGameObjectAnchorMoveSequenceAnimation", "GUIScaleSequenceAnimation",
                           "GUIScaleSequenceAnimation2", "GUIGameObjectScaleSequenceAnimation",
                           "GUIRotateSeqenceAnimation", "GUIGameObjectRotateSeqenceAnimation"})
    EXPECT_NE(LayoutComponents::Find(type), nullptr) << type;
}

// Each entry is read on its own, has to cost no fault, and is then checked through the component
// it added. Several entries leave fields out, which is not a fault either, so the same table also
// pins the defaults.
TEST(SequenceAnimationLayout, AnEntryPerFamilyLandsInTheFields) {
  struct Case {
    const char* entry;
    // Returns void because the ASSERT macros return from the function they stand in. A failed
    // ASSERT_NE therefore leaves just this lambda before the null pointer is used, and the loop
    // goes on with the next case.
    std::function<void(SceneObject*)> check;
  };
  const Case cases[] = {
      {R"({"type": "GUIAlphaSeqenceAnimation", "PlayOnEnable": true, "delay": 0.5, "isLoop": true,
           "interval": 0.25, "loops": 3, "PlayOnStart": false,
           "allSequence": [{"endValue": 0.5, "duration": 0.2}, {"endValue": 0, "duration": 0.3}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIAlphaSeqenceAnimation>();
         ASSERT_NE(a, nullptr);
         EXPECT_TRUE(a->PlayOnEnable);
         EXPECT_EQ(a->delay, 0.5f);
         EXPECT_TRUE(a->isLoop);
         EXPECT_EQ(a->interval, 0.25f);
         EXPECT_EQ(a->loops, 3);
         EXPECT_FALSE(a->PlayOnStart);
         ASSERT_EQ(a->allSequence.size(), 2u);
         // Frames keep the order of the list: 0 holds {0.5, 0.2} and 1 holds {0, 0.3}. The exact
         // comparison with 0.3f relies on the reader narrowing the number to the same float as the
         // literal.
         EXPECT_EQ(a->allSequence[0].endValue, 0.5f);
         EXPECT_EQ(a->allSequence[1].duration, 0.3f);
       }},
      // Read outside a scene build: the component still wakes with its settings.
      {R"({"type": "GUIGameObjectFadeSequenceAnimation", "startFromZero": true,
           "allSequence": [{"endValue": 1, "duration": 1}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIGameObjectFadeSequenceAnimation>();
         ASSERT_NE(a, nullptr);
         EXPECT_TRUE(a->startFromZero);
         // The origin is fixed when the component wakes, so a 0 here shows that startFromZero was
         // already set by then. Had the fields been filled in after waking, the group's own alpha
         // would have been remembered instead.
         EXPECT_EQ(a->originAlpha, 0.f);
         EXPECT_TRUE(a->PlayOnStart) << "on unless the entry says otherwise";
       }},
      {R"({"type": "GUIAnchorMoveSequenceAnimation", "loopType": "Incremental", "setToCompletePosition": true,
           "completePosition": [10, 20], "completeDuration": 0.1,
           "allSequence": [
             {"endValue": [5, 6], "duration": 0.4, "useEase": true, "ease": "InOutSine"},
             {"endValue": [0, 0], "duration": 1,
              "curve": {"tangents": "Linear", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIAnchorMoveSequenceAnimation>();
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->loopType, LoopType::Incremental);
         EXPECT_TRUE(a->setToCompletePosition);
         EXPECT_EQ(a->completePosition, Vector2(10, 20));
         EXPECT_EQ(a->completeDuration, 0.1f);
         ASSERT_EQ(a->allSequence.size(), 2u);
         EXPECT_EQ(a->allSequence[0].endValue, Vector2(5, 6));
         EXPECT_TRUE(a->allSequence[0].useEase);
         EXPECT_EQ(a->allSequence[0].ease, Ease::InOutSine);
         // The second frame does not mention useEase, so it stays off while the frame brings its
         // own curve.
         EXPECT_FALSE(a->allSequence[1].useEase);
         // Linear tangents give a straight line between the keys (0, 0) and (1, 2), so a quarter
         // of the way along the value is 0.25 * 2 = 0.5.
         EXPECT_NEAR(a->allSequence[1].curve.Evaluate(0.25f), 0.5f, 1e-5f);
       }},
      {R"({"type": "GUIAnchorMoveSequenceAnimation"})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIAnchorMoveSequenceAnimation>();
         ASSERT_NE(a, nullptr);
         // A bare entry shows what the component uses when nothing is said: yoyo loops, a
         // completion move of 0.05 s, loops at -1, which means endless, and no key frames.
         EXPECT_EQ(a->loopType, LoopType::Yoyo);
         EXPECT_EQ(a->completeDuration, 0.05f);
         EXPECT_EQ(a->loops, -1);
         EXPECT_TRUE(a->allSequence.empty());
       }},
      {R"({"type": "GUIGameObjectAnchorMoveSequenceAnimation", "setToCompletePosition": true,
           "allSequence": [{"endValue": [1, 2], "duration": 0.5, "curve": {"keys": [{"time": 0, "value": 0},
                           {"time": 1, "value": 1}]}}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIGameObjectAnchorMoveSequenceAnimation>();
         ASSERT_NE(a, nullptr);
         // The two move components differ in their default: this one restarts each loop, while
         // GUIAnchorMoveSequenceAnimation plays back and forth. A shared default would change one
         // of them.
         EXPECT_EQ(a->loopType, LoopType::Restart);
         ASSERT_EQ(a->allSequence.size(), 1u);
         // Without "tangents" the keys are joined with flat ends, 3t^2 - 2t^3. At t = 0.25 that is
         // 0.1875 - 0.03125 = 0.15625, where a straight line would give 0.25.
         EXPECT_NEAR(a->allSequence[0].curve.Evaluate(0.25f), 0.15625f, 1e-5f) << "smooth unless it says";
       }},
      {R"({"type": "GUIScaleSequenceAnimation2", "finishToCompleteRotate": true,
           "completeSequence": {"endValue": [1, 1, 1], "duration": 0.2},
           "allSequence": [{"endValue": [1.2, 1.2, 1], "duration": 0.1}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIScaleSequenceAnimation2>();
         ASSERT_NE(a, nullptr);
         EXPECT_TRUE(a->finishToCompleteRotate);
         // The completion step is a single key-frame object, not a list, and takes the same
         // endValue and duration fields as the entries of allSequence.
         EXPECT_EQ(a->completeSequence.endValue, Vector3(1, 1, 1));
         EXPECT_EQ(a->completeSequence.duration, 0.2f);
         ASSERT_EQ(a->allSequence.size(), 1u);
         EXPECT_EQ(a->allSequence[0].endValue, Vector3(1.2f, 1.2f, 1));
       }},
      {R"({"type": "GUIGameObjectScaleSequenceAnimation", "startFromZero": true})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIGameObjectScaleSequenceAnimation>();
         ASSERT_NE(a, nullptr);
         // The entry has no key frames at all, and the origin is still zero: it depends on
         // startFromZero alone.
         EXPECT_EQ(a->originScale, Vector3(0, 0, 0));
       }},
      {R"({"type": "GUIGameObjectRotateSeqenceAnimation", "PlayOnStart": false, "finishToCompleteRotate": true,
           "completeSequence": {"endValue": [0, 0, 15], "duration": 0.1},
           "allSequence": [{"rotateValue": [0, 0, -360], "duration": 2, "rotateMode": "FastBeyond360",
                            "useEase": true, "ease": "Linear"}]})",
       [](SceneObject* e) {
         auto* a = e->GetComponent<GUIGameObjectRotateSeqenceAnimation>();
         ASSERT_NE(a, nullptr);
         EXPECT_FALSE(a->PlayOnStart);
         EXPECT_TRUE(a->finishToCompleteRotate);
         EXPECT_EQ(a->completeSequence.endValue, Vector3(0, 0, 15));
         ASSERT_EQ(a->allSequence.size(), 1u);
         // The angle is kept as written. Reducing -360 to the equal orientation 0 would lose the
         // full turn that FastBeyond360 is there to play.
         EXPECT_EQ(a->allSequence[0].rotateValue, Vector3(0, 0, -360));
         EXPECT_EQ(a->allSequence[0].rotateMode, RotateMode::FastBeyond360);
         EXPECT_EQ(a->allSequence[0].ease, Ease::Linear);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // A fresh engine per case, made before Read creates the element, keeps one case's components
    // and chains out of the next.
    HeadlessEngine h;
    LayoutContext context{"UI/Test", "Root/Element"};
    SceneObject* e = Read(c.entry, context);
    // Checked before the fields, because a fault also leaves a default behind, and a field that
    // happens to match its default would hide it.
    EXPECT_EQ(context.faults, 0);
    c.check(e);
  }
}

TEST(SequenceAnimationLayout, ARotationReadFromItsEntryPlays) {
  // Frames of 1/64 s are exact in binary, so 0.5 s is 32 whole frames and the angle is sampled
  // exactly half way.
  HeadlessEngine h(1.0 / 64);
  LayoutContext context{"UI/Test", "Root/Element"};
  SceneObject* e = Read(R"({"type": "GUIRotateSeqenceAnimation", "allSequence": [
      {"rotateValue": [0, 0, 400], "duration": 1, "rotateMode": "LocalAxisAdd", "useEase": true, "ease": "Linear"}]})",
                        context);
  h.RunFor(0.5);
  // Linear ease over one second turns half of 400 degrees in 0.5 s. The angle read back passes 360
  // without wrapping: the end is 400, not 40.
  EXPECT_NEAR(e->rectTransform()->localEulerAngles.z, 200.f, 1e-3f);
  h.RunFor(0.5);
  EXPECT_NEAR(e->rectTransform()->localEulerAngles.z, 400.f, 1e-3f);
}

// The template puts the animation on the element, and the child's entry then names the same type.
// The reader has to find that component and change the fields the entry mentions, here the delay,
// leaving the others as the template set them.
TEST(SequenceAnimationLayout, APlacedTemplateSetsTheAnimationItAlreadyHas) {
  HeadlessEngine h(1.0 / 64);
  RegisterSequenceAnimationLayoutComponents();
  Resources::RegisterTemplate("UI/Pulse", [](SceneObject* parent) {
    return LayoutLoader::Build("UI/Pulse", R"({"name": "Pulse", "components": [
        {"type": "GUIGameObjectScaleSequenceAnimation", "startFromZero": true,
         "allSequence": [{"endValue": [2, 2, 2], "duration": 1}]}]})",
                               parent);
  });
  // Starts before the build, since Build is given no context whose faults could be counted. Each
  // fault writes one warning, so an empty log means that both layouts were read without one.
  LogCapture log;
  SceneObject* root = LayoutLoader::Build("UI/Screen", R"({"name": "Screen", "children": [
      {"name": "Badge", "template": "UI/Pulse", "components": [
        {"type": "GUIGameObjectScaleSequenceAnimation", "delay": 0.5}]}]})",
                                          nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  SceneObject* badge = root->FindChild("Badge");
  ASSERT_NE(badge, nullptr);
  const auto animations = badge->GetComponents<GUIGameObjectScaleSequenceAnimation>();
  ASSERT_EQ(animations.size(), 1u) << "two chains on one element would fight";
  EXPECT_EQ(animations[0]->delay, 0.5f);
  EXPECT_EQ(animations[0]->allSequence.size(), 1u) << "the template's key frames stay";
  EXPECT_EQ(animations[0]->originScale, Vector3(0, 0, 0));
  h.RunFor(0.5);
  // The first frame comes 1/64 s in, so a delay of 0.5 s ends at 33/64 s. After 32 frames the
  // element is still waiting, already at the zero scale the template asked for.
  EXPECT_EQ(badge->rectTransform()->localScale, Vector3(0, 0, 0)) << "waiting for its delay, from nothing";
  h.RunFor(1);
  EXPECT_NEAR(badge->rectTransform()->localScale.x, 2.f, 1e-3f);
  Resources::Reset();
}

// A bad field never costs the component: the reader reports it, keeps the default and goes on. The
// first block has a wrong value in nearly every field of a move, the second checks the alpha range
// and frames with missing fields.
TEST(SequenceAnimationLayout, BadFieldsGiveOneFaultEachAndADefault) {
  HeadlessEngine h;
  {
    LogCapture log;
    LayoutContext context{"UI/Test", "Root/Mover"};
    SceneObject* e = Read(R"({"type": "GUIAnchorMoveSequenceAnimation", "delay": "soon", "loops": -5,
        "interval": -1, "loopType": "Bounce", "completePosition": [1],
        "allSequence": [{"endValue": [1, 2], "duration": -1, "ease": "OutWobble", "useEase": "yes",
                         "curve": [1, 2]}, 7]})",
                          context);
    // Five faults come from the component's own fields: delay, loops, interval, loopType and
    // completePosition. Four come from the first frame: duration, ease, useEase and curve. The
    // last is the 7 standing where a frame should be.
    EXPECT_EQ(context.faults, 10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 10u) << "one line per fault";
    auto* a = e->GetComponent<GUIAnchorMoveSequenceAnimation>();
    ASSERT_NE(a, nullptr) << "the component is still added, with defaults";
    EXPECT_EQ(a->delay, 0.f);
    // -5 is not taken as another way to say endless; it is refused and the default of -1 stays.
    EXPECT_EQ(a->loops, -1);
    EXPECT_EQ(a->interval, 0.f);
    EXPECT_EQ(a->loopType, LoopType::Yoyo);
    // A vector with too few numbers is refused whole. Keeping the one that was given would make
    // this (1, 0).
    EXPECT_EQ(a->completePosition, Vector2(0, 0));
    ASSERT_EQ(a->allSequence.size(), 1u) << "the key frame that is not an object is left out";
    const GUIAnchorMove& frame = a->allSequence[0];
    EXPECT_EQ(frame.endValue, Vector2(1, 2));
    EXPECT_EQ(frame.duration, 0.f);
    EXPECT_EQ(frame.ease, Ease::OutQuad);
    EXPECT_FALSE(frame.useEase);
    EXPECT_TRUE(frame.curve.empty());
  }
  {
    LayoutContext context{"UI/Test", "Root/Fader"};
    SceneObject* e = Read(R"({"type": "GUIAlphaSeqenceAnimation", "PlayOnStart": 1,
        "allSequence": [{"endValue": 1.5, "duration": "long"}, {"rotateValue": [0, 0, 1]}]})",
                          context);
    EXPECT_EQ(context.faults, 3);
    auto* a = e->GetComponent<GUIAlphaSeqenceAnimation>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->PlayOnStart);
    // Both frames stay. The second has neither endValue nor duration, but it is an object, unlike
    // the 7 in the block above, so it counts as a frame.
    ASSERT_EQ(a->allSequence.size(), 2u);
    EXPECT_EQ(a->allSequence[0].endValue, 1.f) << "an alpha is held within 0..1";
    EXPECT_EQ(a->allSequence[0].duration, 0.f);
    EXPECT_EQ(a->allSequence[1].endValue, 1.f) << "a frame without its fields takes the record's defaults";
  }
}

}  // namespace
}  // namespace tavlo
