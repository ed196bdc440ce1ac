#pragma once
// The zones that move units or hand out zone-bound buffs (the zone model of AOEBehaviour).
//
// - GravityField (4 + 0.3 UL s): each tick pulls every listed unit straight toward its centre by at
//   most `gravityAcceleration`, never past it.
// - StrongWind (Chaconne; 3 + 0.3 UL s): each tick pushes listed units by `speed` along its
//   direction.
// - GoatBehaviour (Adelheid; template lifetime): runs along its direction at `speed` per second and
//   each tick pushes listed units by 4 × direction, then hits them with trunc(UL × her attack).
//   Wind and goats act only on units short of the edge they push toward (x < 18 for a positive
//   direction, x > −18 for a negative one; a direction of 0 never).
// - LovelyCat (3 + 0.3 UL s), SmokeShell (6 s), WebTrap (template lifetime): each tick gives their
//   buff to listed units that do not hold one from them; a unit that leaves loses it (and gets a
//   new one when it comes back). At the end every holder loses it: LovelyCat writes its
//   "Destroyed" line first, SmokeShell and WebTrap after the "Buff Off" lines.
// - VictoryFlag (Lasa; template lifetime): gives its buff once to each unit for its whole life; its
//   two sprites draw at the order trunc(y × −100 − 1), so lower flags come in front.
// The pushes and pulls move a fixed distance per tick, also while game time stands still.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "roster/effects/ZoneBuffs.h"

namespace Vestrel {

class MaidBehaviour;

class GravityField : public AOEBehaviour {
  VESTREL_OBJECT(GravityField, AOEBehaviour)
 public:
  float gravityAcceleration = 0;  // distance per tick
  engine::Vector3 velocity;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class StrongWind : public AOEBehaviour {
  VESTREL_OBJECT(StrongWind, AOEBehaviour)
 public:
  static constexpr float EDGE_X = 18.0f;
  float speed = 0;
  float direction = 0;
  engine::Vector3 directionVector;
  void Initialize(UnitBehaviour* chaconne, float direction);
  void Effect() override;
};

class GoatBehaviour : public AOEBehaviour {
  VESTREL_OBJECT(GoatBehaviour, AOEBehaviour)
 public:
  float speed = 0;
  float ultimateConst = 0;
  float direction = 0;
  engine::Vector3 directionVector;
  engine::Ref<MaidBehaviour> adelheid;
  engine::Vector3 scaleVector{1, 1, 1};
  engine::Vector3 pushVector;
  void Initialize(UnitBehaviour* adelheid, float direction);
  void Effect() override;

 private:
  engine::Routine Run();
};

// A zone that gives one zone-bound buff to each unit that enters, taken back when it leaves.
class BuffGivingZone : public BoundZone {
  VESTREL_OBJECT(BuffGivingZone, BoundZone)
 public:
  // Units holding this zone's buff now.
  std::vector<engine::Ref<UnitBehaviour>> alreadyAffectedUnits;
  void Effect() override;
  UnitBehaviour* RemoveExited(engine::Collider2D* other) override;

 protected:
  virtual std::shared_ptr<Buff> ZoneBuff() const = 0;
  // Raises aoeOutEvent for every current holder.
  void ReleaseAll();
};

class LovelyCat : public BuffGivingZone {
  VESTREL_OBJECT(LovelyCat, BuffGivingZone)
 public:
  std::shared_ptr<LovelyCatDebuff> lovelyCatDebuff;
  void Initialize(UnitBehaviour* caster) override;
  void OnDestroy() override;

 protected:
  std::shared_ptr<Buff> ZoneBuff() const override { return lovelyCatDebuff; }
};

class SmokeShell : public BuffGivingZone {
  VESTREL_OBJECT(SmokeShell, BuffGivingZone)
 public:
  static constexpr float DURATION = 6.0f;
  std::shared_ptr<SmokeShellDebuff> smokeShellDebuff;
  void Initialize(UnitBehaviour* caster) override;
  void OnDestroy() override;

 protected:
  std::shared_ptr<Buff> ZoneBuff() const override { return smokeShellDebuff; }
};

class WebTrap : public BuffGivingZone {
  VESTREL_OBJECT(WebTrap, BuffGivingZone)
 public:
  std::shared_ptr<SpiderWeb> spiderWeb;
  void Initialize(UnitBehaviour* caster) override;
  void OnDestroy() override;

 protected:
  std::shared_ptr<Buff> ZoneBuff() const override { return spiderWeb; }
};

class VictoryFlag : public AOEBehaviour {
  VESTREL_OBJECT(VictoryFlag, AOEBehaviour)
 public:
  std::shared_ptr<VictoryFlagBuff> victoryFlagBuff;
  // Every unit that ever got the buff from this flag.
  std::vector<engine::Ref<UnitBehaviour>> alreadyAffectedUnits;
  engine::Ref<engine::SpriteRenderer> seam;
  engine::Ref<engine::SpriteRenderer> flag;
  float positionY = 0;
  int sortOrder = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

}  // namespace Vestrel
