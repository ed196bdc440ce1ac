// The sample maid templates of the unit bundle: each maid made from her template has her own
// class, ends with the controller she plays, and every clip event her skills need is in that
// controller and answered by a method of her class. Templates' extra parts (zones, missiles,
// sounds, the rope, the ghost trail) are checked where a maid needs them.

#include <functional>
#include <set>
#include <utility>

#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/TrueDamageMissileBehaviour.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/render/LineRenderer.h"
#include "roster/effects/ControlZones.h"
#include "roster/effects/DamageZones.h"
#include "roster/maids/ArachneBehaviour.h"
#include "roster/maids/BardicheBehaviour.h"
#include "roster/maids/ChaconneBehaviour.h"
#include "roster/maids/GaspardBehaviour.h"
#include "roster/maids/IgnaBehaviour.h"
#include "roster/maids/MinuetBehaviour.h"
#include "roster/maids/NikkieBehaviour.h"
#include "roster/maids/SeraphBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

using Event = std::pair<const char*, const char*>;  // state, function

// Runs one parameterised test over a table of maid templates. A row names the template, the
// controller expected on it and whatever deviates from the common set of clip events. The test
// spawns the maid through her base class, compares her runtime class and controller, then looks up
// the needed events twice: as an event on a clip of the named state, and as a method of her class.
// A row may end with its own check of parts that only this maid carries, run on the same spawned
// maid.
struct TemplateCase {
  const char* name;
  // Need not equal the template's name: Kotlin plays Seraph, Partisan plays Bardiche, Acrobat
  // plays Nero and Machina plays Maetel.
  const char* controller;         // the controller she plays
  // False drops only the pair of "Skill" and OnAnimationSkill from the expected list; the attack,
  // ultimate and death events are still required.
  bool skillClip = true;          // her active skill plays "Skill"
  std::vector<Event> extra = {};  // events beyond the four every maid has
  // Null means no further check. An ASSERT inside such a function leaves only that function, which
  // is why the test calls it last.
  std::function<void(MaidBehaviour&)> parts = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TemplateCase; without it a failing row would be printed as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* out) { *out << c.name; }

class MaidTemplates : public RosterWorld, public ::testing::WithParamInterface<TemplateCase> {};

// True at the first match. States without a clip are skipped, and a state of the right name
// without the event does not end the search. The time of the event within the clip is not looked
// at.
bool HasEvent(const engine::AnimatorController& controller, const char* state,
              const char* function) {
  for (const engine::AnimatorState& each : controller.states())
    if (each.name == state && each.clip)
      for (const engine::AnimationEvent& event : each.clip->events())
        if (event.functionName == function) return true;
  return false;
}

TEST_P(MaidTemplates, HoldTheirClassControllerAndEvents) {
  const TemplateCase& row = GetParam();
  auto* maid = SpawnSample<MaidBehaviour>(row.name, true, -4, 0, {.level = 5});
  ASSERT_NE(maid, nullptr);
  // Compares the runtime class, not the static MaidBehaviour: the row "Bardiche" needs
  // "BardicheBehaviour". A new row's name must therefore fit both the template and the class.
  EXPECT_EQ(maid->GetType().name(), std::string(row.name) + "Behaviour");
  EXPECT_TRUE(maid->ready());
  engine::Animator* figure = maid->animator.Get();
  ASSERT_NE(figure, nullptr);
  const engine::AnimatorController* controller = figure->controller();
  ASSERT_NE(controller, nullptr);
  const std::string name = controller->name();
  // Keeps what follows the last slash of the controller's name. Without a slash, rfind gives npos,
  // and npos + 1 wraps to 0, so the whole name is compared.
  EXPECT_EQ(name.substr(name.rfind('/') + 1), row.controller);

  // Pairs of state and function. The list grows by the skill event and the row's extras: Rovezod
  // ends with 3 + 1 + 2 = 6 pairs, Lasa with 3 + 0 + 1 = 4.
  std::vector<Event> events = {{"Attack", "OnAnimationAttack"},
                               {"Ultimate", "OnAnimationUltimate"},
                               {"Die", "OnAnimationDead"}};
  if (row.skillClip) events.emplace_back("Skill", "OnAnimationSkill");
  events.insert(events.end(), row.extra.begin(), row.extra.end());
  // Both halves are needed: an event without a method has nothing to answer it, and a method
  // without an event is not reached from the clip. EXPECT lets one run list several missing pairs.
  for (auto [state, function] : events) {
    EXPECT_TRUE(HasEvent(*controller, state, function)) << state << " " << function;
    EXPECT_NE(maid->GetType().FindMethod(function), nullptr) << function;
  }
  if (row.parts) row.parts(*maid);
}

// Reads the component from the missile template itself, without making a copy. A missing template
// and a template lacking the component both give null, so callers need only one check.
template <typename T>
T* Missile(const TemplateRef& missile) {
  const engine::GameObject* original = missile.Get();
  return original ? original->GetComponent<T>() : nullptr;
}

// Rows are filled by position: name, controller, skillClip, extra, parts. A row with parts but no
// extra events must still write true or false and an empty list before its function.
INSTANTIATE_TEST_SUITE_P(
    Sample, MaidTemplates,
    ::testing::Values(
        TemplateCase{"Rovezod",
                     "Rovezod",
                     true,
                     {{"Skill", "OnAnimationSkill2"}, {"Skill", "OnAnimationSkill3"}}},
        TemplateCase{"Akina", "Akina", false}, TemplateCase{"Adelheid", "Adelheid"},
        TemplateCase{"Bree", "Bree"}, TemplateCase{"Fortuna", "Fortuna"},
        TemplateCase{"Nero", "Nero"}, TemplateCase{"Kotlin", "Seraph"},
        TemplateCase{"Lasa", "Lasa", false, {{"Attack2", "OnAnimationAttack2"}}},
        TemplateCase{"Syrinx", "Syrinx"},
        TemplateCase{"Bardiche",
                     "Bardiche",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       // A cast to a reference throws when the class is wrong, and GoogleTest
                       // reports that as a failure. The class comparison in the test is only an
                       // EXPECT, so this line can be reached with another class.
                       auto& bardiche = dynamic_cast<BardicheBehaviour&>(maid);
                       EXPECT_TRUE(bardiche.skillPre);
                       EXPECT_TRUE(bardiche.ultimatePre);
                     }},
        TemplateCase{"Claymore", "Claymore", false},
        TemplateCase{"Elena", "Elena", false, {{"Attack", "OnAnimationAttack2"}}},
        TemplateCase{"Arachne",
                     "Arachne",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       const engine::GameObject* trap =
                           dynamic_cast<ArachneBehaviour&>(maid).webTrap.Get();
                       // Stops here when the template is unset, since the next line reads through
                       // the pointer.
                       ASSERT_NE(trap, nullptr);
                       EXPECT_NE(trap->GetComponent<WebTrap>(), nullptr);
                     }},
        TemplateCase{"Chaconne",
                     "Chaconne",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       const engine::GameObject* wind =
                           dynamic_cast<ChaconneBehaviour&>(maid).strongWindObject.Get();
                       ASSERT_NE(wind, nullptr);
                       EXPECT_NE(wind->GetComponent<StrongWind>(), nullptr);
                     }},
        TemplateCase{"Hemiola", "Hemiola"},
        TemplateCase{"Ellan",
                     "Ellan",
                     true,
                     {{"Skill", "BeInvincible"}},
                     [](MaidBehaviour& maid) {
                       // Accepts the component on the maid's object or beneath it, so the figure
                       // may sit on a child.
                       EXPECT_NE(
                           maid.gameObject()->GetComponentInChildren<engine::SkeletonGhost>(true),
                           nullptr);
                     }},
        TemplateCase{"Gaspard",
                     "Gaspard",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       const engine::GameObject* zone =
                           dynamic_cast<GaspardBehaviour&>(maid).gaspardOfTheNight.Get();
                       ASSERT_NE(zone, nullptr);
                       EXPECT_NE(zone->GetComponent<GaspardOfTheNight>(), nullptr);
                     }},
        TemplateCase{"Grace", "Grace"},
        TemplateCase{"Igna",
                     "Igna",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       auto& igna = dynamic_cast<IgnaBehaviour&>(maid);
                       // Both bounds are strict: an angle left at 0 fails, and so does a full
                       // circle.
                       EXPECT_GT(igna.breathOfFireAngle, 0.0f);
                       EXPECT_LT(igna.breathOfFireAngle, 360.0f);
                       ASSERT_NE(igna.fireWall.Get(), nullptr);
                       EXPECT_NE(igna.fireWall.Get()->GetComponent<FireWall>(), nullptr);
                     }},
        TemplateCase{"Partisan",
                     "Bardiche",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       // Follows a chain of templates: the character's ultimate missile, its area
                       // component, the object that component refers to, and the zone on that
                       // object. Each link is asserted before the next one is read.
                       auto* shell = Missile<AOEMissileBehaviour>(maid.character->ultimateMissile);
                       ASSERT_NE(shell, nullptr);
                       const engine::GameObject* zone = shell->AOEObject.Get();
                       ASSERT_NE(zone, nullptr);
                       EXPECT_NE(zone->GetComponent<SpearOfCurse>(), nullptr);
                     }},
        TemplateCase{"Passacaglia",
                     "Passacaglia",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       EXPECT_NE(
                           maid.gameObject()->GetComponentInChildren<engine::SkeletonGhost>(true),
                           nullptr);
                     }},
        TemplateCase{"Sylvia", "Sylvia", false}, TemplateCase{"Rudovu", "Rudovu"},
        TemplateCase{"Minuet",
                     "Minuet",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       auto& minuet = dynamic_cast<MinuetBehaviour&>(maid);
                       EXPECT_TRUE(minuet.mpHealEffect.Get());
                       // Besides the template, a copy of the effect must already exist once she
                       // has been spawned.
                       EXPECT_TRUE(minuet.mpHealEffectInstance.Get());
                       EXPECT_TRUE(minuet.ultimatePre);
                     }},
        TemplateCase{"Nightingale", "Nightingale"},
        TemplateCase{"Seraph",
                     "Seraph",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       EXPECT_TRUE(dynamic_cast<SeraphBehaviour&>(maid).ultimatePre);
                       // The missile must carry this particular component; another kind of missile
                       // gives null and fails.
                       EXPECT_NE(
                           Missile<TrueDamageMissileBehaviour>(maid.character->ultimateMissile),
                           nullptr);
                     }},
        TemplateCase{"Nikkie",
                     "Nikkie",
                     true,
                     {},
                     [](MaidBehaviour& maid) {
                       auto& nikkie = dynamic_cast<NikkieBehaviour&>(maid);
                       EXPECT_TRUE(nikkie.ultimatePre);
                       ASSERT_NE(nikkie.lineRenderer.Get(), nullptr);
                       // The line must be present but switched off on a freshly spawned maid,
                       // before any skill has run.
                       EXPECT_FALSE(nikkie.lineRenderer->enabled());
                     }},
        TemplateCase{"Yuki", "Yuki"}, TemplateCase{"Mei", "Mei", false},
        TemplateCase{"Panini", "Panini"}, TemplateCase{"Acrobat", "Nero"},
        TemplateCase{"Razuvu",
                     "Razuvu",
                     true,
                     {{"Skill", "OnAnimationSkill2"}, {"Ultimate", "OnAnimationUltimate2"}}},
        TemplateCase{"Flamberge", "Flamberge"}, TemplateCase{"Liber", "Liber"},
        TemplateCase{"Machina", "Maetel"}, TemplateCase{"Maetel", "Maetel"},
        TemplateCase{"Preiya", "Preiya"}, TemplateCase{"Seia", "Seia"},
        TemplateCase{"Undine", "Undine"}, TemplateCase{"Yirgacheffe", "Yirgacheffe"}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) {
      // Becomes the last part of the test's name, as in
      // Sample/MaidTemplates.HoldTheirClassControllerAndEvents/Bardiche. GoogleTest accepts only
      // letters, digits and underscores here and wants no duplicates, so a template can have one
      // row.
      return std::string(info.param.name);
    });

}  // namespace
