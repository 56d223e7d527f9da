// The frame loop: one call per frame advances time and runs every engine phase in order.
#pragma once

#include <functional>

#include "platform/schedule/SystemQuit.h"

namespace tavlo {

// Owns a session of the engine. Creating one starts from a clean world (no objects, time 0,
// time scale 1); destroying it removes every object as a quitting application would.
//
// Order of one frame (Step):
//   time advances → input is read and dispatched → pending Starts → Update → timers (Invoke)
//   → routines → tweens → LateUpdate → end-of-frame routines → removals scheduled by Destroy
//   → a requested scene load.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return current_; }

  void Step(double realSeconds);
  // Marks the application as quitting (OnApplicationQuit listeners, SingletonMono) and clears the world.
  void Shutdown();
  bool quitting() const { return quitting_; }
  // Set by game code (Application::Quit) to ask the front end to stop. The system's request to end
  // the game (SystemQuit) counts the same.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_ || SystemQuit::Requested(); }

 private:
  static inline Engine* current_ = nullptr;
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace tavlo
