/*
 * Runs the mansion's floor buttons, the dialogs that add and rename a room, the room name label
 * and the room and furniture quests. A dialog sends its request, and on success changes
 * MyInfo::MyMansion first and raises a shared event after, so that listeners read the new state.
 * Floor buttons and quests follow the opening of a room, the label follows renames, and buttons
 * and label also follow the room manager's entered event. A room's number is its index in the
 * rooms list throughout.
 */
#include "mansion/MansionFloors.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MansionController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/Player.h"
#include "client/state/QuestManager.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "mansion/Mansion.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {

using Client::MyInfo;
using Client::Controllers::MansionController;

// Held by the engine context rather than by a dialog, so listeners can subscribe before any dialog
// exists and stay subscribed after it is destroyed.
struct FloorEvents {
  engine::Event<> roomOpened;
  engine::Event<> roomNameChanged;
};

constexpr std::string_view FLOOR_POSTFIX = TranslationKey("MANSION_FLOOR_POSTFIX");
constexpr std::string_view NAME_TOO_LONG = TranslationKey("ROOM_NAME_LENGTH_LIMIT_ALERT_BOX");
constexpr std::string_view NO_ROOM_MANAGER = TranslationKey("MANSION_NULL_ROOMMANAGER_ALERT_BOX");

size_t RoomCount() { return MyInfo::MyMansion ? MyInfo::MyMansion->rooms.size() : 0; }

std::string TypedName(const engine::Ref<engine::InputField>& field) {
  return field ? field->text() : std::string();
}

}  // namespace

// Counts UTF-16 units, not bytes or visible characters: a Hangul syllable counts as one, an emoji
// beyond the basic plane as two. An empty name fits.
bool RoomNameFits(std::string_view name) {
  return engine::utf8::Utf16Length(name) <= AddRoomCanvasBehaviour::ROOM_NAME_LENGTH_LIMIT;
}

// A floor is open when the level suffices and all lower floors exist. With limit 10 and number 2,
// level 10 and 2 rooms unlock it as the next room to add; 1 room or level 9 keeps it locked. The
// count is cast so that the comparison stays signed.
bool RoomButtonBehaviour::Locked(int32_t limit, int32_t number, int64_t level, size_t rooms) {
  return level < limit || static_cast<int64_t>(rooms) < number;
}

// The order matters: the floor text is stored before RefreshInteractivity, which writes it back on
// an unlocked floor, and SetColor comes after it because it skips buttons that are not
// interactable. Number 0 is shown as 1, followed by the translated postfix if there is one.
void RoomButtonBehaviour::Start() {
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  floorTextOnStartUp =
      std::to_string(roomNumber + 1) + Localizer::KeyToTerm(FLOOR_POSTFIX).value_or("");
  if (engine::Text* label = floorText.Get()) label->SetText(floorTextOnStartUp);
  AddRoomCanvasBehaviour::roomOpened().Add(this, &RoomButtonBehaviour::RefreshInteractivity);
  RoomManager::RoomEntered().Add(this, &RoomButtonBehaviour::SetColor);
  RefreshInteractivity();
  if (engine::Button* b = button.Get()) b->onClick().Add(this, &RoomButtonBehaviour::OnButtonClick);
  SetColor();
}

void RoomButtonBehaviour::RefreshInteractivity() {
  // Without a player the level counts as 0, so a floor with a positive limit stays locked.
  const int64_t level = MyInfo::Player ? int64_t{MyInfo::Player->PlayerLevel()} : 0;
  const size_t rooms = RoomCount();
  engine::Button* b = button.Get();
  engine::Text* label = floorText.Get();
  if (Locked(playerLevelLimit, roomNumber, level, rooms)) {
    if (b) b->SetInteractable(false);
    if (label) {
      label->SetText("Lv." + std::to_string(playerLevelLimit) + "+");
      label->SetColor(uninteractableTextColor);
    }
    return;
  }
  if (b) b->SetInteractable(true);
  if (label) label->SetText(floorTextOnStartUp);
  // A player with no rooms gets the dialog for the first floor without pressing anything. Once
  // that room is added the count is 1, so the refresh that follows does not open it again.
  if (roomNumber == 0 && rooms == 0) OpenAddRoomCanvas();
}

// Runs on each room entry, so the button of the room just left returns to its normal colour while
// the new one is highlighted. Locked buttons keep their colour.
void RoomButtonBehaviour::SetColor() {
  engine::Button* b = button.Get();
  if (!b || !b->interactable()) return;
  RoomManager* manager = roomManager.Get();
  const bool current = manager && manager->roomIndex() == roomNumber;
  if (engine::Graphic* image = b->targetGraphic())
    image->SetColor(current ? currentFloorColor : normalColor);
}

void RoomButtonBehaviour::OpenAddRoomCanvas() {
  engine::GameObject* canvasTemplate = LoadedData::FindUIPrefab(ADD_ROOM_CANVAS);
  if (!canvasTemplate) {
    engine::Log::Error("RoomButton: no UI template \"AddRoomCanvas\"");
    return;
  }
  engine::GameObject* canvas = engine::Instantiate(*canvasTemplate);
  // The floor's number travels with the dialog, to be compared with the index the new room really
  // gets.
  if (auto* adding = canvas->GetComponent<AddRoomCanvasBehaviour>()) adding->Initialize(roomNumber);
}

void RoomButtonBehaviour::OnButtonClick() {
  // The number is raised to at least 0 before the cast, since -1 would become a huge unsigned
  // value. With 2 rooms, floor 1 is entered and floor 2 opens the dialog.
  if (static_cast<size_t>(std::max(roomNumber, 0)) >= RoomCount()) {
    OpenAddRoomCanvas();
    return;
  }
  RoomManager* manager = roomManager.Get();
  if (manager && manager->roomIndex() != roomNumber) manager->EnterRoom(roomNumber);
}

engine::Event<>& AddRoomCanvasBehaviour::roomOpened() {
  return engine::EngineContext::Get<FloorEvents>().roomOpened;
}

// Checks the length before anything is sent, then lets one request run at a time: presses made
// while it is pending are ignored.
void AddRoomCanvasBehaviour::SetRoomName() {
  const std::string name = TypedName(text);
  if (!RoomNameFits(name)) {
    AlertBoxCreator::CreateAlertBox(NAME_TOO_LONG);
    return;
  }
  if (inFlight_) return;
  inFlight_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The dialog may be destroyed before the reply comes, so the callbacks hold a reference they can
  // test instead of a bare pointer.
  engine::Ref<AddRoomCanvasBehaviour> self(this);
  StartRoutine(MansionController::AddRoom(
      name,
      [self](const Client::Models::Mansion::Room& room) {
        if (AddRoomCanvasBehaviour* canvas = self.Get()) {
          canvas->AddRoomCallback(room);
        } else {
          // AddRoomCallback normally hides the loading canvas; with the dialog gone it cannot run,
          // and the overlay would stay up.
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        // Clearing the flag lets the player try again from the same dialog.
        if (AddRoomCanvasBehaviour* canvas = self.Get()) canvas->inFlight_ = false;
        Client::Utils::ErrorHandler::AddRoomErrorHandler(error);
      }));
}

void AddRoomCanvasBehaviour::AddRoomCallback(const Client::Models::Mansion::Room& room) {
  inFlight_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  if (!MyInfo::MyMansion) return;
  // Works on a copy with both lists emptied, so the local room starts without furniture or maids
  // whatever the reply carried.
  Client::Models::Mansion::Room added = room;
  added.roomFurnitures.clear();
  added.roomMaids.clear();
  MyInfo::MyMansion->rooms.push_back(added);
  const int index = static_cast<int>(MyInfo::MyMansion->rooms.size()) - 1;
  // A mismatch is only logged; the real index is used from here on. With 2 rooms before the
  // append, the new index is 2.
  if (index != roomIndex)
    engine::Log::Error("AddRoom: the canvas was opened for room " + std::to_string(roomIndex) +
                       "; the new room is number " + std::to_string(index));
  // The room is already in the list, so its index is valid for EnterRoom. The event follows,
  // letting the next floor unlock and the quests count the new room.
  if (RoomManager* manager = RoomManager::Find()) manager->EnterRoom(index);
  roomOpened().Invoke();
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

engine::Event<>& ChangeRoomNameBehaviour::roomNameChanged() {
  return engine::EngineContext::Get<FloorEvents>().roomNameChanged;
}

void ChangeRoomNameBehaviour::ChangeName() {
  roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  const std::string name = TypedName(text);
  RoomManager* manager = roomManager.Get();
  if (!manager) {
    AlertBoxCreator::CreateAlertBox(NO_ROOM_MANAGER);
    return;
  }
  if (!RoomNameFits(name)) {
    AlertBoxCreator::CreateAlertBox(NAME_TOO_LONG);
    return;
  }
  const Client::Models::Mansion::Room* room = manager->room();
  if (!room || inFlight_) return;
  inFlight_ = true;
  // Kept for the callback, which writes this name and not the reply's text. The in-flight flag
  // keeps a second press from replacing it meanwhile.
  roomName = name;
  // The id is captured instead of the room pointer, because adding a room can reallocate the list,
  // and the player may have changed floors before the reply.
  const int64_t roomId = room->id;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<ChangeRoomNameBehaviour> self(this);
  StartRoutine(MansionController::ChangeRoomName(
      roomId, name,
      [self, roomId](const std::string&) {
        if (ChangeRoomNameBehaviour* panel = self.Get()) {
          panel->ChangeNameCallback(roomId);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        if (ChangeRoomNameBehaviour* panel = self.Get()) panel->inFlight_ = false;
        Client::Utils::ErrorHandler::ChangeNameErrorHandler(error);
      }));
}

void ChangeRoomNameBehaviour::ChangeNameCallback(int64_t roomId) {
  inFlight_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  // The room the name was sent for, whichever room is on screen now.
  if (roomManager && MyInfo::MyMansion)
    if (auto* room = MyInfo::MyMansion->FindRoom(roomId)) room->name = roomName;
  // Raised after the record is written, since the label's Refresh reads the name from the room. It
  // is raised even if the room was not found, which just redraws the current name.
  roomNameChanged().Invoke();
  gameObject()->SetActive(false);
}

void MansionNameDisplay::Awake() {
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  Refresh();
  RoomManager::RoomEntered().Add(this, &MansionNameDisplay::Refresh);
  ChangeRoomNameBehaviour::roomNameChanged().Add(this, &MansionNameDisplay::Refresh);
}

// Looks for the manager again when it was absent at Awake, and shows an empty label while no room
// is current.
void MansionNameDisplay::Refresh() {
  engine::Text* label = roomNameText.Get();
  if (!label) return;
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  const RoomManager* manager = roomManager.Get();
  const Client::Models::Mansion::Room* room = manager ? manager->room() : nullptr;
  label->SetText(room ? room->name : std::string());
}

void MansionNameDisplay::ChangeName() {
  engine::GameObject* panelTemplate = LoadedData::FindUIPrefab(RENAME_PANEL);
  if (!panelTemplate) {
    engine::Log::Error("MansionNameDisplay: no UI template \"ChangeRoomNamePanel\"");
    return;
  }
  // The panel becomes a sibling of this display, under the same parent.
  engine::Instantiate(*panelTemplate, transform()->parent());
}

// Builds the ids from totals, higher room goal first: 4 rooms and 10 pieces ask for "fourRooms",
// "twoRooms" and "tenFurniture", while 3 rooms and 9 pieces ask for "twoRooms" alone. One event
// can yield several ids; empty ones are dropped, and without a quest manager the list is empty.
std::vector<std::string> MansionQuestChecker::QuestIds(size_t rooms, size_t pieces) {
  std::vector<std::string> ids;
  const Client::QuestManager* quests = MyInfo::QuestManager.get();
  auto append = [&](std::string_view eventName) {
    if (!quests) return;
    for (std::string& id : quests->GetTypesByEventName(eventName))
      if (!id.empty()) ids.push_back(std::move(id));
  };
  if (rooms >= 2) {
    if (rooms >= 4) append("fourRooms");
    append("twoRooms");
  }
  if (pieces >= 10) append("tenFurniture");
  return ids;
}

// The first Refresh covers goals already met when the scene opens; the two events cover later
// changes.
void MansionQuestChecker::Start() {
  Refresh();
  AddRoomCanvasBehaviour::roomOpened().Add(this, &MansionQuestChecker::Refresh);
  RoomManager::FurnitureCountRefreshEvent().Add(this, &MansionQuestChecker::Refresh);
}

// The totals are tested as they stand, not as they cross a goal, so the same ids are raised again
// on each refresh while the goal holds.
void MansionQuestChecker::Refresh() {
  if (!MyInfo::MyMansion) return;
  const std::vector<std::string> ids =
      QuestIds(MyInfo::MyMansion->rooms.size(), MyInfo::MyMansion->furniturePieces.size());
  if (ids.empty()) return;
  for (const std::string& id : ids) engine::Log::Debug(id + "깸");
  Client::QuestEventHandler::RaiseQuests(*this, ids);
}

// Only the fields meant to be set from outside are registered; the start-up text is computed in
// Start.
VESTREL_TYPE(RoomButtonBehaviour) {
  type.Field("roomManager", &RoomButtonBehaviour::roomManager);
  type.Field("button", &RoomButtonBehaviour::button);
  type.Field("playerLevelLimit", &RoomButtonBehaviour::playerLevelLimit);
  type.Field("roomNumber", &RoomButtonBehaviour::roomNumber);
  type.Field("floorText", &RoomButtonBehaviour::floorText);
  type.Field("normalColor", &RoomButtonBehaviour::normalColor);
  type.Field("currentFloorColor", &RoomButtonBehaviour::currentFloorColor);
  type.Field("uninteractableTextColor", &RoomButtonBehaviour::uninteractableTextColor);
  type.Method("OnButtonClick", &RoomButtonBehaviour::OnButtonClick);
}

// The room index is not registered, as it arrives through Initialize when a floor button creates
// the dialog.
VESTREL_TYPE(AddRoomCanvasBehaviour) {
  type.Field("text", &AddRoomCanvasBehaviour::text);
  type.Method("SetRoomName", &AddRoomCanvasBehaviour::SetRoomName);
}

VESTREL_TYPE(ChangeRoomNameBehaviour) {
  type.Field("text", &ChangeRoomNameBehaviour::text);
  type.Method("ChangeName", &ChangeRoomNameBehaviour::ChangeName);
}

VESTREL_TYPE(MansionNameDisplay) {
  type.Field("roomManager", &MansionNameDisplay::roomManager);
  type.Field("roomNameText", &MansionNameDisplay::roomNameText);
  type.Method("ChangeName", &MansionNameDisplay::ChangeName);
}

VESTREL_TYPE(MansionQuestChecker) {}

}  // namespace Vestrel
