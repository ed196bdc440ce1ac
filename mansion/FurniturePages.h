#pragma once
// The box: owned pieces that stand in no room, listed by category as icon slots
// (FurnitureSlotBehaviour, UI template "FurnitureSlot").
//
// FurniturePlacePageUIBehaviour (inside the placement panel): a touched slot puts the piece into
// the room on screen. A floor or wallpaper replaces the room's surface of its kind (the room scene
// does it); another piece goes to the first free spot: anchors scanned from the grid's last column
// down and, inside it, from the last row down; the first whose cells (the unmirrored footprint) all
// have a tile and none is taken by a piece of the room (floors and wallpapers take no cell) or
// by a room maid.
// No spot: "MANSION_NO_EMPTY_SPACE_ALERT_BOX"; then a room of 50 records:
// "MANSION_MAX_ROOMFURNITURE_REACHED_ALERT_BOX"; otherwise MansionController::PlaceFurniture
// behind the loading overlay, and the reply's record carries the values that were sent.
//
// FurnitureDestroyPageUIBehaviour: a touched slot of an unplaced piece asks
// "FURNITURE_DESTROY_DIALOG_BOX"; yes scraps it (MansionController::DestroyFurniture).
//
// One call of each page at a time: a second tap while a call is in flight does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/net/controllers/MansionController.h"
#include "client/net/models/Mansion.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Tilemap.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Vestrel {

class FurnitureDataModel;
class FurnitureSlotBehaviour;
class RoomManager;

class IFurnitureManage {
 public:
  virtual ~IFurnitureManage() = default;
  virtual void SlotClicked(FurnitureSlotBehaviour& slot) = 0;
};

class FurnitureSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FurnitureSlotBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> image;
  engine::Vector3 wallSize{0.2f, 0.2f, 1};
  engine::Vector3 restSize{0.35f, 0.35f, 1};

  const Client::Models::Mansion::Furniture& furniture() const { return furniture_; }
  FurnitureDataModel* furnitureDataModel() const { return furnitureDataModel_.Get(); }

  void Set(IFurnitureManage* page, const Client::Models::Mansion::Furniture& furniture,
           FurnitureDataModel* definition);
  void SlotClicked();

 private:
  IFurnitureManage* page_ = nullptr;
  engine::Ref<engine::Behaviour> pageObject_;
  Client::Models::Mansion::Furniture furniture_;
  engine::Ref<FurnitureDataModel> furnitureDataModel_;
};

// What both pages share: the category, the slot template and the listed pieces.
class FurniturePageBase : public engine::Behaviour, public IFurnitureManage {
  VESTREL_OBJECT(FurniturePageBase, engine::Behaviour)
 public:
  static constexpr const char* SLOT_TEMPLATE = "FurnitureSlot";

  std::string category;
  std::vector<Client::Models::Mansion::Furniture> furniturePiecesToShow;

  void Awake() override;
  void OnEnable() override;
  // Rebuilds the slots: the owned pieces, in the mansion's order, that are unplaced, have a
  // definition and are of the page's category (none without a category).
  void Refresh();
  void SlotClicked(FurnitureSlotBehaviour&) override {}

 protected:
  // The scroll view two levels up takes the page as content (placement pages only while active).
  virtual bool SetsScrollContent() const { return true; }
  RoomManager* Manager();
  engine::Ref<engine::GameObject> slotTemplate_;
  engine::Ref<RoomManager> roomManager_;
};

class FurniturePlacePageUIBehaviour : public FurniturePageBase {
  VESTREL_OBJECT(FurniturePlacePageUIBehaviour, FurniturePageBase)
 public:
  static constexpr size_t MAX_ROOMFURNITURE_COUNT = 50;

  // Every placement page rebuilds its slots.
  static engine::Event<>& refreshSlots();

  std::optional<Client::Controllers::MansionController::PlaceFurnitureParams> placeFurnitureParams;

  void Awake() override;
  void SlotClicked(FurnitureSlotBehaviour& slot) override;
  void PlaceFurniture(const Client::Models::Mansion::Furniture& furniture);
  std::optional<std::pair<int32_t, int32_t>> GetEmptyPosition(
      const Client::Models::Mansion::Furniture& furniture);
  bool HasTiles(const std::vector<engine::Vector3Int>& cells);
  static bool IsSingletonFurniture(const FurnitureDataModel& definition);
  // The first piece of the room on screen whose definition has the category of `definition`.
  std::pair<std::optional<Client::Models::Mansion::Furniture>, FurnitureDataModel*>
  FindAnotherSingletonFurniture(const FurnitureDataModel& definition);
  void PlaceFurnitureCallback(
      const Client::Controllers::MansionController::PlaceFurnitureParams& sent,
      const Client::Controllers::MansionController::PlaceFurnitureResult& result);

 protected:
  bool SetsScrollContent() const override;
};

class FurnitureDestroyPageUIBehaviour : public FurniturePageBase {
  VESTREL_OBJECT(FurnitureDestroyPageUIBehaviour, FurniturePageBase)
 public:
  engine::Ref<FurnitureSlotBehaviour> selectedFurnitureSlot;

  void SlotClicked(FurnitureSlotBehaviour& slot) override;
  void DestroyFurniture(const Client::Models::Mansion::Furniture& furniture);
  void DestroyFurnitureCallback(const Client::Models::Mansion::Furniture& furniture);

 private:
  bool inFlight_ = false;
};

// UnplaceAllMyFurniture: a developer tool (developer builds only). Run, an explicit action, puts
// every placed piece of every room back in the box, one call at a time (rooms in order, records in
// order, as they stood when the run began). Each record leaves its room when its reply is in (the
// room on screen also loses the piece); a failed call ends the run and leaves the rest placed.
// "Finished" is logged after the last reply.
class UnplaceAllMyFurniture : public engine::Behaviour {
  VESTREL_OBJECT(UnplaceAllMyFurniture, engine::Behaviour)
 public:
  bool stop = false;  // a call is in flight
  size_t i = 0;       // the record being sent, in the run's list
  std::optional<Client::Models::Mansion::RoomFurniture> roomFurniture;  // the record last sent

  void Run();
  bool running() const { return running_; }

 private:
  engine::Routine Walk();
  void Unplaced(const Client::Models::Mansion::RoomFurniture& record);
  bool running_ = false;
  bool failed_ = false;
};

}  // namespace Vestrel
