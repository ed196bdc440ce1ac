/*
 * Lists the player's unplaced furniture of one category as clickable slots and places or destroys
 * the clicked piece through a server request. The base page rebuilds the slots from the cached
 * mansion; its two subclasses differ in what a click does. Each holds back a second request while
 * one is waiting, updates the cache when the reply arrives, and then raises shared events so that
 * the other pages and the furniture count follow. A developer tool at the end unplaces the
 * furniture of all rooms, one request after another.
 */
#include "mansion/FurniturePages.h"

#include "client/net/Config.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "mansion/Mansion.h"
#include "mansion/MansionUtility.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {

using Client::MyInfo;
using Client::Controllers::MansionController;
using Client::Models::Mansion::Furniture;
using Client::Models::Mansion::RoomFurniture;

// Fetched through EngineContext, so the pages and the developer tool reach the same event without
// knowing each other.
struct PageEvents {
  engine::Event<> refreshSlots;
};

constexpr std::string_view NO_SPACE = TranslationKey("MANSION_NO_EMPTY_SPACE_ALERT_BOX");
constexpr std::string_view ROOM_FULL =
    TranslationKey("MANSION_MAX_ROOMFURNITURE_REACHED_ALERT_BOX");
constexpr std::string_view DESTROY_DIALOG = TranslationKey("FURNITURE_DESTROY_DIALOG_BOX");
constexpr std::string_view UNPLACE_FALLBACK = ErrorMessageKey("UNPLACE_FURNITURE_ERROR_ALERT_BOX");

}  // namespace

void FurnitureSlotBehaviour::Set(IFurnitureManage* page, const Furniture& furniture,
                                 FurnitureDataModel* definition) {
  page_ = page;
  // The page is kept twice: `page_` for the interface call and `pageObject_` to tell whether the
  // object still exists, which the bare pointer cannot. A page that is no Behaviour casts to null
  // here, and its slots ignore clicks.
  pageObject_ = engine::Ref<engine::Behaviour>(dynamic_cast<engine::Behaviour*>(page));
  furniture_ = furniture;
  furnitureDataModel_ = engine::Ref<FurnitureDataModel>(definition);
  engine::Image* icon = image.Get();
  if (!icon || !definition) return;
  icon->SetSprite(definition->sprite.Get());
  // Takes its size from the sprite, so the sprite has to be set first; the scale then adjusts that
  // size by category.
  icon->SetNativeSize();
  const bool wide = definition->category == "WALLPAPER" || definition->category == "FLOOR_DECO";
  icon->transform()->SetLocalScale(wide ? wallSize : restSize);
}

void FurnitureSlotBehaviour::SlotClicked() {
  if (page_ && pageObject_) page_->SlotClicked(*this);
}

void FurniturePageBase::Awake() {
  slotTemplate_ = engine::Ref<engine::GameObject>(LoadedData::FindUIPrefab(SLOT_TEMPLATE));
  if (!slotTemplate_) engine::Log::Error("FurniturePage: no UI template \"FurnitureSlot\"");
}

void FurniturePageBase::OnEnable() { Refresh(); }

// Searches again whenever the cached Ref is empty, so a page that wakes before the RoomManager
// still finds it later. The result can be null, and callers test it.
RoomManager* FurniturePageBase::Manager() {
  if (!roomManager_) roomManager_ = engine::Ref<RoomManager>(RoomManager::Find());
  return roomManager_.Get();
}

// Rebuilds the page from nothing: pieces that are placed, of unknown type or of another category
// are left out. With an empty category or no mansion the list ends up empty, and the old slots are
// still removed.
void FurniturePageBase::Refresh() {
  furniturePiecesToShow.clear();
  if (!category.empty() && MyInfo::MyMansion) {
    for (const Furniture& piece : MyInfo::MyMansion->furniturePieces) {
      if (MyInfo::MyMansion->IsPlaced(piece.id)) continue;
      const FurnitureDataModel* definition = RoomManager::GetFurnitureDataModel(piece.type);
      if (!definition || definition->category != category) continue;
      furniturePiecesToShow.push_back(piece);
    }
  }
  engine::Transform* t = transform();
  // Goes backwards so the remaining indexes stay valid if a child leaves the list during the loop.
  // Each old slot is hidden before it is destroyed, so it is out of sight even if its removal
  // takes effect later.
  for (int i = t->childCount(); i-- > 0;) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    child->SetActive(false);
    engine::Destroy(child);
  }
  if (engine::GameObject* slotTemplate = slotTemplate_.Get()) {
    for (const Furniture& piece : furniturePiecesToShow) {
      engine::GameObject* slot = engine::Instantiate(*slotTemplate, t);
      if (auto* behaviour = slot->GetComponent<FurnitureSlotBehaviour>())
        behaviour->Set(this, piece, RoomManager::GetFurnitureDataModel(piece.type));
    }
  }
  if (!SetsScrollContent()) return;
  // The ScrollRect is expected two levels up; a page that is not nested that deep, or finds none
  // there, skips this step.
  engine::Transform* parent = t->parent();
  engine::Transform* scrollHolder = parent ? parent->parent() : nullptr;
  if (scrollHolder)
    if (auto* scroll = scrollHolder->gameObject()->GetComponent<engine::ScrollRect>())
      scroll->SetContent(dynamic_cast<engine::RectTransform*>(t));
}

engine::Event<>& FurniturePlacePageUIBehaviour::refreshSlots() {
  return engine::EngineContext::Get<PageEvents>().refreshSlots;
}

void FurniturePlacePageUIBehaviour::Awake() {
  FurniturePageBase::Awake();
  refreshSlots().Add(static_cast<FurniturePageBase*>(this), &FurniturePageBase::Refresh);
}

// Refresh also runs through the shared event, when this page may not be on display. Only a visible
// page may take over the scroll view, or a hidden category would become its content.
bool FurniturePlacePageUIBehaviour::SetsScrollContent() const {
  return gameObject()->activeInHierarchy();
}

bool FurniturePlacePageUIBehaviour::IsSingletonFurniture(const FurnitureDataModel& definition) {
  return definition.category == "WALLPAPER" || definition.category == "FLOORING";
}

// Goes from the room's records to the owned pieces by id and returns the first of the same
// category with its definition, or an empty pair. Records whose piece or type is unknown are
// passed over. The piece is returned as a copy, so it does not depend on the mansion's list
// afterwards.
std::pair<std::optional<Furniture>, FurnitureDataModel*>
FurniturePlacePageUIBehaviour::FindAnotherSingletonFurniture(const FurnitureDataModel& definition) {
  RoomManager* manager = Manager();
  const Client::Models::Mansion::Room* room = manager ? manager->room() : nullptr;
  if (!room || !MyInfo::MyMansion) return {std::nullopt, nullptr};
  for (const RoomFurniture& record : room->roomFurnitures) {
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
    FurnitureDataModel* other = piece ? RoomManager::GetFurnitureDataModel(piece->type) : nullptr;
    if (other && other->category == definition.category) return {*piece, other};
  }
  return {std::nullopt, nullptr};
}

void FurniturePlacePageUIBehaviour::SlotClicked(FurnitureSlotBehaviour& slot) {
  RoomManager* manager = Manager();
  if (!manager) return;
  const FurnitureDataModel* definition = RoomManager::GetFurnitureDataModel(slot.furniture().type);
  if (!definition) return;
  if (IsSingletonFurniture(*definition)) {
    auto [current, currentDefinition] = FindAnotherSingletonFurniture(*definition);
    // Clicking the wallpaper or flooring the room already has sends nothing; a different one goes
    // on to PlaceFurniture.
    if (current && current->id == slot.furniture().id) return;
  }
  PlaceFurniture(slot.furniture());
}

void FurniturePlacePageUIBehaviour::PlaceFurniture(const Furniture& furniture) {
  RoomManager* manager = Manager();
  if (!manager || !manager->room()) return;
  if (placeFurnitureParams) return;  // a placing call is in flight
  // Surfaces are recognised here by their type text and handed to the room manager. They leave
  // before the search for a spot and the room limit, neither of which applies to them.
  if (furniture.type.find("WALLPAPER") != std::string::npos ||
      furniture.type.find("FLOORING") != std::string::npos) {
    manager->OnStructuralSurfacePlacedByPlayer(furniture);
    return;
  }
  std::optional<std::pair<int32_t, int32_t>> spot = GetEmptyPosition(furniture);
  if (!spot) {
    AlertBoxCreator::CreateAlertBox(NO_SPACE);
    return;
  }
  // The count covers all records of the room, a wallpaper or flooring included. The spot is
  // searched first, so a room that is both crowded and at its limit reports the lack of space.
  if (manager->room()->roomFurnitures.size() >= MAX_ROOMFURNITURE_COUNT) {
    AlertBoxCreator::CreateAlertBox(ROOM_FULL);
    return;
  }
  MansionController::PlaceFurnitureParams params;
  params.roomId = manager->room()->id;
  params.furnitureId = furniture.id;
  params.x = spot->first;
  params.y = spot->second;
  params.flipped = false;
  // Holding a value is what marks a call in flight. Both the success callback and the error branch
  // must reset it, or this page could place nothing more.
  placeFurnitureParams = params;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<FurniturePlacePageUIBehaviour> self(this);
  StartRoutine(MansionController::PlaceFurniture(
      params.roomId, params.furnitureId, params.x, params.y, params.flipped,
      [self, params](const MansionController::PlaceFurnitureResult& result) {
        if (FurniturePlacePageUIBehaviour* page = self.Get()) {
          page->PlaceFurnitureCallback(params, result);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        if (FurniturePlacePageUIBehaviour* page = self.Get()) page->placeFurnitureParams.reset();
        Client::Utils::ErrorHandler::PlaceFurnitureErrorHandler(error);
      }));
}

void FurniturePlacePageUIBehaviour::PlaceFurnitureCallback(
    const MansionController::PlaceFurnitureParams& sent,
    const MansionController::PlaceFurnitureResult& result) {
  LoadingCanvasBehaviour::HideCanvas();
  placeFurnitureParams.reset();
  // Built from the values that were sent, with only the id taken from the reply. `sent` is the
  // lambda's own copy, so the reset above does not touch it.
  RoomFurniture record;
  record.id = result.roomFurnitureId;
  record.roomId = sent.roomId;
  record.furnitureId = sent.furnitureId;
  record.x = sent.x;
  record.y = sent.y;
  record.flipped = sent.flipped;
  RoomManager* manager = Manager();
  if (manager && manager->room() && manager->room()->id == sent.roomId) {
    manager->OnFurniturePlacedByPlayer(record);
  } else if (MyInfo::MyMansion) {
    // The room on screen changed meanwhile: the record still belongs to the room it was sent for.
    if (auto* room = MyInfo::MyMansion->FindRoom(sent.roomId))
      room->roomFurnitures.push_back(record);
  }
  // Raised after the record is handed over, because Refresh asks the mansion which pieces are
  // placed.
  refreshSlots().Invoke();
  RoomManager::FurnitureCountRefreshEvent().Invoke();
}

bool FurniturePlacePageUIBehaviour::HasTiles(const std::vector<engine::Vector3Int>& cells) {
  RoomManager* manager = Manager();
  return manager && manager->FurnitureFitInTheRoom(cells);
}

// Collects the cells held by furniture and by maids, then tries each cell of the grid as the
// anchor of the unflipped piece. The result is the anchor; nullopt means that none fits, or that
// the grid, room or definition is missing.
std::optional<std::pair<int32_t, int32_t>> FurniturePlacePageUIBehaviour::GetEmptyPosition(
    const Furniture& furniture) {
  RoomManager* manager = Manager();
  const engine::Tilemap* grid = manager ? manager->Tilemap() : nullptr;
  const Client::Models::Mansion::Room* room = manager ? manager->room() : nullptr;
  const FurnitureDataModel* definition = RoomManager::GetFurnitureDataModel(furniture.type);
  if (!grid || !room || !definition) return std::nullopt;
  const std::vector<engine::Vector3Int> relative =
      MansionUtility::GetRelativeOccupyingPositions(*definition);
  // The cells where the maids stand now count as occupied, so a piece is not set down on one.
  // Without the panel there are none to avoid.
  std::vector<engine::Vector3Int> maidCells;
  if (engine::GameObject* maids = engine::GameObject::Find(RoomManager::MAIDS_PANEL)) {
    engine::Transform* t = maids->transform();
    for (int i = 0; i < t->childCount(); ++i)
      maidCells.push_back(manager->WorldToCell(t->GetChild(i)->position()));
  }
  std::vector<engine::Vector3Int> taken;
  for (const RoomFurniture& record : room->roomFurnitures) {
    const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
    const FurnitureDataModel* other =
        piece ? RoomManager::GetFurnitureDataModel(piece->type) : nullptr;
    // A floor or wallpaper covers the whole room and takes no cell (the room's occupancy map
    // has no entries for it either).
    if (!other || *MansionUtility::SurfaceKind(piece->type)) continue;
    // Placed pieces are expanded with their own flip, while the new one is tested unflipped
    // because PlaceFurniture sends `flipped` as false.
    for (const engine::Vector3Int& cell :
         MansionUtility::GetOccupyingPositions(*other, {record.x, record.y, 0}, record.flipped))
      taken.push_back(cell);
  }
  const engine::BoundsInt bounds = grid->cellBounds();
  // Entry 0 is the anchor and the rest follow from the offsets: with offsets (1,0) and (0,1),
  // anchor (4,2) tests (4,2), (5,2) and (4,3). The vector is reused for each anchor.
  std::vector<engine::Vector3Int> cells(relative.size() + 1);
  // Searches from the highest x and, within it, the highest y downwards, and the first fit wins.
  // The maximum is exclusive: bounds from 0 to 3 try 2, 1 and 0.
  for (int x = bounds.max().x - 1; x >= bounds.min().x; --x) {
    for (int y = bounds.max().y - 1; y >= bounds.min().y; --y) {
      cells[0] = {x, y, 0};
      for (size_t i = 0; i < relative.size(); ++i)
        cells[i + 1] = {x + relative[i].x, y + relative[i].y, 0};
      if (MansionUtility::OverlapVectorExists(cells, taken) ||
          MansionUtility::OverlapVectorExists(cells, maidCells) || !HasTiles(cells))
        continue;
      return std::make_pair(x, y);
    }
  }
  return std::nullopt;
}

void FurnitureDestroyPageUIBehaviour::SlotClicked(FurnitureSlotBehaviour& slot) {
  Manager();
  if (!MyInfo::MyMansion || MyInfo::MyMansion->IsPlaced(slot.furniture().id)) return;
  selectedFurnitureSlot = engine::Ref<FurnitureSlotBehaviour>(&slot);
  engine::Ref<FurnitureDestroyPageUIBehaviour> self(this);
  // Copied because the dialog is answered later, when a refresh may already have destroyed the
  // slot.
  const Furniture piece = slot.furniture();
  AlertBoxCreator::CreateDialogBox(
      DESTROY_DIALOG,
      [self, piece] {
        if (FurnitureDestroyPageUIBehaviour* page = self.Get()) page->DestroyFurniture(piece);
      },
      [] {});
}

void FurnitureDestroyPageUIBehaviour::DestroyFurniture(const Furniture& furniture) {
  // Drops a second confirmation while a request is waiting. Both reply branches clear the flag,
  // without which this page could destroy nothing more.
  if (inFlight_) return;
  inFlight_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<FurnitureDestroyPageUIBehaviour> self(this);
  StartRoutine(MansionController::DestroyFurniture(
      furniture.id,
      [self, furniture](const std::string&) {
        if (FurnitureDestroyPageUIBehaviour* page = self.Get()) {
          page->DestroyFurnitureCallback(furniture);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        if (FurnitureDestroyPageUIBehaviour* page = self.Get()) page->inFlight_ = false;
        Client::Utils::ErrorHandler::DestroyFurnitureErrorHandler(error);
      }));
}

void FurnitureDestroyPageUIBehaviour::DestroyFurnitureCallback(const Furniture& furniture) {
  inFlight_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  // Removed from the cache before the refreshes, which would otherwise list the destroyed piece
  // again.
  if (MyInfo::MyMansion) MyInfo::MyMansion->DestroyFurniture(furniture);
  // The place page joins the shared event in its Awake; this page refreshes itself directly.
  Refresh();
  FurniturePlacePageUIBehaviour::refreshSlots().Invoke();
  RoomManager::FurnitureCountRefreshEvent().Invoke();
}

void UnplaceAllMyFurniture::Run() {
  if (!Client::Config::DEVELOPER_TOOLS || running_ || !MyInfo::MyMansion) return;
  running_ = true;
  failed_ = false;
  StartRoutine(Walk());
}

// Copies all records first, because each reply removes one from the very lists being read. The
// first failure ends the walk and leaves the remaining pieces placed; the closing events are
// raised either way, since earlier pieces may already be gone.
engine::Routine UnplaceAllMyFurniture::Walk() {
  std::vector<RoomFurniture> records;
  for (const Client::Models::Mansion::Room& room : MyInfo::MyMansion->rooms)
    records.insert(records.end(), room.roomFurnitures.begin(), room.roomFurnitures.end());
  engine::Ref<UnplaceAllMyFurniture> self(this);
  for (i = 0; i < records.size(); ++i) {
    const RoomFurniture record = records[i];
    roomFurniture = record;
    // Set before the request starts, so that a reply arriving at once can lower it; set
    // afterwards, it would undo that reply and the wait would not end.
    stop = true;
    StartRoutine(MansionController::UnplaceFurniture(
        record.roomId, record.furnitureId,
        [self, record](const std::string&) {
          if (UnplaceAllMyFurniture* tool = self.Get()) tool->Unplaced(record);
        },
        [self](const Client::Utils::RequestError& error) {
          if (UnplaceAllMyFurniture* tool = self.Get()) {
            tool->failed_ = true;
            tool->stop = false;
          }
          // A true result ends the handling here, so the box with the unplace fallback text
          // appears only for other errors.
          if (Client::Utils::ErrorHandler::CheckCommonError(error)) return;
          Client::Utils::ErrorHandler::Show(error.code(), error.message(),
                                            std::string(UNPLACE_FALLBACK));
        }));
    engine::WaitWhile inFlight([self] { return self && self->stop; });
    co_await inFlight;
    if (failed_) break;
  }
  running_ = false;
  FurniturePlacePageUIBehaviour::refreshSlots().Invoke();
  RoomManager::FurnitureCountRefreshEvent().Invoke();
  if (!failed_) engine::Log::Debug("Finished");
}

void UnplaceAllMyFurniture::Unplaced(const RoomFurniture& record) {
  // Lets Walk go on to the next record.
  stop = false;
  RoomManager* manager = RoomManager::Find();
  if (manager && manager->room() && manager->room()->id == record.roomId) {
    // Looked up before the record is removed, while the room still holds its id.
    engine::GameObject* piece = manager->FindFurniturePieceTransform(record.id);
    manager->RemoveRoomFurniture(record);
    if (piece) {
      piece->SetActive(false);
      engine::Destroy(piece);
    }
    return;
  }
  // A room that is not on screen has no object to remove, so only its cached record is erased.
  if (auto* room = MyInfo::MyMansion ? MyInfo::MyMansion->FindRoom(record.roomId) : nullptr)
    std::erase_if(room->roomFurnitures,
                  [&record](const RoomFurniture& r) { return r.id == record.id; });
}

VESTREL_TYPE(UnplaceAllMyFurniture) { type.Method("Run", &UnplaceAllMyFurniture::Run); }

VESTREL_TYPE(FurnitureSlotBehaviour) {
  type.Field("image", &FurnitureSlotBehaviour::image);
  type.Field("wallSize", &FurnitureSlotBehaviour::wallSize);
  type.Field("restSize", &FurnitureSlotBehaviour::restSize);
  type.Method("SlotClicked", &FurnitureSlotBehaviour::SlotClicked);
}

VESTREL_TYPE(FurniturePageBase) { type.Field("category", &FurniturePageBase::category); }
// The page types register nothing of their own; `category` belongs to the base.
VESTREL_TYPE(FurniturePlacePageUIBehaviour) {}
VESTREL_TYPE(FurnitureDestroyPageUIBehaviour) {}

}  // namespace Vestrel
