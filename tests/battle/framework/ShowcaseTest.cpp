// Showcase actors and the small unit helpers: the actresses' sequences and timing, the mirror of
// enemy figures, their effects at the fixed target point, the death actress, the state hook that
// removes a unit, the controller assigner and the idle starter.

#include "battle/framework/ShowcaseActors.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "battle/framework/UnitHelpers.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneFile.h"
#include "tests/battle/framework/BattleTestWorld.h"

namespace {

// Builds actresses by hand from the loaded unit bundle. Stage makes the object, Actress switches
// it off and adds the component, and the test fills in further fields before switching it on.
class Showcase : public BattleTestWorld {
 protected:
  Unit* UnitAsset(const char* name) {
    engine::Result<Unit*> unit = LoadedData::unitBundle->LoadAsset<Unit>(name);
    // A non-fatal expectation, because the fatal form cannot be used in a function that returns a
    // value. A failed load is reported and gives null.
    EXPECT_TRUE(unit.ok()) << unit.errorMessage();
    return unit ? unit.value() : nullptr;
  }
  engine::GameObject* Template(const char* name) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    EXPECT_TRUE(found.ok()) << found.errorMessage();
    return found ? found.value() : nullptr;
  }
  // A figure on the stage: an animator playing the Rovezod controller and a skeletal figure.
  engine::GameObject* Stage(const char* name, float y) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalPosition({-5, y, 0.5f});
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(UnitAnimatorControllers::Find("AnimatorControllers/Rovezod")->Get());
    // The figure sits on a child, which is why the tests look for it with GetComponentInChildren.
    go->CreateChild("Figure")->AddComponent<engine::SkeletonAnimation>();
    return go;
  }
  template <typename T>
  T* Actress(engine::GameObject* go, Unit* unit) {
    // The fields are set before the set-up runs, as a template's would be.
    go->SetActive(false);
    T* actress = go->AddComponent<T>();
    actress->character = unit;
    return actress;
  }
};

TEST_F(Showcase, BossActressPlaysMirroredAndEndsOnDieAfter21Seconds) {
  engine::GameObject* go = Stage("Boss", 2);
  auto* actress = Actress<BossActress>(go, UnitAsset("NURSE_E2"));
  go->SetActive(true);
  harness->Step();
  // The target takes y 2 and z 0.5 from the stage position, while x is 10 although the actress
  // stands at -5.
  EXPECT_EQ(actress->missileTarget, (engine::Vector3{10, 2, 0.5f}));
  EXPECT_EQ(go->GetComponentInChildren<engine::SkeletonAnimation>()->skeleton().scaleX, -1);
  auto state = [&] { return actress->animator->currentStateName(); };
  harness->RunFor(1.05f);
  EXPECT_EQ(state(), "Attack");
  harness->RunFor(4.0f);
  EXPECT_EQ(state(), "Skill");
  harness->RunFor(12.0f);
  EXPECT_EQ(state(), "Skill4");
  harness->RunFor(3.9f);
  EXPECT_NE(state(), "Die");
  harness->RunFor(0.1f);
  EXPECT_EQ(state(), "Die");
}

// The samples fall at 5.05, 8.9 and 9.05 seconds, so the switch to the ultimate is pinned between
// the last two.
TEST_F(Showcase, MaidActressEndsOnUltimateAfter9SecondsFacingRight) {
  engine::GameObject* go = Stage("Maid", 0);
  auto* actress = Actress<MaidActressBehaviour>(go, UnitAsset("MAID_ROVEZOD"));
  go->SetActive(true);
  harness->Step();
  EXPECT_EQ(go->GetComponentInChildren<engine::SkeletonAnimation>()->skeleton().scaleX, 1);
  harness->RunFor(5.05f);
  EXPECT_EQ(actress->animator->currentStateName(), "Skill");
  harness->RunFor(3.85f);
  EXPECT_NE(actress->animator->currentStateName(), "Ultimate");
  harness->RunFor(0.15f);
  EXPECT_EQ(actress->animator->currentStateName(), "Ultimate");
}

TEST_F(Showcase, SkillWithoutProjectileShowsFireAndHitEffectsAtTheTargetPoint) {
  engine::GameObject* go = Stage("Maid", 1);
  // A maid whose skill fires no projectile.
  Unit* unit = UnitAsset("MAID_LASA");
  auto* actress = Actress<MaidActressBehaviour>(go, unit);
  actress->skillHitEffect = Template("CommonHeal");
  go->SetActive(true);
  // The test depends on this asset having no skill projectile; with one, the effect would not have
  // to appear at once at the target.
  ASSERT_FALSE(unit->skillMissile);
  const auto before = engine::GameObject::Find("CommonHeal(Clone)");
  // The name must be free beforehand, or the later search could find a leftover copy instead of
  // the new effect.
  EXPECT_EQ(before, nullptr);
  actress->OnAnimationSkill();
  engine::GameObject* hit = engine::GameObject::Find("CommonHeal(Clone)");
  ASSERT_NE(hit, nullptr);
  // The effect stands at the root of the scene, so moving or removing the actress does not carry
  // it along.
  EXPECT_EQ(hit->parent(), nullptr);
  EXPECT_EQ(hit->transform()->position(), actress->missileTarget);
  // The effect also has to clean itself up: it is gone 3.1 seconds after it appeared.
  harness->RunFor(3.1f);
  EXPECT_EQ(engine::GameObject::Find("CommonHeal(Clone)"), nullptr);
}

TEST_F(Showcase, AttackFiresTheUnitsProjectileTowardTheTargetPoint) {
  engine::GameObject* go = Stage("Maid", 1);
  Unit* unit = UnitAsset("MAID_ROVEZOD");
  ASSERT_TRUE(unit->normalMissile);
  auto* actress = Actress<MaidActressBehaviour>(go, unit);
  go->SetActive(true);
  // Instantiated copies carry the template's name with this suffix, so the search cannot return
  // the template itself.
  const std::string name = unit->normalMissile->name() + "(Clone)";
  actress->OnAnimationAttack();
  engine::GameObject* shell = engine::GameObject::Find(name);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->parent(), nullptr);
  const float startX = shell->transform()->position().x;
  // The shell starts at the actress's x plus the unit's offset. With the stage at -5 and an offset
  // of 1, for example, that is -4.
  EXPECT_NEAR(startX, go->transform()->position().x + unit->missileOffset.x, 0.01f);
  harness->StepFrames(10);
  EXPECT_GT(shell->transform()->position().x, startX);
}

// The maid's own sequence reaches Skill by about 5 seconds. The last check comes at 6.1 seconds,
// past that point, so a sequence still running would have replaced Die.
TEST_F(Showcase, DeathActressCancelsTheSequenceAndPlaysDie) {
  engine::GameObject* go = Stage("Fallen", 0);
  Actress<MaidActressBehaviour>(go, UnitAsset("MAID_ROVEZOD"));
  go->AddComponent<NurseDeathActress>();
  go->SetActive(true);
  harness->RunFor(0.9f);
  EXPECT_NE(go->GetComponent<engine::Animator>()->currentStateName(), "Die");
  harness->RunFor(0.2f);
  EXPECT_EQ(go->GetComponent<engine::Animator>()->currentStateName(), "Die");
  harness->RunFor(5.0f);
  EXPECT_EQ(go->GetComponent<engine::Animator>()->currentStateName(), "Die");
}

TEST_F(Showcase, StateHookRemovesTheUnitWhenItsStateEnds) {
  // An exit time of 1.0 leaves Die at the end of its half-second clip, and leaving the state is
  // what fires the hook. The first check at 0.3 seconds falls inside the clip, the second at 0.7
  // after it.
  const char* json = R"({"parameters": [], "defaultState": "Die",
    "states": [{"name": "Die", "clip": {"name": "die", "length": 0.5, "loop": false},
                "hooks": [{"type": "DeadcharacterMustBeDisabled"}]},
               {"name": "Gone", "clip": {"name": "gone", "length": 1.0, "loop": true}}],
    "transitions": [{"from": "Die", "to": "Gone", "exitTime": 1.0}]})";
  auto controller = engine::ReadAnimatorController(json, "Dying");
  ASSERT_TRUE(controller.ok()) << controller.errorMessage();
  engine::AnimatorController& c = engine::AnimatorControllerLibrary::Register(
      "AnimatorControllers/Dying", std::move(controller.value()));
  engine::GameObject* go = engine::GameObject::Create("Dying");
  go->AddComponent<engine::Animator>()->SetController(&c);
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
  // and could not be tested.
  engine::Ref<engine::GameObject> ref(go);
  harness->RunFor(0.3f);
  EXPECT_TRUE(ref);
  harness->RunFor(0.4f);
  EXPECT_FALSE(ref);
}

TEST_F(Showcase, AssignerTakesTheControllerOfTheSameNameAndIdleLoops) {
  // This controller shares the short name Rovezod with the real one but is a separate object, so
  // the pointer comparison below can tell whether the assigner swapped it.
  auto copy = engine::ReadAnimatorController(
      R"({"parameters": [], "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}}],
          "transitions": []})",
      "Rovezod");
  ASSERT_TRUE(copy.ok());
  engine::AnimatorController& stale =
      engine::AnimatorControllerLibrary::Register("Stale/Rovezod", std::move(copy.value()));
  engine::GameObject* go = engine::GameObject::Create("Assigned");
  // The object stays inactive until its components and skeleton data are in place, so set-up finds
  // them complete.
  go->SetActive(false);
  go->AddComponent<engine::Animator>()->SetController(&stale);
  go->AddComponent<AnimatorControllerForceAssigner>();
  auto* figure = go->AddComponent<engine::SkeletonAnimation>();
  engine::Result<engine::SkeletonDataAsset*> data =
      LoadedData::unitBundle->LoadAsset<engine::SkeletonDataAsset>("Rovezod SkeletonDataAsset");
  ASSERT_TRUE(data.ok()) << data.errorMessage();
  figure->SetSkeletonData(data.value());
  go->AddComponent<SkeletonAnimator>();
  go->SetActive(true);
  EXPECT_EQ(go->GetComponent<engine::Animator>()->controller(),
            UnitAnimatorControllers::Find("AnimatorControllers/Rovezod")->Get());
  // The idle track is looked for after one step, not directly after activation.
  harness->Step();
  ASSERT_NE(figure->GetCurrent(0), nullptr);
  EXPECT_EQ(figure->GetCurrent(0)->animationName(), "idle");
}

TEST_F(Showcase, TheShowcaseSceneRunsBothActresses) {
  // The scene files are installed before the scene is loaded by name, and one step runs before its
  // actors are looked up.
  engine::SceneFile::Install();
  engine::SceneManager::LoadScene("Showcase");
  harness->Step();
  engine::GameObject* maid = engine::GameObject::Find("MaidActress");
  engine::GameObject* boss = engine::GameObject::Find("BossActress");
  ASSERT_NE(maid, nullptr);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(maid->GetComponent<MaidActressBehaviour>(), nullptr);
  ASSERT_NE(boss->GetComponent<BossActress>(), nullptr);
  // Both actresses share one clock: 9.2 seconds is just past the maid's end at 9, and the further
  // 12 bring it to 21.2, just past the boss's end at 21.
  harness->RunFor(9.2f);
  EXPECT_EQ(maid->GetComponent<engine::Animator>()->currentStateName(), "Ultimate");
  harness->RunFor(12.0f);
  EXPECT_EQ(boss->GetComponent<engine::Animator>()->currentStateName(), "Die");
}

}  // namespace
