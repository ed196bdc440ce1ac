#pragma once
// DispatchScreenshotStage: a developer tool placed only in the developer scene "DispatchRunning"
// (the dispatch screen as "Dispatch" has it). Once the mission views have started, it sends each
// mission named in `missions` that is idle with the first eligible maids of the member picker,
// one after the other, as a player would, so that running dispatches can be pictured.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class DispatchScreenshotStage : public engine::Behaviour {
  VESTREL_OBJECT(DispatchScreenshotStage, engine::Behaviour)
 public:
  std::vector<std::string> missions;  // names of the mission views

  void Start() override;

 private:
  engine::Routine Send();
};

}  // namespace Vestrel
