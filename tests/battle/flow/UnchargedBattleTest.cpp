// The battles that cost nothing: the intro battle (its scene, squad at level 10 on the default
// slots, the start one frame after the first without input, the result panel and the way on to
// "SetMasterName", the intro's way in) and the developer's test battle (levels of the carrier,
// the start right after the data load, the restart from the result screen).

#include <gtest/gtest.h>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/StageManager.h"
#include "battle/flow/UnchargedBattles.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/NurseBehaviour.h"
#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::DummyStageManager;
using Vestrel::IntroBattleStageManager;
using Vestrel::MaidBehaviour;
using Vestrel::Client::MyInfo;

// Runs the intro battle and the test battle from their own scenes and checks that they start
// without input, cost no command power in the intro's case, and lead on to the right place. Open
// loads a scene and returns its manager, Squad reads the maids placed in it, and ClearTheField
// brings the battle to a verdict so that the back button can be clicked. Progress is then followed
// through the active scene's name or a newly created manager.
class UnchargedBattles : public BattleFlowWorld {
 protected:
  // Loads the scene at once and looks up its manager. A failed load is recorded as a failure and
  // gives null, which the callers check before they go on.
  template <typename Manager>
  Manager* Open(const char* scene) {
    engine::Result<void> loaded = engine::SceneManager::LoadSceneNow(scene);
    EXPECT_TRUE(loaded.ok()) << loaded.errorMessage();
    return loaded ? engine::FindObjectOfType<Manager>() : nullptr;
  }
  // Collects the maids in child order, so index i in the result can be compared with spawn slot i
  // or the i-th expected level. Children without a MaidBehaviour are skipped.
  std::vector<MaidBehaviour*> Squad() {
    std::vector<MaidBehaviour*> maids;
    engine::Transform* side = engine::GameObject::Find("MyUnits")->transform();
    for (int i = 0; i < side->childCount(); ++i)
      if (auto* maid = side->GetChild(i)->gameObject()->GetComponent<MaidBehaviour>())
        maids.push_back(maid);
    return maids;
  }
  // Kills the enemies anew at each check until there is a verdict. A loss ends it too, so a test
  // that needs a win must check wins itself.
  void ClearTheField() {
    ASSERT_TRUE(StepUntil(
        [&] {
          for (auto* enemy : engine::FindObjectsOfType<Vestrel::NurseBehaviour>())
            if (enemy->isAlive) enemy->GetTrueDamage(nullptr, 1000000);
          return wins + losses > 0;
        },
        60 * 90));
  }
  std::string scene() const { return engine::SceneManager::activeSceneName(); }
};

TEST_F(UnchargedBattles, TheIntroStartsByItselfAndLeadsOnToTheMasterName) {
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  IntroBattleStageManager* manager = Open<IntroBattleStageManager>("IntroBattle");
  ASSERT_NE(manager, nullptr);
  const std::vector<MaidBehaviour*> squad = Squad();
  ASSERT_EQ(squad.size(), 3u);
  for (size_t i = 0; i < squad.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(squad[i]->instantiationData);
    EXPECT_EQ(squad[i]->instantiationData->level, 10u);
    EXPECT_EQ(squad[i]->instantiationData->activeLevel, 1u);
    EXPECT_TRUE(squad[i]->instantiationData->chips.empty());
    const engine::Vector3 at = squad[i]->transform()->localPosition();
    // The slot is compared by x and y only; depth is left open.
    const engine::Vector3 slot = manager->GetMaidSpawnPosition(i, false);
    EXPECT_FLOAT_EQ(at.x, slot.x);
    EXPECT_FLOAT_EQ(at.y, slot.y);
  }
  // No input: the first frame runs the start steps, the next one starts the battle.
  StepFrames(1);
  EXPECT_FALSE(manager->battleStarted());
  StepFrames(1);
  EXPECT_TRUE(manager->battleStarted());
  ASSERT_TRUE(manager->greenArea);
  EXPECT_FALSE(manager->greenArea->activeSelf());
  ClearTheField();
  EXPECT_EQ(wins, 1);
  ASSERT_TRUE(manager->resultPanel);
  EXPECT_TRUE(manager->resultPanel->activeSelf());
  // Leaves time for a mistaken end call to change the wallet before the cost is checked.
  StepFrames(30);
  EXPECT_EQ(MyInfo::Wallet->CommandPower, commandPower);  // no start or end call, no cost
  engine::GameObject* back = engine::GameObject::Find("BattleResultCanvas/Result/Panel/BackButton");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(WaitUntil([&] { return scene() == "SetMasterName"; }, 10));
}

TEST_F(UnchargedBattles, TheIntroOpensTheIntroBattleWhenItsAnimationEnds) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Intro").ok());
  EXPECT_TRUE(WaitUntil([&] { return scene() == "IntroBattle"; }, 30));
}

TEST_F(UnchargedBattles, TheTestBattleStartsOnceItsDataIsLoadedAndRestartsFromItsResult) {
  DummyStageManager* manager = Open<DummyStageManager>("TestBattle");
  ASSERT_NE(manager, nullptr);
  // The start depends on the data load, which takes a varying number of frames, so this polls
  // instead of counting frames.
  ASSERT_TRUE(WaitUntil([&] { return manager->battleStarted(); }, 30));
  ASSERT_TRUE(manager->slider);
  EXPECT_FALSE(manager->slider->gameObject()->activeSelf());
  const std::vector<MaidBehaviour*> squad = Squad();
  ASSERT_EQ(squad.size(), 3u);
  // The levels follow the squad's order: the first maid is at 20, the last at 10.
  const uint32_t levels[] = {20, 15, 10};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(squad[i]->instantiationData->level, levels[i]) << i;
  ClearTheField();
  engine::GameObject* back = engine::GameObject::Find("BattleResultCanvas/Result/Panel/BackButton");
  ASSERT_NE(back, nullptr);
  StepFrames(2);
  ASSERT_TRUE(back->GetComponent<engine::Button>()->Click());
  // After the restart the old manager is gone, so its pointer is compared but no longer followed.
  // Having no manager at all for a moment would also satisfy this, which is why the new one is
  // looked up and checked for null next.
  ASSERT_TRUE(
      WaitUntil([&] { return engine::FindObjectOfType<DummyStageManager>() != manager; }, 10));
  auto* again = engine::FindObjectOfType<DummyStageManager>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return again->battleStarted(); }, 30));
}

}  // namespace
}  // namespace flowtest
