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

std::string OwnerName(const RoutineState* state) {
  if (!state || !state->owner) return "(no owner)";
  GameObject* go = state->owner->gameObject();
  return Str(go ? go->name() : std::string("?"), " (", state->owner->GetType().name(), ")");
}

}  // namespace

// --- coroutine plumbing ---------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineState* s = p.state;
  if (p.continuation && s && !s->finished) {
    s->current = p.continuation;
    return p.continuation;
  }
  if (s) s->finished = true;
  return std::noop_coroutine();
}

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
    Routine::Handle root = std::exchange(s->root, {});
    root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::make_unique<RoutineState>();
  RoutineState* s = state.get();
  s->id = nextId_++;
  s->owner = &owner;
  s->root = h;
  s->current = h;
  h.promise().state = s;
  routines_.push_back(std::move(state));
  byId_[s->id] = s;
  owner.routines_.push_back(s);
  RoutineHandle handle{s->id};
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
  if (s.running == 0 && (s.finished || s.stopRequested)) Finish(s);
}

void RoutineScheduler::ResumeReady() {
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
  Routine::Handle root = s.root;
  s.root = {};
  s.current = {};
  if (s.owner) {
    auto& owned = s.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), &s), owned.end());
    s.owner = nullptr;
  }
  byId_.erase(s.id);
  needsCompact_ = true;
  root.destroy();  // frees the whole chain of awaited routines with it
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return !s->root; });
}

}  // namespace engine
