#include "app/DeveloperStart.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "client/devtools/StandInGuest.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

VESTREL_TYPE(DeveloperStart) {}

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::Controllers::GameController;

// What the parallel steps hand back; shared with their callbacks.
struct Progress {
  bool failed = false;
  bool loaded = false;
  std::optional<GameController::Total> snapshot;
};

void Report(const std::shared_ptr<Progress>& progress, const std::string& step,
            const std::string& code, const std::string& message) {
  engine::Log::Error("developer start: " + step + " failed (" + code + " " + message + ")");
  progress->failed = true;
}

}  // namespace

void DeveloperStart::Begin(std::string sceneName) {
  engine::GameObject* holder = engine::GameObject::Create("DeveloperStart");
  engine::DontDestroyOnLoad(holder);
  auto* start = holder->AddComponent<DeveloperStart>();
  start->StartRoutine(start->Run(std::move(sceneName)));
}

engine::Routine DeveloperStart::Run(std::string sceneName) {
  auto progress = std::make_shared<Progress>();
  // Made first and awaited by name: no temporaries live across the suspension.
  engine::Routine signIn = Vestrel::Client::SignInNewGuest(
      "stand-in", nullptr, [progress](const Vestrel::Client::Utils::RequestError& error) {
        Report(progress, "the stand-in guest sign-in", error.code(), error.message());
      });
  co_await signIn;
  if (progress->failed || sceneName.empty()) co_return;

  StartRoutine(GameController::Start(
      [progress](const GameController::Total& snapshot) { progress->snapshot = snapshot; },
      [progress](const Vestrel::Client::Utils::RequestError& error) {
        Report(progress, "the game-start snapshot", error.code(), error.message());
      }));
  StartRoutine(LoadedData::Load([progress] { progress->loaded = true; }, {}));
  engine::WaitUntil ready(
      [progress] { return progress->failed || (progress->loaded && progress->snapshot); });
  co_await ready;
  if (progress->failed) co_return;
  Vestrel::Client::MyInfo::ApplySnapshot(*progress->snapshot);
  // The battle scenes of the modes read their carrier: a squad of the player's first maids (and
  // the first obelisk floor), as the lobbies would hand them.
  if (sceneName == "Arena" || sceneName == "Obelisk") {
    std::vector<std::string> squad;
    if (const auto& maids = Vestrel::Client::MyInfo::MyMaids)
      for (const auto& maid : maids->TotalPlayerMaids)
        if (maid.unit && squad.size() < 3) squad.push_back(maid.unit->unitKey);
    if (sceneName == "Arena") {
      Vestrel::SceneData::Carrier<Vestrel::ArenaSceneData>().myTeam = squad;
    } else {
      StartRoutine(LoadedData::LoadStageBundle());
      engine::WaitUntil opened([] { return LoadedData::stageBundle != nullptr; });
      co_await opened;
      engine::Result<Vestrel::ObeliskFloorDataModel*> floor =
          LoadedData::stageBundle->LoadAsset<Vestrel::ObeliskFloorDataModel>("OF_0_0");
      Vestrel::ObeliskSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::ObeliskSceneData>();
      carrier.maids = squad;
      carrier.floor = floor ? floor.value() : nullptr;
    }
  }
  // The obelisk lobby lists the stage bundle's floors (its entry button waits for the bundle); the
  // test battle's holder names its stage in that bundle.
  if ((sceneName == "ObeliskLobby" || sceneName == "TestBattle") && !LoadedData::stageBundle) {
    StartRoutine(LoadedData::LoadStageBundle());
    engine::WaitUntil opened([] { return LoadedData::stageBundle != nullptr; });
    co_await opened;
  }
  // The dispatch screen lists the dispatch bundle's missions (the lobby's entry waits for it).
  if ((sceneName == "Dispatch" || sceneName == "DispatchRunning") && !LoadedData::dispatchBundle) {
    StartRoutine(LoadedData::LoadDispatchBundle());
    engine::WaitUntil opened([] { return LoadedData::dispatchBundle != nullptr; });
    co_await opened;
  }
  engine::SceneManager::LoadScene(sceneName);
}
