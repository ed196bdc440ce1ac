// The activity routines of the room maids: resting, watering and falling.
#include <algorithm>

#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

// Gives the four diagonal neighbours that have a floor tile: for (2, 3) these are (1, 2), (1, 4),
// (3, 2) and (3, 4), in that order. The order matters, because ReachPiece settles for the first
// one it can reach.
std::vector<engine::Vector3Int> RoomMaidBehaviour::GetAdjacentTiles(engine::Vector3Int cell) const {
  std::vector<engine::Vector3Int> out;
  const RoomManager* manager = roomManager.Get();
  const engine::Tilemap* map = manager ? manager->Tilemap() : nullptr;
  if (!map) return out;
  const engine::Vector3Int around[4] = {{cell.x - 1, cell.y - 1, 0},
                                        {cell.x - 1, cell.y + 1, 0},
                                        {cell.x + 1, cell.y - 1, 0},
                                        {cell.x + 1, cell.y + 1, 0}};
  for (const engine::Vector3Int& c : around)
    if (map->HasTile(c)) out.push_back(c);
  return out;
}

// Joins the neighbours of all cells the piece occupies, each listed once. A cell of the piece
// itself can be among them: with (0, 0) and (1, 1) occupied, each is a diagonal neighbour of the
// other. Such cells are blocked in the search, so no walk leads into them.
std::vector<engine::Vector3Int> RoomMaidBehaviour::GetAdjacentTiles(int64_t roomFurnitureId) const {
  std::vector<engine::Vector3Int> out;
  const RoomManager* manager = roomManager.Get();
  if (!manager) return out;
  for (const OccupyingPosition& entry : manager->roomFurnitureOccupyingPositions) {
    if (entry.first != roomFurnitureId) continue;
    for (const engine::Vector3Int& c : GetAdjacentTiles(entry.second))
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

engine::Vector3 RoomMaidBehaviour::GetCloserPosition(engine::Vector3 from, engine::Vector3 a,
                                                     engine::Vector3 b) {
  // Squared lengths order the same as lengths, so no root is needed. On a tie the first candidate,
  // a, wins.
  return (a - from).sqrMagnitude() > (b - from).sqrMagnitude() ? b : a;
}

// Returns the path to the first reachable neighbour cell, not the shortest of all. An empty answer
// means there is no map, no finder, no neighbouring floor or no way there. It clears nodes but
// leaves storing the new path to the caller.
PathFinder::Path RoomMaidBehaviour::ReachPiece(int64_t roomFurnitureId, bool logCells) {
  nodes.clear();
  RoomManager* manager = roomManager.Get();
  PathFinder* finder = pathfinder.Get();
  const engine::Tilemap* map = manager ? manager->Tilemap() : nullptr;
  if (!finder || !map) return {};
  for (const engine::Vector3Int& cell : GetAdjacentTiles(roomFurnitureId)) {
    if (logCells) engine::Log::Debug(engine::Str(cell.x, ", ", cell.y));
    PathFinder::Path path = finder->PathFinding(position(), map->CellToWorld(cell), gameObject());
    if (!path.empty()) return path;
  }
  return {};
}

// Takes the state by value, since the routine lives on across frames. The clip is read once at the
// start, so the state should already be playing; its length caps the wait if the state never
// changes, and without a clip the wait ends at once.
engine::Routine RoomMaidBehaviour::WaitWhileState(std::string state) {
  engine::Animator* a = animator.Get();
  const engine::AnimationClip* clip = a ? a->currentClip() : nullptr;
  const float limit = clip ? clip->length() : 0.0f;
  float waited = 0;
  while (animator && animator->currentStateName() == state && waited < limit) {
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
}

namespace {

// The centre of a piece's collider (its offset follows the object's scale), else its position.
engine::Vector3 ColliderCentre(engine::GameObject& piece) {
  engine::Vector3 p = piece.transform()->position();
  if (auto* collider = piece.GetComponent<engine::Collider2D>()) {
    const engine::Vector3 scale = piece.transform()->lossyScale();
    // The offset is in the object's own space: an offset of 0.5 on a piece mirrored to x scale -1
    // moves the centre 0.5 to the left.
    p.x += collider->offset().x * scale.x;
    p.y += collider->offset().y * scale.y;
  }
  return p;
}

}  // namespace

// Walks next to the piece, then places the maid on it and leaves her there in the "Rest"
// animation. If the piece is missing, cannot be reached or disappears during the walk, she goes
// back to wandering, with specialtyRoutine_ emptied first.
engine::Routine RoomMaidBehaviour::Rest(int64_t roomFurnitureId) {
  co_await engine::NextFrame{};
  nodes.clear();
  RoomManager* manager = roomManager.Get();
  if (!manager || !manager->FindFurniturePiece(roomFurnitureId)) {
    engine::Log::Warning(engine::Str("RoomMaid ", gameObject()->name(), ": no piece ",
                                     roomFurnitureId, " to rest on; she wanders"));
    specialtyRoutine_ = {};
    StartWandering();
    co_return;
  }
  nodes = ReachPiece(roomFurnitureId, false);
  if (nodes.empty()) {
    specialtyRoutine_ = {};
    StartWandering();
    co_return;
  }
  co_await WalkPath(nullptr);
  // The walk takes many frames, so the manager and the piece are looked up again rather than
  // reused.
  manager = roomManager.Get();
  if (!manager) co_return;
  if (const RoomManager::RoomFurniture* record = manager->GetRoomFurniture(roomFurnitureId))
    LookAt(record->flipped ? 100.0f : -100.0f);
  // Marked only on arrival. This routine never releases the piece, unlike Water, which does so
  // after each one.
  manager->SetOccupyFurniturePiece(roomFurnitureId);
  engine::GameObject* piece = manager->FindFurniturePieceTransform(roomFurnitureId);
  if (!piece) {
    engine::Log::Warning(engine::Str("RoomMaid ", gameObject()->name(), ": the piece ",
                                     roomFurnitureId, " is gone; she wanders"));
    specialtyRoutine_ = {};
    StartWandering();
    co_return;
  }
  // The path ends on a neighbouring cell, because the piece's own cells are blocked; the last step
  // onto it is a jump.
  transform()->SetPosition(ColliderCentre(*piece));
  int pieceOrder = 0;
  auto* furniture = piece->GetComponent<RoomFurnitureBehaviour>();
  if (engine::SpriteRenderer* sprite = furniture ? furniture->spriteRenderer.Get() : nullptr) {
    pieceOrder = sprite->sortingOrder();
  } else if (auto* any = piece->GetComponentInChildren<engine::SpriteRenderer>()) {
    pieceOrder = any->sortingOrder();
  }
  // One above the piece draws her in front of it: a piece at -140 puts her at -139. With no sprite
  // found, the piece counts as 0.
  SetFigureOrder(pieceOrder + 1);
  if (randomSpeechRoutine_) StopRoutine(randomSpeechRoutine_);
  randomSpeechRoutine_ = {};
  // Off for contacts only: the pick collider stays, so she can still be picked up.
  if (engine::CapsuleCollider2D* capsule = capsuleCollider.Get()) capsule->SetEnabled(false);
  engine::GameObject* sleep = nullptr;
  if (LoadedData::unitBundle && LoadedData::unitBundle->Contains(SLEEP_EFFECT))
    if (auto found = LoadedData::unitBundle->LoadAsset<engine::GameObject>(SLEEP_EFFECT); found)
      sleep = found.value();
  if (sleep) {
    // Kept in the list because the effect outlasts this routine. If it is missing, only the log
    // line follows and she rests all the same.
    effectInstances.emplace_back(engine::Instantiate(*sleep, transform()));
  } else {
    engine::Log::Error("RoomMaid: no \"Sleep\" effect in the unit bundle");
  }
  Play("Rest");
  specialtyRoutine_ = {};
}

// Visits the available "Water" pieces one after another, nearest first, then returns to wandering.
// The list is taken once at the start, and each piece handled is dropped from it, so the loop
// comes to an end. The id argument is not used.
engine::Routine RoomMaidBehaviour::Water(int64_t) {
  co_await engine::NextFrame{};
  RoomManager* manager = roomManager.Get();
  std::vector<RoomManager::RoomFurniture> pots = manager
                                                     ? manager->GetAvailableRoomFurnitures("Water")
                                                     : std::vector<RoomManager::RoomFurniture>{};
  auto drop = [&pots](int64_t id) {
    auto it = std::find_if(pots.begin(), pots.end(),
                           [id](const RoomManager::RoomFurniture& r) { return r.id == id; });
    if (it != pots.end()) pots.erase(it);
  };
  while (true) {
    manager = roomManager.Get();
    if (pots.empty() || !manager) break;
    const RoomManager::RoomFurniture* nearest =
        GetNearestRoomFurniture(pots, manager->WorldToCell(position()));
    // Copied out because nearest points into pots, and drop erases from that list.
    const int64_t id = nearest->id;
    engine::Log::Debug(engine::Str(nearest->x, ", ", nearest->y));
    if (!manager->GetRoomFurniture(id)) break;
    nodes = ReachPiece(id, true);
    if (nodes.empty()) {
      drop(id);
      // A piece with no way to it ends the whole round, even with others left; one that vanishes
      // during the walk is merely skipped.
      break;
    }
    co_await WalkPath(nullptr);
    co_await engine::NextFrame{};
    manager = roomManager.Get();
    engine::GameObject* piece = manager ? manager->FindFurniturePieceTransform(id) : nullptr;
    if (!piece) {
      drop(id);
      co_await engine::NextFrame{};
      continue;
    }
    manager->SetOccupyFurniturePiece(id);
    // The end of the path is an open cell. She leaves it in a straight line and must come back to
    // it, since a search starting from a blocked cell finds no route to the next piece.
    const engine::Vector3 returnPoint = position();
    const engine::Vector3 p = piece->transform()->position();
    const engine::Vector3 left{p.x - WATER_SPOT_OFFSET, p.y, p.z};
    const engine::Vector3 right{p.x + WATER_SPOT_OFFSET, p.y, p.z};
    const engine::Vector3 spot = GetCloserPosition(position(), left, right);
    co_await WalkStraight(spot);
    // The exact comparison works because GetCloserPosition returns one of its two candidates
    // unchanged. From the left spot she turns towards larger x, from the right spot towards
    // smaller x, facing the piece both times.
    LookAt(spot == left ? 300.0f : -300.0f);
    Play("Water");
    co_await engine::NextFrame{};
    co_await WaitWhileState("Water");
    co_await WalkStraight(returnPoint);
    // Sets the exact point, so the next search starts from the same cell the path had ended on.
    transform()->SetPosition(returnPoint);
    if (RoomManager* m = roomManager.Get()) m->UnsetOccupyFurniturePiece(id);
    drop(id);
    co_await engine::NextFrame{};
  }
  specialtyRoutine_ = {};
  StartWandering();
}

// Repeats walk, possible fall and pause without end, so it has to be stopped from outside. t is
// compared with a random R: if the walk leaves t at 4 with R at 10, she falls and waits until t
// reaches 10; if it leaves t at 12, she does not fall and the next cycle follows.
engine::Routine RoomMaidBehaviour::Fall() {
  float R = engine::Random::Range(3.0f, 15.0f);
  float t = 0;
  RoomManager* manager = roomManager.Get();
  engine::Vector3 destination = manager ? manager->GetRandomPositionInsideRoom() : position();
  LookAt(destination.x);
  while (true) {
    const int64_t cycleStart = engine::Time::frameCount();
    nodes.clear();
    if (PathFinder* finder = pathfinder.Get())
      nodes = finder->PathFinding(position(), destination, gameObject());
    co_await WalkPath(&t);
    bool fell = false;
    if (t < R) {
      Speak(std::string(TranslationKey("MANSIONROVEZOD_MENT_2")));
      Play("Fall");
      fell = true;
    }
    // Waits for the pause to run out and the fall to end by itself (at most its clip length).
    const engine::Animator* a = animator.Get();
    // Without a fall, or without a clip, the limit is 0 and only the pause decides when the cycle
    // ends.
    const engine::AnimationClip* clip = fell && a ? a->currentClip() : nullptr;
    const float fallLimit = clip ? clip->length() : 0.0f;
    float fallen = 0;
    while (true) {
      const bool falling =
          fell && animator && animator->currentStateName() == "Fall" && fallen < fallLimit;
      // Both must be over: R reached and the fall finished, so a long fall can stretch the pause
      // beyond R.
      if (t >= R && !falling) break;
      t += engine::Time::deltaTime();
      fallen += engine::Time::deltaTime();
      co_await engine::NextFrame{};
    }
    manager = roomManager.Get();
    destination = manager ? manager->GetRandomPositionInsideRoom() : position();
    t = 0;
    // Later cycles may draw values below the first one's minimum of 3, down to 0, which makes a
    // cycle without a fall more likely.
    R = engine::Random::Range(0.0f, 15.0f);
    // A cycle with no walk, no fall and no pause still gives the frame back.
    if (engine::Time::frameCount() == cycleStart) co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
