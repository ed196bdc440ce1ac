// A scripted fight with real projectiles on a fixed clock and a fixed random source: two ranged
// sample maids shooting their pooled arcs, a ricochet over two enemies, a damaging area and an
// intercepted shot, against three enemies. Its log is compared line by line with a golden file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "battle/flow/BattleLogger.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

class ProjectileFight : public BattleTestWorld {
 protected:
  template <typename T = MissileBehaviour>
  T* Projectile(const std::string& name, UnitBehaviour* owner) {
    engine::GameObject* go = engine::Instantiate(*Template(name), owner->transform());
    go->transform()->SetLocalPosition({0.4f, 0.9f, 0});
    return go->GetComponent<T>();
  }
};

// Instance ids are written as the units' names, so the log reads the same on every run; set
// VESTREL_UPDATE_GOLDEN=1 to write the file anew after a deliberate change and read the
// difference before committing it.
TEST_F(ProjectileFight, ScriptedProjectileFightGivesTheGoldenLog) {
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{}, 2027));
  auto* left = SpawnUnit<TestFighter>("TestRovezod", true, -6, 1);
  auto* right = SpawnUnit<TestFighter>("TestRovezod", true, -6, -2);
  auto* brute = SpawnUnit<TestFighter>("TestNurse", false, 6, 1);
  auto* minion = SpawnUnit<TestFighter>("TestNurse", false, 6, -2);
  auto* runner = SpawnUnit<TestFighter>("TestNurse", false, 8, 3);
  ASSERT_TRUE(left && right && brute && minion && runner);
  std::map<int32_t, std::string> names{{left->InstanceID(), "left"},
                                       {right->InstanceID(), "right"},
                                       {brute->InstanceID(), "brute"},
                                       {minion->InstanceID(), "minion"},
                                       {runner->InstanceID(), "runner"},
                                       {BattleLogger::aoeCode, "area"},
                                       {0, "none"}};
  party->OnLastPhase();

  harness->RunFor(2);
  // A ricochet over the brute and the minion: four hops, the shooter told once.
  auto* rico = Projectile<RicochetMissileBehaviour>("TestRicochet", left);
  left->StartRoutine(rico->FireRico(left, {brute, minion}, 4, 60, 0));
  harness->RunFor(0.5f);
  // An area on the enemies' way, hurting every enemy in it each second.
  engine::GameObject* placed =
      engine::Instantiate(*Template("TestArea"), engine::Vector3{1, 0, 0}, engine::Quaternion{});
  auto* area = placed->GetComponent<CountingArea>();
  area->damage = 25;
  area->Initialize(right);
  harness->RunFor(0.5f);
  // A shell of the right maid, caught in flight as an enemy's shield would.
  MissileBehaviour* caught = Projectile("TestArc", right);
  right->StartRoutine(caught->Fire(right, runner, 5000, 0));
  harness->StepFrames(10);
  caught->Destroyed();
  ASSERT_TRUE(harness->RunUntil([&] { return wins + losses > 0; }, 60 * 90));

  const std::string text = LogText(names);
  ExpectGolden(text, "ProjectileFight.log");
  EXPECT_EQ(wins, 1);
  // What the fight must show, whatever the numbers: the area listed and hurt enemies, and the
  // caught shell (5000 attack) hurt nobody.
  const std::string all = text;
  EXPECT_NE(all.find("\tAOEd TestArea(Clone)\n"), std::string::npos);
  EXPECT_NE(all.find("\tHit 25 By right False\n"), std::string::npos);
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    const size_t hit = line.find("\tHit ");
    if (hit == std::string::npos || line.find(" By right") == std::string::npos) continue;
    EXPECT_LT(std::stoll(line.substr(hit + 5)), 1000) << line;
  }
}

}  // namespace
