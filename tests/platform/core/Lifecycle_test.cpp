// Lifecycle order of behaviours: Awake before Start, activation changes, Start once, deferred Destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Each test builds a small scene, moves the engine on one Step at a time and checks the order in
// which behaviour callbacks fire. Recorder writes every callback it gets, with its id, into the
// shared journal, which the tests compare with an expected list. They often clear it first, so
// that only the callbacks of the next action remain. A SceneBuild scope holds back Awake until the
// scene is complete; outside such a scope AddComponent wakes the component at once.
std::vector<std::string> journal;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string id, int order = 0) : id_(std::move(id)) { executionOrder = order; }
  void Awake() override { journal.push_back("Awake " + id_); }
  void OnEnable() override { journal.push_back("OnEnable " + id_); }
  void Start() override { journal.push_back("Start " + id_); }
  void Update() override { journal.push_back("Update " + id_); }
  void LateUpdate() override { journal.push_back("LateUpdate " + id_); }
  void OnDisable() override { journal.push_back("OnDisable " + id_); }
  void OnDestroy() override { journal.push_back("OnDestroy " + id_); }

 private:
  std::string id_;
};

// Finds a sibling in Awake; only works when the whole scene exists before the first Awake.
class NeedsSibling : public Behaviour {
 public:
  void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
  bool sawSibling = false;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The journal is global and outlives the fixture, so lines from an earlier test would break the
  // exact comparisons.
  void SetUp() override { journal.clear(); }
  Engine engine;
};

TEST_F(LifecycleTest, EveryAwakeOfABuiltSceneRunsBeforeAnyStart) {
  {
    // Awake is released when this object goes out of scope, so the check for an empty journal has
    // to stay inside the braces.
    SceneBuild build;
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Recorder>("a");
    SceneObject* b = SceneObject::Create("B", a);
    b->AddComponent<Recorder>("b");
    EXPECT_TRUE(journal.empty()) << "Awake must wait until the scene is built";
  }
  // Awake and OnEnable come as a pair for each behaviour, parent before child, and not as two
  // separate passes.
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake a", "OnEnable a", "Awake b", "OnEnable b"}));
  journal.clear();
  engine.Step(0.1);
  // Here each phase is a pass over all behaviours: both Starts come before the first Update, and
  // both Updates before the first LateUpdate.
  EXPECT_EQ(journal, (std::vector<std::string>{"Start a", "Start b", "Update a", "Update b", "LateUpdate a",
                                               "LateUpdate b"}));
}

TEST_F(LifecycleTest, AwakeInABuildSeesComponentsAddedAfterIt) {
  NeedsSibling* needs = nullptr;
  {
    SceneBuild build;
    SceneObject* o = SceneObject::Create("O");
    // Added before the Recorder on purpose: if Awake ran right here, GetComponent would find no
    // sibling and sawSibling would stay false.
    needs = o->AddComponent<NeedsSibling>();
    o->AddComponent<Recorder>("r");
  }
  EXPECT_TRUE(needs->sawSibling);
}

TEST_F(LifecycleTest, DeclaredStartOrderWinsOverCreationOrder) {
  {
    SceneBuild build;
    // The three are created in the reverse of their declared order. Lower numbers start first, so
    // -2, -1, 0 gives levels, catalogue, holder, while creation order would give holder first.
    SceneObject::Create("Holder")->AddComponent<Recorder>("holder", 0);
    SceneObject::Create("Catalogue")->AddComponent<Recorder>("catalogue", -1);
    SceneObject::Create("Levels")->AddComponent<Recorder>("levels", -2);
  }
  journal.clear();
  engine.Step(0.1);
  std::vector<std::string> starts;
  // The same step also writes Update and LateUpdate lines. rfind with position 0 matches only at
  // the front of a line, so just the Start entries are kept.
  for (auto& line : journal)
    if (line.rfind("Start", 0) == 0) starts.push_back(line);
  EXPECT_EQ(starts, (std::vector<std::string>{"Start levels", "Start catalogue", "Start holder"}));
}

TEST_F(LifecycleTest, ParentActivationDrivesChildEnableAndDisable) {
  SceneObject* parent = SceneObject::Create("P");
  SceneObject* child = SceneObject::Create("C", parent);
  child->AddComponent<Recorder>("c");
  SceneObject* hidden = SceneObject::Create("H", parent);
  // Switched off before its Recorder is added, so "h" is never enabled. Its own flag stays false
  // when the parent comes back, which is why no line of "h" appears in the lists below.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>("h");
  engine.Step(0.1);
  journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable c"})) << "an inactive child gets no OnDisable";
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  journal.clear();
  engine.Step(0.1);
  EXPECT_TRUE(journal.empty()) << "no Update while the parent is inactive";

  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnEnable c"}));
  journal.clear();
  engine.Step(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Update c", "LateUpdate c"})) << "Start runs only once";
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesNowAndStartsWhenFirstActive) {
  SceneObject* o = SceneObject::Create("O");
  // Must come before AddComponent; on an active object OnEnable would follow Awake at once.
  o->SetActive(false);
  o->AddComponent<Recorder>("o");
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake o"}));
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(journal.size(), 1u);
  o->SetActive(true);
  engine.Step(0.1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Awake o", "OnEnable o", "Start o", "Update o", "LateUpdate o"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsItsStartForLater) {
  SceneObject* o = SceneObject::Create("O");
  auto* r = o->AddComponent<Recorder>("r");
  // The object was active when the component was added, so Awake and OnEnable have already run and
  // this call adds OnDisable. Start has not run yet and stays due until the component is enabled
  // again.
  r->SetEnabled(false);
  engine.Step(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake r", "OnEnable r", "OnDisable r"}));
  journal.clear();
  r->SetEnabled(true);
  engine.Step(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnEnable r", "Start r", "Update r", "LateUpdate r"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
  // Destroys its victim from inside Update and looks it up straight away, which shows whether the
  // object outlives the call. The pointer is then cleared, so a later Update does not touch an
  // object that is gone.
  class Killer : public Behaviour {
   public:
    SceneObject* victim = nullptr;
    bool stillThere = false;
    void Update() override {
      if (!victim) return;
      Destroy(victim);
      stillThere = SceneObject::Find("Victim") != nullptr;
      victim = nullptr;
    }
  };
  SceneObject* victim = SceneObject::Create("Victim");
  victim->AddComponent<Recorder>("v");
  SceneObject::Create("Child", victim)->AddComponent<Recorder>("child");
  auto* killer = SceneObject::Create("Killer")->AddComponent<Killer>();
  // This step runs while victim is still null, so the Recorders get their Start out of the way
  // before the frame under test.
  engine.Step(0.1);
  journal.clear();
  // The raw pointer cannot tell that its object was deleted; the weak reference turns null and can
  // be checked after the step.
  WeakRef<SceneObject> ref(victim);
  killer->victim = victim;
  engine.Step(0.1);
  EXPECT_TRUE(killer->stillThere);
  EXPECT_FALSE(ref) << "gone after the frame ends";
  EXPECT_EQ(SceneObject::Find("Child"), nullptr);
  std::vector<std::string> expected{"OnDisable v", "OnDisable child", "OnDestroy v", "OnDestroy child"};
  // The frame's ordinary update lines come before the teardown, so only the last four entries are
  // compared. Both OnDisable calls precede the first OnDestroy, and the parent goes before the
  // child in each pass.
  std::vector<std::string> tail(journal.end() - 4, journal.end());
  EXPECT_EQ(tail, expected);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsScaledTime) {
  SceneObject* o = SceneObject::Create("O");
  WeakRef<SceneObject> ref(o);
  // With steps of 0.1 the object is still there after two steps, at 0.2, and gone after the third,
  // at 0.3.
  Destroy(o, 0.3f);
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_TRUE(ref);
  engine.Step(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Behaviour {
   public:
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gameObject->AddComponent<Recorder>("late");
    }
  };
  SceneObject::Create("S")->AddComponent<Spawner>();
  engine.Step(0.1);
  // Awake and OnEnable ran inside the Spawner's Update. Start, Update and LateUpdate of the new
  // component are all missing from this frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake late", "OnEnable late"}));
  engine.Step(0.1);
  // Entries 0 and 1 are left from the first step, so index 2 is the first line of the second one.
  EXPECT_EQ(journal[2], "Start late");
}

TEST_F(LifecycleTest, ShutdownDisablesAndDestroysEverything) {
  SceneObject::Create("O")->AddComponent<Recorder>("o");
  engine.Step(0.1);
  journal.clear();
  engine.Shutdown();
  // Shutdown tears the scene down by itself, with no further Step needed for the pending
  // callbacks.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDisable o", "OnDestroy o"}));
  EXPECT_TRUE(World::Get().roots().empty());
}

}  // namespace
}  // namespace tavlo
