#pragma once
// SquadPickerScreenshotSquad: a developer tool placed only in the developer scene
// "SquadPickerThreePicks": when created (before the picker of the scene), it makes the last
// `count` maids of the roster the remembered story squad of this run (in memory only, nothing is
// stored), so that the stage picker restores them as picks 1, 2, 3.

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class SquadPickerScreenshotSquad : public engine::Behaviour {
  VESTREL_OBJECT(SquadPickerScreenshotSquad, engine::Behaviour)
 public:
  int32_t count = 3;

  void Awake() override;
};

}  // namespace Vestrel
