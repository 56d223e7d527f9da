// Timers and routine resumption; also the Behaviour methods that start and stop them.
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tavlo {
// --- Routine plumbing ---

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // Runs when a routine's body has ended. A nested routine has a continuation, the parent that
  // awaited it, and returning that handle moves control straight into the parent within the same
  // Resume call, so no frame is lost between them.
  promise_type& p = h.promise();
  if (p.continuation) {
    // The leaf must point back at the parent before the parent runs, since its next wait is
    // resumed through the leaf. The address came from a typed handle in Routine::await_suspend, so
    // it can be turned back into one.
    if (p.task) p.task->leaf = Routine::Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  // With no continuation this is the root. Resume reads the flag once control returns to it and
  // then destroys the frame.
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

// The bare throw raises the current exception again so it can be sorted by type. It goes no
// further than the log: the routine moves on to its final suspend, and a parent awaiting it
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine ended by an unknown exception");
  }
}

// Awaiting a nested routine hands it the parent's task and records the parent as its continuation.
// The returned handle starts the nested body at once, and the task's leaf follows it so that later
// ticks resume the innermost routine.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  RoutineTask* task = parent.promise().task;
  handle_.promise().task = task;
  handle_.promise().continuation = parent;
  if (task) {
    task->leaf = handle_;
    task->wait = {};
  }
  return handle_;
}

// Ids start at 1, because nextId_ is incremented before use, so 0 can stand for a handle without a
// routine.
bool RoutineHandle::running() const { return id_ != 0 && Scheduler::Get().IsRunning(id_); }

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) {
  // The ticks compare this stamp with the current frame. A timed wait begun in frame 7 ends in
  // frame 8 at the earliest, even with a delay of 0.
  wait.frame = Time::frameCount;
  if (RoutineTask* task = h.promise().task) task->wait = std::move(wait);
}
}  // namespace detail

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // The due time is fixed when the routine suspends: 0.3 s awaited at 2.0 is due at 2.3 scaled
  // seconds, so a time scale of 0 holds it back.
  detail::SetWait(h, {RoutineWait::Kind::Seconds, Time::timeAsDouble + seconds, 0, nullptr});
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(h, {RoutineWait::Kind::Realtime, Time::unscaledTimeAsDouble + seconds, 0, nullptr});
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(h, {RoutineWait::Kind::NextFrame, 0, 0, nullptr});
}
void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(h, {RoutineWait::Kind::EndOfFrame, 0, 0, nullptr});
}
void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(h, {RoutineWait::Kind::Until, 0, 0, predicate});
}
void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Stored as the opposite Until condition, so the tick needs no separate case; the lambda keeps
  // its own copy of the predicate.
  auto p = predicate;
  detail::SetWait(h, {RoutineWait::Kind::Until, 0, 0, [p] { return !p(); }});
}

// --- Scheduler ---

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = ++nextId_;
  task->owner = owner;
  task->ownerAddress = owner;
  task->root = routine.release();
  task->leaf = task->root;
  // Must be set before the first Resume, as SetWait and nested awaits find the task through the
  // promise.
  task->root.promise().task = task.get();
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  uint64_t id = raw->id;
  // The routine runs here up to its first wait, so one that never waits has already ended when its
  // handle is returned.
  Resume(raw);
  return RoutineHandle(id);
}

void Scheduler::Resume(RoutineTask* task) {
  // While this is set, a Stop from inside the routine cannot destroy the frame being executed;
  // Dispose returns early and the check after resume() finishes the job. The old wait is cleared
  // before resuming because the routine stores its next one while it runs.
  task->running = true;
  task->wait = {};
  task->leaf.resume();
  task->running = false;
  if (task->finished || task->stopped) Dispose(task);
}

void Scheduler::Dispose(RoutineTask* task) {
  if (task->running) return;  // the routine ends when it next suspends
  task->stopped = true;
  if (task->root) {
    // The root is emptied before the frame is destroyed, so destructors of the routine's locals
    // that stop it again find nothing left to destroy. The entry itself stays listed until Sweep.
    Routine::Handle root = std::exchange(task->root, nullptr);
    root.destroy();
  }
}

void Scheduler::Sweep() {
  std::erase_if(tasks_, [](const auto& t) { return !t->root && !t->running; });
}

void Scheduler::Stop(uint64_t id) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->id == id) {
      tasks_[i]->stopped = true;
      Dispose(tasks_[i].get());
    }
}

// Matches on the stored address, which is only compared and never followed, so it also works from
// the owner's destructor.
void Scheduler::StopRoutines(const Behaviour* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->ownerAddress == owner && !tasks_[i]->stopped) {
      tasks_[i]->stopped = true;
      Dispose(tasks_[i].get());
    }
}

bool Scheduler::IsRunning(uint64_t id) const {
  for (const auto& t : tasks_)
    if (t->id == id) return !t->stopped && !t->finished;
  return false;
}

size_t Scheduler::routineCount() const {
  return static_cast<size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped && !t->finished; }));
}

void Scheduler::TickRoutines() {
  // The count is fixed up front so the pass does not chase routines started during it. The second
  // bound covers a Sweep, through ForgetOwner, that shortens the list meanwhile.
  size_t count = tasks_.size();
  int frame = Time::frameCount;
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->stopped || t->finished || t->running || !t->root) continue;
    const RoutineWait& w = t->wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        ready = frame > w.frame && Time::Reached(w.until);
        break;
      case RoutineWait::Kind::Realtime:
        ready = frame > w.frame && Time::ReachedUnscaled(w.until);
        break;
      case RoutineWait::Kind::NextFrame:
        ready = frame > w.frame;
        break;
      case RoutineWait::Kind::EndOfFrame:
        // Left for TickEndOfFrame.
        ready = false;
        break;
      case RoutineWait::Kind::Until:
        // The frame test comes first, so the predicate is not called in the frame the wait began.
        // An empty predicate never becomes ready.
        ready = frame > w.frame && w.predicate && w.predicate();
        break;
    }
    // The predicate may have stopped this routine.
    if (ready && !t->stopped && t->root) Resume(t);
  }
  Sweep();
}

void Scheduler::TickEndOfFrame() {
  size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->stopped || t->finished || t->running || !t->root) continue;
    // No frame test here: a routine that began this wait earlier in the frame resumes in the same
    // frame. If it waits for the end of frame again, the loop has moved past it until the next
    // call.
    if (t->wait.kind == RoutineWait::Kind::EndOfFrame) Resume(t);
  }
  Sweep();
}

void Scheduler::Invoke(Behaviour* owner, const std::string& name, float delay, float repeatRate,
                       std::function<void()> fn) {
  // The owner is stored twice: the weak reference shows when it is gone, the plain address is for
  // matching.
  timers_.push_back(
      {++nextId_, owner, owner, name, Time::timeAsDouble + std::max(0.f, delay), repeatRate, std::move(fn)});
}

void Scheduler::CancelInvoke(const Behaviour* owner, const std::string& name) {
  for (auto& t : timers_)
    if (t.ownerAddress == owner && (name.empty() || t.name == name)) t.cancelled = true;
  // During TickTimers entries are only marked, since erasing would shift the list under its loop.
  if (tickingTimers_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

bool Scheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return !t.cancelled && t.ownerAddress == owner && (name.empty() || t.name == name);
  });
}

void Scheduler::ForgetOwner(const Behaviour* owner) {
  StopRoutines(owner);
  CancelInvoke(owner, "");
  Sweep();
}

void Scheduler::TickTimers() {
  // A counter rather than a flag, so that if a callback ticks the timers again only the outermost
  // pass erases.
  ++tickingTimers_;
  size_t count = timers_.size();
  double now = Time::timeAsDouble;
  for (size_t i = 0; i < count && i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.cancelled) continue;
    if (!t.owner) {
      t.cancelled = true;
      continue;
    }
    if (!Time::Reached(t.due)) continue;
    // The timer is updated before its call, so a one-shot no longer counts as invoking inside its
    // own callback. Repeats step from the old due time and fire once per tick: with rate 0.1, due
    // 1.0 and now 1.35, the next due is 1.1, and the missed calls are made up one tick at a time.
    if (t.rate < 0)
      t.cancelled = true;
    else
      t.due = t.rate > 0 ? t.due + t.rate : now;  // a zero rate repeats every frame
    std::function<void()> fn = t.fn;              // the call may add timers and move this one
    if (fn) fn();
  }
  --tickingTimers_;
  if (tickingTimers_ == 0) std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

// nextId_ is not reset, so a handle kept from before can never match a later routine.
void Scheduler::Clear() {
  for (auto& t : tasks_) {
    t->stopped = true;
    t->running = false;
    if (t->root) std::exchange(t->root, nullptr).destroy();
  }
  tasks_.clear();
  timers_.clear();
}

// --- Behaviour ---

void Behaviour::Invoke(const std::string& methodName, float delaySeconds, std::function<void()> method) {
  Scheduler::Get().Invoke(this, methodName, delaySeconds, -1, std::move(method));
}
void Behaviour::InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate,
                                std::function<void()> method) {
  // A negative rate would mean a single call to the scheduler, so it is raised to 0, which repeats
  // every frame.
  Scheduler::Get().Invoke(this, methodName, delaySeconds, std::max(0.f, repeatRate), std::move(method));
}
void Behaviour::CancelInvoke() { Scheduler::Get().CancelInvoke(this, ""); }
void Behaviour::CancelInvoke(const std::string& methodName) {
  Scheduler::Get().CancelInvoke(this, methodName);
}
bool Behaviour::IsInvoking() const { return Scheduler::Get().IsInvoking(this, ""); }
bool Behaviour::IsInvoking(const std::string& methodName) const {
  return Scheduler::Get().IsInvoking(this, methodName);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  // The component's own enabled state is not tested: a disabled behaviour on an active object can
  // still start routines.
  if (!gameObject || !gameObject->activeInHierarchy() || pendingDestroy_) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return Scheduler::Get().Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  if (handle) Scheduler::Get().Stop(handle.id());
}
void Behaviour::StopAllCoroutines() { Scheduler::Get().StopRoutines(this); }

}  // namespace tavlo
