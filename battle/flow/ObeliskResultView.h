#pragma once
// ObeliskResultViewBehaviour: the obelisk scene's result screen.
//
// Win: once the logger's verdict is in, a good log opens the keeper popup; the keeper chosen shows
// the panel ("Victory", the win sound) and ends the floor with ObeliskController::End. The reply
// moves the player to the next floor, records the keeper for the floor won, raises the
// "clearObelisk" quests and shows (in the slots there are) and stores (all of) the loot. A bad log
// is uploaded with SaveObeliskNotValidLog and the box "Failed to authorize the battle." follows,
// whose button goes to "ObeliskLobby". Loss: the defeat panel, the "stageLose" quests and the
// stage bundle's "FailedCanvas"; nothing is sent. Back goes to "ObeliskLobby".

#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/BattleResultView.h"
#include "client/net/controllers/ObeliskController.h"

namespace Vestrel {

class DesignateKeeperBehaviour;
class ObeliskFloorDataModel;

class ObeliskResultViewBehaviour : public BattleResultViewManager {
  VESTREL_OBJECT(ObeliskResultViewBehaviour, BattleResultViewManager)
 public:
  using ObeliskResult = Client::Controllers::ObeliskController::ObeliskResult;

  static constexpr const char* LOBBY_SCENE = "ObeliskLobby";

  std::vector<engine::Ref<engine::Image>> itemImages;
  std::vector<engine::Ref<engine::Text>> itemCounts;
  engine::Ref<DesignateKeeperBehaviour> designateKeeperBehaviour;
  const ObeliskFloorDataModel* floor = nullptr;
  engine::Ref<TimerView> timerView;
  uint32_t floorNum = 0;
  uint32_t chamberNum = 0;
  std::string designatedKeeperType;

  void StartStep() override;
  void OnStageClear() override;
  void OnGameOver() override;
  void OnBackButtonPressed() override;

  engine::Routine WaitUntilResultAndProceed();
  void KeeperDesignated(const std::string& keeperType);
  void EndObeliskCallback(const ObeliskResult& result);
  void SaveBattleNotValidLogCallback(const std::string& text);

 private:
  bool keeperSent_ = false;
};

}  // namespace Vestrel
