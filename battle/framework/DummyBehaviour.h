#pragma once
// DummyBehaviour: an enemy that never attacks. Once on the battleground it idles for a random
// 0–10 s, then walks to a random point of the battleground and idles for what is left of a new
// random 0–15 s (the walk counts toward it), over and over until it dies.

#include "battle/framework/NurseBehaviour.h"

namespace Vestrel {

class DummyBehaviour : public NurseBehaviour {
  VESTREL_OBJECT(DummyBehaviour, NurseBehaviour)
 public:
  static constexpr float ARRIVAL_SQR_DISTANCE = 0.5f;
  static constexpr float FIRST_IDLE_MAX = 10.0f;
  static constexpr float IDLE_MAX = 15.0f;

  engine::Routine Fight() override;
};

}  // namespace Vestrel
