/*
 * Drives three wind powers from battle callbacks. Awake builds an aura and derives the dodge
 * constant, the skill event starts a timed routine that raises activeOn, and HitRate reads that
 * flag and constant when the chance of a hit on her is asked for. The ultimate event copies a
 * template under her transform and hands control to the copy's own component.
 */
#include "roster/maids/ChaconneBehaviour.h"

#include <algorithm>

#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/effects/ControlZones.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(ChaconneBehaviour) {
  type.Field("strongWindObject", &ChaconneBehaviour::strongWindObject);
}

ChaconneBehaviour::ChaconneBehaviour() = default;
ChaconneBehaviour::~ChaconneBehaviour() = default;

void ChaconneBehaviour::Awake() {
  MaidBehaviour::Awake();
  // Leaving here keeps headWind null and activeConst at 0, so the active would then subtract
  // nothing.
  if (!ready() || !isAlive) return;
  headWind = std::make_shared<HeadWind>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(!faction, headWind);
  activeConst = MaidKit::Constant(0.2f, 0.02f, ActiveLevel());
}

float ChaconneBehaviour::HitRate(UnitBehaviour* attacker) {
  // At AL 5 the constant is 0.3: a usual rate of 0.9 drops to 0.6, and a rate of 0.25 is held at
  // 0.
  const float rate = MaidBehaviour::HitRate(attacker);
  return activeOn ? std::max(rate - activeConst, 0.0f) : rate;
}

engine::Routine ChaconneBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void ChaconneBehaviour::OnAnimationSkill() {
  StartRoutine(NaturalWind());
  MaidBehaviour::OnAnimationSkill();
}

engine::Routine ChaconneBehaviour::NaturalWind() {
  activeOn = true;
  engine::WaitForSeconds wait{ACTIVE_SECONDS};
  co_await wait;
  activeOn = false;
  if (comingOut) comingOut->HideSkillFireEffect();
}

void ChaconneBehaviour::OnAnimationUltimate() {
  if (const engine::GameObject* original = strongWindObject.Get()) {
    engine::GameObject* made =
        engine::Instantiate(*original, transform()->position(), engine::Quaternion{}, transform());
    // A failed copy and a copy without the component share one error; the base handler below runs
    // in either case.
    if (auto* wind = made ? made->GetComponent<StrongWind>() : nullptr)
      wind->Initialize(this, MaidKit::Facing(*this));
    else
      engine::Log::Error("chaconne: the wind template holds no wind");
  } else {
    engine::Log::Error("chaconne: no wind template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
