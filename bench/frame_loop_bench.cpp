// Frame-loop cost: updating many behaviours with routines and timers, and building a scene.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 1; }
};

Routine Pulse(Spinner* s) {
  for (;;) {
    s->angle = -s->angle;
    co_await WaitForSeconds(0.05f);
  }
}

// One frame of a screen with `n` animated objects (a board of blocks is around 40 to 80).
void BM_FrameStep(benchmark::State& state) {
  Debug::SetQuiet(true);
  Engine engine;
  SceneObject* root = SceneObject::Create("root");
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject* o = SceneObject::Create("block", root);
    auto* s = o->AddComponent<Spinner>();
    if (i % 2 == 0) s->StartCoroutine(Pulse(s));
    if (i % 4 == 0) s->InvokeRepeating("Tick", 0.1f, 0.1f, [s] { s->angle = 0; });
  }
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStep)->Arg(100)->Arg(1000)->Arg(5000);

// Creating a screen's worth of objects and removing it again.
void BM_BuildAndDestroyScene(benchmark::State& state) {
  Debug::SetQuiet(true);
  Engine engine;
  for (auto _ : state) {
    SceneObject* root = nullptr;
    {
      SceneBuild build;
      root = SceneObject::Create("screen");
      for (int i = 0; i < state.range(0); ++i) SceneObject::Create("item", root)->AddComponent<Spinner>();
    }
    Destroy(root);
    engine.Step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndDestroyScene)->Arg(200)->Arg(2000);

}  // namespace
}  // namespace tavlo
