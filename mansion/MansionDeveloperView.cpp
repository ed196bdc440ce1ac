/*
 * Opens one chosen view of the mansion scene by driving the same objects a player would use. Start
 * reads the setting and hands it to a routine, which waits for a current room when the player owns
 * one, lets a few frames pass, then branches on the view's name. Most of the work needs the
 * scene's objects to exist already, hence the waiting; a view whose objects are absent either logs
 * an error or does nothing.
 */
#include "mansion/MansionDeveloperView.h"

#include <vector>

#include "client/net/Config.h"
#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionFloors.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

void MansionDeveloperView::Start() {
  if (!Client::Config::DEVELOPER_TOOLS) return;
  std::string view = engine::Settings::Global().GetString(SETTING, "");
  if (!view.empty()) StartRoutine(OpenLater(std::move(view)));
}

// The view name is taken by value so that it lives in the routine across its waits, after Start
// has returned.
engine::Routine MansionDeveloperView::OpenLater(std::string view) {
  // The manager is looked up anew on each check, so one that appears later is still found.
  engine::WaitUntil entered([] {
    RoomManager* manager = RoomManager::Find();
    return manager && manager->room();
  });
  // A player without rooms has none to enter, so the wait is skipped; "addroom" can then still
  // open the floor numbered 0.
  if (Client::MyInfo::MyMansion && !Client::MyInfo::MyMansion->rooms.empty()) co_await entered;
  for (int i = 0; i < DELAY_FRAMES; ++i) co_await engine::NextFrame{};
  if (view == "room") co_return;
  if (view == "shop") {
    engine::GameObject* button = engine::GameObject::Find("Canvas/ShopButton");
    if (auto* press = button ? button->GetComponent<engine::Button>() : nullptr)
      press->onClick().Invoke();
  } else if (view == "addroom") {
    // The room count is also the index of the next room: with 2 rooms owned, the floor numbered 2
    // is the one opened.
    for (RoomButtonBehaviour* floor : engine::FindObjectsOfType<RoomButtonBehaviour>()) {
      if (Client::MyInfo::MyMansion &&
          static_cast<size_t>(floor->roomNumber) == Client::MyInfo::MyMansion->rooms.size()) {
        floor->OpenAddRoomCanvas();
        break;
      }
    }
  } else if (view == "ghost") {
    RoomManager* manager = RoomManager::Find();
    engine::GameObject* holder = engine::GameObject::Find("PlaceMode");
    auto* mode = holder ? holder->GetComponent<FurniturePlaceBehaviour>() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    // The drag needs piece 0 to carry and piece 1 to hold it over, so fewer than two pieces end
    // the routine here.
    if (!manager || !mode || !camera || manager->roomFurnitureBehaviours.size() < 2) {
      engine::Log::Error(
          "developer view: the ghost needs the placement mode and a room with two pieces");
      co_return;
    }
    mode->SetEnabled(true);
    RoomFurnitureBehaviour* dragged = manager->roomFurnitureBehaviours[0].Get();
    RoomFurnitureBehaviour* under = manager->roomFurnitureBehaviours[1].Get();
    const engine::Vector3 from = camera->WorldToScreenPoint(dragged->transform()->position());
    const engine::Vector3 to = camera->WorldToScreenPoint(under->transform()->position());
    // The touch must be stored before DragFurniture, which starts from the stored touch. The
    // frame's wait lets the drag begin at the piece's own position before the finger appears over
    // the other piece. No Ended phase is stored, so this routine never drops the piece.
    mode->touch = engine::Touch{0, {from.x, from.y}, {}, engine::TouchPhase::Began, 1};
    mode->DragFurniture(dragged->gameObject());
    co_await engine::NextFrame{};
    mode->touch = engine::Touch{0, {to.x, to.y}, {}, engine::TouchPhase::Moved, 1};
  } else if (view == "maids") {
    engine::GameObject* button = engine::GameObject::Find("Canvas/MaidsButton");
    if (auto* press = button ? button->GetComponent<engine::Button>() : nullptr)
      press->onClick().Invoke();
  } else if (view == "activities") {
    // The room's first maid rests on the first free piece offering it, the second waters the
    // pots, the third says a line and goes on saying one every few seconds.
    RoomManager* manager = RoomManager::Find();
    std::vector<RoomMaidBehaviour*> maids = engine::FindObjectsOfType<RoomMaidBehaviour>();
    if (!manager || maids.size() < 3) {
      engine::Log::Error("developer view: the activities need a room with three maids");
      co_return;
    }
    // References replace the raw pointers because the speaking loop below outlives many frames, in
    // which a maid may be destroyed.
    std::vector<engine::Ref<RoomMaidBehaviour>> held;
    for (RoomMaidBehaviour* maid : maids) held.emplace_back(maid);
    for (auto& maid : held) {  // back on their feet, on free floor
      maid->StopActivity();
      maid->transform()->SetPosition(manager->GetRandomPositionInsideRoom());
      maid->OnPut();
      // Stopping again after OnPut leaves the maid idle whatever OnPut may have begun, ready for
      // the activity assigned below.
      maid->StopActivity();
    }
    // The waterer starts beside the first pot, so that the watering comes soon.
    std::vector<RoomManager::RoomFurniture> pots = manager->GetAvailableRoomFurnitures("Water");
    // The waterer stands diagonally next to the pot: for a pot at (4, 2) the cell is (5, 3).
    if (!pots.empty())
      held[1]->transform()->SetPosition(
          manager->AnchorWorldPosition({pots.front().x + 1, pots.front().y + 1, 0}));
    manager->occupiedFurniturePieces.clear();  // the spawned maids' own choices give way
    // The resting piece is looked up after the clear above, so earlier choices of the maids no
    // longer count against it.
    held[0]->StartSpecialty("Rest", manager->GetAvailableFurniture("Rest"));
    held[1]->StartSpecialty("Water", -1);
    // Runs until the third maid is gone. A maid without speech keys is given an empty key.
    while (held[2]) {
      held[2]->Speak(held[2]->speechKeys.empty() ? std::string() : held[2]->speechKeys[0]);
      co_await engine::WaitForSeconds(2.5f);
    }
  } else {
    engine::Log::Error("developer view: unknown view " + view);
  }
}

VESTREL_TYPE(MansionDeveloperView) {}

}  // namespace Vestrel
