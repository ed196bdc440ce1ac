/*
 * Runs the room's grid search: it keeps one flat array of nodes, rebuilt from the floor tile map's
 * origin, and answers routes as lists of cells. Start builds the grid once the room's surface
 * exists and again at every room entry, and a search before that finds no cells. PathFinding turns
 * two world points into cells and hands them to Search with the manager's occupied cells. The
 * nodes are shared scratch space, so each search refreshes the blocked marks and overwrites costs
 * and parents as it reaches a node.
 */
#include "mansion/PathFinder.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {

std::string CellText(engine::Vector3Int cell) {
  return engine::Str("(", cell.x, ", ", cell.y, ")");
}

}  // namespace

// Looks the manager up on first need and again once the reference is empty. The const conversions
// below read roomManager directly, so they depend on an earlier call here.
RoomManager* PathFinder::Manager() {
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  return roomManager.Get();
}

void PathFinder::Start() {
  Manager();
  RoomManager::RoomEntered().Add(this, &PathFinder::Initialize);
  StartRoutine(WaitAndInitialize());
}

engine::Routine PathFinder::WaitAndInitialize() {
  while (!RoomManager::surfaceInstantiated()) co_await engine::NextFrame{};
  Initialize();
}

void PathFinder::Initialize() {
  RoomManager* manager = Manager();
  const engine::Tilemap* map = manager ? manager->Tilemap() : nullptr;
  if (!map) return;
  BuildGrid(map->origin());
}

void PathFinder::BuildGrid(engine::Vector3Int origin) {
  // An origin of (-3, -2) gives corners (-3, -2) and (2, 1), sizes 6 and 4, and 24 nodes. An
  // origin x of 2 gives 2 - 2 = 0 columns.
  bottomLeft = {origin.x, origin.y, 0};
  topRight = {std::abs(origin.x) - 1, std::abs(origin.y) - 1, 0};
  sizeX = std::max(0, std::abs(origin.x) - origin.x);
  sizeY = std::max(0, std::abs(origin.y) - origin.y);
  nodeArray_.clear();
  nodeArray_.reserve(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY));
  // x runs outside and y inside; At computes its index from this order, so the two must change
  // together.
  for (int32_t i = 0; i < sizeX; ++i)
    for (int32_t j = 0; j < sizeY; ++j)
      nodeArray_.emplace_back(false, i + bottomLeft.x, j + bottomLeft.y);
}

// With origin (-3, -2) and sizeY 4, cell (0, 0) becomes i = 3, j = 2 and index 14. The pointer is
// good only until the next BuildGrid, which refills the array.
PathFinder::Node* PathFinder::At(int32_t x, int32_t y) {
  const int32_t i = x - bottomLeft.x;
  const int32_t j = y - bottomLeft.y;
  if (i < 0 || j < 0 || i >= sizeX || j >= sizeY) return nullptr;
  return &nodeArray_[static_cast<size_t>(i) * static_cast<size_t>(sizeY) + static_cast<size_t>(j)];
}

const PathFinder::Node* PathFinder::NodeAt(int32_t x, int32_t y) const {
  return const_cast<PathFinder*>(this)->At(x, y);
}

engine::Vector3Int PathFinder::WorldToNode(engine::Vector3 world) const {
  const RoomManager* manager = roomManager.Get();
  const engine::Tilemap* map = manager ? manager->Tilemap() : nullptr;
  // The answer without a map equals the real cell (0, 0), which is why PathFinding tests for the
  // map before it converts.
  if (!map) return {};
  engine::Vector3Int cell = map->WorldToCell(world);
  cell.z = 0;
  return cell;
}

engine::Vector3 PathFinder::CellToWorld(Cell cell) const {
  const RoomManager* manager = roomManager.Get();
  const engine::Tilemap* map = manager ? manager->Tilemap() : nullptr;
  if (!map) return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
  engine::Vector3 world = map->CellToWorld({cell.x, cell.y, 0});
  world.y += map->cellSize().y / 2;
  return world;
}

PathFinder::Path PathFinder::PathFinding(engine::Vector3 startcharacter,
                                         engine::Vector3 destination,
                                         const engine::GameObject* go) {
  RoomManager* manager = Manager();
  if (!manager || !manager->Tilemap()) return {};
  return Search(WorldToNode(startcharacter), WorldToNode(destination),
                manager->roomFurnitureOccupyingPositions, go ? go->name() : std::string());
}

PathFinder::Path PathFinder::Search(engine::Vector3Int startPos, engine::Vector3Int targetPos,
                                    const std::vector<OccupyingPosition>& occupied,
                                    std::string_view walkerName) {
  finalNodeList_ = {};
  // G, H and parentNode keep old values. That does no harm: a node not yet open is overwritten
  // when reached, and the start's leftover G shifts all costs of this search equally.
  for (Node& node : nodeArray_) node.isBlocked = false;
  for (const OccupyingPosition& entry : occupied)
    if (Node* node = At(entry.second.x, entry.second.y)) node->isBlocked = true;

  Node* startNode = At(startPos.x, startPos.y);
  Node* targetNode = At(targetPos.x, targetPos.y);
  if (!startNode || !targetNode) {
    engine::Log::Debug(engine::Str(walkerName, NO_ROUTE, CellText(startPos), " to ",
                                   CellText(targetPos), ": outside the grid"));
    return {};
  }
  std::vector<Node*> openList{startNode};
  std::vector<Node*> closedList;
  auto contains = [](const std::vector<Node*>& list, const Node* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  };
  static constexpr int DX[4] = {0, 1, 0, -1};
  static constexpr int DY[4] = {1, 0, -1, 0};

  while (!openList.empty()) {
    Node* curNode = openList.front();
    // A later entry with F 30 and H 20 does not replace one with F 40 and H 20, because H must be
    // strictly smaller.
    for (size_t i = 1; i < openList.size(); ++i)
      if (openList[i]->F() <= curNode->F() && openList[i]->H < curNode->H) curNode = openList[i];
    openList.erase(std::find(openList.begin(), openList.end(), curNode));
    closedList.push_back(curNode);

    if (curNode == targetNode) {
      Path path;
      // The walk stops before reading the start's parent, which may be left from an earlier
      // search. Equal start and target give a path of one cell.
      for (Node* node = targetNode; node != startNode; node = node->parentNode)
        path.push_back({node->x, node->y});
      path.push_back({startNode->x, startNode->y});
      std::reverse(path.begin(), path.end());
      finalNodeList_ = path;
      return path;
    }
    for (int k = 0; k < 4; ++k) {
      const int32_t checkX = curNode->x + DX[k];
      const int32_t checkY = curNode->y + DY[k];
      if (!InGrid(checkX, checkY)) continue;
      Node* neighbour = At(checkX, checkY);
      if (!neighbour || neighbour->isBlocked || contains(closedList, neighbour)) continue;
      // For a straight step one of these two cells is the current node and the other the
      // neighbour, so this is what stops a search that starts on a blocked cell.
      const Node* alongX = At(curNode->x, checkY);
      const Node* alongY = At(checkX, curNode->y);
      if ((alongX && alongX->isBlocked) || (alongY && alongY->isBlocked)) continue;
      const int32_t cost = curNode->G + STEP_COST;
      if (cost < neighbour->G || !contains(openList, neighbour)) {
        neighbour->G = cost;
        // A neighbour 3 columns and 2 rows from the target gets 10 * (3 + 2) = 50.
        neighbour->H = STEP_COST * (std::abs(neighbour->x - targetNode->x) +
                                    std::abs(neighbour->y - targetNode->y));
        neighbour->parentNode = curNode;
        openList.push_back(neighbour);
      }
    }
  }
  engine::Log::Debug(
      engine::Str(walkerName, NO_ROUTE, CellText(startPos), " to ", CellText(targetPos)));
  return {};
}

VESTREL_TYPE(PathFinder) {}

}  // namespace Vestrel
