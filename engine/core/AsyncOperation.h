#pragma once
// An operation that completes later on the frame loop (an HTTP request, a bundle load). A routine
// waits on one with `co_await engine::WaitFor(op)`; the operation must outlive the wait, so keep
// it (or a shared_ptr to it) in the routine's frame.

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  // True once the operation has finished, successfully or not. Read once per frame in step 7.
  virtual bool IsDone() const = 0;
  // 0..1; operations that cannot tell report 0 until done and 1 afterwards.
  virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace engine
