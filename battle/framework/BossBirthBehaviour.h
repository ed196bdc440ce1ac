#pragma once
// BossBirthBehaviour: the hook on a boss's appearance state. Entering it starts the HUD's
// boss-appearance animation: the animator of "BattleAnimationCanvas" gets the trigger
// "BossAppear" followed by `bossNum`.

#include <string>

#include "engine/anim/StateHook.h"

namespace Vestrel {

class BossBirthBehaviour : public engine::StateHook {
  VESTREL_OBJECT(BossBirthBehaviour, engine::StateHook)
 public:
  static constexpr const char* HUD_OBJECT = "BattleAnimationCanvas";
  std::string bossNum;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Vestrel
