// Headless play: fixed steps, running until a condition, and a scripted swipe reaching touch areas.
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/TouchArea2D.h"

namespace tavlo {
namespace {

// Plays the headless engine with no real input or display and checks both its clock and the path
// of a swipe. Block is a touch area that writes its hook calls to a shared journal, while
// PressWatcher notes the frames in which Input reported the press and the release. The journal
// must be set before the first touch, since the hooks use the pointer unchecked.
class Block : public TouchArea2D {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnPointerPress() override { journal->push_back(name() + ".press"); }
  void OnPointerEnter() override { journal->push_back(name() + ".enter"); }
  void OnPointerExit() override { journal->push_back(name() + ".exit"); }
  void OnPointerRelease() override { journal->push_back(name() + ".release"); }
};

class PressWatcher : public Behaviour {
 public:
  // -1 stands for "not seen yet", so the test's check for a frame above 0 fails if the press never
  // arrived.
  int downFrame = -1, upFrame = -1;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) downFrame = Time::frameCount;
    if (Input::GetMouseButtonUp(0)) upFrame = Time::frameCount;
  }
};

TEST(HeadlessEngine, RunsFixedStepsAndStopsWhenAskedOrWhenTimeRunsOut) {
  HeadlessEngine h(0.1);
  h.RunFor(1.0);
  EXPECT_EQ(Time::frameCount, 10);
  EXPECT_EQ(h.renderDevice().framesPresented, 10);
  EXPECT_TRUE(h.RunUntil([] { return Time::frameCount == 13; }));
  EXPECT_EQ(Time::frameCount, 13);
  // The condition never holds, so the limit decides: 0.5 s at 0.1 s a step is five more frames, 13
  // + 5 = 18.
  EXPECT_FALSE(h.RunUntil([] { return false; }, 0.5));
  EXPECT_EQ(Time::frameCount, 18);
}

TEST(HeadlessEngine, ScriptedSwipeCrossesNeighbouringBlocksInOrder) {
  HeadlessEngine h;
  std::vector<std::string> journal;
  std::vector<Vector2> centres;
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = SceneObject::Create(std::string(1, static_cast<char>('A' + i)));
    // Centres 120 apart with squares 110 wide leave 10 units between neighbours that belong to no
    // block.
    o->rectTransform()->anchoredPosition = {-120.f + 120.f * i, 0};
    auto* block = o->AddComponent<Block>();
    block->size = {110, 110};
    block->journal = &journal;
    centres.push_back(o->rectTransform()->position().xy());
  }
  auto* watcher = SceneObject::Create("watcher")->AddComponent<PressWatcher>();
  h.Step();
  h.Swipe(centres);
  std::vector<std::string> expected{"A.press", "A.exit", "B.enter", "B.exit", "C.enter", "C.release"};
  EXPECT_EQ(journal, expected);
  EXPECT_GT(watcher->downFrame, 0);
  EXPECT_GT(watcher->upFrame, watcher->downFrame);
}

}  // namespace
}  // namespace tavlo
