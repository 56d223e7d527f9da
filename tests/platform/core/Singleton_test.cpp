// The persistent singleton base: lazy creation, duplicates, and no instance once quitting began.
#include "platform/core/Singleton.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Checks through one probe type that a persistent singleton is created on first use, found if it
// already exists, kept unique, and not created again after shutdown. The probe counts its Init
// calls, so a second initialisation would show. The tests share the static instance but each makes
// its own Engine, which must exist before Instance is called.
class AdClientProbe : public SingletonMono<AdClientProbe> {
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

TEST(SingletonMono, CreatesOneNamedPersistentObjectOnFirstUse) {
  Engine engine;
  AdClientProbe* a = AdClientProbe::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject->name, "(singleton) AdClientProbe");
  EXPECT_TRUE(a->gameObject->dontDestroyOnLoad);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(AdClientProbe::Instance(), a);
  // Unloading removes ordinary roots; the singleton's object stays because it is marked
  // dontDestroyOnLoad.
  World::Get().UnloadScene();
  EXPECT_EQ(AdClientProbe::Instance(), a) << "survives scene loads";
}

TEST(SingletonMono, ADuplicateRemovesItselfWithoutEndingTheRealOne) {
  Engine engine;
  AdClientProbe* real = AdClientProbe::Instance();
  SceneObject* extra = SceneObject::Create("extra");
  extra->AddComponent<AdClientProbe>();
  // The duplicate is destroyed with its whole object, and the removal is only visible once a frame
  // has ended.
  engine.Step(0.1);
  EXPECT_EQ(SceneObject::Find("extra"), nullptr);
  EXPECT_EQ(AdClientProbe::Instance(), real);
}

TEST(SingletonMono, FindsAnObjectPlacedInTheScene) {
  Engine engine;
  SceneObject* placed = SceneObject::Create("placed");
  SceneBuild build;  // keeps Awake from publishing it, so Instance has to look it up
  auto* probe = placed->AddComponent<AdClientProbe>();
  EXPECT_EQ(AdClientProbe::Instance(), probe);
}

TEST(SingletonMono, WarnsAndReturnsNullOnceQuittingBegan) {
  Engine engine;
  ASSERT_NE(AdClientProbe::Instance(), nullptr);
  // The capture must exist before Shutdown, because the first message checked is written while the
  // singleton is being destroyed.
  LogCapture log;
  engine.Shutdown();
  EXPECT_TRUE(log.Contains("AdClientProbeonDestory", LogLevel::Info));
  EXPECT_EQ(AdClientProbe::Instance(), nullptr);
  EXPECT_TRUE(
      log.Contains("[Singleton] Instance 'AdClientProbe' already destroyed on application quit. Won't "
                   "create again - returning null.",
                   LogLevel::Warning));
  EXPECT_TRUE(SceneObject::FindObjectsOfType<AdClientProbe>(true).empty()) << "nothing was created";
}

}  // namespace
}  // namespace tavlo
