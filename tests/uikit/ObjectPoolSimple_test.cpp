// The element pool: naming, growth, foreign and repeated returns, clearing.
#include "uikit/ObjectPoolSimple.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo {
namespace {

// The engine h is the first member because members are initialised in declaration order, so it
// exists before prefab creates a scene object. The template is then made inactive, and the pool
// starts with two idle copies of it.
struct PoolFixture {
  HeadlessEngine h;
  SceneObject* prefab = SceneObject::Create("Coin");
  ObjectPoolSimple* pool = nullptr;
  PoolFixture() {
    prefab->SetActive(false);
    pool = SceneObject::Create("Pool")->AddComponent<ObjectPoolSimple>();
    pool->prefab = prefab;
    pool->initialCapacity = 2;
    // Filling comes last, since the two copies need the prefab and the capacity set above.
    pool->Initialize();
  }
};

TEST(ObjectPoolSimple, HandsOutIdleElementsAndGrowsWhenEmpty) {
  PoolFixture f;
  ASSERT_EQ(f.pool->idleCount(), 2);
  EXPECT_EQ(f.pool->avaiable[0]->name, "Coin_0");
  EXPECT_EQ(f.pool->avaiable[1]->name, "Coin_1");
  EXPECT_FALSE(f.pool->avaiable[0]->activeSelf());

  SceneObject* a = f.pool->New();
  SceneObject* b = f.pool->New();
  SceneObject* c = f.pool->New();  // none idle: a new copy
  ASSERT_TRUE(a && b && c);
  // The idle list is Coin_0, Coin_1 and is taken from the back, so b is Coin_0 and c carries the
  // next number.
  EXPECT_EQ(a->name, "Coin_1") << "the top of the stack goes first";
  EXPECT_EQ(c->name, "Coin_2");
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(f.pool->usedCount(), 3);

  f.pool->Return(b);
  f.pool->Return(b);  // a second return must not let the element out twice
  EXPECT_EQ(f.pool->idleCount(), 1);
  EXPECT_EQ(f.pool->usedCount(), 2);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(f.pool->New(), b);
  EXPECT_NE(f.pool->New(), b);
}

TEST(ObjectPoolSimple, StoresAForeignElementAndClearsEverything) {
  PoolFixture f;
  SceneObject* stranger = SceneObject::Create("Stranger");
  f.pool->Return(stranger);
  EXPECT_FALSE(stranger->activeSelf());
  EXPECT_EQ(stranger->parent(), f.pool->gameObject);
  // Two idle copies from the fixture plus the stranger.
  EXPECT_EQ(f.pool->idleCount(), 3);

  f.pool->New();
  f.pool->Clear();
  EXPECT_EQ(f.pool->idleCount(), 0);
  EXPECT_EQ(f.pool->usedCount(), 0);
  // Children are counted only after a frame, so removal from the scene may lag behind the counts.
  f.h.Step();
  EXPECT_EQ(f.pool->gameObject->childCount(), 0);

  ObjectPoolSimple* empty = SceneObject::Create("NoTemplate")->AddComponent<ObjectPoolSimple>();
  EXPECT_EQ(empty->New(), nullptr);
}

}  // namespace
}  // namespace tavlo
