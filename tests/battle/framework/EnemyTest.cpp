// Enemies on a fixed clock: the set-up at the wave's level, the birth and the walk onto the
// battleground (unharmable until registered), specters, the restart when the target runs away,
// the skill timer and the stock skill hits, the angels' hit chance and the end at the win; towers,
// the referee and the training dummy.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/BossUIBehaviour.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/DummyBehaviour.h"
#include "battle/framework/NurseWithSkillBehaviour.h"
#include "battle/framework/RefereeBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/TowerBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"
#include "tests/battle/framework/EnemyControllers.h"

using namespace Vestrel;
using Vestrel::Common::Targetability;

// An enemy kind with a skill that plays "Skill" (whose event ends the cast) and counts its casts.
class TestSkillEnemy : public NurseWithSkillBehaviour {
  VESTREL_OBJECT(TestSkillEnemy, NurseWithSkillBehaviour)
 public:
  // Counts casts begun, not casts finished: it goes up before the clip starts.
  int casts = 0;
  // Starts the cast and returns without waiting for the clip. The cast ends later, when the Skill
  // clip reaches its event at 0.5 s, so a controller without that event would leave the skill
  // pending.
  engine::Routine ActiveSkill() override {
    ++casts;
    state = Vestrel::Common::EState::skill;
    if (engine::Animator* a = animator.Get()) a->Play("Skill");
    co_return;
  }
};
VESTREL_TYPE(TestSkillEnemy) {}

namespace {

class Enemies : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    enemytest::RegisterEnemyControllers();
    // Static, and read while an enemy is set up, so it must be in place before the first spawn.
    // Hence the "SetLevel 3" in the expected lines.
    StageManager::currentPhaseUnitLevel = 3;
  }
  void TearDown() override {
    // Level and map effects are static and would carry over into the next test; both go back to
    // their neutral state before the world is taken down.
    StageManager::currentPhaseUnitLevel = 1;
    RefereeBehaviour::ClearMapEffects();
    BattleTestWorld::TearDown();
  }
  // As the wave spawner does: made under "EnemyUnits" and put back there after its set-up.
  template <typename T = NurseBehaviour>
  T* SpawnEnemy(const std::string& name, float x, float y) {
    engine::GameObject* go = Spawn(name, false, x, y);
    if (!go) return nullptr;
    go->transform()->SetParent(enemyUnits->transform());
    return go->GetComponent<T>();
  }
  // A maid-side fighter that stands still.
  TestFighter* StillMaid(float x, float y) {
    auto* maid = SpawnUnit<TestFighter>("TestNurse", true, x, y);
    maid->StopAllRoutines();
    maid->fieldStat.agility = 0;
    return maid;
  }
  // A reference whose unit is gone answers null and so can't match the living unit asked about;
  // the list may hold such entries.
  static bool Listed(const std::vector<engine::Ref<UnitBehaviour>>& list, const UnitBehaviour* u) {
    return std::any_of(list.begin(), list.end(), [u](const auto& ref) { return ref.Get() == u; });
  }
  engine::Color Tint(UnitBehaviour* unit) { return unit->meshRenderer->tintColor(); }
  size_t HitLines(UnitBehaviour* unit) {
    size_t n = 0;
    // Adds the comparison itself, 1 or 0. The space after "Hit" keeps out lines that merely begin
    // with the same letters.
    for (const std::string& line : LinesOf(unit->InstanceID())) n += line.rfind("Hit ", 0) == 0;
    return n;
  }
};

TEST_F(Enemies, SpawnedInsideItCountsAtOnceAndRegistersWhenItsBirthEnds) {
  auto* grunt = SpawnEnemy("TestGrunt", 3, 0);
  ASSERT_NE(grunt, nullptr);
  // Compares the whole list, so the order counts as well: the birth is reported before the level,
  // and nothing else is logged during set-up.
  EXPECT_EQ(LinesOf(grunt->InstanceID()),
            (std::vector<std::string>{"EnemyUnitBirth NURSE_TESTGRUNT_NAME", "SetLevel 3"}));
  EXPECT_FALSE(grunt->faction);
  EXPECT_GT(grunt->runtimeStat.hp, 596);  // level 3
  EXPECT_EQ(grunt->fieldStat.hp, grunt->runtimeStat.hp);
  // Two lists with different meanings: totalEnemyUnits holds the enemy from its spawn, enemyUnits
  // just from its registration on.
  EXPECT_TRUE(Listed(party->totalEnemyUnits, grunt));
  EXPECT_FALSE(Listed(party->enemyUnits, grunt));
  // 0.4 s is still inside the birth clip of 0.5 s; the next 0.2 s take it past the end.
  harness->RunFor(0.4f);
  EXPECT_FALSE(grunt->isRegistered);
  harness->RunFor(0.2f);
  EXPECT_TRUE(grunt->isRegistered);
  EXPECT_TRUE(Listed(party->enemyUnits, grunt));
  EXPECT_EQ(Tint(grunt), engine::Color::white());  // never darkened
  EXPECT_TRUE(grunt->FightReference);
}

TEST_F(Enemies, WalkingInFromOutsideItIsDarkAndCannotBeHarmed) {
  TestFighter* maid = StillMaid(-3, 0);
  auto* grunt = SpawnEnemy("TestGrunt", 20, 0);  // beyond the right edge
  harness->RunFor(1);
  EXPECT_EQ(Tint(grunt), engine::Color::black());
  EXPECT_LT(grunt->transform()->position().x, 20);  // walking toward the centre
  EXPECT_FALSE(grunt->Attacked(500, 0, maid, false));
  // Starts at 7 so that a damage value set to 0 can be told from one left untouched.
  BattleNumber damage = 7;
  EXPECT_FALSE(grunt->Attacked(500, 0, maid, false, damage));
  EXPECT_EQ(damage, 0);
  // True damage returns nothing, so the refusal is read from the unchanged hit points and the
  // absence of "Hit" lines.
  grunt->GetTrueDamage(maid, 100);
  EXPECT_EQ(grunt->fieldStat.hp, grunt->runtimeStat.hp);
  EXPECT_EQ(HitLines(grunt), 0u);
  ASSERT_TRUE(harness->RunUntil([&] { return grunt->isRegistered; }, 60 * 10));
  EXPECT_TRUE(StageManager::InsideBattleGround(grunt->transform()->position()));
  // Half a second after entry the tint is strictly between black and white, so the fade takes
  // longer than that. The damage below lands during it: registration decides whether the enemy can
  // be harmed, not its colour.
  harness->RunFor(0.5f);
  const engine::Color tint = Tint(grunt);
  EXPECT_GT(tint.r, 0);  // brightening
  EXPECT_LT(tint.r, 1);
  grunt->GetTrueDamage(maid, 100);
  EXPECT_EQ(grunt->runtimeStat.hp - grunt->fieldStat.hp, 100);
}

TEST_F(Enemies, ASpecterIsSeenOnlyWhileItAttacksAndEveryChangeRetargets) {
  // Filled by the listener below, which holds it by reference; the sides are kept in order so that
  // both their number and their values can be compared.
  std::vector<bool> retargets;
  party->Retarget.Add(engine::Ref<engine::Object>(party),
                      [&](bool side) { retargets.push_back(side); });
  auto* specter = SpawnEnemy("TestSpecter", 3, 0);
  harness->RunFor(0.6f);
  ASSERT_TRUE(specter->isRegistered);
  EXPECT_EQ(specter->targetability, Targetability::cloacked);
  EXPECT_EQ(Tint(specter), specter->tintColor);
  EXPECT_EQ(specter->meshRenderer->blackColor(), specter->blackColor);
  // The test raises the attack's enter and exit events itself, so the change is checked without
  // waiting for a real attack.
  specter->AttackAnimationEnter.Invoke();
  EXPECT_EQ(specter->targetability, Targetability::normal);
  EXPECT_EQ(Tint(specter), engine::Color::white());
  specter->AttackAnimationExit.Invoke();
  EXPECT_EQ(specter->targetability, Targetability::cloacked);
  // Three calls: the cloaking at registration, the uncloaking at the attack's start and the
  // cloaking at its end. A missing one would leave fighters aiming at a specter they may no longer
  // target.
  EXPECT_EQ(retargets, (std::vector<bool>{true, true, true}));  // the player's side each time
}

TEST_F(Enemies, ATargetThatRunsFartherThanTwoRestartsTheFight) {
  TestFighter* maid = StillMaid(-1, 0);
  auto* grunt = SpawnEnemy("TestGrunt", 3, 0);
  harness->RunFor(0.6f);
  ASSERT_EQ(grunt->target.Get(), maid);
  // A restarted fight gets a new handle, so comparing handles shows a restart even when the target
  // stays the same.
  const engine::RoutineHandle fight = grunt->FightReference;
  maid->transform()->SetPosition({-1, 2, 0});  // exactly 2
  harness->StepFrames(3);
  EXPECT_EQ(grunt->FightReference, fight);
  // Just 0.01 farther than the position before, but 2.01 from where she stood when the fight took
  // her as target. The distance is therefore measured from that spot and not from frame to frame,
  // and exactly 2 is still allowed.
  maid->transform()->SetPosition({-1, 2.01f, 0});
  harness->StepFrames(2);
  EXPECT_NE(grunt->FightReference, fight);
  EXPECT_EQ(grunt->target.Get(), maid);
}

TEST_F(Enemies, TheSkillTimerRunsFromEntryThenFromEachCast) {
  StillMaid(1, 0);
  auto* caster = SpawnEnemy<TestSkillEnemy>("TestCaster", 3, 0);  // start cooldown 0, then 3
  int due = 0;
  caster->ActiveSkillSet.Add(engine::Ref<engine::Object>(party), [&] { ++due; });
  harness->RunFor(0.45f);
  EXPECT_EQ(due, 0);
  ASSERT_TRUE(harness->RunUntil([&] { return caster->isRegistered; }, 30));
  // The start cooldown is 0, yet the skill was not due at 0.45 s: the timer begins at
  // registration, not at the spawn.
  EXPECT_EQ(due, 1);  // ready the moment it entered
  ASSERT_TRUE(harness->RunUntil([&] { return caster->casts == 1; }, 120));
  ASSERT_TRUE(harness->RunUntil([&] { return !caster->skillSet; }, 120));  // the clip's event
  // Time is taken when skillSet clears, which the clip's event does half a second into the cast.
  // Measured from the start of the cast, the gap would be about 3.5 s.
  const float used = engine::Time::time();
  ASSERT_TRUE(harness->RunUntil([&] { return due == 2; }, 60 * 5));
  EXPECT_NEAR(engine::Time::time() - used, 3.0f, 0.05f);
}

TEST_F(Enemies, StockSkillHitsDealTwiceTheAttack) {
  TestFighter* maid = StillMaid(1, 0);
  // With no defence the loss of hit points equals the damage dealt, so it can be compared with the
  // attack power directly.
  maid->fieldStat.defense = 0;
  auto* caster = SpawnEnemy<TestSkillEnemy>("TestCaster", 3, 0);
  harness->RunFor(0.6f);
  // Stops the caster's own fight; a normal attack or a cast in between would be added to the
  // measured loss.
  caster->StopAllRoutines();
  caster->target = maid;
  const BattleNumber twice = 2 * caster->fieldStat.attackPower;
  const BattleNumber before = maid->fieldStat.hp;
  caster->Smash();
  const BattleNumber smashed = before - maid->fieldStat.hp;
  // A critical hit doubles the damage once more. With an attack power of 50, for example, 100 or
  // 200 would pass. The test accepts both because it does not fix the chance.
  EXPECT_TRUE(smashed == twice || smashed == 2 * twice) << smashed;  // maybe critical
  // Runs as a routine and hits later, so the test gives the missile a second to cover the two
  // units to the maid.
  caster->ShootSmash();  // the pooled skill missile, as its own routine
  harness->RunFor(1);
  // The loss from Smash is subtracted, leaving what the missile alone did.
  const BattleNumber shot = before - smashed - maid->fieldStat.hp;
  EXPECT_TRUE(shot == twice || shot == 2 * twice) << shot;
}

TEST_F(Enemies, AngelsAreHardToHit) {
  auto* angel = SpawnEnemy<TestSkillEnemy>("TestCaster", 3, 0);
  auto* melee = StillMaid(-3, 0);                                    // NURSE_E2: melee
  auto* ranged = SpawnUnit<TestFighter>("TestArcher", true, -3, 2);  // ranged
  struct Case {
    BattleNumber agility, dexterity;
    UnitBehaviour* opponent;
    float rate;
  };
  // For melee the rate is dexterity over agility: 100/200 gives 0.5 and 100/400 gives 0.25. Ranged
  // opponents fare worse: they get 0 where their dexterity is below the angel's agility, and 0.5
  // with 150 against 100.
  const Case cases[] = {{200, 100, melee, 0.5f},  {200, 100, ranged, 0.0f},
                        {100, 100, melee, 1.0f},  {100, 150, ranged, 0.5f},
                        {400, 100, melee, 0.25f}, {400, 100, ranged, 0.0f}};
  for (const Case& c : cases) {
    angel->fieldStat.agility = c.agility;
    c.opponent->fieldStat.dexterity = c.dexterity;
    EXPECT_FLOAT_EQ(angel->AngelHitRate(c.opponent), c.rate) << c.agility << " " << c.dexterity;
  }
}

TEST_F(Enemies, AtTheWinEveryEnemyStillAliveDiesAFrameLater) {
  auto* inside = SpawnEnemy("TestGrunt", 3, 0);
  // Still walking in when the battle is won, so it is in totalEnemyUnits but not in enemyUnits. It
  // has to die as well.
  auto* outside = SpawnEnemy("TestGrunt", 20, 3);
  harness->RunFor(0.6f);
  ASSERT_TRUE(inside->isRegistered);
  ASSERT_FALSE(outside->isRegistered);
  StageManager::Win.Invoke();
  // The win marks nobody dead within the call itself; the deaths come on a following frame.
  EXPECT_TRUE(inside->isAlive);
  harness->StepFrames(2);
  for (NurseBehaviour* enemy : {inside, outside}) {
    EXPECT_FALSE(enemy->isAlive);
    const std::vector<std::string> lines = LinesOf(enemy->InstanceID());
    // Exactly one of each line: neither enemy may die twice, whichever list it is reached through.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SummonerDead"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Dead"), 1);
  }
  EXPECT_TRUE(party->totalEnemyUnits.empty());
}

TEST_F(Enemies, AnEnemyWithoutADefinitionIsReportedAndNeverCounted) {
  engine::LogCapture capture;
  auto* broken = SpawnEnemy("TestNoDefinition", 3, 0);
  // The object is still made and carries its component, so code that walks the enemy side's
  // children can meet such a unit.
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(capture.Contains("TestNoDefinition"));
  // Longer than a birth, so the unit is shown not to slip into the lists later on either.
  harness->RunFor(1);
  EXPECT_FALSE(Listed(party->totalEnemyUnits, broken));
  EXPECT_FALSE(Listed(party->enemyUnits, broken));
}

// Towers.
TEST_F(Enemies, ATowerIsRegisteredAtTheStartAndTargetableThreeGameSecondsLater) {
  TestFighter* maid = StillMaid(-3, 0);
  auto* tower = SpawnUnit<TowerBehaviour>("TestBastion", false, 8, 0);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(LinesOf(tower->InstanceID()),
            (std::vector<std::string>{"EnemyUnitBirth TOWER_BASTION_NAME", "SetLevel 3"}));
  EXPECT_EQ(tower->targetability, Targetability::cloacked);
  // The tower exists but is not listed yet: towers join at BattleStart, not when they are spawned.
  EXPECT_TRUE(party->enemyTowers.empty());
  StageManager::BattleStart.Invoke();
  ASSERT_EQ(party->enemyTowers.size(), 1u);
  harness->RunFor(2.9f);
  // The tower is listed by now, and no other enemy is there. The null comes from its cloaking,
  // which still has 0.1 s to go.
  EXPECT_EQ(party->FindTarget(maid, Criteria::normalAttack, false), nullptr);
  engine::Time::SetTimeScale(0);  // paused: the seconds stand still
  // At scale 0 these two seconds add nothing, so 2.9 game seconds have passed before the pause and
  // after it. The 0.15 s below bring the count to 3.05, past the three.
  harness->RunFor(2);
  EXPECT_EQ(tower->targetability, Targetability::cloacked);
  engine::Time::SetTimeScale(1);
  harness->RunFor(0.15f);
  EXPECT_EQ(tower->targetability, Targetability::normal);
  EXPECT_EQ(party->FindTarget(maid, Criteria::normalAttack, false), tower);

  // BattleStart was raised before this tower existed, so it neither joins the list nor starts its
  // countdown, even after four seconds.
  auto* late = SpawnUnit<TowerBehaviour>("TestBastion", false, 8, 3);  // after the start
  harness->RunFor(4);
  EXPECT_EQ(party->enemyTowers.size(), 1u);
  EXPECT_EQ(late->targetability, Targetability::cloacked);
}

TEST_F(Enemies, TheLastEnemyTowerDecidesTheBattle) {
  auto* first = SpawnUnit<TowerBehaviour>("TestBastion", false, 8, 0);
  auto* second = SpawnUnit<TowerBehaviour>("TestBastion", false, 8, 3);
  // A tower of the player's side. It stays standing, which shows that just the enemy's towers
  // count toward the win.
  auto* mine = SpawnUnit<TowerBehaviour>("TestSpire", true, -8, 0);
  EXPECT_TRUE(mine->faction);
  EXPECT_EQ(LinesOf(mine->InstanceID()).front(), "MyUnitBirth TOWER_SPIRE_NAME");
  StageManager::BattleStart.Invoke();
  first->GetTrueDamage(nullptr, 1 << 30);
  // Leaves the tower time to die and any decision time to be made, so the 0 below is not simply a
  // check made too early.
  harness->RunFor(1.5f);
  EXPECT_EQ(wins, 0);
  second->GetTrueDamage(nullptr, 1 << 30);
  harness->RunFor(1.5f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 0);
}

// The referee.
TEST_F(Enemies, TheRefereeIgnoresEverythingAndAppliesMapEffectsByExactKey) {
  engine::GameObject* go = engine::GameObject::Create("Referee");
  auto* referee = go->AddComponent<RefereeBehaviour>();
  EXPECT_EQ(referee->targetability, Targetability::neverTargeted);
  EXPECT_FALSE(referee->faction);
  // Added to a bare object and not built from a template, the referee still finds the party on its
  // own.
  EXPECT_EQ(referee->party.Get(), party);
  {
    engine::LogCapture capture;
    TestFighter* maid = StillMaid(-3, 0);
    // Refused although the maid, both damage values and the flag would make this a real attack;
    // the logged line shows that the call arrived and was turned away.
    EXPECT_FALSE(referee->Attacked(1000, 1000, maid, true));
    EXPECT_TRUE(capture.Contains("여기"));
    referee->GetTrueDamage(maid, 1 << 30);
    EXPECT_FALSE(referee->CheckDeath());
    EXPECT_TRUE(referee->isAlive);
  }
  // Every key a test kind: a side buff named after the key (the map object for "MD").
  std::vector<std::string> applied;
  for (std::string_view key : RefereeBehaviour::KEYS) {
    const std::string name(key);
    // The handler is kept and runs after this loop pass is over, so it copies name. The list is
    // held by reference because all handlers add to the same one.
    ASSERT_TRUE(RefereeBehaviour::RegisterMapEffect(key, [&applied, name](RefereeBehaviour& r) {
      applied.push_back(name);
      if (name != "MD")
        r.RegisterSideBuff(name != "RemoveCCBuff", std::make_shared<NamedBuff>(&r, name));
    }));
  }
  // A key outside KEYS is refused at registration, so a misspelt one is noticed there and not
  // during a battle.
  EXPECT_FALSE(RefereeBehaviour::RegisterMapEffect("Unknown", [](RefereeBehaviour&) {}));
  for (std::string_view key : RefereeBehaviour::KEYS) referee->Effect(std::string(key));
  // Wrong case, a wrong first letter, an empty key and a trailing space. None may run a handler,
  // which the size of applied confirms after both loops.
  for (const char* other : {"md", "agilityZeroDebuff", "", "RemoveCCBuff "}) referee->Effect(other);
  EXPECT_EQ(applied.size(), std::size(RefereeBehaviour::KEYS));
  EXPECT_EQ(party->buffOnMyUnits.size(), 5u);
  EXPECT_EQ(party->buffOnEnemyUnits.size(), 1u);
  TestFighter* later = StillMaid(-3, 2);  // joins later: gets the side's buffs
  EXPECT_EQ(later->buffs.size(), 5u);

  RefereeBehaviour::ClearMapEffects();
  // The report is made at debug level, so the level is lowered for the capture. The old one is
  // kept and put back, since the setting is global and would affect later tests.
  const engine::LogLevel level = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  engine::LogCapture capture;
  // With its handler cleared, a known key says that it has no effect, while an unknown one such as
  // "md" stays silent.
  referee->Effect("AgilityZeroDebuff");
  referee->Effect("md");
  engine::Log::SetMinimumLevel(level);
  EXPECT_EQ(capture.Count("AgilityZeroDebuff"), 1u);
  EXPECT_EQ(capture.lines().size(), 1u);  // "md" says nothing
}

// The training dummy.
TEST_F(Enemies, ADummyWithNoIdleWalksAtOnceAndALongWalkSkipsTheIdle) {
  auto* dummy = SpawnEnemy<DummyBehaviour>("TestDummy", 3, 0);
  harness->RunFor(0.6f);
  ASSERT_TRUE(dummy->isRegistered);
  // The dummy's own fight would draw from the scripted numbers and shift them, so it is stopped
  // before the script is put in place.
  dummy->StopAllRoutines();
  // The first 0 is the idle. Then pairs give the goals, x before y: 0 stands for -14 and 0.5 for
  // the middle, so the first walk goes to (-14, 0), and 1 with 0.5 gives (14, 0).
  auto* random = new ScriptedRandom({0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f});
  engine::Random::SetSource(std::unique_ptr<engine::RandomSource>(random));
  // First idle 0 s; then to (−14, 0): 17 units at 1.3 a second, longer than any idle.
  dummy->StartRoutine(dummy->Fight());
  harness->StepFrames(2);
  EXPECT_LT(dummy->transform()->position().x, 3);
  EXPECT_EQ(dummy->animator->currentStateName(), "Run");
  // 17 units at 1.3 a second take about 13 s, within the limit of 20.
  ASSERT_TRUE(
      harness->RunUntil([&] { return dummy->transform()->position().x < -13.2f; }, 60 * 20));
  // At 1.3 a second four frames cover less than 0.1, so the dummy is still about 0.7 short of -14
  // here. The test relies on a walk counting as finished that far from its goal.
  harness->StepFrames(4);  // arrived: straight on toward (14, 0)
  const float x = dummy->transform()->position().x;
  harness->StepFrames(3);
  // A larger x means that it has turned and is walking again; an idle in between would leave x
  // unchanged.
  EXPECT_GT(dummy->transform()->position().x, x);
}

}  // namespace

namespace {

class SampleEnemies : public Enemies {};

// The sample templates carry these bases; a sample enemy walks in and fights, a sample tower
// stands for its side, the boss panel has its parts.
TEST_F(SampleEnemies, TheSampleTemplatesWork) {
  auto load = [](const char* name) -> engine::GameObject* {
    auto found = LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form can't be used in a function that
    // returns a value.
    EXPECT_TRUE(found.ok()) << name;
    return found ? found.value() : nullptr;
  };
  // These checks read the templates themselves, without making copies, so they test what the
  // content says before any set-up code has run.
  EXPECT_TRUE(load("NurseDummy")->GetComponent<DummyBehaviour>());
  EXPECT_TRUE(load("NurseAngelRU")->GetComponent<NurseWithSkillBehaviour>());
  EXPECT_TRUE(load("NurseE2Specter")->GetComponent<NurseBehaviour>()->isSpecter);
  EXPECT_TRUE(load("Golem")->GetComponent<SummonedMaidBehaviour>());
  EXPECT_TRUE(load("TowerSpire")->GetComponent<TowerBehaviour>()->faction);
  EXPECT_FALSE(load("TowerBastion")->GetComponent<TowerBehaviour>()->faction);

  StillMaid(-2, 0);
  // Starts at x = 20, outside the battleground, so the sample enemy has to go through birth, walk
  // and registration with its own controller.
  engine::GameObject* go = engine::Instantiate(*load("NurseE2"), engine::Vector3{20, 1, 0},
                                               engine::Quaternion{}, enemyUnits->transform());
  go->transform()->SetParent(enemyUnits->transform());
  auto* nurse = go->GetComponent<NurseWithSkillBehaviour>();
  ASSERT_NE(nurse, nullptr);
  EXPECT_EQ(LinesOf(nurse->InstanceID()).front(), "EnemyUnitBirth NURSE_E2_NAME");
  ASSERT_TRUE(harness->RunUntil([&] { return nurse->isRegistered; }, 60 * 10));
  EXPECT_TRUE(nurse->hpBarBehaviour);

  // Packs the content folder and loads the archive straight from memory, so the panel is tested as
  // it is in the source tree and no packed file has to exist beforehand.
  engine::Result<engine::AssetArchiveWriter> packed =
      engine::ContentPacker::Pack(std::string(VESTREL_SOURCE_DIR) + "/content/bundles/uibundle",
                                  engine::ContentPacker::Mode::Bundle, "uibundle");
  ASSERT_TRUE(packed.ok()) << packed.errorMessage();
  engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
  ASSERT_TRUE(bytes.ok());
  engine::Result<engine::AssetBundle*> ui =
      engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), "uibundle");
  ASSERT_TRUE(ui.ok()) << ui.errorMessage();
  auto panel = ui.value()->LoadAsset<engine::GameObject>("BossHPbarCanvas");
  ASSERT_TRUE(panel.ok()) << panel.errorMessage();
  engine::GameObject* made = engine::Instantiate(*panel.value());
  auto* boss = made->GetComponent<BossUIBehaviour>();
  ASSERT_NE(boss, nullptr);
  // The bar and the name must already be connected in the template. The value text is checked
  // after Initialize and not before it.
  EXPECT_TRUE(boss->hpBar);
  EXPECT_TRUE(boss->bossName);
  boss->Initialize("BOSS_N1_NAME", 4000);
  ASSERT_TRUE(boss->hpValue);
  EXPECT_EQ(boss->hpValue->text(), "4000/4000");
  // The caller passes the value and the fraction separately, and they have to agree: 1000 of 4000
  // is 0.25. The maximum in the text is the one kept from Initialize.
  boss->HPupdate(1000, 0.25f);
  EXPECT_EQ(boss->hpValue->text(), "1000/4000");
}

}  // namespace
