#pragma once
// RoomManager: the room scene ("Mansion"). One per scene; it builds the room on screen from the
// player's mansion (MyInfo::MyMansion) and keeps its grid and occupancy map.
//
// Entering room n (EnterRoom): the lists are cleared, the children of "Furniture" and
// "StructuralSurfaces" removed, then the surfaces are made (the last floor record and the last
// wallpaper record of the room win; without one the templates "BASIC_FLOOR" / "BASIC_WALL"), the
// floor becomes the first child of "StructuralSurfaces" and its tile map the room grid; then each
// record is spawned in list order from the mansion bundle's template named by its type, at the
// anchor cell's origin raised by half a cell, mirrored (x scale -1) when flipped; then the room
// maids ("Mansion" + English name, under "Maids"); then RoomEntered and FurnitureCountRefreshEvent.
// A record whose piece, definition or template is missing shows an error box and is left out; the
// room is otherwise complete. When the mansion bundle is not open yet (a scene opened directly) it
// is opened first and the first room is entered once it is there.
//
// Occupancy map: one (record id, cell) entry per footprint cell (MansionUtility) of each spawned
// piece; surfaces have none. Records are identified by their id.
//
// Surface replacement (OnStructuralSurfacePlacedByPlayer): the room's record of the same kind is
// unplaced first (when there is one), then the new piece placed at (0, 0). The old surface object
// stays in the scene, hidden, until the placing reply is in, so the grid always has a floor; when
// placing fails, the room is entered again and shows the default surface of that kind.
//
// Random free cell (GetRandomPositionInsideRoom): uniformly among the painted cells past the
// first column and row that no piece covers, else among those of the whole grid, else among all
// painted cells; the world point of the cell's origin. It always returns.
//
// The two events and the flag are process-wide (the engine context). Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/RequestError.h"
#include "client/net/controllers/MansionController.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Tilemap.h"
#include "mansion/Mansion.h"
#include "mansion/MansionUtility.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vestrel {

class FurnitureDataModel;
class RoomFurnitureBehaviour;

// Marks a floor or wallpaper object; its record names it during a replacement.
class StructuralSurfaceBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(StructuralSurfaceBehaviour, engine::Behaviour)
 public:
  engine::Ref<FurnitureDataModel> furnitureDataModel;
  std::optional<Client::Models::Mansion::RoomFurniture> roomFurniture;  // none for a default
};

// Shrinks the tile map on its object to its painted cells when created, then switches itself off.
class CompressTilemapBounds : public engine::Behaviour {
  VESTREL_OBJECT(CompressTilemapBounds, engine::Behaviour)
 public:
  void Awake() override;
};

class RoomManager : public engine::Behaviour {
  VESTREL_OBJECT(RoomManager, engine::Behaviour)
 public:
  using Room = Client::Models::Mansion::Room;
  using RoomFurniture = Client::Models::Mansion::RoomFurniture;
  using Furniture = Client::Models::Mansion::Furniture;

  static constexpr const char* BASIC_FLOOR = "BASIC_FLOOR";
  static constexpr const char* BASIC_WALL = "BASIC_WALL";
  static constexpr const char* FURNITURE_PANEL = "Furniture";
  static constexpr const char* SURFACES_PANEL = "StructuralSurfaces";
  static constexpr const char* MAIDS_PANEL = "Maids";
  static constexpr const char* FURNITURE_LAYER = "Furniture";
  static constexpr int FURNITURE_LAYER_INDEX = 10;
  static constexpr const char* MAIDS_LAYER = "Maids";  // the battle's index too
  static constexpr int MAIDS_LAYER_INDEX = 8;
  static constexpr const char* MISSING_FURNITURE_MESSAGE = "The furniture doesn't exist.";

  static engine::Event<>& RoomEntered();
  static engine::Event<>& FurnitureCountRefreshEvent();
  static bool& surfaceInstantiated();
  // The scene's room manager, or null.
  static RoomManager* Find();
  // Names the "Furniture" and "Maids" physics layers (harmless again).
  static void DefineLayers();

  engine::Ref<engine::Tilemap> tilemap;
  std::vector<int64_t> occupiedFurniturePieces;
  std::vector<engine::Ref<engine::GameObject>> furniturePieceTransforms;
  std::vector<engine::Ref<RoomFurnitureBehaviour>> roomFurnitureBehaviours;
  std::vector<OccupyingPosition> roomFurnitureOccupyingPositions;
  engine::Ref<engine::GameObject> furniturePanel;
  engine::Ref<engine::GameObject> structuralSurfacesPanel;
  std::optional<RoomFurniture> structuralSurfaceBeingReplaced;
  std::optional<Furniture> newlyInstalledStructuralSurface;

  void Awake() override;

  // The room on screen (an element of the mansion's rooms), or null.
  Room* room() const;
  int roomIndex() const;
  engine::Tilemap* Tilemap() const { return tilemap.Get(); }

  // False (and nothing changes) when the mansion has no such room.
  bool EnterRoom(int roomNumber);

  // The world point of a cell's origin raised by half a cell height: where a piece anchored at
  // the cell stands. Without a grid, the cell as a point.
  engine::Vector3 AnchorWorldPosition(engine::Vector3Int cell) const;
  // The cell containing a world point (the grid's), (0, 0) without a grid.
  engine::Vector3Int WorldToCell(engine::Vector3 world) const;

  void OnStructuralSurfacePlacedByPlayer(const Furniture& furniture);
  void OnFurniturePlacedByPlayer(const RoomFurniture& roomFurniture);
  void UpdateOccupyingGrids(RoomFurnitureBehaviour& behaviour, int32_t newX, int32_t newY,
                            bool newFlipped);
  void RemoveRoomFurniture(const RoomFurniture& roomFurniture);
  void RoomMaidsChanged(const std::vector<int64_t>& maidIds);

  engine::Vector3 GetRandomPositionInsideRoom() const;
  bool InsideRoom(engine::Vector3 point) const;
  bool FurnitureFitInTheRoom(const std::vector<engine::Vector3Int>& cells) const;

  int64_t GetAvailableFurniture(std::string_view interactivity) const;
  std::vector<RoomFurniture> GetAvailableRoomFurnitures(std::string_view interactivity) const;
  bool SetOccupyFurniturePiece(int64_t id);
  bool UnsetOccupyFurniturePiece(int64_t id);
  std::optional<engine::Vector3Int> FindFurniturePiece(int64_t roomFurnitureId) const;
  engine::GameObject* FindFurniturePieceTransform(int64_t roomFurnitureId) const;
  RoomFurniture* GetRoomFurniture(int64_t roomFurnitureId) const;
  static FurnitureDataModel* GetFurnitureDataModel(std::string_view type);
  RoomFurniture* FindRoomFurnitureContainsSameSubString(std::string_view substring) const;
  // The mansion bundle's object template of that name, or null.
  static engine::GameObject* FindTemplate(std::string_view name);

  // The replies of the surface replacement and of the maid change.
  void UnplaceOldStructuralSurfaceCallbackAndReplace();
  void PlaceNewStructuralSurfaceCallback(
      const Client::Controllers::MansionController::PlaceFurnitureResult& result);
  void PlaceNewStructuralSurfaceErrorHandler(const Client::Utils::RequestError& error);
  void PlaceMaidCallback(const Client::Controllers::MansionController::PlaceMaidResult& result);

 private:
  engine::Routine EnterWhenBundleIsOpen();
  void SpawnSurfaces();
  engine::GameObject* SpawnSurface(const std::optional<RoomFurniture>& record,
                                   const char* fallback);
  void SpawnFurniturePiece(const RoomFurniture& record);
  void SpawnMaids();
  void AddOccupancy(const RoomFurniture& record, const FurnitureDataModel& definition);
  void TakeFloorGrid(engine::GameObject* floor);

  int64_t roomId_ = 0;
  bool hasRoom_ = false;
};

// Plays "mansionEnter" when the scene starts and "roomEnter" on every later room entry.
class DoorSoundMaker : public engine::Behaviour {
  VESTREL_OBJECT(DoorSoundMaker, engine::Behaviour)
 public:
  engine::Ref<engine::Component> doorAudioSource;
  void Start() override;
  void PlayRoomEnter();
};

}  // namespace Vestrel
