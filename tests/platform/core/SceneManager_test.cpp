// Scene loads: held-back activation, what survives a load, and unknown scenes.
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Registers scenes as builder functions, loads them and steps the engine to see when the old scene
// goes and the new one appears. Marker counts its Awake calls in a static, which shows that they
// run after the builder has finished.
class Marker : public Behaviour {
 public:
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST(SceneManager, HeldBackLoadBuildsOnlyOnceAllowedAndKeepsPersistentRoots) {
  Engine engine;
  SceneManager::RegisterScene("loading", [] { SceneObject::Create("LoadingPage"); });
  SceneManager::RegisterScene("main_Test", [] {
    SceneObject* screens = SceneObject::Create("Screens");
    SceneObject::Create("Home", screens)->AddComponent<Marker>();
    EXPECT_EQ(Marker::awakes, 0) << "Awake waits for the whole scene";
  });
  // The builder expects zero and the end of the test expects one, so the static count must be
  // reset before the load.
  Marker::awakes = 0;
  SceneManager::LoadScene("loading");
  engine.Step(0.1);
  ASSERT_NE(SceneObject::Find("LoadingPage"), nullptr);
  SceneObject* keeper = SceneObject::Create("Keeper");
  DontDestroyOnLoad(keeper);

  auto op = SceneManager::LoadSceneAsync("main_Test");
  op->allowSceneActivation = false;
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_FALSE(op->isDone());
  // A held load waits at 0.9 however many steps pass, and the old scene stays active meanwhile.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::activeSceneName(), "loading");

  op->allowSceneActivation = true;
  engine.Step(0.1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "main_Test");
  EXPECT_EQ(SceneObject::Find("LoadingPage"), nullptr);
  EXPECT_NE(SceneObject::Find("Screens/Home"), nullptr);
  EXPECT_NE(SceneObject::Find("Keeper"), nullptr);
  EXPECT_EQ(Marker::awakes, 1);
}

TEST(SceneManager, UnknownSceneIsLoggedAndReportedDone) {
  Engine engine;
  LogCapture log;
  auto op = SceneManager::LoadSceneAsync("nowhere");
  // The operation is done without any Step, so code waiting on it does not wait forever.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(log.Contains("nowhere", LogLevel::Error));
}

}  // namespace
}  // namespace tavlo
