// The buff and crowd-control kinds' numbers, the exactness of their stored changes in any order
// of application and end, and the end of every buff at its holder's death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "roster/effects/Auras.h"
#include "roster/effects/ControlZones.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/effects/ZoneBuffs.h"
#include "tests/roster/effects/EffectWorld.h"

using namespace Vestrel;

namespace {

class BuffKinds : public EffectWorld {};

// Formats with six significant digits and no trailing zeros, so 8 gives "8" and 0.5 gives "0.5". A
// stat left with a visible fraction therefore fails the text comparison.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

TEST_F(BuffKinds, TheNumbersOfTheKinds) {
  // A case's work sits in a function, so building the table runs nothing; the loop at the end runs
  // each case under its own trace.
  struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* expected;
  };
  const Case cases[] = {
      {"FrostAura L1 on agility 8: 0.96 truncates to 0, both lines",
       [&] {
         // Level 1 takes 12 %, and 12 % of 8 is 0.96, which becomes a change of 0. The buff must
         // still log its start and its end, although the agility stays 8 throughout.
         MaidBehaviour* yuki = Caster(1);
         TestFighter* unit = Holder();
         unit->fieldStat.agility = 8;
         unit->AddBuff(std::make_shared<FrostAura>(yuki));
         const std::string under = Number(unit->fieldStat.agility);
         // The aura ends with its caster, so her death produces the second line. Were it missing,
         // at(1) would throw and fail the test.
         Kill(yuki);
         const std::vector<std::string> lines = LinesOf(unit->InstanceID());
         return under + " " + Number(unit->fieldStat.agility) + " " + lines.at(0) + "|" +
                lines.at(1);
       },
       "8 8 Buff On Frost Aura|Buff Off Frost Aura"},
      {"AromaTherapy L1: defense 100 and attack 50 for 4 s",
       [&] {
         // The changes are whole numbers: 33 comes off 100 and 16 off 50, with the fraction
         // dropped, leaving 67 and 34.
         TestFighter* unit = Holder();
         unit->fieldStat.defense = 100;
         unit->fieldStat.attackPower = 50;
         unit->AddBuff(std::make_shared<AromaTherapy>(Caster(1)));
         const std::string during =
             Number(unit->fieldStat.defense) + "/" + Number(unit->fieldStat.attackPower);
         // Samples at 3.9 s and then at 4.1 s bracket the 4 s duration without depending on the
         // exact frame in which it ends.
         harness->RunFor(3.9f);
         const std::string late =
             Number(unit->fieldStat.defense) + "/" + Number(unit->fieldStat.attackPower);
         harness->RunFor(0.2f);
         return during + " " + late + " " + Number(unit->fieldStat.defense) + "/" +
                Number(unit->fieldStat.attackPower);
       },
       "67/34 67/34 100/50"},
      {"ProtectShield L5 from a caster of defense 200 on defense 0; she dies after 1 s",
       [&] {
         // The bonus is taken from the caster's defense, not the holder's: 60 is 30 % of her 200,
         // though the holder has 0. Her death takes the same 60 away again.
         MaidBehaviour* panini = Caster(5);
         panini->fieldStat.defense = 200;
         TestFighter* unit = Holder(0, 0, true);
         unit->fieldStat.defense = 0;
         unit->AddBuff(std::make_shared<ProtectShield>(panini));
         const std::string during = Number(unit->fieldStat.defense);
         harness->RunFor(1);
         Kill(panini);
         return during + " " + Number(unit->fieldStat.defense);
       },
       "60 0"},
      {"HolyLight hit limit at active level 9 and 10",
       [&] {
         // The limit is fixed when the buff is built, so a second HolyLight is made after the
         // level changes.
         MaidBehaviour* seraph = Caster(9);
         const uint32_t nine = HolyLight(seraph).activeConst;
         seraph->SetActiveLevel(10);
         return Number(nine) + " " + Number(HolyLight(seraph).activeConst);
       },
       "1 2"},
      {"YouCannotRunAway L4 on magic attack 10",
       [&] {
         TestFighter* unit = Holder();
         unit->fieldStat.magicAttackPower = 10;
         unit->AddBuff(std::make_shared<YouCannotRunAway>(Caster(4)));
         return Number(unit->fieldStat.magicAttackPower);
       },
       "7"},
      {"FairFight L2 from a level-30 maid on magic defense 50",
       [&] {
         // The maid's own level counts besides the skill level: 1800 is added to the 50.
         MaidBehaviour* nikkie = Caster(2, true, 30);
         TestFighter* unit = Holder(0, 0, true);
         unit->fieldStat.magicDefense = 50;
         unit->AddBuff(std::make_shared<FairFight>(nikkie));
         return Number(unit->fieldStat.magicDefense);
       },
       "1850"},
      {"Freezing at ultimate level 10, MeridianMassage at passive level 1",
       [&] {
         // The level is lowered only after the first duration has been read, because each buff
         // takes its level from the maid at construction.
         MaidBehaviour* maid = Caster(10);
         const float freezing = Freezing(maid).duration;
         maid->SetPassiveLevel(1);
         const float massage = MeridianMassage(maid).duration;
         return Number(freezing) + " " + (massage == 0.6f ? "0.6" : Number(massage));
       },
       "4 0.6"},
      {"SpiderWeb L10 leaves 5 % of the speed",
       [&] {
         // Compared as a ratio, so the case does not depend on the holder's starting speed; three
         // decimals hide float rounding.
         TestFighter* unit = Holder();
         const float speed = unit->character->speed;
         unit->AddBuff(std::make_shared<SpiderWeb>(Caster(10), nullptr));
         char ratio[16];
         std::snprintf(ratio, sizeof ratio, "%.3f", unit->character->speed / speed);
         return std::string(ratio);
       },
       "0.050"},
      {"VictoryFlag drawing order at y 0.5 and -0.5",
       [&] {
         // Both orders fit -100 * y - 1: 0.5 gives -51 and -0.5 gives 49, so the flag lower on the
         // screen is drawn in front. The last number checks that the sprite received the order
         // too.
         MaidBehaviour* lasa = Caster(1);
         VictoryFlag* high = PlaceZone<VictoryFlag>("VictoryFlag", 0, 0.5f);
         VictoryFlag* low = PlaceZone<VictoryFlag>("VictoryFlag", 0, -0.5f);
         high->Initialize(lasa);
         low->Initialize(lasa);
         return Number(high->sortOrder) + " " + Number(low->sortOrder) + " " +
                Number(high->flag->sortingOrder());
       },
       "-51 49 -51"},
  };
  // All cases share one world, so time and messages carry over from one to the next; each case
  // makes its own units. EXPECT lets the remaining cases run after a mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.expected);
  }
}

// The buff is still built, with the level-zero value of 0.1 in place of level 1's 0.12, and the
// message reports the wrong caster.
TEST_F(BuffKinds, ACasterThatIsNoMaidCountsLevelZeroAndSaysSo) {
  TestFighter* notAMaid = Holder(5, 5);
  EXPECT_FLOAT_EQ(FrostAura(notAMaid).passiveConst, 0.1f);
  EXPECT_TRUE(messages->Contains("FrostAura: the caster is not a maid"));
}

// Every stat kind applied and ended in random orders leaves every number where it was.
TEST_F(BuffKinds, AnyOrderOfApplicationAndEndRestoresEveryStat) {
  MaidBehaviour* caster = Caster(5);
  // Gives the kinds that draw on the caster's defense, such as ProtectShield, something to add.
  caster->fieldStat.defense = 40;
  // Factories rather than buffs, because every application needs a fresh object with its own
  // stored change.
  const std::vector<std::function<std::shared_ptr<Buff>()>> kinds = {
      [&] { return std::make_shared<AromaTherapy>(caster); },
      [&] { return std::make_shared<Tuning>(caster); },
      [&] { return std::make_shared<WhiteNoise>(caster); },
      [&] { return std::make_shared<FrostAura>(caster); },
      [&] { return std::make_shared<BigLibrary>(caster); },
      [&] { return std::make_shared<KotlinOverflow>(caster); },
      [&] { return std::make_shared<Placebo>(caster); },
      [&] { return std::make_shared<BabyIsSleeping>(caster); },
      [&] { return std::make_shared<SyntheticMaterialCostume>(caster); },
      [&] { return std::make_shared<YouCannotRunAway>(caster); },
      [&] { return std::make_shared<ProtectShield>(caster); },
      [&] { return std::make_shared<BoostLifePower>(caster); },
      [&] { return std::make_shared<FairFight>(caster); },
      [&] { return std::make_shared<SpiderWeb>(caster, nullptr); },
      [&] { return std::make_shared<SmokeShellDebuff>(caster, nullptr); },
      [&] { return std::make_shared<VictoryFlagBuff>(caster); },
      [&] { return std::make_shared<LovelyCatDebuff>(caster, nullptr); },
      [&] { return std::make_shared<HawkRecon>(caster); },
      [&] { return std::make_shared<HeadWind>(caster); },
  };
  // A fixed seed repeats the same trials on every run, so a failing trial number can be reproduced
  // with the same standard library.
  std::mt19937 random(2024);
  for (int trial = 0; trial < 25; ++trial) {
    SCOPED_TRACE(trial);
    TestFighter* unit = Holder(static_cast<float>(trial % 5), 0, trial % 2 == 0);
    // Uneven values make percentages truncate. Taking 30 % off 77 removes 23 and leaves 54;
    // working the change out again from 54 would give back only 16, so a buff must return the
    // amount it stored.
    unit->fieldStat.magicAttackPower = 77;
    unit->fieldStat.magicDefense = 23;
    unit->fieldStat.attackRange = 3.5f;
    // Copies, taken after the setup above and before the first buff, to compare with at the end.
    const Stat field = unit->fieldStat;
    const Stat full = unit->runtimeStat;
    const float speed = unit->character->speed;
    const float cooldown = unit->character->baseNormalAttackCooldown;

    std::vector<size_t> order(kinds.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    // Keeps 6 to 18 of the 19 shuffled kinds: 6 plus a remainder of 0 to 12. The list must stay
    // longer than six, or the remainder would divide by zero.
    order.resize(6 + random() % (order.size() - 6));
    for (size_t i : order) unit->AddBuff(kinds[i]());
    // A copy, because ending a buff removes it from the unit's own list, which must not change
    // while it is being walked. Buffs that ended at once on being added are not in it.
    std::vector<std::shared_ptr<Buff>> held = unit->buffs;
    std::shuffle(held.begin(), held.end(), random);
    for (const std::shared_ptr<Buff>& buff : held) buff->DisEffect();

    EXPECT_TRUE(unit->buffs.empty());
    // The stats must match exactly, while the character's speed and cooldown may differ by float
    // rounding.
    EXPECT_EQ(unit->fieldStat, field);
    EXPECT_EQ(unit->runtimeStat, full);
    EXPECT_NEAR(unit->character->speed, speed, 1e-5f);
    EXPECT_NEAR(unit->character->baseNormalAttackCooldown, cooldown, 1e-5f);
    // These counts cover the whole log, so they are running totals over all trials so far and must
    // balance after each one.
    EXPECT_EQ(CountLines("Buff On Lovely Cat Debuff"), CountLines("Buff Off Lovely Cat Debuff"));
  }
}

TEST_F(BuffKinds, DeathEndsEveryBuffOnceBeforeDead) {
  MaidBehaviour* caster = Caster(3);
  TestFighter* unit = Holder();
  unit->AddBuff(std::make_shared<Tuning>(caster));
  unit->AddBuff(std::make_shared<WhiteNoise>(caster));
  // A second Tuning is held beside the first instead of replacing it, so two separate ends are
  // expected.
  unit->AddBuff(std::make_shared<Tuning>(caster));
  Kill(unit);
  harness->RunFor(7);  // the timers do not end them again
  const std::vector<std::string> lines = LinesOf(unit->InstanceID());
  // Takes the four lines before the last one, which is left out. The ends follow the order of
  // application, and all come before "Dead".
  const std::vector<std::string> tail(lines.end() - 5, lines.end() - 1);
  EXPECT_EQ(tail, (std::vector<std::string>{"Buff Off Tuning", "Buff Off White Noise",
                                            "Buff Off Tuning", "Dead"}));
  EXPECT_EQ(CountLines("Buff Off Tuning"), 2u);
}

// The hit lands while the buff is still being added, so the holder's death ends the buff inside
// AddBuff. The attack power must come out as it went in.
TEST_F(BuffKinds, AnOpeningHitThatKillsLeavesNoChange) {
  MaidBehaviour* hemiola = Caster(1);
  hemiola->fieldStat.magicAttackPower = 100000;
  TestFighter* unit = Holder();
  const BattleNumber attack = unit->fieldStat.attackPower;
  unit->AddBuff(std::make_shared<Shush>(hemiola));
  EXPECT_FALSE(unit->isAlive);
  EXPECT_EQ(unit->fieldStat.attackPower, attack);
  std::vector<std::string> lines = LinesOf(unit->InstanceID());
  // Fatal on a mismatch, because the next line indexes the fourth entry.
  ASSERT_EQ(lines.size(), 4u);
  // Only the start of the hit line is compared, so the test does not depend on the rest of its
  // text. The line comes after "Dead".
  lines[3] = lines[3].substr(0, 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"Buff On Shush", "Buff Off Shush", "Dead", "Hit "}));
}

// Each aura logs its start and its end before the next is added, with no time run in between, and
// neither stays in the list or alters the range.
TEST_F(BuffKinds, MeleeAndHitScanHoldersDropRangeAurasAtOnce) {
  MaidBehaviour* caster = Caster(2);
  TestFighter* melee = Holder();
  const float range = melee->fieldStat.attackRange;
  melee->AddBuff(std::make_shared<HawkRecon>(caster));
  melee->AddBuff(std::make_shared<HeadWind>(caster));
  EXPECT_EQ(LinesOf(melee->InstanceID()),
            (std::vector<std::string>{"Buff On Hawk Recon", "Buff Off Hawk Recon",
                                      "Buff On Head Wind", "Buff Off Head Wind"}));
  EXPECT_EQ(melee->fieldStat.attackRange, range);
  EXPECT_TRUE(melee->buffs.empty());
}

}  // namespace
