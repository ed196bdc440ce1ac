#pragma once
// FurniturePlaceBehaviour: placement mode, on while the component is enabled. A lone touch that
// begins on a piece (a collider on the "Furniture" layer) drags a ghost of it (the scene object
// "Ghost") from cell to cell: green where the piece may stand, red where not. Lifting on green
// moves the piece there and tells the server (MansionController::MoveFurniture) when its cell or
// mirroring changed. The last dragged piece is selected: the flip panel above it mirrors it or
// puts it back in the box (UnplaceFurniture). The count text shows the room's records + "/50".
//
// A cell c (the anchor under the finger minus the grab offset) is tested when it changes (the
// first frame always: the drag starts on a cell that never occurs): it needs a tile, every cell
// of the footprint a tile, and the finger off the interface, else red and the ghost stays. A wall
// decoration must then stand on the grid's last column or last row (it faces +x when c.x > c.y);
// any other piece must not cover a cell of another piece (its own cells are left out). Every
// frame, a room maid on a footprint cell turns it red until the cell changes.
//
// A mirror is tested like a drop, on the mirrored footprint; a refused mirror changes nothing.
// The move's reply rewrites the record of the piece it was sent for, with the values sent; a
// failed move or mirror puts the piece back where its record says (no overlay was shown, none is
// hidden). Frame loop only.

#include <cstdint>
#include <vector>

#include "client/net/RequestError.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/WidgetEvent.h"
#include "mansion/MansionUtility.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class SpriteRenderer;
class Text;
class Toggle;
}  // namespace engine

namespace Vestrel {

class RoomFurnitureBehaviour;
class RoomManager;

class FurniturePlaceBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FurniturePlaceBehaviour, engine::Behaviour)
 public:
  static constexpr const char* MAX_ROOMFURNITURE_TEXT = "/50";
  static constexpr const char* GHOST = "Ghost";
  static constexpr int START_CELL_Z = 2147483647;

  engine::Ref<engine::RectTransform> panelRectTransform;
  engine::Ref<engine::GameObject> flipCanvas;
  engine::Ref<engine::Button> flipButton;
  engine::Ref<engine::Button> putintheBoxButton;
  engine::Ref<engine::GameObject> maidsPanel;
  engine::Ref<engine::Toggle> showToggle;
  engine::WidgetEvent<> FurniturePlaceModeOn;  // bound with the scene
  engine::WidgetEvent<> FurniturePlaceModeOff;
  engine::Ref<engine::Text> maxRoomFurnitureCountText;
  engine::Vector3 position;
  engine::Color furnitureGhostAvailableColor{7 / 255.0f, 95 / 255.0f, 20 / 255.0f, 1};
  engine::Color furnitureGhostUnAvailableColor{119 / 255.0f, 2 / 255.0f, 2 / 255.0f, 1};
  engine::Ref<engine::GameObject> ghostObject;
  engine::Ref<engine::SpriteRenderer> ghostSpriteRenderer;
  engine::Ref<engine::GameObject> currentMovingFurniture;
  engine::Touch touch;
  bool touchSeen = false;

  static bool& furnitureDragging();

  // What a ghost on cell `cell` shows: whether it moves there, whether it is green, and for a
  // wall decoration the x scale it takes.
  struct CellVerdict {
    bool moves = false;
    bool green = false;
    float wallScaleX = 0;  // 0: not a wall decoration
  };
  static CellVerdict EvaluateCell(const RoomManager& room, engine::Vector3Int cell,
                                  const std::vector<engine::Vector3Int>& absoluteCells,
                                  bool isWallDeco, bool overInterface,
                                  const std::vector<OccupyingPosition>& others);
  // True when a room maid under `maids` stands on one of the cells.
  static bool MaidOnCells(const RoomManager& room, const engine::GameObject* maids,
                          const std::vector<engine::Vector3Int>& cells);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void RefreshFurnitureCount();
  void MoveFurniture(engine::GameObject* piece);
  void SetFlipCanvasPosition(engine::GameObject* piece, bool isWallDeco);
  static bool IsWallDeco(const RoomFurnitureBehaviour& behaviour);
  void FlipButtonClicked();
  void PutInTheBoxClicked();
  void ToggleView(bool value);
  // Starts a drag of the piece under the stored touch.
  void DragFurniture(engine::GameObject* piece);
  // The world point under a screen point (the main camera's).
  static engine::Vector3 WorldPointUnder(engine::Vector2 screen);

 private:
  engine::Routine Drag(engine::Ref<engine::GameObject> piece);
  RoomManager* Manager();
  bool OverInterface(int fingerId) const;
  // Puts a piece back where its record says.
  void RestoreFromRecord(engine::GameObject* piece);
  engine::Ref<RoomManager> roomManager_;
  bool unplaceInFlight_ = false;
};

// The scene's placement-mode button: switches the mode component on and off.
class MansionModeSwitch : public engine::Behaviour {
  VESTREL_OBJECT(MansionModeSwitch, engine::Behaviour)
 public:
  engine::Ref<FurniturePlaceBehaviour> placeMode;
  void TogglePlaceMode();
};

}  // namespace Vestrel
