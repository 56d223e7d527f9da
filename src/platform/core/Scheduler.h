// Named delayed calls and running routines, advanced by the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace tavlo {

class Behaviour;

struct RoutineTask {
  uint64_t id = 0;
  WeakRef<Behaviour> owner;
  const Behaviour* ownerAddress = nullptr;
  Routine::Handle root;  // owned by the task
  Routine::Handle leaf;  // the innermost routine, the one that is suspended
  RoutineWait wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class Scheduler {
 public:
  static Scheduler& Get();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(uint64_t id);
  void StopRoutines(const Behaviour* owner);
  bool IsRunning(uint64_t id) const;
  size_t routineCount() const;

  void Invoke(Behaviour* owner, const std::string& name, float delay, float repeatRate,
              std::function<void()> fn);
  // Cancels the owner's calls of that name, or all of its calls when the name is empty.
  void CancelInvoke(const Behaviour* owner, const std::string& name);
  bool IsInvoking(const Behaviour* owner, const std::string& name) const;

  // Stops the owner's routines and cancels its calls (the owner is going away).
  void ForgetOwner(const Behaviour* owner);

  // Frame phases.
  void TickTimers();
  void TickRoutines();
  void TickEndOfFrame();
  // Drops everything (end of a session or a test).
  void Clear();

 private:
  struct Timer {
    uint64_t id;
    WeakRef<Behaviour> owner;
    const Behaviour* ownerAddress;
    std::string name;
    double due;
    float rate;  // < 0: fires once
    std::function<void()> fn;
    bool cancelled = false;
  };
  void Resume(RoutineTask* task);
  void Dispose(RoutineTask* task);
  void Sweep();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<Timer> timers_;
  uint64_t nextId_ = 0;
  int tickingTimers_ = 0;
};

}  // namespace tavlo
