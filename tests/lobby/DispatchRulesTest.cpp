// Whether a returned group may go on the same mission again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/state/MyDispatches.h"
#include "lobby/DispatchRules.h"
#include "tests/collection/CollectionFixture.h"

namespace {

using namespace collectiontest;

// Runs DispatchRules::EntryVerified over a table of missions and groups, all drawn from the four
// maids made at the start. Each row builds its own mission and its own set of running dispatches
// in MyInfo, so the verdict depends on the row and on those shared maids. Most refusals change one
// thing from a row that passes, which ties them to a single rule.
class DispatchRulesTest : public CollectionTest {};

// The second value of each maid is her birth grade: A and B (3 and 2) pass a required grade of 2,
// but B fails a required 3.
TEST_F(DispatchRulesTest, TheGroupMustMatchCountLevelGradeJobAndBeFree) {
  MakeMaids({{"A", 3, Common::JobEnum::fighter, 0, 0},
             {"B", 2, Common::JobEnum::caster, 0, 1},
             {"C", 4, Common::JobEnum::caster, 0, 2},
             {"D", -1, Common::JobEnum::caster, 0, 3}});  // a broken record
  const std::string A = "MAID_A_NAME", B = "MAID_B_NAME", C = "MAID_C_NAME", D = "MAID_D_NAME";
  // Must equal the id the fixture gives B, or the row that sends her away would block nobody.
  constexpr int64_t B_ID = 101;
  struct Case {
    const char* what;
    uint32_t count, level, grade;
    Common::JobEnum job;
    std::vector<std::string> entry;
    std::vector<int64_t> away;  // maids on another running mission
    bool verified;
  };
  const Case cases[] = {
      {"fits", 2, 1, 2, Common::JobEnum::none, {A, B}, {}, true},
      {"too few", 2, 1, 2, Common::JobEnum::none, {A}, {}, false},
      {"too many", 2, 1, 2, Common::JobEnum::none, {A, B, C}, {}, false},
      {"level", 2, 2, 2, Common::JobEnum::none, {A, B}, {}, false},
      {"grade", 2, 1, 3, Common::JobEnum::none, {A, B}, {}, false},
      {"casters only", 2, 1, 2, Common::JobEnum::caster, {B, C}, {}, true},
      {"a fighter among casters", 2, 1, 2, Common::JobEnum::caster, {A, B}, {}, false},
      {"B left on another mission", 2, 0, 0, Common::JobEnum::none, {B, C}, {B_ID}, false},
      {"the others are free", 2, 0, 0, Common::JobEnum::none, {A, C}, {B_ID}, true},
      {"grade -1 is below grade 0 (signed)", 1, 0, 0, Common::JobEnum::none, {D}, {}, false},
  };
  for (const Case& c : cases) {
    Client::Models::Dispatch running;
    running.type = "OTHER_MISSION";
    for (int64_t id : c.away) {
      Client::Models::DispatchMaid sent;
      sent.maidId = id;
      running.dispatchMaids.push_back(sent);
    }
    // Replaced for every row, so a maid away in one row is free again in the next. With nobody
    // away, the other mission still runs but holds no maids.
    MyInfo::MyDispatches =
        std::make_shared<Client::MyDispatches>(std::vector<Client::Models::Dispatch>{running});
    DispatchDataModel mission;
    mission.requiredMaidCount = c.count;
    mission.requiredLevel = c.level;
    mission.requiredBirthGrade = c.grade;
    mission.requiredJob = c.job;
    // Required grades are unsigned while D's is -1; compared as unsigned, -1 would become
    // 4294967295 and pass grade 0.
    EXPECT_EQ(DispatchRules::EntryVerified(mission, c.entry), c.verified) << c.what;
  }
}

}  // namespace
