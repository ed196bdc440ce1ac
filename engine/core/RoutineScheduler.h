#pragma once
// The engine's list of running routines, resumed in start order in frame step 7.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` at once up to its first suspension, owned by `owner`.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(Behaviour& owner);
  // Step 7: resumes every routine whose wait is over, in start order.
  void ResumeReady();
  size_t runningCount() const { return byId_.size(); }

 private:
  bool Ready(const RoutineState& state) const;
  void Resume(RoutineState& state);
  void RequestStop(RoutineState& state);
  // Frees the frames of a finished routine and detaches it from its owner.
  void Finish(RoutineState& state);
  void Compact();

  std::vector<std::unique_ptr<RoutineState>> routines_;  // start order
  std::unordered_map<uint64_t, RoutineState*> byId_;
  // Records and index nodes of ended routines, reused by later starts.
  std::vector<std::unique_ptr<RoutineState>> spareStates_;
  std::vector<std::unordered_map<uint64_t, RoutineState*>::node_type> spareNodes_;
  uint64_t nextId_ = 1;
  bool needsCompact_ = false;
};

}  // namespace engine
