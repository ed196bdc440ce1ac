// The battle's sample content: the shared effect, bar and number templates, the heal clips and an
// animator controller for every unit load, with the states, trigger and events the units use.

#include <gtest/gtest.h>

#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

class BattleContent : public BattleTestWorld {};

TEST_F(BattleContent, SharedTemplatesAndClipsLoad) {
  for (const char* name : {"MaidHPbarCanvas", "NurseHPbarCanvas", "DamageCanvas",
                           "CriticalDamageCanvas", "CommonHit", "CommonHeal", "Death"}) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    EXPECT_TRUE(found.ok()) << name << ": " << found.errorMessage();
  }
  for (const char* name : {"commonHeal1", "commonHeal2", "commonHeal3", "commonHeal4"})
    EXPECT_TRUE(LoadedData::unitBundle->LoadAsset<engine::AudioClip>(name).ok()) << name;
}

TEST_F(BattleContent, EveryUnitHasItsAnimatorController) {
  engine::Result<std::vector<Unit*>> units = LoadedData::unitBundle->LoadAllAssets<Unit>();
  ASSERT_TRUE(units.ok()) << units.errorMessage();
  ASSERT_GT(units.value().size(), 50u);
  for (const Unit* unit : units.value()) {
    const std::string path = UnitAnimatorControllers::PathFor(unit->unitKey);
    auto controller = UnitAnimatorControllers::Find(path);
    ASSERT_TRUE(controller.ok()) << unit->unitKey << ": " << controller.errorMessage();
    const engine::AnimatorController& c = *controller.value();
    for (const char* state :
         {"Idle", "Run", "Attack", "Skill", "Skill2", "Skill3", "Skill4", "Ultimate", "Die"})
      EXPECT_GE(c.FindState(state), 0) << path << " " << state;
    EXPECT_GE(c.FindParameter("hit"), 0) << path;
  }
}

}  // namespace
