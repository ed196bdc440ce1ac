#pragma once
// Routines: timed routines as C++20 coroutines, resumed by the engine in frame step 7.
//
//   Routine Blink(Ref<SpriteRenderer> sprite, float period) {
//     WaitForSeconds wait(period);          // wait objects may be kept and reused
//     while (sprite) {
//       sprite->Toggle();
//       co_await wait;
//     }
//   }
//   behaviour->StartRoutine(Blink(Ref<SpriteRenderer>(renderer), 0.5f));
//
// Waits: NextFrame (also at time scale 0), WaitForSeconds (scaled time; stands still at time
// scale 0; resumes on the first frame whose scaled time reaches the length),
// WaitForSecondsRealtime, WaitUntil / WaitWhile (first tested in the next frame's step 7, then once
// per frame), WaitFor (an AsyncOperation; continues at once when it is already done), and `co_await
// Other(...)`, which starts the other routine at once and continues when it ends. No wait resumes
// in the frame it began. Routines resume in the order they were started.
//
// Pass what a routine needs as parameters by value: a coroutine lambda's captures live in the
// lambda object, not in the coroutine frame. Keep Refs, not raw pointers, across every co_await.
// An exception escaping a routine is logged with its owner and ends that routine only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

// Names a started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While, Operation };

// What the innermost coroutine of a routine waits for.
struct WaitState {
  WaitKind kind = WaitKind::None;
  int64_t frameSet = 0;  // frame in which the wait began
  double until = 0;      // Seconds / RealSeconds: clock value to reach
  const std::function<bool()>* predicate = nullptr;
  const AsyncOperation* operation = nullptr;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;                     // shared by every coroutine of one routine
    std::coroutine_handle<promise_type> continuation;  // the routine that awaits this one

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a per-thread pool of size classes, so starting routines in steady play
    // allocates nothing (sanitized builds use the plain allocator, which checks each frame).
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it at once inside the awaiting one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{handle_}; }
  Awaiter operator co_await() & { return Awaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The per-routine record the scheduler keeps.
struct RoutineState {
  uint64_t id = 0;
  Behaviour* owner = nullptr;  // routines are stopped before their owner is freed
  Routine::Handle root;
  Routine::Handle current;  // innermost coroutine, the one that is waiting
  WaitState wait;
  int running = 0;        // > 0 while on the call stack
  bool finished = false;  // ran to its end, failed or was stopped
  bool stopRequested = false;
};

namespace detail {
// Records a wait on the routine of `h`; returns false when `h` is not run by a scheduler.
void SetWait(Routine::Handle h, WaitState wait);
int64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, {WaitKind::NextFrame, detail::CurrentFrame()});
  }
  void await_resume() const noexcept {}
};

// Scaled seconds (Time::deltaTime); the length is fixed when the wait object is made.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(
        h, {WaitKind::Seconds, detail::CurrentFrame(), detail::CurrentScaledTime() + seconds_});
  }
  void await_resume() const noexcept {}
  float seconds() const { return seconds_; }

 private:
  float seconds_;
};

// Real seconds since start-up, unaffected by the time scale.
class WaitForSecondsRealtime {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(
        h, {WaitKind::RealSeconds, detail::CurrentFrame(), detail::CurrentRealTime() + seconds_});
  }
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    WaitState w{WaitKind::Until, detail::CurrentFrame()};
    w.predicate = &predicate_;
    detail::SetWait(h, w);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

class WaitWhile {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    WaitState w{WaitKind::While, detail::CurrentFrame()};
    w.predicate = &predicate_;
    detail::SetWait(h, w);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> predicate_;
};

// Waits until `operation` is done; the operation must outlive the wait.
class WaitFor {
 public:
  explicit WaitFor(const AsyncOperation& operation) : operation_(&operation) {}
  bool await_ready() const { return operation_->IsDone(); }
  void await_suspend(Routine::Handle h) const {
    WaitState w{WaitKind::Operation, detail::CurrentFrame()};
    w.operation = operation_;
    detail::SetWait(h, w);
  }
  void await_resume() const noexcept {}

 private:
  const AsyncOperation* operation_;
};

}  // namespace engine
