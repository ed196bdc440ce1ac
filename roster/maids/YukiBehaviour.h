#pragma once
// Yuki: an ice maid.
// - Passive: the FrostAura on the enemies' side.
// - Active (looks for a target, then walks into range): every enemy within 3 of the target is hit
//   as magic with her whole MATK, never critical, and then gets a RefrigerantCharge of this use,
//   landed or not.
// - Ultimate: Freezing on every enemy on the field.

#include <memory>

#include "battle/framework/MaidBehaviour.h"

namespace Vestrel {

class Buff;
class Freezing;

class YukiBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(YukiBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_RADIUS = 3.0f;

  YukiBehaviour();
  ~YukiBehaviour() override;

  std::unique_ptr<Freezing> freezing;
  std::shared_ptr<Buff> frostAura;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
