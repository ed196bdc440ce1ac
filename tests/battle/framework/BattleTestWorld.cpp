/*
 * Builds a complete battle scene for one test, hands out copies of fixture units, and turns what
 * the battle logs into text that can be compared. SetUp creates the engine first, then the packed
 * bundles, the roster and the two unit containers, because spawned units look up their side by the
 * container's name when they wake. From then on the battle's events flow into the fixture's log,
 * times and counters, which the query methods read. Several battle settings are statics that
 * outlive a test, so SetUp resets them and TearDown takes back the hooks that point into the
 * fixture.
 */
#include "tests/battle/framework/BattleTestWorld.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "battle/framework/BattleLayers.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/StatMethods.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace Vestrel;

VESTREL_TYPE(TestFighter) {
  type.Field("level", &TestFighter::level);
  type.Field("startFight", &TestFighter::startFight);
}
VESTREL_TYPE(TestBoss) {}
VESTREL_TYPE(TestSummon) {}
VESTREL_TYPE(TestTower) {}
VESTREL_TYPE(TestSupplyBox) {}
VESTREL_TYPE(TestMissile) {}
VESTREL_TYPE(CountingArea) { type.Field("damage", &CountingArea::damage); }

int CountingArea::allTicks = 0;

// Both counters rise before the damage check, so an area with zero damage still counts its ticks.
// Listed units whose reference no longer resolves are skipped.
void CountingArea::Effect() {
  ++ticks;
  ++allTicks;
  if (damage <= 0) return;
  for (const engine::Ref<UnitBehaviour>& unit : affectedUnits)
    if (UnitBehaviour* u = unit.Get()) u->GetTrueDamage(caster.Get(), damage);
}

namespace {

// Sets the unit's stats at its level and its side from its parent, as the concrete units do.
bool SetUpStats(UnitBehaviour& unit, uint32_t level) {
  // The side rests on the parent's exact name: "MyUnits" is the player's, and any other name or no
  // parent is the enemy's. It is set before the stats, so it holds even when the calculation fails
  // and false is returned.
  engine::GameObject* parent = unit.gameObject()->parent();
  unit.faction = parent && parent->name() == "MyUnits";
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(unit.character->initialStat.get(), level);
  if (!stat) return false;
  // Both stats start from the same result.
  unit.runtimeStat = stat.value();
  unit.fieldStat = stat.value();
  return true;
}

// A unit without a party is silently left out. An enemy is entered twice, first in the enemy total
// and then as a unit; an own unit only as a unit.
void Register(UnitBehaviour& unit) {
  Party* party = unit.party.Get();
  if (!party) return;
  if (!unit.faction) party->RegisterAsTotalEnemy(&unit);
  party->RegisterUnit(&unit);
}

engine::AssetBundle* PackBundle(const std::string& folder, const std::string& name) {
  // Bundles close with the test's engine: each test packs its own.
  engine::Result<engine::AssetArchiveWriter> packed =
      engine::ContentPacker::Pack(folder, engine::ContentPacker::Mode::Bundle, name);
  // The function returns a value, so it cannot use ASSERT, which needs a void function. It records
  // the failure with EXPECT and returns null, and SetUp's ASSERT_NE then stops the set-up.
  EXPECT_TRUE(packed.ok()) << packed.errorMessage();
  if (!packed) return nullptr;
  engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
  EXPECT_TRUE(bytes.ok());
  if (!bytes) return nullptr;
  engine::Result<engine::AssetBundle*> bundle =
      engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), name);
  EXPECT_TRUE(bundle.ok()) << bundle.errorMessage();
  return bundle ? bundle.value() : nullptr;
}

}  // namespace

void TestFighter::Awake() {
  AttackingUnitBehaviour::Awake();
  // The order of the test matters: stats are worked out only for a unit the base found ready, and
  // a unit without stats neither registers nor fights.
  if (!ready() || !SetUpStats(*this, level)) return;
  Register(*this);
  if (startFight) FightReference = StartRoutine(Fight());
}

engine::Routine TestFighter::ActiveSkill() {
  ++skillsCast;
  state = Vestrel::Common::EState::skill;
  // The animation is optional; the half second below comes from the wait and not from the clip, so
  // a fixture without an animator casts for just as long.
  if (engine::Animator* a = animator.Get()) a->Play("Skill");
  co_await engine::WaitForSeconds(0.5f);
  // The state and the flag change before the event, so listeners already see the skill as
  // finished. ReFight comes last, once they have run.
  state = Vestrel::Common::EState::skillUsed;
  skillSet = false;
  ActiveSkillUsed.Invoke();
  ReFight();
}

void TestSummon::Awake() {
  // The summon base registers and fights; the stats are those of level 1 until a summoner sets
  // them.
  SummonedMaidBehaviour::Awake();
  if (!ready()) return;
  // This sets the side again from the parent as well. The result is ignored, so a failed
  // calculation leaves the stats as the base set them.
  SetUpStats(*this, 1);
}

void TestTower::Awake() {
  // The side from the parent, before the set-up detaches the tower; registered and targetable
  // at once instead of at the battle's start.
  engine::GameObject* parent = gameObject()->parent();
  faction = parent && parent->name() == "MyUnits";
  TowerBehaviour::Awake();
  if (!ready()) return;
  targetability = Vestrel::Common::Targetability::normal;
  if (Party* roster = party.Get()) roster->RegisterTower(this);
}

engine::Routine TestMissile::Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                                  BattleNumber attackPower, BattleNumber magicAttackPower) {
  // Counted at the call and not when the routine runs, since this function is no coroutine itself
  // and only returns one.
  ++fired;
  engine::Ref<UnitBehaviour> from(shooter);
  engine::Ref<UnitBehaviour> to(target);
  engine::Ref<engine::GameObject> self(gameObject());
  // The lambda captures nothing and takes everything as parameters. Parameters are copied into the
  // coroutine's frame, while captures would live in the lambda object, which is gone once this
  // statement ends and before the routine resumes.
  return [](engine::Ref<UnitBehaviour> from, engine::Ref<UnitBehaviour> to,
            engine::Ref<engine::GameObject> self, BattleNumber ap,
            BattleNumber map) -> engine::Routine {
    co_await engine::NextFrame{};
    // Shooter or target may be destroyed during the frame's wait; then the hit is dropped, but the
    // missile is still switched off.
    if (to && from) to->Attacked(ap, map, from.Get(), false);
    if (self) self->SetActive(false);
  }(from, to, self, attackPower, magicAttackPower);
}

engine::Routine TestMissile::Fire(AttackingUnitBehaviour*, engine::Vector3, BattleNumber,
                                  BattleNumber) {
  // Counts the shot, then gives the base a null shooter, the zero vector and zero attack values in
  // place of its own arguments.
  ++fired;
  return MissileBehaviour::Fire(nullptr, engine::Vector3{}, 0, 0);
}

// Maps a queued value from 0 to 1 onto the full 32-bit range: 0 gives 0, 0.5 gives 2147483647 and
// 1 gives 4294967295. The product is taken in double because a float cannot hold 4294967295 and
// would round it up past the range. Queued values must stay within 0 to 1. The generator does not
// advance while the queue lasts, and a value pushed later is answered next.
uint32_t ScriptedRandom::NextUInt() {
  if (next_ < values_.size()) {
    const double v = static_cast<double>(values_[next_++]);
    return static_cast<uint32_t>(v * 4294967295.0);
  }
  return static_cast<uint32_t>(engine_());
}

void BattleTestWorld::SetUp() {
  BattleLayers::Define();
  harness = std::make_unique<engine::testing::TestEngine>(1.0f / 60.0f);
  physics = std::make_unique<engine::PhysicsWorld2D>();
  boxes = std::make_unique<RecordingAlertBoxCreator>();
  // With nothing queued the source runs on its default seed, so draws repeat from run to run.
  engine::Random::SetSource(std::make_unique<ScriptedRandom>());
  Party::randomSeedSource = [] { return 42u; };
  engine::Time::SetTimeScale(1);
  StageManager::result = StageManager::Result::notYet;
  CountingArea::allTicks = 0;

  LoadedData::unitBundle =
      PackBundle(std::string(VESTREL_SOURCE_DIR) + "/content/bundles/unitbundle", "unitbundle");
  // A failed assertion ends SetUp and skips the test's body, but TearDown still runs on whatever
  // exists by then.
  ASSERT_NE(LoadedData::unitBundle, nullptr);
  ASSERT_NE(PackBundle(std::string(VESTREL_FIXTURES_DIR) + "/battle/fighters", "battlefixtures"),
            nullptr);
  ASSERT_NE(
      PackBundle(std::string(VESTREL_FIXTURES_DIR) + "/battle/projectiles", "battleprojectiles"),
      nullptr);
  ASSERT_NE(PackBundle(std::string(VESTREL_FIXTURES_DIR) + "/battle/enemies", "battleenemies"),
            nullptr);

  engine::GameObject* battle = engine::GameObject::Create("Battle");
  party = battle->AddComponent<Party>();
  myUnits = engine::GameObject::Create("MyUnits");
  enemyUnits = engine::GameObject::Create("EnemyUnits");
  // The line and its time are pushed together, so the same index in both lists belongs to one
  // entry; LogText relies on that.
  logListener = BattleLogger::logEvent.Add([this](int32_t who, const std::string& what) {
    log.push_back({who, what});
    logTimes.push_back(engine::Time::time());
  });
  for (const char* name : {"Testarcher", "Testlancer"}) {
    auto controller = UnitAnimatorControllers::Find("AnimatorControllers/Rovezod");
    ASSERT_TRUE(controller.ok()) << controller.errorMessage();
    engine::AnimatorControllerLibrary::Register(std::string("AnimatorControllers/") + name,
                                                controller.value());
  }
  // These handlers also write StageManager::result, so invoking Win or Lose in a test marks the
  // battle as decided.
  StageManager::Win.Add(engine::Ref<engine::Object>(party), [this] {
    ++wins;
    StageManager::result = StageManager::Result::win;
  });
  StageManager::Lose.Add(engine::Ref<engine::Object>(party), [this] {
    ++losses;
    StageManager::result = StageManager::Result::lose;
  });
  StageManager::PhaseClear.Add(engine::Ref<engine::Object>(party), [this] { ++phaseClears; });
}

void BattleTestWorld::TearDown() {
  // The listener captures this fixture, so it must go before the fixture does.
  BattleLogger::logEvent.Remove(logListener);
  party = nullptr;
  harness.reset();  // destroys the scene's objects before the world goes
  physics.reset();
  boxes.reset();
  engine::Random::SetSource(nullptr);
  Party::randomSeedSource = nullptr;
  engine::Time::SetTimeScale(1);
}

engine::GameObject* BattleTestWorld::Template(const std::string& name) {
  // The fighters first, then the projectiles and areas, then the enemies.
  for (const char* bundleName : {"battlefixtures", "battleprojectiles", "battleenemies"}) {
    engine::AssetBundle* bundle = engine::AssetBundle::Find(bundleName);
    // The first bundle that holds the name wins. If loading from it fails, null is returned and
    // later bundles are not tried.
    if (!bundle || !bundle->Contains(name)) continue;
    engine::Result<engine::GameObject*> found = bundle->LoadAsset<engine::GameObject>(name);
    EXPECT_TRUE(found.ok()) << found.errorMessage();
    return found ? found.value() : nullptr;
  }
  ADD_FAILURE() << "no fixture template " << name;
  return nullptr;
}

engine::GameObject* BattleTestWorld::Spawn(const std::string& name, bool mySide, float x, float y) {
  engine::GameObject* original = Template(name);
  if (!original) return nullptr;
  engine::GameObject* parent = mySide ? myUnits : enemyUnits;
  // The parent is passed to Instantiate and not set afterwards, because the units read its name in
  // Awake.
  return engine::Instantiate(*original, engine::Vector3{x, y, 0}, engine::Quaternion{},
                             parent->transform());
}

std::vector<std::string> BattleTestWorld::LinesOf(int32_t who) const {
  std::vector<std::string> out;
  for (const LogLine& line : log)
    if (line.who == who) out.push_back(line.what);
  return out;
}

std::string BattleTestWorld::LogText(const std::map<int32_t, std::string>& names) const {
  const auto nameOf = [&names](int32_t id) {
    const auto found = names.find(id);
    return found == names.end() ? std::string() : found->second;
  };
  std::ostringstream text;
  for (size_t i = 0; i < log.size(); ++i) {
    std::string what = log[i].what;
    for (const auto& [id, name] : names) {
      // Id 0 is left alone inside lines, or the zeros of ordinary numbers such as 100 would be
      // replaced. It can still name a writer.
      if (id == 0) continue;
      const std::string number = std::to_string(id);
      // The search restarts at the front after each replacement, so a name must not contain the
      // digits of its own id, or the loop would not end.
      for (size_t at = what.find(number); at != std::string::npos; at = what.find(number))
        what.replace(at, number.size(), name);
    }
    char when[16];
    std::snprintf(when, sizeof when, "%.2f", logTimes[i]);
    text << when << '\t' << nameOf(log[i].who) << '\t' << what << '\n';
  }
  return text.str();
}

void BattleTestWorld::ExpectGolden(const std::string& text, const std::string& file) {
  const std::string path = std::string(VESTREL_FIXTURES_DIR) + "/battle/" + file;
  // Any value of the variable triggers the rewrite, even 0. The temporary stream closes at the end
  // of the statement, so the read below sees the whole file.
  if (std::getenv("VESTREL_UPDATE_GOLDEN")) std::ofstream(path) << text;
  std::ifstream golden(path);
  ASSERT_TRUE(golden) << path;
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(text, expected.str());
}

size_t BattleTestWorld::CountLines(const std::string& what) const {
  size_t n = 0;
  for (const LogLine& line : log) n += line.what == what ? 1 : 0;
  return n;
}
