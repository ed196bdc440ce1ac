/*
 * Runs the mode in which the furniture of the room on screen is dragged, mirrored and put back in
 * the box. Update copies the lone touch into `touch` and starts Drag, a routine that reads this
 * copy each frame, tests the cell under it and moves a ghost while the piece itself waits for a
 * green drop. MoveFurniture then reads cell and mirroring back from the piece's transform and
 * sends them, so a drop or a flip must change the transform first. A success updates the manager's
 * grids; a failure puts the piece back to its record. `currentMovingFurniture` outlives the drag,
 * because the flip and box buttons act on it.
 */
#include "mansion/FurniturePlaceBehaviour.h"

#include <algorithm>
#include <cmath>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MansionController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "mansion/FurniturePages.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {

using Client::Controllers::MansionController;

// Kept in the engine context, not in the behaviour, so that code without a FurniturePlaceBehaviour
// at hand can reach the flag through the accessor below.
struct PlaceState {
  bool furnitureDragging = false;
};

// Shown for a failed move when CheckCommonError has not dealt with the error.
constexpr std::string_view MOVE_FALLBACK = ErrorMessageKey("MOVE_FURNITURE_ERROR_ALERT_BOX");

// A piece without a definition counts as no wall decoration and so follows the floor rules.
bool IsWallDecoDefinition(const FurnitureDataModel* definition) {
  return definition && definition->category == "WALL_DECO";
}

}  // namespace

// Hands out a reference: Drag writes the flag through it and Update reads it to refuse a second
// drag.
bool& FurniturePlaceBehaviour::furnitureDragging() {
  return engine::EngineContext::Get<PlaceState>().furnitureDragging;
}

// Judges one anchor cell. `moves` lets the ghost go there, `green` lets the piece be dropped
// there; a cell can have the first without the second, so the ghost follows the finger in red over
// taken cells. `wallScaleX` is set for wall decorations alone, and 0 tells the caller to leave the
// scale as it is. Maids are not looked at here: callers add MaidOnCells.
FurniturePlaceBehaviour::CellVerdict FurniturePlaceBehaviour::EvaluateCell(
    const RoomManager& room, engine::Vector3Int cell,
    const std::vector<engine::Vector3Int>& absoluteCells, bool isWallDeco, bool overInterface,
    const std::vector<OccupyingPosition>& others) {
  CellVerdict verdict;
  const engine::Tilemap* grid = room.Tilemap();
  const bool possible = grid && grid->HasTile({cell.x, cell.y, 0}) &&
                        room.FurnitureFitInTheRoom(absoluteCells) && !overInterface;
  // Off the grid, out of the room or over the interface: neither flag is set, and the ghost stays
  // where it last was.
  if (!possible) return verdict;
  verdict.moves = true;
  verdict.green = true;
  if (isWallDeco) {
    // The side of the diagonal picks the wall to face: (9,4) gives 1, (4,9) gives -1, and the
    // corner (9,9), being a tie, gives -1.
    verdict.wallScaleX = cell.x > cell.y ? 1.0f : -1.0f;
    const engine::BoundsInt bounds = grid->cellBounds();
    // The upper bound is exclusive: with a max of (10,10) the walls run along x = 9 and y = 9. A
    // decoration on (9,4) is green, on (5,4) it moves but is red. Wall decorations are not
    // compared with `others`.
    const bool onWall = cell.x == bounds.max().x - 1 || cell.y == bounds.max().y - 1;
    if (!onWall) verdict.green = false;
  } else if (MansionUtility::OverlapVectorExists(absoluteCells, others)) {
    verdict.green = false;
  }
  return verdict;
}

// Compares x and y and ignores z. Without a maids panel nobody is in the way.
bool FurniturePlaceBehaviour::MaidOnCells(const RoomManager& room, const engine::GameObject* maids,
                                          const std::vector<engine::Vector3Int>& cells) {
  if (!maids) return false;
  const engine::Transform* t = maids->transform();
  auto onCells = [&](engine::Vector3 position) {
    const engine::Vector3Int at = room.WorldToCell(position);
    for (const engine::Vector3Int& cell : cells)
      if (cell.x == at.x && cell.y == at.y) return true;
    return false;
  };
  for (int i = 0; i < t->childCount(); ++i) {
    // A spawned group (a maid with her pet) stands where its maids stand, not where it was made.
    const engine::GameObject* child = t->GetChild(i)->gameObject();
    const std::vector<RoomMaidBehaviour*> inside =
        child->GetComponentsInChildren<RoomMaidBehaviour>();
    // A child that holds no RoomMaidBehaviour still blocks, by its own position.
    if (inside.empty()) {
      if (onCells(child->transform()->position())) return true;
      continue;
    }
    for (const RoomMaidBehaviour* maid : inside)
      if (onCells(maid->transform()->position())) return true;
  }
  return false;
}

bool FurniturePlaceBehaviour::IsWallDeco(const RoomFurnitureBehaviour& behaviour) {
  return IsWallDecoDefinition(behaviour.furnitureDataModel());
}

// Turns a touch position into the world point used for picking and dragging. Without a main camera
// the screen values pass through unchanged.
engine::Vector3 FurniturePlaceBehaviour::WorldPointUnder(engine::Vector2 screen) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {screen.x, screen.y, 0};
  return camera->ScreenPointToRay(screen).origin;
}

// Looks the manager up when the reference is empty and keeps it, so a manager that appears later
// is still found. The result can be null, and callers test it.
RoomManager* FurniturePlaceBehaviour::Manager() {
  if (!roomManager_) roomManager_ = engine::Ref<RoomManager>(RoomManager::Find());
  return roomManager_.Get();
}

bool FurniturePlaceBehaviour::OverInterface(int fingerId) const {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(fingerId);
}

void FurniturePlaceBehaviour::Awake() {
  // The panel's resting place, taken before ToggleView can move it; ToggleView computes both of
  // its positions from this value.
  if (engine::RectTransform* panel = panelRectTransform.Get()) position = panel->localPosition();
  ghostObject = engine::Ref<engine::GameObject>(engine::GameObject::Find(GHOST));
  if (engine::GameObject* ghost = ghostObject.Get()) {
    engine::Transform* t = ghost->transform();
    // The ghost's sprite sits on its first child, so Drag can copy the sprite's own local offset
    // apart from the position of the ghost's root.
    if (t->childCount() > 0)
      ghostSpriteRenderer = engine::Ref<engine::SpriteRenderer>(
          t->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>());
  }
  if (engine::Button* flip = flipButton.Get())
    flip->onClick().Add(this, &FurniturePlaceBehaviour::FlipButtonClicked);
  if (engine::Button* box = putintheBoxButton.Get())
    box->onClick().Add(this, &FurniturePlaceBehaviour::PutInTheBoxClicked);
  if (engine::Toggle* toggle = showToggle.Get())
    toggle->onValueChanged().Add(this, &FurniturePlaceBehaviour::ToggleView);
  RoomManager::FurnitureCountRefreshEvent().Add(this,
                                                &FurniturePlaceBehaviour::RefreshFurnitureCount);
}

void FurniturePlaceBehaviour::OnEnable() {
  FurniturePlaceModeOn.Invoke();
  // Set without notifying, since OnDisable has already brought the panel back and ToggleView has
  // nothing to do.
  if (engine::Toggle* toggle = showToggle.Get()) toggle->SetIsOnWithoutNotify(true);
  Manager();
  RefreshFurnitureCount();
}

void FurniturePlaceBehaviour::OnDisable() {
  FurniturePlaceModeOff.Invoke();
  if (engine::GameObject* panel = flipCanvas.Get()) panel->SetActive(false);
  // Leaves the panel at rest for the next OnEnable, which resets only the toggle.
  ToggleView(true);
}

void FurniturePlaceBehaviour::RefreshFurnitureCount() {
  engine::Text* text = maxRoomFurnitureCountText.Get();
  RoomManager* manager = Manager();
  if (!text) return;
  // No manager or no room counts as 0 pieces.
  const size_t count = manager && manager->room() ? manager->room()->roomFurnitures.size() : 0;
  text->SetText(std::to_string(count) + MAX_ROOMFURNITURE_TEXT);
}

void FurniturePlaceBehaviour::Update() {
  // The touch watch: a lone touch off the interface is copied; a touch that begins on a piece
  // starts its drag.
  if (engine::Input::touchCount() != 1) return;
  const engine::Touch lone = engine::Input::GetTouch(0);
  if (OverInterface(lone.fingerId)) return;
  // Drag reads this copy, not the input. With no finger, with several, or with one over the
  // interface the copy is not renewed and keeps its last phase and position.
  touch = lone;
  touchSeen = true;
  // Only the first frame of a touch can pick a piece up, so a finger that slides onto one does not
  // grab it.
  if (touch.phase != engine::TouchPhase::Began || furnitureDragging()) return;
  const engine::Vector3 world = WorldPointUnder(touch.position);
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(
      {world.x, world.y}, engine::Layers::GetMask({RoomManager::FURNITURE_LAYER}));
  if (hit &&
      hit->gameObject()->layer() == engine::Layers::NameToLayer(RoomManager::FURNITURE_LAYER))
    DragFurniture(hit->gameObject());
}

// Wraps the piece in a Ref because the routine runs over many frames and the piece can be
// destroyed in between.
void FurniturePlaceBehaviour::DragFurniture(engine::GameObject* piece) {
  if (!piece) return;
  StartRoutine(Drag(engine::Ref<engine::GameObject>(piece)));
}

// Follows the touch until it ends. The piece keeps its place and its record during the drag, so a
// red drop needs no undoing: the ghost is simply hidden.
engine::Routine FurniturePlaceBehaviour::Drag(engine::Ref<engine::GameObject> piece) {
  RoomManager* manager = Manager();
  auto* behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
  engine::GameObject* ghost = ghostObject.Get();
  if (!manager || !behaviour || !ghost) co_return;
  furnitureDragging() = true;
  engine::SpriteRenderer* ghostSprite = ghostSpriteRenderer.Get();
  if (ghostSprite) {
    engine::SpriteRenderer* pieceSprite = piece->GetComponentInChildren<engine::SpriteRenderer>();
    ghostSprite->SetSprite(pieceSprite ? pieceSprite->sprite() : nullptr);
    if (pieceSprite)
      ghostSprite->transform()->SetLocalPosition(pieceSprite->transform()->localPosition());
    ghostSprite->SetColor(furnitureGhostAvailableColor);
  }
  ghost->transform()->SetLocalScale(piece->transform()->localScale());
  ghost->transform()->SetPosition(piece->transform()->position());
  ghost->SetActive(true);
  const engine::Vector3 start = WorldPointUnder(touch.position);
  // The gap between finger and pivot keeps the piece from jumping to the finger. With the piece at
  // (2,1) and a touch at (2.5,1.5) the gap is (0.5,0.5); a finger now at (4,3) tests the cell
  // under (3.5,2.5).
  const engine::Vector3 offset = start - piece->transform()->position();
  // The comparison in the loop includes z, so a START_CELL_Z that no grid cell has makes the first
  // pass count as a change and fill `absolute`.
  engine::Vector3Int offsetTilePosition{0, 0, START_CELL_Z};
  currentMovingFurniture = piece;
  const bool wallDeco = IsWallDeco(*behaviour);
  SetFlipCanvasPosition(piece.Get(), wallDeco);
  const FurnitureDataModel* definition = behaviour->furnitureDataModel();
  const bool flipped = piece->transform()->localScale().x < 0;
  // Computed once, as dragging a floor piece does not change its mirroring; each new cell only
  // adds its x and y.
  const std::vector<engine::Vector3Int> relative =
      definition ? MansionUtility::GetRelativeOccupyingPositions(*definition, flipped)
                 : std::vector<engine::Vector3Int>{};
  std::vector<engine::Vector3Int> absolute(relative.size());
  const int64_t ownId = behaviour->roomFurniture().id;
  std::vector<OccupyingPosition> others;
  // The piece's own cells are left out, or it would block itself when shifted by one cell over its
  // old footprint.
  for (const OccupyingPosition& entry : manager->roomFurnitureOccupyingPositions)
    if (entry.first != ownId) others.push_back(entry);
  bool green = true;

  while (piece) {
    // Raw pointers do not outlive a frame: the scene may have changed meanwhile.
    ghost = ghostObject.Get();
    ghostSprite = ghostSpriteRenderer.Get();
    manager = Manager();
    if (!ghost || !manager) break;
    // Tested before the cell is worked out, so a drop uses the verdict and the ghost position of
    // the previous pass, which is what the player last saw.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      if (green) {
        piece->transform()->SetPosition(ghost->transform()->position());
        // Only a wall decoration can have turned during the drag, by changing walls.
        if (wallDeco) piece->transform()->SetLocalScale(ghost->transform()->localScale());
        SetFlipCanvasPosition(piece.Get(), wallDeco);
        behaviour->SetSortingOrder();
        MoveFurniture(piece.Get());
      }
      break;
    }
    const engine::Vector3 world = WorldPointUnder(touch.position);
    const engine::Vector3Int cell = manager->WorldToCell(world - offset);
    // The grid tests run only when the cell changes, not on every frame the finger rests.
    if (!(cell == offsetTilePosition)) {
      offsetTilePosition = cell;
      for (size_t i = 0; i < relative.size(); ++i)
        absolute[i] = {cell.x + relative[i].x, cell.y + relative[i].y, 0};
      const CellVerdict verdict =
          EvaluateCell(*manager, cell, absolute, wallDeco, OverInterface(0), others);
      green = verdict.green;
      if (verdict.moves) {
        ghost->transform()->SetPosition(manager->AnchorWorldPosition(cell));
        if (verdict.wallScaleX != 0) {
          engine::Vector3 scale = ghost->transform()->localScale();
          scale.x = verdict.wallScaleX;
          ghost->transform()->SetLocalScale(scale);
        }
      }
    }
    // Outside the cell test on purpose: a maid can come to stand on the cells while the finger is
    // still.
    if (MaidOnCells(*manager, maidsPanel.Get(), absolute)) green = false;
    if (ghostSprite)
      ghostSprite->SetColor(green ? furnitureGhostAvailableColor : furnitureGhostUnAvailableColor);
    co_await engine::NextFrame{};
    // The pointer from before the wait may be stale, so it is fetched again through the Ref.
    behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
    if (!behaviour) break;
  }
  // Every way out of the loop is a break and so passes here. A return from inside it would leave
  // the flag set, and Update would start no further drag.
  if (ghostObject) ghostObject->SetActive(false);
  furnitureDragging() = false;
}

// Undoes a refused move. The record is the source because MoveFurniture does not touch it before
// the reply.
void FurniturePlaceBehaviour::RestoreFromRecord(engine::GameObject* piece) {
  RoomManager* manager = Manager();
  auto* behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
  if (!manager || !behaviour) return;
  const auto& record = behaviour->roomFurniture();
  piece->transform()->SetPosition(manager->AnchorWorldPosition({record.x, record.y, 0}));
  engine::Vector3 scale = piece->transform()->localScale();
  // The sign is built from the absolute value, so the result does not depend on the current
  // mirroring: a scale of -1 with an unflipped record gives 1, and running it twice changes
  // nothing.
  scale.x = record.flipped ? -std::fabs(scale.x) : std::fabs(scale.x);
  piece->transform()->SetLocalScale(scale);
  behaviour->SetSortingOrder();
  // The buttons move along only if they still belong to this piece; another may have been picked
  // up while the call ran.
  if (currentMovingFurniture.Get() == piece) SetFlipCanvasPosition(piece, IsWallDeco(*behaviour));
}

// Sends the piece's present cell and mirroring, both read from its transform. A piece dropped
// where its record already has it makes no call, so a mere tap costs nothing.
void FurniturePlaceBehaviour::MoveFurniture(engine::GameObject* piece) {
  RoomManager* manager = Manager();
  auto* behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
  if (!manager || !behaviour || !manager->room()) return;
  const engine::Vector3Int cell = manager->WorldToCell(piece->transform()->position());
  // Expects unit scale: exactly -1 is sent as flipped, any other value as not flipped.
  const bool flipped = piece->transform()->localScale().x == -1;
  const auto& record = behaviour->roomFurniture();
  if (cell.x == record.x && cell.y == record.y && flipped == record.flipped) return;
  // The reply can arrive after the mode or the piece is gone, so both are held as Refs. The cell
  // and mirroring are captured as sent, since the transform may have changed by then.
  engine::Ref<FurniturePlaceBehaviour> self(this);
  engine::Ref<RoomFurnitureBehaviour> sent(behaviour);
  const int32_t x = cell.x;
  const int32_t y = cell.y;
  StartRoutine(MansionController::MoveFurniture(
      manager->room()->id, record.furnitureId, x, y, flipped,
      [self, sent, x, y, flipped](const std::string&) {
        FurniturePlaceBehaviour* mode = self.Get();
        RoomFurnitureBehaviour* moved = sent.Get();
        if (mode && moved)
          if (RoomManager* rooms = mode->Manager())
            rooms->UpdateOccupyingGrids(*moved, x, y, flipped);
      },
      [self, sent](const Client::Utils::RequestError& error) {
        // No overlay was shown for a move: none is hidden. The piece goes back to its record.
        if (FurniturePlaceBehaviour* mode = self.Get())
          if (RoomFurnitureBehaviour* moved = sent.Get())
            mode->RestoreFromRecord(moved->gameObject());
        if (Client::Utils::ErrorHandler::CheckCommonError(error)) return;
        engine::Log::Debug("여기");
        Client::Utils::ErrorHandler::Show(error.code(), error.message(),
                                          std::string(MOVE_FALLBACK));
      }));
}

// Shows the buttons 3 units above the piece and decides whether it may be flipped.
void FurniturePlaceBehaviour::SetFlipCanvasPosition(engine::GameObject* piece, bool isWallDeco) {
  engine::GameObject* panel = flipCanvas.Get();
  if (!panel || !piece) return;
  panel->SetActive(true);
  bool flipEnabled = !isWallDeco;
  RoomManager* manager = Manager();
  if (isWallDeco && manager && manager->Tilemap()) {
    const engine::BoundsInt bounds = manager->Tilemap()->cellBounds();
    const engine::Vector3Int cell = manager->WorldToCell(piece->transform()->position());
    // A wall decoration faces as its wall demands; only the corner cell touches both walls and
    // leaves a choice. With a max of (10,10) the button works at (9,9) and is off at (9,4).
    flipEnabled = cell.x == bounds.max().x - 1 && cell.y == bounds.max().y - 1;
  }
  if (engine::Button* flip = flipButton.Get()) flip->SetInteractable(flipEnabled);
  engine::Vector3 p = piece->transform()->position();
  p.y += 3;
  panel->transform()->SetPosition(p);
}

// Mirrors the current piece in place. If the mirrored footprint does not fit, nothing changes and
// nothing is sent.
void FurniturePlaceBehaviour::FlipButtonClicked() {
  engine::GameObject* piece = currentMovingFurniture.Get();
  RoomManager* manager = Manager();
  auto* behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
  if (!piece || !manager || !behaviour) return;
  const engine::Vector3Int cell = manager->WorldToCell(piece->transform()->position());
  // The state after the flip: a scale of 1 gives true, -1 gives false.
  const bool mirrored = !(piece->transform()->localScale().x < 0);
  if (const FurnitureDataModel* definition = behaviour->furnitureDataModel();
      definition && !IsWallDeco(*behaviour)) {
    // The mirrored footprint must stand like a drop: on tiles and off the other pieces.
    const std::vector<engine::Vector3Int> cells =
        MansionUtility::GetOccupyingPositions(*definition, cell, mirrored);
    std::vector<OccupyingPosition> others;
    for (const OccupyingPosition& entry : manager->roomFurnitureOccupyingPositions)
      if (entry.first != behaviour->roomFurniture().id) others.push_back(entry);
    // Passed as a floor piece and as off the interface: wall decorations are excluded above, and
    // the finger is on the button here, which says nothing about the cell.
    const CellVerdict verdict = EvaluateCell(*manager, cell, cells, false, false, others);
    if (!verdict.green || MaidOnCells(*manager, maidsPanel.Get(), cells)) return;
  }
  engine::Vector3 scale = piece->transform()->localScale();
  scale.x = -scale.x;
  // Must come before MoveFurniture, which reads the mirroring from the transform.
  piece->transform()->SetLocalScale(scale);
  MoveFurniture(piece);
}

// Takes the current piece out of the room once the server agrees; until then it stays in place
// under the loading overlay. `unplaceInFlight_` turns away a second tap, and both replies clear
// it.
void FurniturePlaceBehaviour::PutInTheBoxClicked() {
  engine::GameObject* piece = currentMovingFurniture.Get();
  RoomManager* manager = Manager();
  auto* behaviour = piece ? piece->GetComponent<RoomFurnitureBehaviour>() : nullptr;
  if (!piece || !manager || !behaviour || !manager->room() || unplaceInFlight_) return;
  unplaceInFlight_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<FurniturePlaceBehaviour> self(this);
  engine::Ref<engine::GameObject> sentPiece(piece);
  // A copy, because the reply still needs the record when the piece may already be gone.
  const auto record = behaviour->roomFurniture();
  StartRoutine(Client::Controllers::MansionController::UnplaceFurniture(
      manager->room()->id, record.furnitureId,
      [self, sentPiece, record](const std::string&) {
        LoadingCanvasBehaviour::HideCanvas();
        FurniturePlaceBehaviour* mode = self.Get();
        if (mode) mode->unplaceInFlight_ = false;
        if (mode && sentPiece) {
          // The record leaves the room before the count event below, whose listener reads the size
          // of the room's list.
          if (RoomManager* rooms = mode->Manager()) rooms->RemoveRoomFurniture(record);
          // Hidden first, so the piece is out of sight whenever its destruction takes effect.
          sentPiece->SetActive(false);
          engine::Destroy(sentPiece.Get());
          if (engine::GameObject* panel = mode->flipCanvas.Get()) panel->SetActive(false);
        }
        // Raised even if the mode is gone, as the slot pages and other listeners depend on the
        // change as well.
        FurniturePlacePageUIBehaviour::refreshSlots().Invoke();
        RoomManager::FurnitureCountRefreshEvent().Invoke();
      },
      [self](const Client::Utils::RequestError& error) {
        if (FurniturePlaceBehaviour* mode = self.Get()) mode->unplaceInFlight_ = false;
        Client::Utils::ErrorHandler::UnplaceFurnitureErrorHandler(error);
      }));
}

// Places the panel from its stored resting place instead of shifting it, so repeated calls do not
// add up: from a resting y of 100, false gives -620 however often it is called.
void FurniturePlaceBehaviour::ToggleView(bool value) {
  engine::RectTransform* panel = panelRectTransform.Get();
  if (!panel) return;
  engine::Vector3 p = position;
  if (!value) p.y -= 720;
  panel->SetLocalPosition(p);
}

VESTREL_TYPE(FurniturePlaceBehaviour) {
  type.Field("panelRectTransform", &FurniturePlaceBehaviour::panelRectTransform);
  type.Field("flipCanvas", &FurniturePlaceBehaviour::flipCanvas);
  type.Field("flipButton", &FurniturePlaceBehaviour::flipButton);
  type.Field("putintheBoxButton", &FurniturePlaceBehaviour::putintheBoxButton);
  type.Field("maidsPanel", &FurniturePlaceBehaviour::maidsPanel);
  type.Field("showToggle", &FurniturePlaceBehaviour::showToggle);
  type.Field("maxRoomFurnitureCountText", &FurniturePlaceBehaviour::maxRoomFurnitureCountText);
  type.Field("FurniturePlaceModeOn", &FurniturePlaceBehaviour::FurniturePlaceModeOn);
  type.Field("FurniturePlaceModeOff", &FurniturePlaceBehaviour::FurniturePlaceModeOff);
  type.Method("FlipButtonClicked", &FurniturePlaceBehaviour::FlipButtonClicked);
  type.Method("PutInTheBoxClicked", &FurniturePlaceBehaviour::PutInTheBoxClicked);
}

}  // namespace Vestrel

namespace Vestrel {

// The enabled flag is itself the mode's state: switching it leads to OnEnable or OnDisable, which
// announce the change and reset the panel.
void MansionModeSwitch::TogglePlaceMode() {
  if (FurniturePlaceBehaviour* mode = placeMode.Get()) mode->SetEnabled(!mode->enabled());
}

VESTREL_TYPE(MansionModeSwitch) {
  type.Field("placeMode", &MansionModeSwitch::placeMode);
  type.Method("TogglePlaceMode", &MansionModeSwitch::TogglePlaceMode);
}

}  // namespace Vestrel
