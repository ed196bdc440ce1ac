/*
 * Passes entry into an animator state on to the HUD. The HUD object is looked up by name at each
 * entry, and its animator gets a trigger built from the boss number: "2" gives "BossAppear2".
 */
#include "battle/framework/BossBirthBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

VESTREL_TYPE(BossBirthBehaviour) { type.Field("bossNum", &BossBirthBehaviour::bossNum); }

void BossBirthBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
  engine::GameObject* hud = engine::GameObject::Find(HUD_OBJECT);
  engine::Animator* appear = hud ? hud->GetComponent<engine::Animator>() : nullptr;
  if (!appear) {
    engine::Log::Error(std::string("boss appearance: no animator on ") + HUD_OBJECT);
    return;
  }
  appear->SetTrigger("BossAppear" + bossNum);
}

}  // namespace Vestrel
