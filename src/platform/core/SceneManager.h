// Engine scenes: named builders of a whole scene, loaded at the end of a frame, optionally held back.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tavlo {

// A scene load in progress. progress stays at 0.9 while activation is held back, like the engine the
// game was designed for; it is 1 and isDone once the scene is built.
class AsyncOperation {
 public:
  bool allowSceneActivation = true;
  float progress() const { return done_ ? 1.f : 0.9f; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // The builder creates the scene's root objects; it runs inside a SceneBuild, so every Awake of the
  // scene comes after the whole scene exists.
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  // Replaces the current scene at the end of this frame: roots not kept with DontDestroyOnLoad go.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static const std::string& activeSceneName();

  // Frame loop: carries out a requested load that is allowed to activate.
  static void ProcessPending();
  static void Reset();  // forgets the active scene and pending loads (registrations stay)
};

}  // namespace tavlo
