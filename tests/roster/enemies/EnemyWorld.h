#pragma once
// What the enemy tests share over a battle test world: sample enemies of level 1 made as a wave
// makes them, or entered and stopped so that a test calls their skills by hand; a unit killed
// outright; and a random source of one answer.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/flow/StageManager.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"

template <typename World = BattleTestWorld>
class EnemyWorld : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    Vestrel::StageManager::currentPhaseUnitLevel = 1;
  }

  // A copy of the sample enemy `name` at (x, y) as a wave spawns it (put back under
  // "EnemyUnits"); its T, or null.
  template <typename T>
  T* SpawnEnemy(const std::string& name, float x, float y) {
    engine::GameObject* original = Vestrel::LoadedData::FindCharacterComeout(name);
    EXPECT_NE(original, nullptr) << name;
    if (!original) return nullptr;
    engine::GameObject* go = engine::Instantiate(
        *original, engine::Vector3{x, y, 0}, engine::Quaternion{}, this->enemyUnits->transform());
    go->transform()->SetParent(this->enemyUnits->transform());
    return go->GetComponent<T>();
  }

  // SpawnEnemy, entered and registered, then stopped (its skills are called by hand).
  template <typename T>
  T* Still(const std::string& name, float x, float y) {
    T* unit = SpawnEnemy<T>(name, x, y);
    EXPECT_NE(unit, nullptr) << name;
    if (!unit) return nullptr;
    EXPECT_TRUE(this->harness->RunUntil([&] { return unit->isRegistered; }, 120));
    unit->StopAllRoutines();
    return unit;
  }

  static void Kill(Vestrel::UnitBehaviour* unit) { unit->GetTrueDamage(nullptr, 100000000); }

  // Every later roll answers `roll` (a new FixedRandom as the random source).
  static FixedRandom* FixRandom(float roll) {
    auto source = std::make_unique<FixedRandom>(roll);
    FixedRandom* fixed = source.get();
    engine::Random::SetSource(std::move(source));
    return fixed;
  }
};
