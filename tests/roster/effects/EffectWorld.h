#pragma once
// The battle test world with maids, for the skill-effect kinds: a casting maid with chosen skill
// levels and still units to hold buffs, stand in zones and take crowd control.

#include <memory>
#include <string>

#include "battle/framework/AOEBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/MaidTestWorld.h"

class EffectWorld : public MaidTestWorld {
 protected:
  // Every later roll answers `value` (0: every attack lands; 0.99: one of a low chance misses).
  void Roll(float value) {
    if (!fixed) {
      auto source = std::make_unique<FixedRandom>();
      fixed = source.get();
      engine::Random::SetSource(std::move(source));
    }
    fixed->roll = value;
  }
  FixedRandom* fixed = nullptr;

  // A maid who casts and does nothing else.
  MaidBehaviour* Caster(uint32_t skillLevel = 1, bool mySide = true, uint32_t level = 1) {
    MaidSpec spec;
    spec.mySide = mySide;
    spec.x = mySide ? -12.0f : 12.0f;
    spec.y = 6;
    spec.level = level;
    MaidBehaviour* maid = SpawnMaid(spec);
    maid->StopAllRoutines();
    maid->SetPassiveLevel(skillLevel);
    maid->SetActiveLevel(skillLevel);
    maid->SetUltimateLevel(skillLevel);
    return maid;
  }
  // A unit that stands still (an enemy unless told).
  TestFighter* Holder(float x = 0, float y = 0, bool mySide = false) {
    auto* unit = SpawnUnit<TestFighter>("TestNurse", mySide, x, y);
    unit->StopAllRoutines();
    return unit;
  }
  // A zone of the unit bundle at (x, y), not yet set up.
  template <typename Zone>
  Zone* PlaceZone(const std::string& name, float x, float y) {
    engine::GameObject* original = LoadedData::FindCharacterComeout(name);
    EXPECT_NE(original, nullptr) << name;
    if (!original) return nullptr;
    engine::GameObject* copy =
        engine::Instantiate(*original, engine::Vector3{x, y, 0}, engine::Quaternion{});
    return copy->GetComponent<Zone>();
  }
  void MoveTo(UnitBehaviour* unit, float x, float y) {
    unit->transform()->SetPosition(engine::Vector3{x, y, 0});
  }
  void Kill(UnitBehaviour* unit) { unit->GetTrueDamage(nullptr, 100000000); }
  // The battle clock of each line `what` under `who`, from `from` on.
  std::vector<float> TimesOf(int32_t who, const std::string& prefix, float from = 0) const {
    std::vector<float> times;
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].who == who && log[i].what.rfind(prefix, 0) == 0)
        times.push_back(logTimes[i] - from);
    return times;
  }
};
