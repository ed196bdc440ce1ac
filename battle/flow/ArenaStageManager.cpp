/*
 * Runs one arena fight from the spawned squad to the reported result, as a chain of server calls
 * and their callbacks. Enabling spawns the own team, the ready press sends its placement, the
 * start reply spawns the opponent and starts the battle, and Win or Lose waits for the log check
 * before sending the outcome. The private flags keep these steps from repeating or crossing.
 * myArenaMaids and opponentId are filled on the way into the battle and sent again with the result
 * or a surrender, so they must stay unchanged in between.
 */
#include "battle/flow/ArenaStageManager.h"

#include <algorithm>

#include "battle/flow/ArenaBarBehaviour.h"
#include "battle/flow/ArenaResultView.h"
#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/BattleLogger.h"
#include "battle/framework/MaidBehaviour.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/Utility.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

std::vector<Common::Logics::Battle::Chip> ArenaStageManager::battleOpponentChips;

VESTREL_ENGINE_STATE(ArenaStageManager::battleOpponentChips);

VESTREL_TYPE(ArenaStageManager) {
  type.Field("arenaUI", &ArenaStageManager::arenaUI);
  type.Field("hourglass", &ArenaStageManager::hourglass);
  type.Field("auto", &ArenaStageManager::autoToggle);
  type.Field("battleLogger", &ArenaStageManager::battleLogger);
  type.Field("arenaResultViewBehaviour", &ArenaStageManager::arenaResultViewBehaviour);
  type.Method("ReadyButtonClicked", &ArenaStageManager::ReadyButtonClicked);
  type.Method("Surrender", &ArenaStageManager::Surrender);
}

namespace {

using OpponentChip = Client::Models::Possessions::Chip;
using Client::Models::Possessions::Maid;
using Client::Models::Possessions::MaidChip;

void ToLobby() { ScreenTransition::Go(ArenaStageManager::LOBBY_SCENE); }

}  // namespace

void ArenaStageManager::OnEnable() {
  StageManager::OnEnable();
  arenaSceneData = FindSceneData<ArenaSceneData>();
  if (!arenaSceneData) {
    AlertBoxCreator::CreateErrorAlertBox("", NO_DATA_MESSAGE);
    return;
  }
  // All keys are kept: a squad of more than five is refused at the ready press.
  maidEntry = arenaSceneData->myTeam;
  // Compared before SetLastSquad below is given the new squad; after it, the comparison could no
  // longer tell a changed squad from a repeated one. SpawnMyTeam needs the answer to decide
  // whether to save the positions.
  usedLastSquad = UsedLastSquad();
  SpawnMyTeam();
  if (engine::Toggle* toggle = autoToggle.Get()) toggle->SetIsOn(true);
  if (Client::MyInfo::MyMaids) Client::MyInfo::MyMaids->SetLastSquad(true, maidEntry);
  // Enabling the manager again must not add the two result listeners a second time.
  if (!resultListening_) {
    resultListening_ = true;
    Win.Add(this, &ArenaStageManager::OnArenaWin);
    Lose.Add(this, &ArenaStageManager::OnArenaLose);
  }
}

bool ArenaStageManager::UsedLastSquad() const {
  const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  return maids && maids->LastArenaSquad == maidEntry;
}

void ArenaStageManager::SpawnMyTeam() {
  myUnits.clear();
  myteamTransforms.clear();
  std::vector<std::pair<engine::GameObject*, std::string>> pairs;
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    std::string skinName;
    engine::GameObject* maid = SpawnOwnMaid(maidEntry[i], i, true, skinName);
    // A maid that cannot be spawned is passed over; the rest of the squad still gets its units and
    // buttons.
    if (!maid) continue;
    myUnits.emplace_back(maid);
    myteamTransforms.emplace_back(maid->transform());
    pairs.emplace_back(maid, skinName);
  }
  // Has to follow the loop, because the positions are read from the transforms collected there. A
  // repeated squad keeps the positions already stored.
  if (!usedLastSquad) SaveLastDeploymentPositions();
  CreateMaidButtons(pairs);
}

void ArenaStageManager::SaveLastDeploymentPositions() {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids) return;
  Client::LastDeploymentPositions table;
  // The table has five rows; a longer squad is refused at the ready press.
  const size_t rows = std::min(myteamTransforms.size(), table.positions.size());
  // Rows without a living transform keep the table's default value: a squad of three fills rows 0
  // to 2 and leaves 3 and 4 as they were built.
  for (size_t i = 0; i < rows; ++i) {
    if (engine::Transform* t = myteamTransforms[i].Get()) {
      const engine::Vector3 p = t->position();
      table.positions[i] = {p.x, p.y};
    }
  }
  maids->SetLastDeploymentPositions(true, table);
}

void ArenaStageManager::ReadyButtonClicked() {
  // readyPressed_ is set before the squad is checked and is not cleared in this class, so one
  // press is all a visit to the scene gets, even when the squad is refused or the call fails.
  // SendResult also reads it as the sign that a fight was asked for.
  if (readyPressed_ || !arenaSceneData) return;
  readyPressed_ = true;
  if (engine::GameObject* area = greenArea.Get()) area->SetActive(false);
  if (engine::GameObject* sign = hourglass.Get()) sign->SetActive(true);
  LoadingCanvasBehaviour::ShowCanvas();
  if (!SetMyArenaMaids()) {
    OnArenaMaidWrong();
    return;
  }
  // Raised before the routine starts, so that Surrender is already blocked while the reply is
  // awaited. Both callbacks lower it.
  startCallOut_ = true;
  // The callbacks hold a Ref and test it, because the reply may come after the scene and this
  // manager are gone.
  engine::Ref<ArenaStageManager> self(this);
  StartRoutine(Client::Controllers::ArenaController::Start(
      myArenaMaids,
      [self](const StartResult& startResult) {
        if (self) self->StartArenaCallback(startResult);
      },
      [self](const Client::Utils::RequestError& error) {
        // With the flag down and no battle started, Surrender works again and leads straight back
        // to the lobby.
        if (self) self->startCallOut_ = false;
        Client::Utils::ErrorHandler::StartArenaErrorHandler(error);
      }));
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"arenaFight"});
}

bool ArenaStageManager::SetMyArenaMaids() {
  // One to MAX_SQUAD maids pass; an empty squad or one of six is refused before anything is sent.
  if (maidEntry.empty() || maidEntry.size() > MAX_SQUAD) return false;
  myArenaMaids.clear();
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    Client::Models::ArenaMaid maid;
    // Without the player's maid list the id is -1. The entry is still added, so myArenaMaids has
    // one entry for each key of the squad.
    maid.maidId = Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidId(maidEntry[i]) : -1;
    engine::Transform* t = i < myteamTransforms.size() ? myteamTransforms[i].Get() : nullptr;
    if (t) {
      maid.x = t->position().x;
      maid.y = t->position().y;
    }
    myArenaMaids.push_back(maid);
  }
  return true;
}

void ArenaStageManager::OnArenaMaidWrong() {
  LoadingCanvasBehaviour::HideCanvas();
  AlertBoxCreator::CreateAlertBox("ARENA_MAID_WRONG_ALERT_BOX", ToLobby);
}

bool ArenaStageManager::IsEmpty(const StartResult& startResult) {
  // Both lists are needed: arenaMaids says who stands where, opponentMaids holds the records that
  // those placements refer to by id.
  return startResult.opponentArena.arenaMaids.empty() || startResult.opponentMaids.empty();
}

void ArenaStageManager::StartArenaCallback(const StartResult& startResult) {
  startCallOut_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  if (IsEmpty(startResult)) {
    // Nothing to fight: no battle and no ticket.
    if (engine::GameObject* sign = hourglass.Get()) sign->SetActive(false);
    engine::Log::Error("arena: the start reply names no opponent team");
    AlertBoxCreator::CreateErrorAlertBox("", "START_ARENA_ERROR_ALERT_BOX", ToLobby);
    return;
  }
  if (engine::GameObject* sign = hourglass.Get()) sign->SetActive(false);
  // Stored before the spawn, because the error box of SpawnOpponentTeam shows this id, and the End
  // and Surrender calls send it later.
  opponentId = startResult.opponent.id;
  if (ArenaBarBehaviour* bar = arenaUI.Get())
    bar->SetOpponentInfo(startResult.opponent.name.value_or(""), startResult.opponent.arenaPoint);
  // The battle, the saved positions and the ticket all depend on a complete opponent team. A
  // failed spawn has already shown its own box by the time it returns false.
  if (!SpawnOpponentTeam(startResult)) return;
  StartBattle();
  SaveLastDeploymentPositions();
  if (Client::MyInfo::Wallet) Client::MyInfo::Wallet->DeductArenaTicket();
}

void ArenaStageManager::StartBattle() { StageManager::StartBattle(); }

// Copies the opponent's whole chip list, worn or not, and marks each copy as equipped whatever the
// reply says. The list is cleared first, so chips of an earlier opponent do not mix in.
void ArenaStageManager::SetBattleOpponentChips(const std::vector<OpponentChip>& chips) {
  battleOpponentChips.clear();
  for (const OpponentChip& chip : chips) {
    Common::Logics::Battle::Chip read;
    read.id = chip.id;
    read.exp = chip.exp;
    read.type = chip.type;
    read.isLocked = chip.isLocked;
    read.upgradeCount = chip.upgradeCount;
    read.isEquipped = true;
    battleOpponentChips.push_back(std::move(read));
  }
}

const Maid* ArenaStageManager::GetOpponentMaid(const std::vector<Maid>& maids, int64_t maidId) {
  // The first match wins. The pointer leads into the caller's vector and is valid only as long as
  // that vector is left unchanged; null means that no record has this id.
  for (const Maid& maid : maids)
    if (maid.id == maidId) return &maid;
  return nullptr;
}

std::vector<Vestrel::Chip> ArenaStageManager::GetChipsForOpponentMaid(
    const std::vector<MaidChip>& maidChips, const std::vector<OpponentChip>& chips) {
  std::vector<Vestrel::Chip> out;
  // The result follows the order of maidChips. A missing chip does not stop the spawn: the maid
  // fights with the chips that were found.
  for (const MaidChip& worn : maidChips) {
    auto found = std::find_if(chips.begin(), chips.end(),
                              [&](const OpponentChip& chip) { return chip.id == worn.chipId; });
    if (found == chips.end()) {
      AlertBoxCreator::CreateErrorAlertBox(
          "", "Cannot find the chip of the id" + std::to_string(worn.chipId));
      continue;
    }
    Vestrel::Chip chip;
    chip.id = found->id;
    chip.exp = found->exp;
    chip.type = found->type;
    chip.isLocked = found->isLocked;
    chip.upgradeCount = found->upgradeCount;
    chip.isEquipped = true;
    out.push_back(std::move(chip));
  }
  return out;
}

bool ArenaStageManager::SpawnOpponentTeam(const StartResult& startResult) {
  LastPhase.Invoke();
  SetBattleOpponentChips(startResult.opponentChips);
  opponentUnits.clear();
  engine::Transform* parent = EnemyUnits();
  std::vector<engine::GameObject*> units;
  std::string failure;
  for (const Client::Models::ArenaMaid& placed : startResult.opponentArena.arenaMaids) {
    const Maid* record = GetOpponentMaid(startResult.opponentMaids, placed.maidId);
    if (!record) {
      failure = "no record of the opponent maid " + std::to_string(placed.maidId);
      // The first failure ends the loop. Units spawned before it stay in opponentUnits, but the
      // caller starts no battle with them.
      break;
    }
    engine::GameObject* original = LoadedData::FindMaidPrefab(record->type);
    if (!original || !original->GetComponent<MaidBehaviour>()) {
      failure = "no maid template for the opponent maid type " + record->type;
      break;
    }
    // The record is written onto the shared template before it is instantiated, so the new unit
    // starts from these values. Two opponents of the same type use the same template, so each
    // field must be set again for each maid; one left out would carry over from the maid before.
    auto* data = original->GetComponent<BattleInstantiationData>();
    if (!data) data = original->AddComponent<BattleInstantiationData>();
    data->level = Common::Logics::Utility::GetLevel(record->exp);
    data->skinName = record->skinType.value_or("");
    data->passiveLevel = record->passiveLevel;
    data->activeLevel = record->activeLevel;
    data->ultimateLevel = record->ultimateLevel;
    data->chips = GetChipsForOpponentMaid(record->maidChips, startResult.opponentChips);
    engine::GameObject* unit = engine::Instantiate(*original, parent);
    // The stored placement is from its owner's side of the field, so x changes sign: a maid placed
    // at (-3, 1) stands at (3, 1) here.
    engine::Vector3 position{-placed.x, placed.y, 0.0f};
    // A placement that is not a number never compares inside.
    if (!InsideMirrorDeploymentGround(position)) {
      engine::Log::Debug("바깥이라서 다시했음");
      position = RandomPositionInsideMirrorDeploymentGround();
    }
    unit->transform()->SetLocalPosition(position);
    unit->transform()->SetLocalRotation(cameraAngle);
    units.push_back(unit);
    opponentUnits.emplace_back(unit);
  }
  if (!failure.empty()) {
    engine::Log::Error("arena: " + failure);
    AlertBoxCreator::CreateErrorAlertBox(std::to_string(opponentId), failure, ToLobby);
    return false;
  }
  // Reached only with the full team, and before the caller starts the battle, so the buttons exist
  // when BattleStart is raised.
  CreateHiddenMaidButtons(units);
  return true;
}

void ArenaStageManager::CreateHiddenMaidButtons(const std::vector<engine::GameObject*>& units) {
  engine::Transform* panel = hiddenMaidButtonPanel ? hiddenMaidButtonPanel->transform() : nullptr;
  for (engine::GameObject* unit : units) {
    auto* maid = unit ? unit->GetComponent<MaidBehaviour>() : nullptr;
    if (!maid) continue;
    // The button template is found by name: a unit whose template is called "Abc" needs a UI
    // prefab called "AbcButton".
    const std::string name = TemplateNameOf(*unit) + "Button";
    engine::GameObject* original = LoadedData::FindUIPrefab(name);
    if (!original) {
      engine::Log::Error("arena: no button template " + name + "; the opponent fights without one");
      continue;
    }
    engine::GameObject* button = engine::Instantiate(*original, panel);
    // Moves the button one unit down from where its template places it.
    button->transform()->SetLocalPosition(button->transform()->localPosition() +
                                          engine::Vector3{0.0f, -1.0f, 0.0f});
    maid->SetMaidButton(button);
  }
}

void ArenaStageManager::OnArenaWin() { StartRoutine(SendResult(true)); }
void ArenaStageManager::OnArenaLose() { StartRoutine(SendResult(false)); }

engine::Routine ArenaStageManager::SendResult(bool isWin) {
  // One result per battle, and none for a battle that never met an opponent.
  if (resultSent_ || !readyPressed_) co_return;
  // Set before the first wait, so that a second Win or Lose arriving while the log is still being
  // checked ends at the test above.
  resultSent_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  co_await engine::WaitUntil([this] {
    // The wait also ends when the logger is gone; otherwise the routine would hang with the
    // overlay still shown.
    return !battleLogger || battleLogger->InspectResult != BattleLogger::Result::notYet;
  });
  if (!battleLogger) {
    LoadingCanvasBehaviour::HideCanvas();
    engine::Log::Error("arena: no battle logger; the result is not sent");
    co_return;
  }
  engine::Ref<ArenaStageManager> self(this);
  // isWin comes from the event that was raised, not from the log. The log's verdict only chooses
  // which of the two calls carries it.
  if (battleLogger->InspectResult == BattleLogger::Result::success) {
    StartRoutine(Client::Controllers::ArenaController::End(
        opponentId, myArenaMaids, isWin, battleLogger->battleLog,
        [self](const EndResult& endResult) {
          if (self) self->EndArenaCallback(endResult);
        },
        Client::Utils::ErrorHandler::EndArenaErrorHandler));
  } else {
    StartRoutine(Client::Controllers::ArenaController::SaveArenaNotValidLog(
        battleLogger->battleLog, battleLogger->inspectNumber,
        [self](const std::string& text) {
          if (self) self->SaveArenaNotValidLogCallback(text);
        },
        Client::Utils::ErrorHandler::EndArenaErrorHandler));
  }
}

void ArenaStageManager::EndArenaCallback(const EndResult& endResult) {
  LoadingCanvasBehaviour::HideCanvas();
  if (Client::MyInfo::Player)
    Client::MyInfo::Player->SetArenaEndResult(endResult.arenaPoint, endResult.rank);
  const int32_t diff = endResult.arenaPointDiff;
  // to_string already writes the minus sign, so just the plus is added: -12 gives "-12", 8 gives
  // "+8" and 0 gives "+0".
  const std::string text = diff < 0 ? std::to_string(diff) : "+" + std::to_string(diff);
  if (ArenaResultViewBehaviour* view = arenaResultViewBehaviour.Get())
    view->SetArenaPointText(text);
  // No gain, no intimacy: a difference of 0 stops here too. Above it, each maid's value is capped
  // after the addition, so 97 becomes 99 and 99 becomes 100.
  if (diff <= 0) return;
  if (auto& maids = Client::MyInfo::MyMaids)
    for (const std::string& key : maidEntry)
      if (Client::MaidInstantiationData* maid = maids->GetMaidInstantiationData(key))
        maid->intimacy = std::min<uint32_t>(maid->intimacy + INTIMACY_GAIN, MAX_INTIMACY);
}

void ArenaStageManager::SaveArenaNotValidLogCallback(const std::string&) {
  // The reply's text is not used. The stored points and rank stay as they are, and the point text
  // stays hidden.
  LoadingCanvasBehaviour::HideCanvas();
}

void ArenaStageManager::Surrender() {
  // Not while the opponent is being asked for, not after the result, not twice.
  if (startCallOut_ || result != Result::notYet || surrendered_) return;
  // Comes before both ways out, so that neither the lobby nor the rest of the fight inherits a
  // paused or altered time scale.
  engine::Time::SetTimeScale(1);
  // Before any battle time has passed there is nothing to report: no call is made and no quest is
  // raised.
  if (!battleStarted() || elapsedTime <= 0) {
    ToLobby();
    return;
  }
  surrendered_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"arenaLose"});
  // A copy taken at this moment, so the call does not depend on what the logger does afterwards.
  // Without a logger an empty log is sent, whereas SendResult then sends nothing.
  const BattleLogger::BattleLog log =
      battleLogger ? battleLogger->battleLog : BattleLogger::BattleLog{};
  engine::Ref<ArenaStageManager> self(this);
  StartRoutine(Client::Controllers::ArenaController::Surrender(
      opponentId, myArenaMaids, false, log,
      [self](const EndResult& endResult) {
        if (self) self->ArenaSurrenderCallback(endResult);
      },
      [self](const Client::Utils::RequestError& error) {
        // A refused surrender: the fight goes on and may be surrendered again.
        if (self) self->surrendered_ = false;
        Client::Utils::ErrorHandler::EndArenaErrorHandler(error);
      }));
}

// Unlike EndArenaCallback, this shows no point text and gives no intimacy, since the scene is left
// at once.
void ArenaStageManager::ArenaSurrenderCallback(const EndResult& endResult) {
  LoadingCanvasBehaviour::HideCanvas();
  if (Client::MyInfo::Player)
    Client::MyInfo::Player->SetArenaEndResult(endResult.arenaPoint, endResult.rank);
  ToLobby();
}

}  // namespace Vestrel
