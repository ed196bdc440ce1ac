#pragma once
// The maids of the roster in a headless battle: the maid test world plus the sample maids and
// summons of the unit bundle, made with chosen levels and skill levels, and test nurses (a
// fighting unit of the fixtures) to fight them.

#include <map>
#include <string>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/NurseBehaviour.h"
#include "battle/framework/Summoner.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"
#include "tests/battle/framework/MaidTestWorld.h"

class RosterWorld : public MaidTestWorld {
 protected:
  void SetUp() override {
    MaidTestWorld::SetUp();
    engine::Result<engine::AssetArchiveWriter> packed =
        engine::ContentPacker::Pack(std::string(VESTREL_FIXTURES_DIR) + "/roster/maids",
                                    engine::ContentPacker::Mode::Bundle, "rosterfixtures");
    ASSERT_TRUE(packed.ok()) << packed.errorMessage();
    engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
    ASSERT_TRUE(bytes.ok());
    engine::Result<engine::AssetBundle*> bundle =
        engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), "rosterfixtures");
    ASSERT_TRUE(bundle.ok()) << bundle.errorMessage();
    StageManager::currentPhaseUnitLevel = 5;
  }
  void TearDown() override {
    StageManager::currentPhaseUnitLevel = 1;
    MaidTestWorld::TearDown();
  }

  // An enemy of the test waves (a nurse with the sample definition NURSE_E2 at level 5).
  NurseBehaviour* SpawnStriker(float x, float y) {
    engine::AssetBundle* bundle = engine::AssetBundle::Find("rosterfixtures");
    engine::Result<engine::GameObject*> original =
        bundle ? bundle->LoadAsset<engine::GameObject>("TestStriker")
               : engine::Result<engine::GameObject*>(engine::Error{"no fixtures"});
    EXPECT_TRUE(original.ok());
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original.value(), engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, enemyUnits->transform());
    copy->transform()->SetParent(enemyUnits->transform());
    return copy->GetComponent<NurseBehaviour>();
  }

  struct Levels {
    uint32_t level = 1;
    uint32_t passive = 1;
    uint32_t active = 1;
    uint32_t ultimate = 1;
  };

  engine::GameObject* SampleTemplate(const std::string& name) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    EXPECT_TRUE(found.ok()) << name << ": " << found.errorMessage();
    return found ? found.value() : nullptr;
  }

  // A sample maid (template `name`) with the given levels, of either side.
  template <typename T>
  T* SpawnSample(const std::string& name, bool mySide, float x, float y, Levels levels = {}) {
    engine::GameObject* original = SampleTemplate(name);
    if (!original) return nullptr;
    if (auto* data = original->GetComponent<BattleInstantiationData>()) {
      data->level = levels.level;
      data->passiveLevel = levels.passive;
      data->activeLevel = levels.active;
      data->ultimateLevel = levels.ultimate;
      data->chips.clear();
      data->skinName.clear();
    }
    engine::GameObject* parent = mySide ? myUnits : enemyUnits;
    engine::GameObject* copy = engine::Instantiate(*original, engine::Vector3{x, y, 0},
                                                   engine::Quaternion{}, parent->transform());
    T* maid = copy->GetComponent<T>();
    EXPECT_NE(maid, nullptr) << name;
    return maid;
  }

  TestFighter* SpawnNurse(float x, float y, bool mySide = false) {
    return SpawnUnit<TestFighter>("TestNurse", mySide, x, y);
  }

  // Turns the unit's figure to face +1 or -1.
  static void Face(UnitBehaviour& unit, float facing) {
    if (engine::SkeletonAnimation* figure = unit.skeleton.Get()) figure->skeleton().scaleX = facing;
  }

  // Presses the maid's ultimate through her button (made here when she has none).
  void PressUltimate(MaidBehaviour* maid) {
    MaidButtonBehaviour* button = maid->maidButton.Get();
    if (!button) button = MakeButton(maid);
    ASSERT_NE(button, nullptr);
    maid->ChargeMP(1000);
    harness->Step();
    ASSERT_TRUE(button->ultimateButtonButton->Click());
  }

  // Every unit of a side of the given class.
  template <typename T>
  std::vector<T*> UnitsOf(bool mySide) {
    std::vector<T*> found;
    for (const engine::Ref<UnitBehaviour>& ref : mySide ? party->myUnits : party->enemyUnits)
      if (auto* unit = dynamic_cast<T*>(ref.Get())) found.push_back(unit);
    return found;
  }
  // Every object of the class under a side's container, dead ones included.
  template <typename T>
  std::vector<T*> MadeUnder(bool mySide) {
    std::vector<T*> found;
    engine::GameObject* parent = mySide ? myUnits : enemyUnits;
    engine::Transform* side = parent->transform();
    for (int i = 0; i < side->childCount(); ++i)
      if (auto* unit = side->GetChild(i)->gameObject()->GetComponent<T>()) found.push_back(unit);
    return found;
  }
};
