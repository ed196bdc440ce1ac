/*
 * Weakens plain hits on a maid by the attacker's distance, shields her side and sets up umbrella
 * objects that end hostile missiles. Umbrellas come from her ultimate or from the "MD" map effect;
 * both paths end in MDBehaviour::Initialize, which stores the side, starts the RepeatEffect loop
 * and schedules the object's destruction. The loop hands the missiles it finds to Effect, which
 * plays the sound, starts DrawLine and ends the missile. Loop and line share one cooldown wait
 * built in Awake, and `duration` must be set before Initialize reads it.
 */
#include "roster/maids/PaniniBehaviour.h"

#include <cmath>
#include <string>

#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/RefereeBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(MDBehaviour) {
  type.Field("radius", &MDBehaviour::radius);
  type.Field("duration", &MDBehaviour::duration);
  type.Field("interceptAudioClip", &MDBehaviour::interceptAudioClip);
  type.Field("effectCooldownTime", &MDBehaviour::effectCooldownTime);
}
VESTREL_TYPE(PaniniBehaviour) { type.Field("umbrella", &PaniniBehaviour::umbrella); }

namespace {

// The comma expression runs the registration while the statics of this file are initialised and
// then yields the value true. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool registeredAtStart = (RegisterUmbrellaMapEffect(), true);

}  // namespace

void RegisterUmbrellaMapEffect() {
  RefereeBehaviour::RegisterMapEffect("MD", [](RefereeBehaviour& referee) {
    engine::GameObject* made =
        referee.PlaceMapObject(MDBehaviour::MAP_TEMPLATE, RefereeBehaviour::MAP_OBJECT_POSITION);
    MDBehaviour* defence = made ? made->GetComponent<MDBehaviour>() : nullptr;
    if (!made) return;
    if (!defence) {
      engine::Log::Error(std::string("map object ") + MDBehaviour::MAP_TEMPLATE +
                         " holds no missile defence");
      return;
    }
    // No duration is set here, so the placed object lives as long as its template says, unlike an
    // umbrella made by the ultimate.
    defence->Initialize(&referee);
  });
}

void MDBehaviour::Awake() {
  // The wait is built once and reused by RepeatEffect and DrawLine. While it is empty, both carry
  // on at the next frame instead.
  if (effectCooldownTime > 0)
    waitForEffectCooldown.emplace(effectCooldownTime);
  else
    engine::Log::Error("MD 쿨다운 타임은 0 이상이어야 합니다.");
  line = gameObject()->GetComponent<engine::LineRenderer>();
  ResetLine();
  audioSource = gameObject()->GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
  RangedKit::RouteToSoundEffects(*audioSource);
}

// Puts both ends on one point, so the line has no length and nothing shows between hits. The point
// lies Pivot, 10 units up, above the object's position.
void MDBehaviour::ResetLine() {
  engine::LineRenderer* drawn = line.Get();
  if (!drawn) return;
  const engine::Vector3 start = transform()->position() + Pivot;
  drawn->SetPositionCount(2);
  drawn->SetPosition(0, start);
  drawn->SetPosition(1, start);
}

// The side is copied because the loop goes on after the caster has died and must not read it from
// her. A null caster counts as side false. The death handler is empty, so her death changes
// nothing here.
void MDBehaviour::Initialize(UnitBehaviour* _caster) {
  caster = _caster;
  casterFaction_ = _caster && _caster->faction;
  if (_caster) _caster->Dead.Add(this, &MDBehaviour::OnCasterDead);
  StartRoutine(RepeatEffect());
  engine::Destroy(gameObject(), duration);
}

engine::Routine MDBehaviour::RepeatEffect() {
  // The handle shows after each wait whether the object was destroyed meanwhile; the loop
  // condition tests it before a member is touched.
  engine::Ref<MDBehaviour> self(this);
  while (self && self->gameObject()->activeInHierarchy()) {
    // Found first, ended after: ending one missile may hide or move others.
    self->found_.clear();
    const engine::Vector3 at = self->transform()->position();
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll({at.x, at.y}, self->radius)) {
      engine::GameObject* object = collider ? collider->gameObject() : nullptr;
      MissileBehaviour* missile = object ? object->GetComponent<MissileBehaviour>() : nullptr;
      // Missiles of the caster's own side fly through, and so do hidden ones.
      if (missile && missile->IsShown() && missile->faction != self->casterFaction_)
        self->found_.emplace_back(missile);
    }
    for (size_t i = 0; i < self->found_.size(); ++i)
      if (MissileBehaviour* missile = self->found_[i].Get(); missile && missile->IsShown())
        self->Effect(*missile);
    if (self->waitForEffectCooldown)
      co_await *self->waitForEffectCooldown;
    else
      co_await engine::NextFrame{};
  }
}

void MDBehaviour::Effect(MissileBehaviour& missile) {
  if (engine::AudioSource* source = audioSource.Get(); source && interceptAudioClip)
    source->PlayOneShot(interceptAudioClip);
  // The position is read before Destroyed runs, so the line points to where the missile was hit.
  StartRoutine(DrawLine(missile.transform()->position()));
  missile.Destroyed();
}

// Shows the line for one cooldown, or one frame without a cooldown, then collapses it. There is
// one renderer with two points, so when several missiles are hit in one pass the last line set is
// the one seen. The handle is tested after the wait because the umbrella's time may have run out.
engine::Routine MDBehaviour::DrawLine(engine::Vector3 targetPos) {
  engine::Ref<MDBehaviour> self(this);
  if (engine::LineRenderer* drawn = line.Get()) {
    drawn->SetPositionCount(2);
    drawn->SetPosition(0, transform()->position() + Pivot);
    drawn->SetPosition(1, targetPos);
  }
  if (waitForEffectCooldown)
    co_await *waitForEffectCooldown;
  else
    co_await engine::NextFrame{};
  if (self) self->ResetLine();
}

PaniniBehaviour::PaniniBehaviour() = default;
PaniniBehaviour::~PaniniBehaviour() = default;

void PaniniBehaviour::Awake() {
  MaidBehaviour::Awake();
  // When set-up stops here, passiveConst stays 0 and Weakened takes nothing off.
  if (!ready() || !isAlive) return;
  protectShield = std::make_shared<ProtectShield>(engine::Ref<UnitBehaviour>(this));
  passiveConst = MaidKit::Constant(0.0f, 0.006f, PassiveLevel());
}

// The umbrella is her ultimate, yet its length follows the passive level: at level 10 it is 3 +
// 0.3 × 10 = 6 seconds.
float PaniniBehaviour::UmbrellaDuration() const {
  return MaidKit::Constant(3.0f, 0.3f, PassiveLevel());
}

// With k 0.03 (level 5), distance 10 and power 101 the cut is 30.3, truncated to 30, which leaves
// 71. At distance 40 the cut would be 121, more than the power, so the result is 0.
BattleNumber PaniniBehaviour::Weakened(BattleNumber power, float distance, float k) {
  const float share = distance * k;
  const float cut = share * static_cast<float>(power);
  const BattleNumber left = AddBattleNumbers(power, -ToBattleNumber(cut));
  return left < 0 ? 0 : left;
}

bool PaniniBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                               UnitBehaviour* attacker, bool isCritical) {
  // Without an attacker there is no distance to measure, and the hit goes on at full power.
  if (attacker && attacker->gameObject()) {
    const engine::Vector3 from = attacker->transform()->localPosition();
    const engine::Vector3 here = transform()->localPosition();
    const float distance = std::sqrt((from - here).sqrMagnitude());
    const BattleNumber weakened = Weakened(attackPower, distance, passiveConst);
    const BattleNumber weakenedMagic = Weakened(magicAttackPower, distance, passiveConst);
    engine::Log::Debug("Panini: attack " + std::to_string(attackPower) + " -> " +
                       std::to_string(weakened) + ", magic " + std::to_string(magicAttackPower) +
                       " -> " + std::to_string(weakenedMagic) + ", distance " +
                       std::to_string(distance));
    attackPower = weakened;
    magicAttackPower = weakenedMagic;
  }
  return MaidBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

engine::Routine PaniniBehaviour::ActiveSkill() { return MaidKit::SkillAtOnce(*this); }

void PaniniBehaviour::OnAnimationSkill() {
  if (std::vector<engine::Ref<UnitBehaviour>>* side = MaidKit::OwnSide(*this)) {
    // The list is copied so that a change to the side while buffs are added cannot upset the loop.
    // Every unit is handed the same shared ProtectShield object.
    const std::vector<engine::Ref<UnitBehaviour>> units = *side;
    for (const engine::Ref<UnitBehaviour>& ref : units)
      if (UnitBehaviour* unit = ref.Get()) unit->AddBuff(protectShield);
  }
  MaidBehaviour::OnAnimationSkill();
}

void PaniniBehaviour::OnAnimationUltimate() {
  if (const engine::GameObject* original = umbrella.Get()) {
    engine::GameObject* made =
        engine::Instantiate(*original, transform()->position(), engine::Quaternion{}, nullptr);
    if (MDBehaviour* defence = made ? made->GetComponent<MDBehaviour>() : nullptr) {
      // Must come before Initialize, which passes the duration to Destroy at once; a later change
      // would not move the end.
      defence->duration = UmbrellaDuration();
      defence->Initialize(this);
    } else {
      engine::Log::Error("maid " + gameObject()->name() + ": the umbrella holds no defence");
    }
  } else {
    engine::Log::Error("maid " + gameObject()->name() + ": no umbrella template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

}  // namespace Vestrel
