/*
 * Carries a won obelisk floor from the log verdict through the keeper choice to the server's reply
 * and the rewards. OnStageClear starts a routine that waits for the logger; a good log opens the
 * keeper popup, which calls back into KeeperDesignated, and that sends the End request.
 * EndObeliskCallback then updates the local player data, quests and reward slots. A rejected log
 * is sent off instead and ends in an error box, while a loss goes through OnGameOver without
 * waiting for a verdict.
 */
#include "battle/flow/ObeliskResultView.h"

#include "battle/flow/BattleLogger.h"
#include "battle/flow/DesignateKeeperBehaviour.h"
#include "battle/flow/ObeliskStageManager.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(ObeliskResultViewBehaviour) {
  type.Field("itemImages", &ObeliskResultViewBehaviour::itemImages);
  type.Field("itemCounts", &ObeliskResultViewBehaviour::itemCounts);
  type.Field("designateKeeperBehaviour", &ObeliskResultViewBehaviour::designateKeeperBehaviour);
}

void ObeliskResultViewBehaviour::StartStep() {
  // The base step comes first because it supplies gameManager, from which the floor is read below.
  BattleResultViewManager::StartStep();
  if (gameManager)
    if (auto* manager = gameManager->GetComponent<ObeliskStageManager>())
      floor = manager->FloorInfo();
  // The floor's name is the source of both numbers: floorNum goes into either request, chamberNum
  // only into End.
  if (floor && !ObeliskStageManager::ParseFloorName(floor->name(), floorNum, chamberNum))
    engine::Log::Error("obelisk result: the floor name " + floor->name() +
                       " holds no floor and chamber number");
  engine::Transform* parent = transform()->parent();
  if (engine::Transform* timer = parent ? parent->Find("Timer") : nullptr)
    timerView = timer->GetComponent<TimerView>();
}

// The base version is not called, so the victory panel and sound wait until a keeper has been
// picked.
void ObeliskResultViewBehaviour::OnStageClear() { StartRoutine(WaitUntilResultAndProceed()); }

engine::Routine ObeliskResultViewBehaviour::WaitUntilResultAndProceed() {
  // A missing logger ends the wait too; otherwise the routine would wait for a verdict that cannot
  // come.
  co_await engine::WaitUntil([this] {
    return !battleLogger || battleLogger->InspectResult != BattleLogger::Result::notYet;
  });
  if (!battleLogger) {
    engine::Log::Error("obelisk result: no battle logger");
    co_return;
  }
  if (battleLogger->InspectResult == BattleLogger::Result::success) {
    if (DesignateKeeperBehaviour* popup = designateKeeperBehaviour.Get()) {
      popup->gameObject()->SetActive(true);
      popup->Ask(this, maidEntry);
    } else {
      engine::Log::Error("obelisk result: no keeper popup");
    }
    co_return;
  }
  LoadingCanvasBehaviour::ShowCanvas();
  // The reply may arrive after this screen is gone, so the callback tests a Ref instead of using
  // `this` directly.
  engine::Ref<ObeliskResultViewBehaviour> self(this);
  StartRoutine(Client::Controllers::ObeliskController::SaveObeliskNotValidLog(
      floorNum, battleLogger->battleLog, battleLogger->inspectNumber,
      [self](const std::string& text) {
        if (self) self->SaveBattleNotValidLogCallback(text);
      },
      &Client::Utils::ErrorHandler::EndBattleErrorHandler));
}

void ObeliskResultViewBehaviour::SaveBattleNotValidLogCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  // Neither the popup nor the panel is shown: the box's button is the way out.
  AlertBoxCreator::CreateErrorAlertBox("Local", "Failed to authorize the battle.",
                                       [] { ScreenTransition::Go(LOBBY_SCENE); });
}

void ObeliskResultViewBehaviour::KeeperDesignated(const std::string& keeperType) {
  // Lets one End request through per screen. The popup's own flag is not enough for that, since
  // another Ask would clear it.
  if (keeperSent_ || !battleLogger) return;
  keeperSent_ = true;
  ShowPanel("Victory");
  PlayOnce(winSoundClip.Get(), "winSound");
  designatedKeeperType = keeperType;
  LoadingCanvasBehaviour::ShowCanvas();
  // Without a maid list the id is -1. The key itself is kept in designatedKeeperType, because
  // EndObeliskCallback looks the id up again.
  const int64_t keeperMaidId =
      Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidId(keeperType) : -1;
  engine::Ref<ObeliskResultViewBehaviour> self(this);
  StartRoutine(Client::Controllers::ObeliskController::End(
      floorNum, chamberNum, keeperMaidId, battleLogger->battleLog,
      [self](const ObeliskResult& result) {
        if (self) self->EndObeliskCallback(result);
      },
      &Client::Utils::ErrorHandler::EndBattleErrorHandler));
}

void ObeliskResultViewBehaviour::EndObeliskCallback(const ObeliskResult& result) {
  // Hidden before anything else, so the early return for an empty reward list cannot leave the
  // loading canvas up.
  LoadingCanvasBehaviour::HideCanvas();
  if (auto& player = Client::MyInfo::Player) {
    // The local progress is advanced by hand to follow the reply. If obeliskFloor was 7 it becomes
    // 8, and the keeper is entered for floor 7, the value before the step.
    player->user.obeliskFloor += 1;
    Client::Models::ObeliskKeeperMaid keeper;
    keeper.floor = player->user.obeliskFloor - 1;
    keeper.userId = player->ID;
    keeper.maidId =
        Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidId(designatedKeeperType) : -1;
    Client::MyInfo::obeliskKeeperMaids.push_back(keeper);
  }
  const std::vector<std::string> ids =
      Client::QuestEventHandler::RaiseQuestProgress(*this, {"clearObelisk"});
  for (const std::string& id : ids) engine::Log::Debug(id);
  if (result.rewards.empty()) {
    engine::Log::Debug("보상이 널이다.");
    return;
  }
  ShowLootIn(itemImages, itemCounts, result.rewards);
  // Showing and storing are separate steps: a reward that finds no free slot on the screen still
  // reaches the local caches.
  StoreRewards(result.rewards);
}

void ObeliskResultViewBehaviour::OnGameOver() {
  BattleResultViewManager::OnGameOver();
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"stageLose"});
  engine::GameObject* failed = nullptr;
  // The template can be loaded only while the stage bundle is open. With no bundle or no such
  // asset `failed` stays null, and the loss shows just what the base version has put up.
  if (LoadedData::stageBundle) {
    engine::Result<engine::GameObject*> found =
        LoadedData::stageBundle->LoadAsset<engine::GameObject>("FailedCanvas");
    if (found) failed = found.value();
  }
  if (failed)
    engine::Instantiate(*failed, transform());
  else
    engine::Log::Debug("result screen: no template FailedCanvas");
}

void ObeliskResultViewBehaviour::OnBackButtonPressed() { ScreenTransition::Go(LOBBY_SCENE); }

}  // namespace Vestrel
