#pragma once
// The mansion scene on the null renderer over the sample content: the lobby fixture's catalogue,
// the mansion bundle, and a snapshot of rooms and pieces of the test's own. Pieces are named by
// their furniture key; record and piece ids are numbered from the list order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "mansion/Mansion.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace mansiontest {

using lobbytest::Total;
using Vestrel::RoomFurnitureBehaviour;
using Vestrel::RoomManager;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Models::Mansion::Furniture;
using Vestrel::Client::Models::Mansion::Room;
using Vestrel::Client::Models::Mansion::RoomFurniture;

// One placed piece of a room: its key, anchor and mirroring.
struct Placed {
  std::string type;
  int x = 0;
  int y = 0;
  bool flipped = false;
};

class MansionTest : public lobbytest::LobbyTest {
 protected:
  // Rooms of placed pieces (ids: room 100 + index, piece and record 1000 + running number), then
  // the unplaced pieces.
  static Total Mansion(const std::vector<std::vector<Placed>>& rooms,
                       const std::vector<std::string>& unplaced = {}) {
    Total snapshot = Snapshot();
    int64_t next = 1000;
    for (size_t r = 0; r < rooms.size(); ++r) {
      Room room;
      room.id = 100 + static_cast<int64_t>(r);
      room.name = "Room " + std::to_string(r + 1);
      for (const Placed& placed : rooms[r]) {
        const int64_t id = next++;
        snapshot.furnitures.push_back(Furniture{id, 7, placed.type, std::nullopt});
        room.roomFurnitures.push_back(
            RoomFurniture{id, room.id, id, placed.x, placed.y, placed.flipped});
      }
      snapshot.rooms.push_back(room);
    }
    for (const std::string& type : unplaced)
      snapshot.furnitures.push_back(Furniture{next++, 7, type, std::nullopt});
    return snapshot;
  }

  // The catalogue, the mansion bundle, the snapshot, then the scene "Mansion".
  void OpenMansion(const Total& snapshot) {
    StartWithCatalogue();
    Vestrel::LoadingCanvasBehaviour* overlay = Vestrel::LoadingCanvasBehaviour::Find();
    ASSERT_NE(overlay, nullptr);
    if (!Vestrel::LoadedData::mansionBundle)
      overlay->StartRoutine(Vestrel::LoadedData::LoadMansionBundle());
    ASSERT_TRUE(StepUntil([] { return Vestrel::LoadedData::mansionBundle != nullptr; }, 30));
    MyInfo::ApplySnapshot(snapshot);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Mansion").ok());
    engine.StepFrames(3);
  }

  static RoomManager* Manager() { return RoomManager::Find(); }

  // The spawned piece of that key (the first), or null.
  static RoomFurnitureBehaviour* Piece(const std::string& type) {
    RoomManager* manager = Manager();
    if (!manager) return nullptr;
    for (const auto& behaviour : manager->roomFurnitureBehaviours) {
      RoomFurnitureBehaviour* b = behaviour.Get();
      const Furniture* owned =
          b ? MyInfo::MyMansion->GetFurniturePiece(b->roomFurniture().furnitureId) : nullptr;
      if (owned && owned->type == type) return b;
    }
    return nullptr;
  }

  // The cells of the occupancy map that belong to a record.
  static std::vector<std::pair<int, int>> CellsOf(int64_t recordId) {
    std::vector<std::pair<int, int>> cells;
    for (const auto& [id, cell] : Manager()->roomFurnitureOccupyingPositions)
      if (id == recordId) cells.emplace_back(cell.x, cell.y);
    return cells;
  }
};

}  // namespace mansiontest
