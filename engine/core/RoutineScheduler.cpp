/*
 * Runs coroutines as routines that belong to a Behaviour. Start takes over the coroutine frame,
 * lists its record in routines_, byId_ and the owner, and runs it to its first suspension. Wait
 * objects store their condition through SetWait, and ResumeReady later tests it with Ready and
 * resumes the innermost coroutine directly. A routine that ends or is stopped passes through
 * Finish, which frees its frames at once, while its record stays in routines_ until Compact runs
 * after the resume loop.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// How many ended records and index nodes are kept for reuse, at most.
constexpr size_t SPARE_LIMIT = 4096;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESTREL_ROUTINE_FRAMES_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VESTREL_ROUTINE_FRAMES_SANITIZED)
#define VESTREL_POOL_ROUTINE_FRAMES 0
#else
#define VESTREL_POOL_ROUTINE_FRAMES 1
#endif

#if VESTREL_POOL_ROUTINE_FRAMES
// Coroutine frames by size class of 64 bytes up to 2 KiB; larger frames use the heap directly.
// Each thread keeps its own free lists, made once and never freed (frames may end during exit).
constexpr size_t FRAME_CLASS = 64;
// 32 classes of 64 bytes cover frames of up to 2048 bytes.
constexpr size_t FRAME_CLASSES = 32;
constexpr size_t FRAMES_KEPT_PER_CLASS = 1024;

struct FramePool {
  std::vector<void*> free[FRAME_CLASSES];
};

FramePool& ThreadFramePool() {
  thread_local FramePool* pool = new FramePool();
  return *pool;
}

// Rounds up, so 65 bytes give (65 + 63) / 64 = class 2, kept at index 1 as blocks of 128 bytes.
// Size 0 gives class 0 and 2049 gives class 33; both go past the pool.
size_t FrameClass(size_t size) { return (size + FRAME_CLASS - 1) / FRAME_CLASS; }
#endif

std::string OwnerName(const RoutineState* state) {
  if (!state || !state->owner) return "(no owner)";
  GameObject* go = state->owner->gameObject();
  return Str(go ? go->name() : std::string("?"), " (", state->owner->GetType().name(), ")");
}

}  // namespace

// --- coroutine plumbing ---------------------------------------------------------------------

void* Routine::promise_type::operator new(std::size_t size) {
#if VESTREL_POOL_ROUTINE_FRAMES
  const size_t c = FrameClass(size);
  if (c > 0 && c <= FRAME_CLASSES) {
    std::vector<void*>& list = ThreadFramePool().free[c - 1];
    if (!list.empty()) {
      void* frame = list.back();
      list.pop_back();
      return frame;
    }
    // Allocates the full class size, not `size`, so that a block freed by a 100-byte frame can
    // later hold one of 120 bytes.
    return ::operator new(c* FRAME_CLASS);
  }
#endif
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#if VESTREL_POOL_ROUTINE_FRAMES
  // Must work out the same class as operator new did, since the block's real size follows from it.
  // A frame freed on another thread joins that thread's list.
  const size_t c = FrameClass(size);
  if (c > 0 && c <= FRAME_CLASSES) {
    std::vector<void*>& list = ThreadFramePool().free[c - 1];
    if (list.size() < FRAMES_KEPT_PER_CLASS) {
      // Growing the list can throw, and this function is noexcept; on failure the block goes back
      // to the heap instead.
      try {
        list.push_back(frame);
        return;
      } catch (...) {
      }
    }
    ::operator delete(frame, c* FRAME_CLASS);
    return;
  }
#endif
  ::operator delete(frame, size);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineState* s = p.state;
  // Returning the continuation resumes the awaiting routine inside the same resume() call. After
  // an exception `finished` is already set, so the awaiting routine is not continued and control
  // returns to Resume, which calls Finish.
  if (p.continuation && s && !s->finished) {
    s->current = p.continuation;
    return p.continuation;
  }
  if (s) s->finished = true;
  return std::noop_coroutine();
}

// The state is shared along the chain of awaits, so an exception in an awaited routine ends the
// routines awaiting it as well; it is not rethrown into them.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error(Str("routine of ", OwnerName(state), " ended by an exception: ", what));
  if (state) state->finished = true;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& c = child.promise();
  // The child inherits the record, so its own waits are stored for the whole routine and the next
  // Resume enters the child, not the parent.
  c.state = parent.promise().state;
  c.continuation = parent;
  if (c.state) c.state->current = child;
  return child;
}

namespace detail {
void SetWait(Routine::Handle h, WaitState wait) {
  RoutineState* s = h.promise().state;
  if (!s) {
    Log::Error("a routine waited without having been started with StartRoutine");
    return;
  }
  // The predicate and operation are kept as pointers, so the wait object or operation behind them
  // must live until the routine resumes.
  s->wait = wait;
  s->current = h;
}
}  // namespace detail

// --- scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines_) {
    if (!s->root) continue;
    if (s->owner) s->owner->routines_.clear();
    s->owner = nullptr;
    // Empties the root before destroying it: destructors of the coroutine's locals may call Stop,
    // which then finds nothing left to end.
    Routine::Handle root = std::exchange(s->root, {});
    root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::unique_ptr<RoutineState> state;
  if (spareStates_.empty()) {
    state = std::make_unique<RoutineState>();
  } else {
    state = std::move(spareStates_.back());
    spareStates_.pop_back();
    *state = RoutineState{};
  }
  RoutineState* s = state.get();
  // Ids are not reused even though records are, so an old handle cannot reach a newer routine.
  s->id = nextId_++;
  s->owner = &owner;
  s->root = h;
  s->current = h;
  h.promise().state = s;
  routines_.push_back(std::move(state));
  if (spareNodes_.empty()) {
    byId_[s->id] = s;
  } else {
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = s->id;
    node.mapped() = s;
    byId_.insert(std::move(node));
  }
  owner.routines_.push_back(s);
  RoutineHandle handle{s->id};
  // The routine may already end in here. The caller still gets its handle, which then matches
  // nothing in byId_.
  Resume(*s);
  return handle;
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
  const WaitState& w = s.wait;
  const Clocks& clocks = Engine::Current()->clocks();
  if (w.frameSet >= clocks.frameCount) return false;  // never in the frame the wait began
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // The slack absorbs rounding: with `until` at 2.5, a clock of 2.4999995 already counts as due.
    case WaitKind::Seconds: return clocks.time + CLOCK_SLACK >= w.until;
    case WaitKind::RealSeconds: return clocks.realtime + CLOCK_SLACK >= w.until;
    case WaitKind::Until: return (*w.predicate)();
    case WaitKind::While: return !(*w.predicate)();
    case WaitKind::Operation: return w.operation->IsDone();
  }
  return true;
}

void RoutineScheduler::Resume(RoutineState& s) {
  ++s.running;
  s.current.resume();
  --s.running;
  // Frees the frames only once the routine is off the call stack, which is why a routine that
  // stops itself is merely flagged until it suspends.
  if (s.running == 0 && (s.finished || s.stopRequested)) Finish(s);
}

void RoutineScheduler::ResumeReady() {
  // Goes by index because a resumed routine may start others and grow the vector. Those are
  // reached in this same pass, but Ready turns them down when their wait began in this frame.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (s.finished || s.stopRequested || !s.root) continue;
    if (Ready(s)) Resume(s);
  }
  Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = byId_.find(handle.id);
  if (it != byId_.end()) RequestStop(*it->second);
}

void RoutineScheduler::StopAllOf(Behaviour& owner) {
  // Works on a copy, since Finish erases from the owner's list during the loop.
  std::vector<RoutineState*> owned = owner.routines_;
  for (RoutineState* s : owned) RequestStop(*s);
}

void RoutineScheduler::RequestStop(RoutineState& s) {
  if (!s.root) return;
  if (s.running > 0) {
    s.stopRequested = true;  // ends at its next suspension; its frame is never freed while running
    return;
  }
  Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (!s.root) return;
  s.finished = true;
  // Detaches the record completely before the destroy below, whose destructors may call back into
  // the scheduler; the empty root makes a second Finish or RequestStop return early.
  Routine::Handle root = s.root;
  s.root = {};
  s.current = {};
  if (s.owner) {
    auto& owned = s.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), &s), owned.end());
    s.owner = nullptr;
  }
  if (auto node = byId_.extract(s.id); node && spareNodes_.size() < SPARE_LIMIT)
    spareNodes_.push_back(std::move(node));
  needsCompact_ = true;
  root.destroy();  // frees the whole chain of awaited routines with it
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // Keeps the start order of the live ones; the ended records go to the spares.
  size_t kept = 0;
  // With A live, B ended and C live, C moves to slot 1, B goes to the spares and the size becomes
  // 2. Only the owning pointers move, so record addresses held by byId_ and the promises stay
  // valid.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->root) {
      if (kept != i) routines_[kept] = std::move(routines_[i]);
      ++kept;
    } else if (spareStates_.size() < SPARE_LIMIT) {
      spareStates_.push_back(std::move(routines_[i]));
    }
  }
  routines_.resize(kept);
}

}  // namespace engine
