#pragma once
// PathFinder: the room scene's grid search for the room maids.
//
// Grid (Initialize, at every room entry): from the floor tile map's origin cell (ox, oy) the grid
// spans ox .. -ox - 1 on x and oy .. -oy - 1 on y (as many cells below cell 0 as from cell 0
// upward), whatever the painted extent; an origin of 0 or more on an axis gives no cells there.
//
// Search (PathFinding / Search): an A* over four straight neighbours, up, right, down, left,
// each step costing 10, Manhattan estimate (10 per cell). The pick from the open list is the
// first entry, replaced by a later one only when its F is not larger AND its H is strictly
// smaller. A node that gets a lower cost while open is appended again (it stands twice). A blocked
// current node opens no neighbour, so a walker standing on furniture finds nothing. The cells of
// the room's occupancy map are blocked; cells outside the grid are passed over. A start or target
// outside the grid answers an empty path, as does an unreachable target (with a log line).
//
// The answer is a new list of cells (start first, target last) every search; a list handed out
// is never changed by a later search. Frame loop only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Tilemap.h"
#include "mansion/MansionUtility.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Vestrel {

class RoomManager;

class PathFinder : public engine::Behaviour {
  VESTREL_OBJECT(PathFinder, engine::Behaviour)
 public:
  static constexpr int32_t STEP_COST = 10;
  static constexpr const char* NO_ROUTE = " can't find an availble route from";

  struct Node {
    bool isBlocked = false;
    Node* parentNode = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t G = 0;
    int32_t H = 0;
    Node() = default;
    Node(bool blocked, int32_t x, int32_t y) : isBlocked(blocked), x(x), y(y) {}
    int32_t F() const { return G + H; }
  };
  // One cell of an answered path.
  struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Cell&) const = default;
  };
  using Path = std::vector<Cell>;

  engine::Vector3Int bottomLeft;
  engine::Vector3Int topRight;
  int32_t sizeX = 0;
  int32_t sizeY = 0;
  engine::Ref<RoomManager> roomManager;

  void Start() override;

  // Rebuilds the grid from the room's floor tile map (nothing without one).
  void Initialize();
  // Rebuilds the grid for a floor whose origin cell is `origin`.
  void BuildGrid(engine::Vector3Int origin);

  // The path between the cells under two world points; `go` names the walker in the log line.
  Path PathFinding(engine::Vector3 startcharacter, engine::Vector3 destination,
                   const engine::GameObject* go);
  // The search itself, on cells, with `occupied` as the blocked cells.
  Path Search(engine::Vector3Int startPos, engine::Vector3Int targetPos,
              const std::vector<OccupyingPosition>& occupied, std::string_view walkerName);

  // The cell under a world point / the visual centre of a floor cell (origin + half a cell up).
  engine::Vector3Int WorldToNode(engine::Vector3 world) const;
  engine::Vector3 CellToWorld(Cell cell) const;

  bool InGrid(int32_t x, int32_t y) const {
    return x >= bottomLeft.x && x <= topRight.x && y >= bottomLeft.y && y <= topRight.y;
  }
  const Node* NodeAt(int32_t x, int32_t y) const;
  // The last path found (a copy of what the last search answered).
  const Path& finalNodeList() const { return finalNodeList_; }

 private:
  engine::Routine WaitAndInitialize();
  Node* At(int32_t x, int32_t y);
  RoomManager* Manager();

  std::vector<Node> nodeArray_;  // index (x - bottomLeft.x) * sizeY + (y - bottomLeft.y)
  Path finalNodeList_;
};

}  // namespace Vestrel
