// The road's seventh step: a dispatch sent and collected; the mansion.
#include <string>
#include <vector>

#include "tests/road/Faults.h"
#include "tests/road/RoadSteps.h"

namespace road {

// The steps' shared helpers (RoadSteps.cpp).
void ReadThrough(Road& road, const std::string& canvas, const std::string& shot);
std::vector<engine::GameObject*> Children(const std::string& path);
void PickSquad(Road& road, const std::string& list, size_t count);
int64_t Holdings(const json& account);
int64_t ItemCount(const json& account, const std::string& type);
int64_t ParseInt(const std::string& text);

void DispatchAndMansion(Road& road) {
  // (The mansion is not on the road yet; collecting the dispatch neither.)
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/DispatchButton"));
  ASSERT_TRUE(road.WaitScene("Dispatch"));
  // The dispatch tutorial, once on this device.
  ReadThrough(road, "DispatchTutorialCanvas", "dispatch-tutorial");
  road.Shot("dispatch");
  road.ExpectClean("dispatch");
  ASSERT_TRUE(road.Click("DispatchCanvas/MissionList/Viewport/Content/Garden 1/TimerButton"));
  road.Settle();
  PickSquad(road, "DispatchCanvas/DispatchMaidSelect/Panel/Window/Maids", 1);
  road.Shot("dispatch-maids");
  EXPECT_EQ(Road::TextOf("DispatchCanvas/DispatchMaidSelect/Panel/Window/Requirements/Selected"),
            "1");
  ASSERT_TRUE(road.Click("DispatchCanvas/DispatchMaidSelect/Panel/Window/DispatchButton"));
  road.Settle();
  road.Seconds(1);
  road.Shot("dispatch-sent");
  road.ExpectClean("dispatch sent");
  json account = road.ServerSnapshot();
  ASSERT_EQ(account["dispatches"].size(), 1u);
  EXPECT_EQ(account["dispatches"][0]["dispatchMaids"].size(), 1u);
  // The mission's button counts down; back to the lobby.
  EXPECT_EQ(Road::TextOf("DispatchCanvas/MissionList/Viewport/Content/Garden 1/TimerButton/Label")
                .find("00h:"),
            0u);
  ASSERT_TRUE(road.Click("DispatchCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

}  // namespace road
