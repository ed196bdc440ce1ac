#pragma once
// MansionMaidSelectCanvasBehaviour: the room maid picker, a squad picker of up to eight. Every
// showing lists every owned maid but those living in another room, picks the room's maids in the
// room's order (numbers 1, 2, ...), then sorts by the sorter's criterion with the picked first
// (after the base's own on-show sort). Closing (the back button) hands the picked maids' ids, in
// pick order, to the room scene, which sends them only when they differ from the room's list
// position by position; picks never confirmed are not kept.

#include <cstdint>
#include <vector>

#include "client/net/models/Mansion.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class RoomManager;

class MansionMaidSelectCanvasBehaviour : public MaidSelectCanvasBehaviour {
  VESTREL_OBJECT(MansionMaidSelectCanvasBehaviour, MaidSelectCanvasBehaviour)
 public:
  static constexpr int32_t MANSION_MAX_SELECTABLE_MAIDS = 8;

  engine::Ref<RoomManager> roomManager;

  void Awake() override;
  void OnEnable() override;
  void BackButtonClicked() override;

  void Refresh();
  static bool SheIsInTheRoom(const Client::Models::Mansion::Room& room, int64_t maidId);
  // The ids of the picked maids in pick order.
  std::vector<int64_t> PickedIds() const;

 private:
  RoomManager* Manager();
};

}  // namespace Vestrel
