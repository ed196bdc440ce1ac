/*
 * Turns the player's mansion data into scene objects and keeps the two in step as pieces are
 * placed, moved and removed. EnterRoom drives the build: the surfaces come first because the floor
 * supplies the grid, furniture then uses that grid and fills the occupancy map, and maids come
 * last because they avoid occupied cells. The current room is held as an id and looked up again on
 * each use, since replies arrive later and the mansion's lists can change in between. Surface and
 * maid changes go through MansionController requests, whose callbacks hold a Ref to the manager
 * and test it before use. Claims on pieces, occupancy entries and scene objects are all tied to a
 * room furniture record by its id.
 */
#include "mansion/RoomManager.h"

#include <algorithm>
#include <cmath>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "mansion/FurniturePages.h"
#include "mansion/RoomFurnitureBehaviour.h"

namespace Vestrel {

namespace {

// One shared instance lives in the engine context, so the static accessors below can hand out
// references to the same events and flag.
struct RoomEvents {
  engine::Event<> roomEntered;
  engine::Event<> furnitureCountRefresh;
  bool surfaceInstantiated = false;
};

using Client::MyInfo;
using Client::Controllers::MansionController;

// Hides and removes every child of `panel` (the objects go at the end of the frame).
void RemoveChildren(engine::GameObject* panel) {
  // A scene without the panel is accepted: there is simply nothing to remove.
  if (!panel) return;
  engine::Transform* t = panel->transform();
  // Counting down keeps the remaining indices valid whether or not a child leaves the list at
  // once.
  for (int i = t->childCount(); i-- > 0;) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    // Destruction is deferred, so without this the old objects would still show beside the ones
    // spawned in the same frame.
    child->SetActive(false);
    engine::Destroy(child);
  }
}

// Runs DefineLayers during static initialisation; the comma expression drops its void result and
// stores true, as a variable needs some value.
[[maybe_unused]] const bool layersDefined = (RoomManager::DefineLayers(), true);

}  // namespace

engine::Event<>& RoomManager::RoomEntered() {
  return engine::EngineContext::Get<RoomEvents>().roomEntered;
}

engine::Event<>& RoomManager::FurnitureCountRefreshEvent() {
  return engine::EngineContext::Get<RoomEvents>().furnitureCountRefresh;
}

// False from the moment EnterRoom starts clearing until SpawnSurfaces ends. It turns true even
// when a surface template was missing, so it says that the step has run, not that a floor exists.
bool& RoomManager::surfaceInstantiated() {
  return engine::EngineContext::Get<RoomEvents>().surfaceInstantiated;
}

RoomManager* RoomManager::Find() { return engine::FindObjectOfType<RoomManager>(); }

void RoomManager::DefineLayers() {
  engine::Layers::Define(FURNITURE_LAYER_INDEX, FURNITURE_LAYER);
  engine::Layers::Define(MAIDS_LAYER_INDEX, MAIDS_LAYER);
}

// GetRandomPositionInsideRoom walks the map's cell bounds and treats their lowest column and row
// as the edge, so loose bounds on a floor map would move that edge away from the painted cells.
void CompressTilemapBounds::Awake() {
  if (auto* map = gameObject()->GetComponent<engine::Tilemap>()) map->CompressBounds();
  SetEnabled(false);
}

// The panels must be found before any room is entered, because spawning parents its objects to
// them. A mansion that is absent or has no rooms leaves hasRoom_ false, and room() then returns
// null.
void RoomManager::Awake() {
  DefineLayers();
  furniturePanel = engine::Ref<engine::GameObject>(engine::GameObject::Find(FURNITURE_PANEL));
  structuralSurfacesPanel =
      engine::Ref<engine::GameObject>(engine::GameObject::Find(SURFACES_PANEL));
  if (!LoadedData::mansionBundle) {
    StartRoutine(EnterWhenBundleIsOpen());
    return;
  }
  if (MyInfo::MyMansion && !MyInfo::MyMansion->rooms.empty()) EnterRoom(0);
}

engine::Routine RoomManager::EnterWhenBundleIsOpen() {
  engine::Routine load = LoadedData::LoadMansionBundle();
  co_await load;
  if (!LoadedData::mansionBundle) co_return;  // the load showed its error box
  // Data is tested again after the wait because it may have changed meanwhile. The hasRoom_ test
  // keeps a room that another caller entered during the load from being replaced by the first one.
  if (MyInfo::MyMansion && !MyInfo::MyMansion->rooms.empty() && !hasRoom_) EnterRoom(0);
}

// The pointer leads into the mansion's own data, so it should not be kept across a request; the
// reply handlers here call room() again for that reason.
RoomManager::Room* RoomManager::room() const {
  if (!hasRoom_ || !MyInfo::MyMansion) return nullptr;
  return MyInfo::MyMansion->FindRoom(roomId_);
}

// Gives the position that EnterRoom expects, or -1 when no room is entered or its id has left the
// mansion.
int RoomManager::roomIndex() const {
  if (!hasRoom_ || !MyInfo::MyMansion) return -1;
  const auto& rooms = MyInfo::MyMansion->rooms;
  for (size_t i = 0; i < rooms.size(); ++i)
    if (rooms[i].id == roomId_) return static_cast<int>(i);
  return -1;
}

bool RoomManager::EnterRoom(int roomNumber) {
  if (!MyInfo::MyMansion || roomNumber < 0 ||
      static_cast<size_t>(roomNumber) >= MyInfo::MyMansion->rooms.size())
    return false;
  // Claims and occupancy belong to the room being left; kept entries would block cells and pieces
  // in the new one.
  occupiedFurniturePieces.clear();
  roomFurnitureOccupyingPositions.clear();
  furniturePieceTransforms.clear();
  roomFurnitureBehaviours.clear();
  // The zero-based number is used just for this lookup. Storing the id keeps the right room
  // selected even if the list is reordered.
  roomId_ = MyInfo::MyMansion->rooms[static_cast<size_t>(roomNumber)].id;
  hasRoom_ = true;
  surfaceInstantiated() = false;
  RemoveChildren(furniturePanel.Get());
  RemoveChildren(structuralSurfacesPanel.Get());
  // Must precede the furniture, whose world positions are computed from the floor's tile map.
  SpawnSurfaces();
  // A copy: spawning may show error boxes whose callers touch the mansion.
  const std::vector<RoomFurniture> records = room()->roomFurnitures;
  for (const RoomFurniture& record : records) SpawnFurniturePiece(record);
  // Runs after the furniture so that the occupancy map is complete when random maid positions are
  // drawn.
  SpawnMaids();
  RoomEntered().Invoke();
  FurnitureCountRefreshEvent().Invoke();
  return true;
}

// A closed bundle, an empty or unknown name and a failed load all give null, so callers have one
// case to handle. Contains is asked first, which spares a load attempt for names the bundle lacks.
engine::GameObject* RoomManager::FindTemplate(std::string_view name) {
  if (!LoadedData::mansionBundle || name.empty()) return nullptr;
  if (!LoadedData::mansionBundle->Contains(name)) return nullptr;
  engine::Result<engine::GameObject*> found =
      LoadedData::mansionBundle->LoadAsset<engine::GameObject>(name);
  return found ? found.value() : nullptr;
}

// Linear search for an exact type match; empty references are skipped and the first match wins.
FurnitureDataModel* RoomManager::GetFurnitureDataModel(std::string_view type) {
  for (const engine::Ref<FurnitureDataModel>& definition : LoadedData::FurnitureDataModels)
    if (FurnitureDataModel* d = definition.Get(); d && d->type == type) return d;
  return nullptr;
}

// With a cell height of 0.5, a cell whose origin lies at y 2.0 gives y 2.25; x and z stay as the
// grid reports them.
engine::Vector3 RoomManager::AnchorWorldPosition(engine::Vector3Int cell) const {
  const engine::Tilemap* grid = tilemap.Get();
  if (!grid) return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
  engine::Vector3 origin = grid->CellToWorld(cell);
  origin.y += grid->cellSize().y / 2;
  return origin;
}

engine::Vector3Int RoomManager::WorldToCell(engine::Vector3 world) const {
  const engine::Tilemap* grid = tilemap.Get();
  if (!grid) return {};
  engine::Vector3Int cell = grid->WorldToCell(world);
  // Footprints and tile lookups in this class use z 0, so the depth of the world point must not
  // leak into the cell.
  cell.z = 0;
  return cell;
}

// Needs a valid current room, which EnterRoom has just set. Each match overwrites the one before,
// which is how the last record of a kind wins.
void RoomManager::SpawnSurfaces() {
  std::optional<RoomFurniture> floor;
  std::optional<RoomFurniture> wallpaper;
  for (const RoomFurniture& record : room()->roomFurnitures) {
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
    // Skipped without a message here; SpawnFurniturePiece meets the same record later and shows
    // the error box.
    if (!piece) continue;
    if (piece->type.find("FLOORING") != std::string::npos) {
      floor = record;
    } else if (piece->type.find("WALLPAPER") != std::string::npos) {
      wallpaper = record;
    }
  }
  engine::GameObject* floorObject = SpawnSurface(floor, BASIC_FLOOR);
  SpawnSurface(wallpaper, BASIC_WALL);
  // The wallpaper was added after the floor, and older children may still await destruction, so
  // the floor is moved to the front explicitly.
  if (floorObject) floorObject->transform()->SetAsFirstSibling();
  TakeFloorGrid(floorObject);
  surfaceInstantiated() = true;
}

engine::GameObject* RoomManager::SpawnSurface(const std::optional<RoomFurniture>& record,
                                              const char* fallback) {
  engine::GameObject* surfaceTemplate = nullptr;
  if (record) {
    // The piece is not null here, because SpawnSurfaces keeps just those records whose piece it
    // could look up.
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record->furnitureId);
    const std::string name = MansionUtility::SurfaceTemplateName(piece->type);
    surfaceTemplate = FindTemplate(name);
    if (!surfaceTemplate)
      engine::Log::Error("RoomManager: no surface template \"" + name + "\" for " + piece->type +
                         "; the default surface stands in");
  }
  // Has to be noted before the fallback overwrites surfaceTemplate. Otherwise a default surface
  // would be marked with a record it does not show.
  const bool useRecord = surfaceTemplate != nullptr;
  if (!surfaceTemplate) surfaceTemplate = FindTemplate(fallback);
  if (!surfaceTemplate) {
    engine::Log::Error(std::string("RoomManager: no surface template \"") + fallback + "\"");
    return nullptr;
  }
  engine::Transform* parent =
      structuralSurfacesPanel ? structuralSurfacesPanel->transform() : nullptr;
  engine::GameObject* surface = engine::Instantiate(*surfaceTemplate, parent);
  if (useRecord)
    if (auto* marker = surface->GetComponent<StructuralSurfaceBehaviour>())
      marker->roomFurniture = record;
  return surface;
}

// Looks on the floor object itself first, then among its children. When there is no floor or no
// tile map, the previous grid reference is left as it was.
void RoomManager::TakeFloorGrid(engine::GameObject* floor) {
  if (!floor) return;
  if (auto* grid = floor->GetComponent<engine::Tilemap>()) {
    tilemap = engine::Ref<engine::Tilemap>(grid);
  } else if (auto* inner = floor->GetComponentInChildren<engine::Tilemap>(true)) {
    tilemap = engine::Ref<engine::Tilemap>(inner);
  }
}

// Also used for a piece the player has just placed, so it relies on the piece being in the mansion
// data and on the grid being set, not on a room entry being under way.
void RoomManager::SpawnFurniturePiece(const RoomFurniture& record) {
  const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
  if (!piece) {
    AlertBoxCreator::CreateErrorAlertBox("Null furniture", MISSING_FURNITURE_MESSAGE);
    return;
  }
  FurnitureDataModel* definition = GetFurnitureDataModel(piece->type);
  if (!definition) {
    AlertBoxCreator::CreateErrorAlertBox(piece->type, MISSING_FURNITURE_MESSAGE);
    return;
  }
  // Surfaces were built by SpawnSurfaces. Leaving before the template lookup keeps them out of the
  // furniture lists and the occupancy map, and avoids an error box for them.
  if (definition->type.find("FLOORING") != std::string::npos ||
      definition->type.find("WALLPAPER") != std::string::npos)
    return;
  engine::GameObject* pieceTemplate = FindTemplate(definition->type);
  if (!pieceTemplate) {
    AlertBoxCreator::CreateErrorAlertBox(definition->type, MISSING_FURNITURE_MESSAGE);
    return;
  }
  engine::Transform* parent = furniturePanel ? furniturePanel->transform() : nullptr;
  engine::GameObject* object = engine::Instantiate(*pieceTemplate, parent);
  object->transform()->SetPosition(AnchorWorldPosition({record.x, record.y, 0}));
  object->transform()->SetLocalScale({record.flipped ? -1.0f : 1.0f, 1, 1});
  engine::Transform* t = object->transform();
  // The draw order falls as y rises: y 1.25 gives -125 and y 0.5 gives -50, so the piece lower on
  // the screen is drawn in front. The position must therefore be set before this point.
  if (t->childCount() > 0)
    if (auto* sprite = t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>())
      sprite->SetSortingOrder(-static_cast<int>(t->position().y * 100.0f));
  furniturePieceTransforms.emplace_back(object);
  if (auto* behaviour = object->GetComponent<RoomFurnitureBehaviour>()) {
    behaviour->Set(definition, record);
    behaviour->SetSortingOrder();
    roomFurnitureBehaviours.emplace_back(behaviour);
  } else {
    // The object stays in the scene and its cells are still occupied below, but
    // FindFurniturePieceTransform cannot find it, as that search reads the record id from the
    // missing component.
    engine::Log::Error("RoomManager: the template " + definition->type +
                       " carries no furniture component");
  }
  AddOccupancy(record, *definition);
}

// A piece covering six cells adds six entries that share its record id, so a move or removal can
// erase by id alone. Existing entries are not checked; adding the same record twice would double
// them.
void RoomManager::AddOccupancy(const RoomFurniture& record, const FurnitureDataModel& definition) {
  for (const engine::Vector3Int& cell :
       MansionUtility::GetOccupyingPositions(definition, {record.x, record.y, 0}, record.flipped))
    roomFurnitureOccupyingPositions.emplace_back(record.id, cell);
}

// Clears the maids panel itself, so it can run again after a maid change without entering the room
// anew. Templates are collected first and copies made afterwards.
void RoomManager::SpawnMaids() {
  engine::GameObject* maids = engine::GameObject::Find(MAIDS_PANEL);
  RemoveChildren(maids);
  if (!MyInfo::MyMaids) return;
  std::vector<engine::GameObject*> templates;
  for (const Client::Models::Mansion::RoomMaid& roomMaid : room()->roomMaids) {
    std::optional<std::string> type = MyInfo::MyMaids->GetMaidType(roomMaid.maidId);
    if (!type) continue;  // not an owned maid
    const std::string name = "Mansion" + Common::Logics::Utility::ExtractMaidEnglishName(*type);
    if (engine::GameObject* maidTemplate = FindTemplate(name)) {
      templates.push_back(maidTemplate);
    } else {
      engine::Log::Error("RoomManager: no room maid template \"" + name + "\"");
    }
  }
  for (engine::GameObject* maidTemplate : templates) {
    // Each position is drawn independently, and maids are not in the occupancy map, so two of them
    // can start on the same cell.
    engine::GameObject* maid =
        engine::Instantiate(*maidTemplate, GetRandomPositionInsideRoom(), engine::Quaternion(),
                            maids ? maids->transform() : nullptr);
    maid->SetName(maidTemplate->name());
  }
}

void RoomManager::OnStructuralSurfacePlacedByPlayer(const Furniture& furniture) {
  // Stored in a member because the placing step may run much later, from the reply to the unplace
  // request.
  newlyInstalledStructuralSurface = furniture;
  const char* kind = MansionUtility::SurfaceKind(furniture.type);
  // An empty kind means the piece is not a surface, so no request is sent.
  if (!*kind) return;
  // Drops a record left by an earlier replacement; the next step would otherwise remove it again.
  structuralSurfaceBeingReplaced.reset();
  Room* current = room();
  if (!current) return;
  // The manager can be gone when the reply arrives. The callback then gets null from the Ref
  // instead of using a dead this pointer.
  engine::Ref<RoomManager> self(this);
  if (RoomFurniture* found = FindRoomFurnitureContainsSameSubString(kind)) {
    // Copied, because the pointer leads into the room's record list and may be stale by the time
    // of the reply.
    structuralSurfaceBeingReplaced = *found;
    LoadingCanvasBehaviour::ShowCanvas();
    StartRoutine(MansionController::UnplaceFurniture(
        current->id, found->furnitureId,
        [self](const std::string&) {
          if (RoomManager* manager = self.Get())
            manager->UnplaceOldStructuralSurfaceCallbackAndReplace();
        },
        &Client::Utils::ErrorHandler::UnplaceFurnitureErrorHandler));
    return;
  }
  LoadingCanvasBehaviour::ShowCanvas();
  // With no record of this kind there is nothing to unplace on the server, so the second step runs
  // directly.
  UnplaceOldStructuralSurfaceCallbackAndReplace();
}

// Second step of a replacement, reached from the unplace reply or straight from
// OnStructuralSurfacePlacedByPlayer. The loading canvas is already up, so the early exit has to
// take it down.
void RoomManager::UnplaceOldStructuralSurfaceCallbackAndReplace() {
  Room* current = room();
  if (!current || !newlyInstalledStructuralSurface) {
    LoadingCanvasBehaviour::HideCanvas();
    return;
  }
  if (structuralSurfaceBeingReplaced) {
    // The old surface is hidden, not destroyed: its tile map stays the grid until the new one is
    // in (the placing reply), or the room is entered again (a failed placing).
    if (engine::GameObject* panel = structuralSurfacesPanel.Get()) {
      engine::Transform* t = panel->transform();
      for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        auto* marker = child->GetComponent<StructuralSurfaceBehaviour>();
        // Matching by record id picks out the exact old surface; a default surface carries no
        // record and is passed over.
        if (marker && marker->roomFurniture &&
            marker->roomFurniture->id == structuralSurfaceBeingReplaced->id) {
          child->SetActive(false);
          break;
        }
      }
    }
    // Takes the record out of the mansion data and raises the count event. Surfaces have no
    // entries in the furniture lists or the occupancy map, so those parts find nothing to erase.
    RemoveRoomFurniture(*structuralSurfaceBeingReplaced);
    structuralSurfaceBeingReplaced.reset();
  }
  engine::Ref<RoomManager> self(this);
  StartRoutine(MansionController::PlaceFurniture(
      current->id, newlyInstalledStructuralSurface->id, 0, 0, false,
      [self](const MansionController::PlaceFurnitureResult& result) {
        if (RoomManager* manager = self.Get()) {
          manager->PlaceNewStructuralSurfaceCallback(result);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        if (RoomManager* manager = self.Get()) {
          manager->PlaceNewStructuralSurfaceErrorHandler(error);
        } else {
          Client::Utils::ErrorHandler::PlaceFurnitureErrorHandler(error);
        }
      }));
}

// Entering the room again rebuilds it from the records that remain and also removes the hidden old
// surface. The pending piece is cleared first so that no later step takes it for one still being
// placed.
void RoomManager::PlaceNewStructuralSurfaceErrorHandler(const Client::Utils::RequestError& error) {
  Client::Utils::ErrorHandler::PlaceFurnitureErrorHandler(error);
  newlyInstalledStructuralSurface.reset();
  // The old surface's record is gone: the room shows the default surface of that kind.
  const int index = roomIndex();
  if (index >= 0) EnterRoom(index);
  FurniturePlacePageUIBehaviour::refreshSlots().Invoke();
}

void RoomManager::PlaceNewStructuralSurfaceCallback(
    const MansionController::PlaceFurnitureResult& result) {
  // Done before the checks below so that an early return cannot leave the canvas up.
  LoadingCanvasBehaviour::HideCanvas();
  Room* current = room();
  if (!current || !newlyInstalledStructuralSurface) return;
  const Furniture piece = *newlyInstalledStructuralSurface;
  RoomFurniture record;
  record.id = result.roomFurnitureId;
  record.roomId = current->id;
  record.furnitureId = piece.id;
  // Appending may move the list's storage, so pointers obtained earlier from GetRoomFurniture must
  // not be used after this.
  current->roomFurnitures.push_back(record);
  const bool isFloor = piece.type.find("FLOORING") != std::string::npos;
  // Removal goes by object name because a default surface has no record to match. "FLOOR" is part
  // of BASIC_FLOOR and "WALL" is part of BASIC_WALL, so defaults are caught as well.
  const char* nameWord = isFloor ? "FLOOR" : "WALL";
  if (engine::GameObject* panel = structuralSurfacesPanel.Get()) {
    engine::Transform* t = panel->transform();
    for (int i = t->childCount(); i-- > 0;) {
      engine::GameObject* child = t->GetChild(i)->gameObject();
      if (child->name().find(nameWord) != std::string::npos) {
        child->SetActive(false);
        engine::Destroy(child);
      }
    }
  }
  const std::string name = MansionUtility::SurfaceTemplateName(piece.type);
  engine::GameObject* surfaceTemplate = FindTemplate(name);
  if (!surfaceTemplate) {
    engine::Log::Error("RoomManager: no surface template \"" + name + "\" for " + piece.type);
    surfaceTemplate = FindTemplate(isFloor ? BASIC_FLOOR : BASIC_WALL);
  }
  // The new surface is created after the removal loop, since its own name could contain the same
  // word and it would be destroyed too.
  if (surfaceTemplate) {
    engine::GameObject* surface = engine::Instantiate(
        *surfaceTemplate, structuralSurfacesPanel ? structuralSurfacesPanel->transform() : nullptr);
    if (auto* marker = surface->GetComponent<StructuralSurfaceBehaviour>()) {
      // Set even when a default template stands in, unlike in SpawnSurface, so the next
      // replacement can find this object by its record.
      marker->roomFurniture = record;
      marker->furnitureDataModel =
          engine::Ref<FurnitureDataModel>(GetFurnitureDataModel(piece.type));
    }
    if (isFloor) {
      surface->transform()->SetAsFirstSibling();
      // Moves the grid to the new floor in the same frame in which the old one is scheduled for
      // destruction.
      TakeFloorGrid(surface);
    }
  }
  newlyInstalledStructuralSurface.reset();
  FurniturePlacePageUIBehaviour::refreshSlots().Invoke();
  FurnitureCountRefreshEvent().Invoke();
}

void RoomManager::OnFurniturePlacedByPlayer(const RoomFurniture& roomFurniture) {
  Room* current = room();
  if (!current) return;
  current->roomFurnitures.push_back(roomFurniture);
  SpawnFurniturePiece(roomFurniture);
  FurnitureCountRefreshEvent().Invoke();
}

// Replaces a piece's cells after a move or flip, then writes the new state to both the mansion's
// record and the behaviour's copy. Updating one alone would make lookups by id disagree with the
// object on screen.
void RoomManager::UpdateOccupyingGrids(RoomFurnitureBehaviour& behaviour, int32_t newX,
                                       int32_t newY, bool newFlipped) {
  const int64_t id = behaviour.roomFurniture().id;
  // Old cells go first. For a piece moved from (2, 3) to (3, 3), cells shared by both footprints
  // would otherwise be listed twice.
  std::erase_if(roomFurnitureOccupyingPositions,
                [id](const OccupyingPosition& entry) { return entry.first == id; });
  RoomFurniture moved = behaviour.roomFurniture();
  moved.x = newX;
  moved.y = newY;
  moved.flipped = newFlipped;
  if (const FurnitureDataModel* definition = behaviour.furnitureDataModel())
    AddOccupancy(moved, *definition);
  if (RoomFurniture* record = GetRoomFurniture(id)) *record = moved;
  behaviour.SetRoomFurniture(moved);
}

void RoomManager::RemoveRoomFurniture(const RoomFurniture& roomFurniture) {
  // Copied up front because the argument may refer to the very record that is erased below.
  const int64_t id = roomFurniture.id;
  auto behaviour = std::find_if(roomFurnitureBehaviours.begin(), roomFurnitureBehaviours.end(),
                                [id](const engine::Ref<RoomFurnitureBehaviour>& b) {
                                  return b && b->roomFurniture().id == id;
                                });
  if (behaviour != roomFurnitureBehaviours.end()) roomFurnitureBehaviours.erase(behaviour);
  std::erase_if(roomFurnitureOccupyingPositions,
                [id](const OccupyingPosition& entry) { return entry.first == id; });
  // The search goes through the objects' components, so it still works after the behaviour has
  // left its list. The object is dropped from the list here but not destroyed.
  if (engine::GameObject* object = FindFurniturePieceTransform(id)) {
    auto it = std::find_if(
        furniturePieceTransforms.begin(), furniturePieceTransforms.end(),
        [object](const engine::Ref<engine::GameObject>& o) { return o.Get() == object; });
    if (it != furniturePieceTransforms.end()) furniturePieceTransforms.erase(it);
  }
  if (Room* current = room()) {
    auto it = std::find_if(current->roomFurnitures.begin(), current->roomFurnitures.end(),
                           [id](const RoomFurniture& r) { return r.id == id; });
    if (it != current->roomFurnitures.end()) current->roomFurnitures.erase(it);
  }
  // Raised even when nothing matched the id, so listeners should read the current state and not
  // count calls.
  FurnitureCountRefreshEvent().Invoke();
}

void RoomManager::RoomMaidsChanged(const std::vector<int64_t>& maidIds) {
  Room* current = room();
  if (!current) return;
  // Order matters: ids 3, 5 against 5, 3 count as a change and send a request. Comparing sizes
  // first keeps the index valid for both lists.
  bool same = maidIds.size() == current->roomMaids.size();
  for (size_t i = 0; same && i < maidIds.size(); ++i)
    same = maidIds[i] == current->roomMaids[i].maidId;
  if (same) return;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<RoomManager> self(this);
  StartRoutine(MansionController::PlaceMaid(
      current->id, maidIds,
      [self](const MansionController::PlaceMaidResult& result) {
        if (RoomManager* manager = self.Get()) {
          manager->PlaceMaidCallback(result);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      &Client::Utils::ErrorHandler::PlaceMaidErrorHandler));
}

void RoomManager::PlaceMaidCallback(const MansionController::PlaceMaidResult& result) {
  LoadingCanvasBehaviour::HideCanvas();
  Room* current = room();
  if (!current) return;
  // The server's list replaces the local one whole, and the respawn gives every maid in it a new
  // random position, including those who were already there.
  current->roomMaids = result.roomMaids;
  SpawnMaids();
}

engine::Vector3 RoomManager::GetRandomPositionInsideRoom() const {
  const engine::Tilemap* grid = tilemap.Get();
  if (!grid) return {};
  const engine::BoundsInt bounds = grid->cellBounds();
  std::vector<engine::Vector3Int> inner, free, painted;
  // The upper bounds are exclusive, as the loop conditions show. Every painted cell goes into
  // painted, uncovered ones also into free, and those past the lowest column and row into inner as
  // well.
  for (int x = bounds.min().x; x < bounds.max().x; ++x) {
    for (int y = bounds.min().y; y < bounds.max().y; ++y) {
      const engine::Vector3Int cell{x, y, 0};
      if (!grid->HasTile(cell)) continue;
      painted.push_back(cell);
      if (MansionUtility::OverlapVectorExists(cell, roomFurnitureOccupyingPositions)) continue;
      free.push_back(cell);
      if (x > bounds.min().x && y > bounds.min().y) inner.push_back(cell);
    }
  }
  // Takes the strictest list that has a cell. In a painted 3 by 3 room starting at (0, 0) with a
  // piece on the four cells from (1, 1) to (2, 2), inner is empty and one of the five cells in
  // free is used.
  const std::vector<engine::Vector3Int>& pool = !inner.empty()  ? inner
                                                : !free.empty() ? free
                                                                : painted;
  // Reached when the map has no painted cell at all; returning here keeps the index below from
  // reading an empty list.
  if (pool.empty()) return grid->CellToWorld(bounds.min());
  const engine::Vector3Int cell =
      pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  return grid->CellToWorld(cell);
}

bool RoomManager::InsideRoom(engine::Vector3 point) const {
  const engine::Tilemap* grid = tilemap.Get();
  return grid && grid->HasTile(WorldToCell(point));
}

// Tests floor tiles but not occupancy, so overlap with other pieces has to be checked separately.
// An empty list fits even without a grid.
bool RoomManager::FurnitureFitInTheRoom(const std::vector<engine::Vector3Int>& cells) const {
  const engine::Tilemap* grid = tilemap.Get();
  for (const engine::Vector3Int& cell : cells)
    if (!grid || !grid->HasTile(cell)) return false;
  return true;
}

// The first match in record order, or -1 when none is free; callers must test for -1 before using
// the id.
int64_t RoomManager::GetAvailableFurniture(std::string_view interactivity) const {
  std::vector<RoomFurniture> available = GetAvailableRoomFurnitures(interactivity);
  return available.empty() ? -1 : available.front().id;
}

// Leaves out claimed pieces and records whose piece or definition cannot be found. The results are
// copies, so they stay usable after the room's list changes, though they may then be out of date.
std::vector<RoomManager::RoomFurniture> RoomManager::GetAvailableRoomFurnitures(
    std::string_view interactivity) const {
  std::vector<RoomFurniture> out;
  const Room* current = room();
  if (!current) return out;
  for (const RoomFurniture& record : current->roomFurnitures) {
    if (std::find(occupiedFurniturePieces.begin(), occupiedFurniturePieces.end(), record.id) !=
        occupiedFurniturePieces.end())
      continue;
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
    const FurnitureDataModel* definition = piece ? GetFurnitureDataModel(piece->type) : nullptr;
    if (!definition) continue;
    if (std::find(definition->interactivities.begin(), definition->interactivities.end(),
                  interactivity) != definition->interactivities.end())
      out.push_back(record);
  }
  return out;
}

// Claims a piece for one user at a time: the first call for an id returns true and a second
// returns false until it is released. The id is not checked against the room's records.
bool RoomManager::SetOccupyFurniturePiece(int64_t id) {
  if (std::find(occupiedFurniturePieces.begin(), occupiedFurniturePieces.end(), id) !=
      occupiedFurniturePieces.end())
    return false;
  occupiedFurniturePieces.push_back(id);
  return true;
}

// EnterRoom drops all claims, so a release that comes after a room change can return false.
bool RoomManager::UnsetOccupyFurniturePiece(int64_t id) {
  auto it = std::find(occupiedFurniturePieces.begin(), occupiedFurniturePieces.end(), id);
  if (it == occupiedFurniturePieces.end()) return false;
  occupiedFurniturePieces.erase(it);
  return true;
}

// Answers from the record, not from the object's transform, so a piece being dragged reports its
// last stored cell.
std::optional<engine::Vector3Int> RoomManager::FindFurniturePiece(int64_t roomFurnitureId) const {
  if (const RoomFurniture* record = GetRoomFurniture(roomFurnitureId))
    return engine::Vector3Int{record->x, record->y, 0};
  return std::nullopt;
}

engine::GameObject* RoomManager::FindFurniturePieceTransform(int64_t roomFurnitureId) const {
  for (const engine::Ref<engine::GameObject>& object : furniturePieceTransforms) {
    engine::GameObject* o = object.Get();
    if (!o) continue;
    if (auto* behaviour = o->GetComponent<RoomFurnitureBehaviour>())
      if (behaviour->roomFurniture().id == roomFurnitureId) return o;
  }
  return nullptr;
}

// The pointer allows the record to be edited in place, but adding or erasing records can
// invalidate it.
RoomManager::RoomFurniture* RoomManager::GetRoomFurniture(int64_t roomFurnitureId) const {
  Room* current = room();
  if (!current) return nullptr;
  for (RoomFurniture& record : current->roomFurnitures)
    if (record.id == roomFurnitureId) return &record;
  return nullptr;
}

// Returns the first record whose piece type contains the text; a surface kind is passed in to find
// the surface to be replaced.
RoomManager::RoomFurniture* RoomManager::FindRoomFurnitureContainsSameSubString(
    std::string_view substring) const {
  Room* current = room();
  if (!current) return nullptr;
  for (RoomFurniture& record : current->roomFurnitures) {
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
    if (piece && piece->type.find(substring) != std::string::npos) return &record;
  }
  return nullptr;
}

void DoorSoundMaker::Start() {
  // The field accepts any component, so the cast gives null for an unset or different one, and the
  // source on this object is tried instead.
  auto* source = dynamic_cast<engine::AudioSource*>(doorAudioSource.Get());
  if (!source) source = gameObject()->GetComponent<engine::AudioSource>();
  if (source && LoadedData::mansionBundle) {
    if (auto clip = LoadedData::mansionBundle->LoadAsset<engine::AudioClip>("mansionEnter"); clip)
      source->PlayOneShot(engine::Ref<engine::AudioClip>(clip.value()));
  }
  // Subscribing after the entrance sound means that room entries raised before this point play
  // nothing.
  RoomManager::RoomEntered().Add(this, &DoorSoundMaker::PlayRoomEnter);
}

// Source and clip are looked up on every entry, and if either is missing the room is entered
// silently.
void DoorSoundMaker::PlayRoomEnter() {
  auto* source = dynamic_cast<engine::AudioSource*>(doorAudioSource.Get());
  if (!source) source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source || !LoadedData::mansionBundle) return;
  if (auto clip = LoadedData::mansionBundle->LoadAsset<engine::AudioClip>("roomEnter"); clip)
    source->PlayOneShot(engine::Ref<engine::AudioClip>(clip.value()));
}

// Registers the definition field alone; the room furniture record is set in code when a surface is
// spawned.
VESTREL_TYPE(StructuralSurfaceBehaviour) {
  type.Field("furnitureDataModel", &StructuralSurfaceBehaviour::furnitureDataModel);
}

VESTREL_TYPE(CompressTilemapBounds) {}

VESTREL_TYPE(RoomManager) {}

VESTREL_TYPE(DoorSoundMaker) { type.Field("doorAudioSource", &DoorSoundMaker::doorAudioSource); }

}  // namespace Vestrel
