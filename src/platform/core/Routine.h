// Resumable routines on C++20 coroutines, and what they can wait for.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace tavlo {

class Scheduler;
struct RoutineTask;

// What a suspended routine waits for before it is resumed.
struct RoutineWait {
  enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until = 0;  // Seconds: scaled time; Realtime: unscaled time
  int frame = 0;     // the frame the wait began in
  std::function<bool()> predicate;
};

// The return type of a routine: `Routine Fade() { co_await WaitForSeconds(0.5f); ... }`.
// Start it with Behaviour::StartCoroutine, or `co_await` it from another routine to run it to its end.
// Routines are lambdas or member functions; a lambda routine must not capture by reference
// anything that dies before the routine ends.
class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, nullptr); }

  // Awaiting a routine runs it inside the awaiting one and resumes the latter when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies a started routine for StopCoroutine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // True while the routine has not ended or been stopped.
  bool running() const;

 private:
  uint64_t id_ = 0;
};

namespace detail {
// Sets what the routine behind `h` waits for; the scheduler resumes it when the wait is over.
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);
}  // namespace detail

// co_await WaitForSeconds(0.5f): resumes on the first frame at or after 0.5 s of scaled time.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Like WaitForSeconds on real (unscaled) time, so it runs while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after that frame's Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after LateUpdate.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate holds.
// GCC 12 destroys temporaries of a co_await expression twice, so a predicate whose captures own
// something (a shared_ptr, a string) must be a named local: `WaitUntil ready(pred); co_await ready;`.
// Capturing `this` or plain pointers is safe either way.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the predicate no longer holds (same caution as WaitUntil).
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace tavlo
