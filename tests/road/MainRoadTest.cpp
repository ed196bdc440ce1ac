// The main road, played end to end: the client as a player meets it, against the stand-in server,
// driven by clicks on the widgets a player would press. Screens: <build>/screens/index.html.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/road/Faults.h"
#include "tests/road/RoadSteps.h"

namespace road {
namespace {

#define ROAD_STEP(call)                             \
  do {                                              \
    SCOPED_TRACE(#call);                            \
    call;                                           \
    if (::testing::Test::HasFatalFailure()) return; \
  } while (0)

TEST(MainRoad, APlayerGoesFromTheFirstStartThroughEveryModeAndBack) {
  Road road(std::filesystem::path(VESTREL_BINARY_DIR) / "screens");
  ROAD_STEP(FirstStart(road));
  ROAD_STEP(SeededLobby(road));
  ROAD_STEP(StoryBattle(road));
  ROAD_STEP(ManageMaids(road));
  ROAD_STEP(GachaAndShop(road));
  ROAD_STEP(ArenaAndObelisk(road));
  ROAD_STEP(DispatchAndMansion(road));
  ROAD_STEP(SecondStart(road));
  ROAD_STEP(WindowAndPreferences(road));
  std::printf("main road: peak resident memory %.0f MB\n", PeakResidentMegabytes());
}

// The same road, where the request that each step's main press sends fails first with a server
// error, a maintenance answer, an expired sign-in and a dropped connection: each time the player
// sees the box for it, comes back to the same screen, and the server holds what it held.
TEST(MainRoadFaults, EveryStepComesBackFromEachKindOfFailedRequest) {
  Road road(std::filesystem::path(VESTREL_BINARY_DIR) / "screens-faults");
  road.allowErrorBoxes = true;
  SetFaultPass(true);
  struct Reset {
    ~Reset() { SetFaultPass(false); }
  } reset;
  ROAD_STEP(FirstStart(road));
  ROAD_STEP(SeededLobby(road));
  ROAD_STEP(StoryBattle(road));
  ROAD_STEP(ManageMaids(road));
  ROAD_STEP(GachaAndShop(road));
  ROAD_STEP(DispatchAndMansion(road));
  ROAD_STEP(SecondStart(road));
  // Last here: the arena links the account, and a linked device whose stored sign-in is refused
  // has no way back to its account on this platform (the sign-in screen offers the guest's
  // alone), which SecondStart's refused sign-ins would meet.
  ROAD_STEP(ArenaAndObelisk(road));
}

}  // namespace
}  // namespace road
