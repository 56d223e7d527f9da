// Engine scenes: registration, deferred loading and held-back activation.
#include "platform/core/SceneManager.h"

#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tavlo {
namespace {

// Keeps the scene builders by name and a queue of requested loads, all in one shared state.
// LoadSceneAsync() only queues; ProcessPending() later unloads the old scene, runs the builder and
// marks the operation done, so callers hold the operation and poll it.
struct State {
  std::map<std::string, SceneManager::Builder> builders;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  std::string active;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  S().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return S().builders.count(name) > 0; }

const std::string& SceneManager::activeSceneName() { return S().active; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
    // Done at once, so a caller waiting on isDone() does not wait forever; the active scene stays.
    op->done_ = true;
    return op;
  }
  S().pending.push_back(op);
  return op;
}

void SceneManager::LoadScene(const std::string& name) { LoadSceneAsync(name); }

void SceneManager::ProcessPending() {
  State& s = S();
  for (size_t i = 0; i < s.pending.size(); ++i) {
    std::shared_ptr<AsyncOperation> op = s.pending[i];
    // A held-back load keeps its place but does not block later requests.
    if (!op->allowSceneActivation) continue;
    s.pending.erase(s.pending.begin() + static_cast<long>(i));
    // A copy, so the builder can register its own name again while it runs.
    Builder builder = s.builders[op->scene_];
    World::Get().UnloadScene();
    s.active = op->scene_;
    {
      SceneBuild build;
      builder();
    }
    op->done_ = true;
    return;  // one scene per frame; a later request waits for the next frame
  }
}

void SceneManager::Reset() {
  S().pending.clear();
  S().active.clear();
}

}  // namespace tavlo
