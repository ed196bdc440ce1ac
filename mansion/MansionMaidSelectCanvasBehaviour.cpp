/*
 * Fills the inherited maid picker from the room on screen and gives the result back to that room
 * on closing. Each enable rebuilds the selection from the cached mansion and maids, so earlier
 * picks do not carry over. The other rooms decide which portraits are hidden, the current one
 * which are picked. Closing turns the picked buttons back into ids.
 */
#include "mansion/MansionMaidSelectCanvasBehaviour.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "engine/core/GameObject.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

// Looks the manager up on first use or when the reference is empty; the result can still be null,
// so callers check it.
RoomManager* MansionMaidSelectCanvasBehaviour::Manager() {
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  return roomManager.Get();
}

void MansionMaidSelectCanvasBehaviour::Awake() {
  MaidSelectCanvasBehaviour::Awake();
  MAX_SELECTABLE_MAIDS = MANSION_MAX_SELECTABLE_MAIDS;
}

void MansionMaidSelectCanvasBehaviour::OnEnable() {
  MaidSelectCanvasBehaviour::OnEnable();
  Refresh();
}

bool MansionMaidSelectCanvasBehaviour::SheIsInTheRoom(const Client::Models::Mansion::Room& room,
                                                      int64_t maidId) {
  return std::any_of(room.roomMaids.begin(), room.roomMaids.end(),
                     [maidId](const auto& roomMaid) { return roomMaid.maidId == maidId; });
}

void MansionMaidSelectCanvasBehaviour::Refresh() {
  selectedMaidPortraitButtons.clear();
  RoomManager* manager = Manager();
  const Client::Models::Mansion::Room* current = manager ? manager->room() : nullptr;
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  const Mansion* mansion = Client::MyInfo::MyMansion.get();
  for (const auto& ref : maidPortraitButtonBehaviours) {
    MaidPortraitButtonBehaviour* button = ref.Get();
    if (!button) continue;
    button->Renumber(0);
    button->gameObject()->SetActive(true);
    if (!mansion || !maids) continue;
    const int64_t id = maids->GetMaidId(button->MaidKey());
    for (const auto& room : mansion->rooms) {
      // Compared by address, so room() must point into this same list; with a copy the room's own
      // maids would be hidden.
      if (&room == current) continue;
      if (SheIsInTheRoom(room, id)) button->gameObject()->SetActive(false);
    }
  }
  if (current && maids) {
    for (const auto& roomMaid : current->roomMaids) {
      std::optional<std::string> key = maids->GetMaidType(roomMaid.maidId);
      MaidPortraitButtonBehaviour* button = key ? GetMaidPortraitButton(*key) : nullptr;
      // Replays the click path in the room's order, after the loop above has reset the buttons.
      if (button) SlotClicked(button);
    }
  }
  if (MaidPortraitsSorter* sorter = maidPortraitsSorter.Get()) {
    sorter->Sort(sorter->maidSortCriteria(), true);
    // Comes after Sort, which would otherwise undo the picked-first order.
    sorter->SelectedFirst(MANSION_MAX_SELECTABLE_MAIDS);
  }
}

std::vector<int64_t> MansionMaidSelectCanvasBehaviour::PickedIds() const {
  std::vector<int64_t> ids;
  const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids) return ids;
  for (const auto& button : selectedMaidPortraitButtons)
    if (button) {
      const int64_t id = maids->GetMaidId(button->MaidKey());
      // Negative ids are dropped, so the result can be shorter than the selection.
      if (id >= 0) ids.push_back(id);
    }
  return ids;
}

void MansionMaidSelectCanvasBehaviour::BackButtonClicked() {
  const std::vector<int64_t> ids = PickedIds();
  if (RoomManager* manager = Manager()) manager->RoomMaidsChanged(ids);
  gameObject()->SetActive(false);
}

VESTREL_TYPE(MansionMaidSelectCanvasBehaviour) {
  type.Field("roomManager", &MansionMaidSelectCanvasBehaviour::roomManager);
}

}  // namespace Vestrel
