// The battle's sample content: the shared effect, bar and number templates, the heal clips and an
// animator controller for every unit load, with the states, trigger and events the units use;
// every fighter's template shows a figure that looks the way the unit turns.

#include <gtest/gtest.h>

#include "battle/framework/RefereeBehaviour.h"
#include "battle/framework/TowerBehaviour.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "battle/framework/UnitBehaviour.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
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

// Maids, summons, enemies and bosses: each copy shows its figure (skeleton data), and the figure
// looks to the side the unit turns to, whichever way its art is drawn. (Towers and the referee
// have no figure.)
TEST_F(BattleContent, EveryFighterShowsAFigureLookingWhereItTurns) {
  engine::Result<std::vector<engine::GameObject*>> templates =
      LoadedData::unitBundle->LoadAllAssets<engine::GameObject>();
  ASSERT_TRUE(templates.ok()) << templates.errorMessage();
  int fighters = 0;
  for (engine::GameObject* original : templates.value()) {
    const UnitBehaviour* kind = original->GetComponent<UnitBehaviour>();
    if (!kind || dynamic_cast<const TowerBehaviour*>(kind) ||
        dynamic_cast<const RefereeBehaviour*>(kind))
      continue;
    SCOPED_TRACE(original->name());
    ++fighters;
    engine::GameObject* copy =
        engine::Instantiate(*original, engine::Vector3{0, 0, 0}, engine::Quaternion{},
                            (kind->faction ? myUnits : enemyUnits)->transform());
    auto* unit = copy->GetComponent<UnitBehaviour>();
    ASSERT_NE(unit, nullptr);
    engine::SkeletonAnimation* figure = unit->skeleton.Get();
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->skeletonDataAsset(), nullptr) << "a figure without data draws nothing";
    unit->LookAt(5);
    EXPECT_EQ(figure->facing(), 1) << "turned to the right";
    unit->LookAt(-5);
    EXPECT_EQ(figure->facing(), -1) << "turned to the left";
    engine::Destroy(copy);
  }
  EXPECT_GT(fighters, 70);
}

}  // namespace
