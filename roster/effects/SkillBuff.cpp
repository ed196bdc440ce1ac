/*
 * Holds the steps shared by buff kinds: reading caster levels, scaling stats, showing visuals and
 * running a copy from Effect to DisEffect. Effect sets inForce_ and calls the kind's Apply;
 * DisEffect clears it, takes the base step and calls Undo if the holder exists. Listeners
 * collected on the way stay until the destructor runs their unsubscribe functions.
 */
#include "roster/effects/SkillBuff.h"

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/MaidBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace Effects {

BattleNumber Scaled(float k, BattleNumber stat) {
  // A float holds 24 significant bits, so a large stat is rounded before the product: 16777217
  // counts as 16777216.
  const float product = static_cast<float>(stat) * k;
  return ToBattleNumber(product);
}

MaidBehaviour* CasterAsMaid(UnitBehaviour* caster, std::string_view kind) {
  MaidBehaviour* maid = engine::FastCast<MaidBehaviour>(caster);
  if (!maid)
    engine::Log::Error(std::string(kind) +
                       ": the caster is not a maid; its skill level counts as 0");
  return maid;
}

float PassiveLevelOf(UnitBehaviour* caster, std::string_view kind) {
  MaidBehaviour* maid = CasterAsMaid(caster, kind);
  return maid ? static_cast<float>(maid->PassiveLevel()) : 0.0f;
}

float ActiveLevelOf(UnitBehaviour* caster, std::string_view kind) {
  MaidBehaviour* maid = CasterAsMaid(caster, kind);
  // Level 0 for a non-maid leaves LevelConst at its base: 0.3 + 0.03 × 0 stays 0.3.
  return maid ? static_cast<float>(maid->ActiveLevel()) : 0.0f;
}

float UltimateLevelOf(UnitBehaviour* caster, std::string_view kind) {
  MaidBehaviour* maid = CasterAsMaid(caster, kind);
  return maid ? static_cast<float>(maid->UltimateLevel()) : 0.0f;
}

float MaidLevelOf(UnitBehaviour* caster, std::string_view kind) {
  MaidBehaviour* maid = CasterAsMaid(caster, kind);
  if (!maid) return 0.0f;
  if (BattleInstantiationData* data = maid->instantiationData.Get())
    return static_cast<float>(data->level);
  engine::Log::Error(std::string(kind) + ": the caster has no set-up data; her level counts as 0");
  return 0.0f;
}

TemplateRef EffectTemplate(std::string_view name) {
  return TemplateRef(LoadedData::FindCharacterComeout(name));
}

engine::GameObject* ShowEffect(UnitBehaviour* holder, const TemplateRef& effect, float raise) {
  if (!holder || !effect) return nullptr;
  engine::GameObject* shown = holder->Clone(effect.Get());
  if (shown && raise != 0)
    shown->transform()->SetPosition(shown->transform()->position() + engine::Vector3{0, raise, 0});
  return shown;
}

}  // namespace Effects

SkillBuff::~SkillBuff() {
  for (const std::function<void()>& unsubscribe : unsubscribe_) unsubscribe();
}

void SkillBuff::Effect(UnitBehaviour* unit) {
  Buff::Effect(unit);
  if (!unit) return;
  // Set before Apply, so that an end during Apply passes the test in DisEffect and InForce() reads
  // false afterwards.
  inForce_ = true;
  Apply(*unit);
}

void SkillBuff::DisEffect() {
  if (!inForce_) return;
  // Cleared first, so a second call made during the steps below returns at once and Undo cannot
  // run twice.
  inForce_ = false;
  UnitBehaviour* holder = attachedUnit.Get();
  Buff::DisEffect();
  if (holder) Undo(*holder);
  attachedUnit = nullptr;
}

void SkillBuff::ListenToCasterDead() {
  UnitBehaviour* owner = caster.Get();
  // With the caster already gone there is no event to join, and the copy gets no end from this
  // path.
  if (!owner) return;
  Listen<UnitBehaviour>(owner, owner->Dead, [](SkillBuff& self) { self.OnCasterDead(); });
}

engine::Routine SkillBuff::EndAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  DisEffect();
}

}  // namespace Vestrel
