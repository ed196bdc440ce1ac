// The numbers the maids' skills are made of: constants a + b × L, per-level shares, the whole
// ultimate multiple of Rovezod, the close range of Lasa, the shares of Syrinx, and where summons
// are placed at either facing.

#include "data/StatMethods.h"
#include "roster/maids/AkinaBehaviour.h"
#include "roster/maids/FortunaBehaviour.h"
#include "roster/maids/KotlinBehaviour.h"
#include "roster/maids/LasaBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/RovezodBehaviour.h"
#include "roster/maids/SyrinxBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

class MaidNumbers : public RosterWorld {
 protected:
  BattleNumber BaseHP(const char* unitKey, uint32_t level) {
    engine::Result<Unit*> unit = LoadedData::unitBundle->LoadAsset<Unit>(unitKey);
    EXPECT_TRUE(unit.ok());
    return StatMethods::CalculateRunTimeStat(unit.value()->initialStat.get(), level).value().hp;
  }
};

TEST(MaidKitNumbers, ConstantsAndAmountsInSinglePrecision) {
  // Level 0 gives a; b × L is rounded to a float before a is added.
  EXPECT_EQ(MaidKit::Constant(1.1f, 0.01f, 0), 1.1f);
  EXPECT_EQ(MaidKit::Constant(1.2f, 0.02f, 10), 1.2f + 0.2f);
  EXPECT_EQ(MaidKit::Amount(1.5f, 101), 151);  // 151.5 truncated
  EXPECT_EQ(MaidKit::Amount(0.5f, -3), -1);    // toward zero
  EXPECT_EQ(MaidKit::Amount(1.1f, 0), 0);
  // Rovezod's ultimate is a whole multiple: trunc(4 + 0.4 × UL).
  const BattleNumber multiples[] = {4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8};
  for (uint32_t level = 0; level <= 10; ++level)
    EXPECT_EQ(RovezodBehaviour::UltimateConstant(level), multiples[level]) << "UL " << level;
  // Nero's agility 1000 at PL 5 becomes 1150; Akina's attack at PL 10 rises by 30 %.
  EXPECT_EQ(MaidKit::LevelShare(1000, NeroBehaviour::PASSIVE_SHARE, 5), 150);
  EXPECT_EQ(MaidKit::LevelShare(1000, AkinaBehaviour::PASSIVE_SHARE, 10), 300);
  EXPECT_EQ(MaidKit::LevelShare(1000, AkinaBehaviour::PASSIVE_SHARE, 0), 0);
  // Lasa with attack range 10 strikes with "Attack2" up to a squared distance of about 10.89.
  EXPECT_NEAR(LasaBehaviour::CloseRangeSquare(10), 10.89f, 1e-4f);
  EXPECT_LT(LasaBehaviour::CloseRangeSquare(10), 3.31f * 3.31f);
}

TEST_F(MaidNumbers, PassivesAtTheirLevels) {
  auto* akina = SpawnSample<AkinaBehaviour>("Akina", true, -4, 0, {.level = 10, .passive = 10});
  auto* nero = SpawnSample<NeroBehaviour>("Nero", true, -4, 2, {.level = 10, .passive = 5});
  auto* syrinx = SpawnSample<SyrinxBehaviour>("Syrinx", true, -4, -2, {.level = 10, .passive = 10});
  auto* fortuna = SpawnSample<FortunaBehaviour>("Fortuna", true, -6, 0, {.passive = 10});
  ASSERT_TRUE(akina && nero && syrinx && fortuna);

  const BattleNumber atk = akina->runtimeStat.attackPower;
  EXPECT_EQ(akina->fieldStat.attackPower,
            atk + ToBattleNumber(static_cast<float>(atk) * 0.03f * 10.0f));
  EXPECT_NEAR(static_cast<double>(akina->fieldStat.attackPower), atk * 1.3, 1.0);
  EXPECT_EQ(nero->fieldStat.agility,
            nero->runtimeStat.agility + MaidKit::LevelShare(nero->runtimeStat.agility, 0.03f, 5));
  // Her ghost trail is found at her set-up and off until her dash.
  ASSERT_TRUE(nero->skeletonGhost);
  EXPECT_FALSE(nero->skeletonGhost->ghostingEnabled);

  // Syrinx at PL 10 starts full at 1.4 times the full HP of her level.
  const BattleNumber base = BaseHP("MAID_SYRINX", 10);
  EXPECT_EQ(syrinx->runtimeStat.hp, base + MaidKit::Amount(0.4f, base));
  EXPECT_EQ(syrinx->fieldStat.hp, syrinx->runtimeStat.hp);
  // With a doll and a golem alive she takes a third of each hit.
  const BattleNumber whole = syrinx->CalculateDamage(300, 0, false);
  syrinx->replicaCount = 2;
  EXPECT_EQ(syrinx->CalculateDamage(300, 0, false), MaidKit::Amount(1.0f / 3.0f, whole));
  EXPECT_EQ(syrinx->CalculateDamage(300, 0, true), MaidKit::Amount(1.0f / 3.0f, 2 * whole));

  // Fortuna at PL 10: 1.4 times the framework's critical chance.
  const float base_rate = AttackingUnitBehaviour::CriticalRate(fortuna->fieldStat.dexterity);
  auto random = std::make_unique<ScriptedRandom>(
      std::vector<float>{base_rate * 1.3f, base_rate * 1.45f, base_rate * 0.5f});
  engine::Random::SetSource(std::move(random));
  EXPECT_TRUE(fortuna->IsCritical());
  EXPECT_FALSE(fortuna->IsCritical());
  EXPECT_TRUE(fortuna->IsCritical());
}

TEST_F(MaidNumbers, SummonsArePlacedByOffsetTimesFacing) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    auto* kotlin = SpawnSample<KotlinBehaviour>("Kotlin", true, 2, 1);
    auto* lasa = SpawnSample<LasaBehaviour>("Lasa", true, -2, -1);
    ASSERT_TRUE(kotlin && lasa);
    Face(*kotlin, facing);
    Face(*lasa, facing);
    kotlin->OnAnimationSkill();
    const std::vector<KotlinTurretBehaviour*> turrets = MadeUnder<KotlinTurretBehaviour>(true);
    ASSERT_FALSE(turrets.empty());
    const engine::Vector3 turret = turrets.back()->transform()->position();
    EXPECT_FLOAT_EQ(turret.x, 2 - 3 * facing);
    EXPECT_FLOAT_EQ(turret.y, 1);

    PressUltimate(lasa);
    harness->RunUntil([&] { return CountLines("Ultimate") > 0; }, 600);
    const std::vector<LasaSoldierBehaviour*> soldiers = MadeUnder<LasaSoldierBehaviour>(true);
    ASSERT_EQ(soldiers.size(), 4u);
    const float offsets[4][2] = {{-3, -1}, {-3, 1}, {-5, 3}, {-5, -3}};
    for (size_t i = 0; i < 4; ++i) {
      const engine::Vector3 at = soldiers[i]->transform()->position();
      EXPECT_FLOAT_EQ(at.x, -2 + offsets[i][0] * facing) << i;
      EXPECT_FLOAT_EQ(at.y, -1 + offsets[i][1] * facing) << i;
    }
    // A soldier strikes with trunc((0.5 + 0.05 × UL) × Lasa's ATK) and her close range.
    EXPECT_EQ(soldiers[0]->fieldStat.attackPower,
              MaidKit::Amount(0.55f, lasa->fieldStat.attackPower));
    EXPECT_EQ(soldiers[0]->passiveRadiusSquare, lasa->passiveRadiusSquare);
    for (engine::GameObject* side : {myUnits, enemyUnits})
      for (int i = side->transform()->childCount() - 1; i >= 0; --i)
        engine::Destroy(side->transform()->GetChild(i)->gameObject());
    harness->Step();
    log.clear();
  }
}

}  // namespace
