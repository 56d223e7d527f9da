// Scene tree: parenting, sibling order, lookups by path and tag, and Instantiate.
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Builds small scene trees and checks how they are searched, reordered, moved, copied and taken
// apart. Counter carries a value that Instantiate must copy, and stores its own address in Awake,
// so a copy that woke by itself can be told from one that only took over the original's fields.
// Destroy takes effect during the next engine step, so tests that destroy something call Step
// before they look at the result.
class Counter : public Cloneable<Counter> {
 public:
  int value = 0;
  const Counter* awokenAs = nullptr;
  void Awake() override { awokenAs = this; }
};

class SceneObjectTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(SceneObjectTest, FindByPathAndTagSeesOnlyActiveObjects) {
  SceneObject* guide = SceneObject::Create("Guide");
  SceneObject* canvas = SceneObject::Create("GuideCanvas", guide);
  SceneObject* coin = SceneObject::Create("Coin", canvas);
  coin->tag = "CoinTarget";
  EXPECT_EQ(SceneObject::Find("Guide/GuideCanvas"), canvas);
  EXPECT_EQ(SceneObject::Find("/Guide/GuideCanvas/Coin"), coin);
  EXPECT_EQ(SceneObject::Find("GuideCanvas/Coin"), coin) << "a path may start below the roots";
  EXPECT_EQ(SceneObject::Find("/GuideCanvas"), nullptr) << "a leading slash means a root";
  EXPECT_EQ(SceneObject::FindWithTag("CoinTarget"), coin);

  // Only the canvas is switched off, yet the coin below it is no longer found by tag either: the
  // lookups go by activity in the whole hierarchy.
  canvas->SetActive(false);
  EXPECT_EQ(SceneObject::Find("Guide/GuideCanvas"), nullptr);
  EXPECT_EQ(SceneObject::FindWithTag("CoinTarget"), nullptr);
  EXPECT_EQ(guide->FindChild("GuideCanvas/Coin"), coin) << "FindChild also finds inactive children";
}

TEST_F(SceneObjectTest, SiblingOrderCanBeChanged) {
  SceneObject* p = SceneObject::Create("P");
  SceneObject* a = SceneObject::Create("a", p);
  SceneObject* b = SceneObject::Create("b", p);
  SceneObject* c = SceneObject::Create("c", p);
  // The order goes from a, b, c to b, c, a, and then to c, b, a once c is moved first. Moving b to
  // index 2 gives c, a, b, so the index is the place b has after the move.
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(p->GetChild(2), a);
  c->SetAsFirstSibling();
  EXPECT_EQ(c->GetSiblingIndex(), 0);
  b->SetSiblingIndex(2);
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(1), a);
  EXPECT_EQ(p->GetChild(2), b);
}

TEST_F(SceneObjectTest, SetParentRefusesCyclesAndKeepsWorldPositionWhenAsked) {
  LogCapture log;
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b", a);
  // b is already a child of a, so this would close a loop. The call logs an error and leaves a as
  // a root.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(log.Contains("cannot become a child", LogLevel::Error));

  SceneObject* target = SceneObject::Create("target");
  target->rectTransform()->anchoredPosition = {100, 50};
  target->rectTransform()->localScale = {2, 2, 1};
  SceneObject* mover = SceneObject::Create("mover");
  mover->rectTransform()->anchoredPosition = {300, 400};
  Vector3 before = mover->rectTransform()->position();
  // The second argument keeps the world placement. The target has scale 2, so the mover's local
  // scale has to become 0.5 for its world scale to remain 1.
  mover->SetParent(target, true);
  Vector3 after = mover->rectTransform()->position();
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(mover->rectTransform()->lossyScale().x, 1, 1e-6);
}

TEST_F(SceneObjectTest, MovingUnderAnInactiveParentDisablesBehaviours) {
  SceneObject* hidden = SceneObject::Create("hidden");
  hidden->SetActive(false);
  SceneObject* o = SceneObject::Create("o");
  auto* counter = o->AddComponent<Counter>();
  // Neither the object nor the component is switched off itself; the inactive parent alone makes
  // the behaviour count as disabled.
  o->SetParent(hidden);
  EXPECT_FALSE(counter->isActiveAndEnabled());
}

TEST_F(SceneObjectTest, InstantiateCopiesTreeAndCopyableComponents) {
  SceneObject* original = SceneObject::Create("Block");
  original->tag = "Letter";
  original->rectTransform()->sizeDelta = {120, 130};
  original->AddComponent<Counter>()->value = 7;
  SceneObject* face = SceneObject::Create("Face", original);
  face->SetActive(false);

  SceneObject* parent = SceneObject::Create("Board");
  SceneObject* copy = Instantiate(original, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Block(Clone)");
  EXPECT_EQ(copy->tag, "Letter");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->rectTransform()->sizeDelta, (Vector2{120, 130}));
  auto* counter = copy->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_NE(counter, original->GetComponent<Counter>());
  EXPECT_EQ(counter->value, 7);
  // The original's awokenAs points to the original. Had the field only been copied, it would still
  // do so; the copy's own Awake must have overwritten it.
  EXPECT_EQ(counter->awokenAs, counter) << "the copy wakes as a new component";
  ASSERT_NE(copy->FindChild("Face"), nullptr);
  EXPECT_FALSE(copy->FindChild("Face")->activeSelf());

  // Given a component instead of an object, Instantiate returns the matching component of the
  // copy.
  Counter* typed = Instantiate(original->GetComponent<Counter>());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->value, 7);
}

TEST_F(SceneObjectTest, WeakRefTurnsNullWhenTheComponentGoes) {
  SceneObject* o = SceneObject::Create("o");
  WeakRef<Counter> ref(o->AddComponent<Counter>());
  // Only the component is destroyed. The reference stays valid until the step, and the object
  // itself remains usable afterwards.
  Destroy(ref.get());
  EXPECT_TRUE(ref);
  engine.Step(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Counter>(), nullptr);
}

// Awake only publishes the pointer. Nothing in this class clears it again, so the reset checked
// below has to come from the base.
class Board : public SingleInstance<Board> {
 public:
  void Awake() override { Instance = this; }
};

TEST_F(SceneObjectTest, SingleInstancePublishesInAwakeAndClearsWhenGone) {
  SceneObject* o = SceneObject::Create("Board");
  o->SetActive(false);
  Board* board = o->AddComponent<Board>();
  EXPECT_EQ(Board::Instance, board) << "published on creation, even while inactive";
  Destroy(o);
  engine.Step(0.1);
  EXPECT_EQ(Board::Instance, nullptr);
}

}  // namespace
}  // namespace tavlo
