// Beyond the template table of MaidContentTest: the order and number of the events of Razuvu's
// skill and ultimate, the hawk's states, and the pools, clips and borrowed controllers the
// ranged maids' templates carry.

#include <algorithm>
#include <string>

#include "battle/framework/ComingOut.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "roster/maids/AcrobatBehaviour.h"
#include "roster/maids/FlambergeBehaviour.h"
#include "roster/maids/MeiBehaviour.h"
#include "roster/maids/RazuvuBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

// Checks the animation data and the spawned templates that the ranged maids depend on, without
// playing out a battle. Events looks up a controller and a state and returns the functions its
// clip calls, which are compared with the expected sequence. The second test spawns four maids and
// inspects their pools, clips, controllers and hawk, then looks through the log for errors raised
// on the way.
class RangedContent : public RosterWorld {
 protected:
  // The functions the clip of `state` calls, in time order.
  static std::vector<std::string> Events(const char* controller, const char* state) {
    engine::Result<engine::Ref<engine::AnimatorController>> found =
        UnitAnimatorControllers::Find(std::string("AnimatorControllers/") + controller);
    // Expectations with early returns are used because GoogleTest's fatal ASSERT macros work only
    // in functions that return void.
    EXPECT_TRUE(found.ok()) << controller;
    std::vector<std::string> names;
    if (!found) return names;
    const engine::AnimatorController* c = found.value().Get();
    const int index = c->FindState(state);
    EXPECT_GE(index, 0) << controller << " " << state;
    if (index < 0) return names;
    const engine::AnimationClip* clip = c->states()[static_cast<size_t>(index)].clip;
    if (!clip) return names;
    std::vector<engine::AnimationEvent> events = clip->events();
    // The events are a copy, so sorting leaves the clip alone. The stable sort keeps events of
    // equal time in the order the clip lists them.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const engine::AnimationEvent& event : events) names.push_back(event.functionName);
    return names;
  }
};

TEST_F(RangedContent, RazuvusClipsRaiseTheirEventsInOrderAndTheHawkHasItsStates) {
  EXPECT_EQ(Events("Razuvu", "Skill"),
            (std::vector<std::string>{"OnAnimationSkill", "OnAnimationSkill2"}));
  std::vector<std::string> ultimate{"OnAnimationUltimate"};
  // One opening event and sixteen repeats make seventeen in all.
  ultimate.insert(ultimate.end(), 16, "OnAnimationUltimate2");
  EXPECT_EQ(Events("Razuvu", "Ultimate"), ultimate);
  // The returned names are dropped on purpose: the check is inside Events, which fails if the
  // state is absent.
  for (const char* state : {"Fly", "Attack", "Birth"}) Events("Hawk", state);
}

TEST_F(RangedContent, TemplatesCarryTheirPoolsClipsAndBorrowedControllers) {
  // Cleared before the spawns, so that the error scan at the end covers what loading and setting
  // up these four maids logged.
  messages->Clear();
  auto* razuvu = SpawnSample<RazuvuBehaviour>("Razuvu", true, -4, 0);
  auto* acrobat = SpawnSample<AcrobatBehaviour>("Acrobat", true, -4, 3);
  auto* machina = SpawnSample<MachinaBehaviour>("Machina", true, -4, -3);
  auto* mei = SpawnSample<MeiBehaviour>("Mei", false, 4, 0);
  ASSERT_TRUE(razuvu && acrobat && machina && mei);
  EXPECT_EQ(razuvu->skillMissiles.size(), 5u);
  EXPECT_EQ(razuvu->ultimateMissiles.size(), 16u);
  for (const AudioClipRef& clip : razuvu->ultimateClips) EXPECT_TRUE(clip);
  EXPECT_EQ(machina->skillMissiles.size(), 10u);
  for (const auto& pool : {acrobat->comingOut->skillMissiles})
    for (const auto& missile : pool)
      EXPECT_NE(missile->GetComponent<BoomerangBehaviour>(), nullptr);
  engine::GameObject* wheel = acrobat->comingOut->ultimateMissiles.front().Get();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->GetComponent<AcrobatUltimateRotation>()->acrobatUltimateMissileBehaviours.size(),
            2u);
  // Compared by address: the maid must hold the very controller that the lookup returns for the
  // other maid's name.
  EXPECT_EQ(acrobat->animator->controller(),
            UnitAnimatorControllers::Find("AnimatorControllers/Nero").value().Get());
  EXPECT_EQ(machina->animator->controller(),
            UnitAnimatorControllers::Find("AnimatorControllers/Maetel").value().Get());
  EXPECT_NE(mei->hawk.Get(), nullptr);  // an enemy-side Mei has her own hawk too
  for (const engine::LogLine& line : messages->lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
