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

class DispatchRulesTest : public CollectionTest {};

TEST_F(DispatchRulesTest, TheGroupMustMatchCountLevelGradeJobAndBeFree) {
  MakeMaids({{"A", 3, Common::JobEnum::fighter, 0, 0},
             {"B", 2, Common::JobEnum::caster, 0, 1},
             {"C", 4, Common::JobEnum::caster, 0, 2}});
  const std::string A = "MAID_A_NAME", B = "MAID_B_NAME", C = "MAID_C_NAME";
  struct Case {
    const char* what;
    uint32_t count, level, grade;
    Common::JobEnum job;
    std::vector<std::string> entry;
    bool verified;
  };
  const Case cases[] = {
      {"fits", 2, 1, 2, Common::JobEnum::none, {A, B}, true},
      {"too few", 2, 1, 2, Common::JobEnum::none, {A}, false},
      {"too many", 2, 1, 2, Common::JobEnum::none, {A, B, C}, false},
      {"level", 2, 2, 2, Common::JobEnum::none, {A, B}, false},
      {"grade", 2, 1, 3, Common::JobEnum::none, {A, B}, false},
      {"casters only", 2, 1, 2, Common::JobEnum::caster, {B, C}, true},
      {"a fighter among casters", 2, 1, 2, Common::JobEnum::caster, {A, B}, false},
  };
  for (const Case& c : cases) {
    DispatchDataModel mission;
    mission.requiredMaidCount = c.count;
    mission.requiredLevel = c.level;
    mission.requiredBirthGrade = c.grade;
    mission.requiredJob = c.job;
    EXPECT_EQ(DispatchRules::EntryVerified(mission, c.entry), c.verified) << c.what;
  }

  // B left meanwhile on another mission.
  Client::Models::Dispatch running;
  running.type = "OTHER_MISSION";
  Client::Models::DispatchMaid sent;
  sent.maidId = 101;  // B
  running.dispatchMaids.push_back(sent);
  MyInfo::MyDispatches =
      std::make_shared<Client::MyDispatches>(std::vector<Client::Models::Dispatch>{running});
  DispatchDataModel mission;
  mission.requiredMaidCount = 2;
  mission.requiredJob = Common::JobEnum::none;
  EXPECT_FALSE(DispatchRules::EntryVerified(mission, {B, C}));
  EXPECT_TRUE(DispatchRules::EntryVerified(mission, {A, C}));
}

}  // namespace
