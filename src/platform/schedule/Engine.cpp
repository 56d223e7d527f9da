// The frame loop and the session reset between engines.
#include "platform/schedule/Engine.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

namespace tavlo {

namespace detail {
namespace {
// Runs the engine's shared managers one session at a time: construction clears them, Step drives
// them phase by phase, and Shutdown empties the world, scheduler and tweens. Reset functions
// registered here run last in construction, in registration order, and stay registered for later
// engines. The list is a local static, so registering works even during static initialisation.
std::vector<void (*)()>& SingletonResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace
void RegisterSingletonReset(void (*reset)()) { SingletonResets().push_back(reset); }
void ResetSingletons() {
  for (auto reset : SingletonResets()) reset();
}
}  // namespace detail

Engine::Engine() {
  if (current_) Debug::LogError("Engine: a second engine was created while one is running");
  current_ = this;
  World::Get().Clear();
  Scheduler::Get().Clear();
  TweenManager::Get().Clear();
  Input::Reset();
  SceneManager::Reset();
  Time::Reset();
  detail::ResetSingletons();
}

Engine::~Engine() {
  Shutdown();
  // Shutdown ran first, so its clearing still finds this engine through Current(). The test leaves
  // a newer engine's pointer alone.
  if (current_ == this) current_ = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Set before the clearing, so code it runs already sees quitting().
  quitting_ = true;
  World::Get().Clear();
  Scheduler::Get().Clear();
  TweenManager::Get().Clear();
}

void Engine::Step(double realSeconds) {
  if (shutDown_) return;
  Time::Advance(realSeconds);
  Input::BeginFrame();
  World& world = World::Get();
  world.RunPendingStarts();
  world.UpdateBehaviours();
  Scheduler::Get().TickTimers();
  Scheduler::Get().TickRoutines();
  TweenManager::Get().Update(Time::deltaTime, Time::unscaledDeltaTime);
  world.LateUpdateBehaviours();
  Scheduler::Get().TickEndOfFrame();
  world.ProcessDestroyQueue();
  SceneManager::ProcessPending();
  Input::EndFrame();
}

}  // namespace tavlo
