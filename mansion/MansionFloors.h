#pragma once
// Rooms as floors of the mansion scene.
//
// RoomButtonBehaviour (one per floor): labelled "<n>" + "MANSION_FLOOR_POSTFIX". A floor is locked
// while the player's level is below playerLevelLimit (a negative limit never locks) or while the
// mansion has fewer rooms than roomNumber; locked, it reads "Lv.<limit>+" and is not usable. So the
// built floors and the one right above them are usable. Pressing a built floor enters its room
// (the floor on screen does nothing); pressing the next floor opens the add-room canvas (UI
// template "AddRoomCanvas"), which the first floor also opens by itself when there is no room.
//
// AddRoomCanvasBehaviour / ChangeRoomNameBehaviour: names of at most 12 text units
// ("ROOM_NAME_LENGTH_LIMIT_ALERT_BOX" otherwise, nothing sent). The new room is appended and
// entered; a reply for another index than the canvas was opened for is still appended at the end
// and entered there. MansionNameDisplay shows the room on screen's name.
//
// MansionQuestChecker reports "fourRooms" (4 rooms), then "twoRooms" (2 rooms), then
// "tenFurniture" (10 owned pieces) at scene start, after an added room and on every furniture
// count refresh, as long as the quest keeper lists them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Mansion.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace Vestrel {

class RoomManager;

// Names are counted in 16-bit text units.
bool RoomNameFits(std::string_view name);

class RoomButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RoomButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* ADD_ROOM_CANVAS = "AddRoomCanvas";

  engine::Ref<RoomManager> roomManager;
  engine::Ref<engine::Button> button;
  int32_t playerLevelLimit = 0;
  int32_t roomNumber = 0;
  engine::Ref<engine::Text> floorText;
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color currentFloorColor{1, 0.85f, 0.55f, 1};
  engine::Color uninteractableTextColor{0.818f, 0.806f, 0.72f, 1};
  std::string floorTextOnStartUp;

  // Locked for a player of `level` in a mansion of `rooms` rooms.
  static bool Locked(int32_t playerLevelLimit, int32_t roomNumber, int64_t level, size_t rooms);

  void Start() override;
  void RefreshInteractivity();
  void SetColor();
  void OpenAddRoomCanvas();
  void OnButtonClick();
};

class AddRoomCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AddRoomCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr size_t ROOM_NAME_LENGTH_LIMIT = 12;
  static engine::Event<>& roomOpened();

  int32_t roomIndex = 0;
  engine::Ref<engine::InputField> text;

  void Initialize(int32_t index) { roomIndex = index; }
  void SetRoomName();
  void AddRoomCallback(const Client::Models::Mansion::Room& room);

 private:
  bool inFlight_ = false;
};

class ChangeRoomNameBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChangeRoomNameBehaviour, engine::Behaviour)
 public:
  static constexpr size_t ROOM_NAME_LENGTH_LIMIT = 12;
  static engine::Event<>& roomNameChanged();

  engine::Ref<engine::InputField> text;
  std::string roomName;
  engine::Ref<RoomManager> roomManager;

  void ChangeName();
  void ChangeNameCallback(int64_t roomId);

 private:
  bool inFlight_ = false;
};

class MansionNameDisplay : public engine::Behaviour {
  VESTREL_OBJECT(MansionNameDisplay, engine::Behaviour)
 public:
  static constexpr const char* RENAME_PANEL = "ChangeRoomNamePanel";

  engine::Ref<RoomManager> roomManager;
  engine::Ref<engine::Text> roomNameText;

  void Awake() override;
  void Refresh();
  void ChangeName();
};

class MansionQuestChecker : public engine::Behaviour {
  VESTREL_OBJECT(MansionQuestChecker, engine::Behaviour)
 public:
  // The quest ids a mansion of `rooms` rooms and `pieces` owned pieces reports, in order.
  static std::vector<std::string> QuestIds(size_t rooms, size_t pieces);

  void Start() override;
  void Refresh();
};

}  // namespace Vestrel
