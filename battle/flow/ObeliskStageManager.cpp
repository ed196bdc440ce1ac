/*
 * Sets up one chamber of an obelisk floor and runs its battle and countdown. Start copies the
 * floor out of the scene data and the spawning steps read that copy, so a null floor_ marks a
 * set-up that stopped early. The ghost markers made there stand in for the enemies until
 * StartBattle hides them, spawns the real units and sends the start call. startCallOut_ links that
 * call to its two callbacks and to Surrender. The countdown reports through the static TimeOut
 * event, which OnTimeOut turns into a loss while the result is still open.
 */
#include "battle/flow/ObeliskStageManager.h"

#include <charconv>
#include <cmath>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/RefereeBehaviour.h"
#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ObeliskController.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Vestrel {

engine::Event<> TimerViewObelisk::TimeOut;

VESTREL_ENGINE_STATE(TimerViewObelisk::TimeOut);

VESTREL_TYPE(TimerViewObelisk) { type.Field("animator", &TimerViewObelisk::animator); }

VESTREL_TYPE(ObeliskStageManager) {
  // Before the result screen and the auto-play, which read what this start step makes.
  type.ExecutionOrder(-100);
  type.Field("timerViewObelisk", &ObeliskStageManager::timerViewObelisk);
  type.Method("StartBattle", &ObeliskStageManager::StartBattle);
  type.Method("Surrender", &ObeliskStageManager::Surrender);
}

// ---- the time limit

std::string TimerViewObelisk::LimitText(float seconds) {
  // Clamping to 0 first keeps a negative remainder out of the division and the modulo. 125.9
  // becomes 125, so 2 minutes and a rest of 5, padded to "2:05".
  const int64_t whole = seconds > 0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
  const int64_t rest = whole % 60;
  return std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Takes timeLimit once, at its first step, so SetTimeLimit has to come before the routine starts;
// a later call does not move a running countdown.
engine::Routine TimerViewObelisk::Tick() {
  t = timeLimit;
  for (;;) {
    // Checked again after each wait, so a battle finished during the last second ends the routine
    // without raising TimeOut.
    if (gameFinished) co_return;
    if (text) text->SetText(LimitText(t));
    // The test is "at or below" because a fractional limit steps past zero: 2.5 runs 2.5, 1.5,
    // 0.5, -0.5 and ends after three waits. A limit of 0 ends on the first pass without waiting.
    if (t <= 0) {
      if (animator) animator->SetTrigger("Count");
      if (text) text->SetText(TIME_UP);
      TimeOut.Invoke();
      co_return;
    }
    co_await ws;
    if (animator) animator->SetTrigger("Count");
    t -= 1;
  }
}

// ---- the manager

bool ObeliskStageManager::ParseFloorName(const std::string& name, uint32_t& floor,
                                         uint32_t& chamber) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    // "OF_12_3" is cut into "OF", "12" and "3". The last piece has no separator behind it and is
    // pushed before the loop breaks. A trailing "_" yields an empty piece, which the number reader
    // refuses.
    const size_t cut = name.find('_', from);
    pieces.push_back(name.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  // The first piece is not compared with anything, and pieces after the third are ignored.
  if (pieces.size() < 3) return false;
  auto read = [](const std::string& piece, uint32_t& out) {
    if (piece.empty()) return false;
    const std::from_chars_result parsed =
        std::from_chars(piece.data(), piece.data() + piece.size(), out);
    // The whole piece must be consumed: "3a" stops at the "a" and is refused, as are a sign, a
    // space and a number too large for 32 bits.
    return parsed.ec == std::errc() && parsed.ptr == piece.data() + piece.size();
  };
  // Read into locals first, so the caller's floor and chamber stay untouched unless both numbers
  // are good.
  uint32_t f = 0;
  uint32_t c = 0;
  if (!read(pieces[1], f) || !read(pieces[2], c)) return false;
  floor = f;
  chamber = c;
  return true;
}

void ObeliskStageManager::Start() {
  obeliskSceneData = FindSceneData<ObeliskSceneData>();
  if (!obeliskSceneData) {
    engine::Log::Error(NO_DATA_MESSAGE);
    return;
  }
  if (!obeliskSceneData->floor) {
    engine::Log::Error("obelisk: the scene data names no floor");
    return;
  }
  floor_ = obeliskSceneData->floor->CreateObeliskFloorInstance();
  // Fills maidEntry, which SpawnMaids walks and StartBattle later turns into ids, so it has to
  // come first.
  GetMaidsInfo();
  SpawnMaids();
  SpawnGhosts();
  SpawnMap();
  engine::GameObject* made = engine::GameObject::Create("Referee");
  referee = made;
  made->AddComponent<RefereeBehaviour>()->Effect(floor_->mapEffectText);
  if (TimerViewObelisk* timer = timerViewObelisk.Get())
    timer->SetTimeLimit(static_cast<float>(floor_->timeLimit));
  else
    engine::Log::Error("obelisk: no time limit view; the battle has no time limit");
  // Reached only when the set-up went through, so a scene without floor data never listens for the
  // time-out.
  TimerViewObelisk::TimeOut.Add(this, &ObeliskStageManager::OnTimeOut);
}

void ObeliskStageManager::OnTimeOut() {
  // A win or loss already decided stands; the time-out matters only to an open battle.
  if (result == Result::notYet) Lose.Invoke();
}

// The squad and the keeper popup have five places.
void ObeliskStageManager::GetMaidsInfo() { TakeSquad(obeliskSceneData->maids, "obelisk"); }

void ObeliskStageManager::SpawnMaids() {
  maidTransforms.clear();
  // The default slots always: the obelisk keeps no positions.
  usedLastSquad = false;
  std::vector<std::pair<engine::GameObject*, std::string>> pairs;
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    engine::Log::Debug(maidEntry[i] + "생성");
    std::string skinName;
    engine::GameObject* maid = SpawnOwnMaid(maidEntry[i], i, false, skinName);
    // A maid who could not be made is skipped, but i still advances, so the ones after her keep
    // their own slots.
    if (!maid) continue;
    maidTransforms.emplace_back(maid->transform());
    pairs.emplace_back(maid, skinName);
  }
  CreateMaidButtons(pairs);
}

void ObeliskStageManager::SpawnGhosts() {
  indicators.clear();
  enemyIndicator = LoadedData::FindUIPrefab(ENEMY_INDICATOR);
  engine::GameObject* original = enemyIndicator.Get();
  if (!original) {
    engine::Log::Error(std::string("obelisk: no template ") + ENEMY_INDICATOR +
                       "; the enemies are not shown before the start");
    return;
  }
  engine::Transform* parent = EnemyUnits();
  for (const ObeliskSpawnStruct& entry : floor_->obeliskSpawnStructs) {
    engine::GameObject* marker = engine::Instantiate(*original, parent);
    marker->transform()->SetLocalPosition({entry.x, entry.y, 0.0f});
    marker->transform()->SetLocalRotation(cameraAngle);
    // The enemy's picture goes on the marker's first child. A marker with no child, or whose child
    // has no sprite renderer, is still placed and kept for hiding.
    if (marker->transform()->childCount() > 0)
      if (auto* sprite = marker->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>())
        sprite->SetSprite(entry.ghostSprite.Get());
    indicators.emplace_back(marker);
  }
}

void ObeliskStageManager::SpawnMap() {
  engine::GameObject* map = floor_->map.Get();
  if (!map) {
    engine::Log::Error("obelisk: floor " + floor_->name() + " has no map template");
  } else {
    PlaceMap(*map);
  }
  // Runs with or without a map, after the map has been placed.
  ReadDeploymentBounds();
}

void ObeliskStageManager::StartBattle() {
  // Keeps a second press from spawning the enemies twice or sending a second start call.
  if (battleStarted()) return;
  StageManager::StartBattle();
  for (const engine::Ref<engine::GameObject>& marker : indicators)
    if (marker) marker->SetActive(false);
  // Without a floor the base start has already happened, but no enemies are spawned and no call is
  // sent.
  if (!floor_) return;
  uint32_t floorNumber = 0;
  uint32_t chamber = 0;
  if (!ParseFloorName(floor_->name(), floorNumber, chamber)) {
    engine::Log::Error("obelisk: the floor name " + floor_->name() +
                       " holds no floor and chamber number");
    // The start failure's box, as a refused start shows it.
    AlertBoxCreator::CreateErrorAlertBox("", "START_BATTLE_ERROR_ALERT_BOX", [] {
      ScreenTransition::Go(Client::Utils::ErrorHandler::SELECT_CHAPTER_SCENE);
    });
    return;
  }
  std::vector<int64_t> maidIds;
  for (const std::string& key : maidEntry)
    maidIds.push_back(Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidId(key) : -1);
  SpawnEnemy();
  // Set before the call begins, so that neither callback can clear it ahead of time. Until one
  // does, Surrender is ignored.
  startCallOut_ = true;
  engine::Ref<ObeliskStageManager> self(this);
  StartRoutine(Client::Controllers::ObeliskController::Start(
      floorNumber, chamber, maidIds,
      [self](const std::string& text) {
        // The reply may arrive after the manager is gone, so self is tested first. The error
        // handler below runs either way, because the player still has to be told.
        if (self) self->StartBattleCallback(text);
      },
      [self](const Client::Utils::RequestError& error) {
        if (self) self->startCallOut_ = false;
        Client::Utils::ErrorHandler::StartBattleErrorHandler(error);
      }));
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"fightObelisk"});
}

void ObeliskStageManager::SpawnEnemy() {
  engine::Transform* parent = EnemyUnits();
  std::vector<engine::GameObject*> enemyMaids;
  size_t index = 0;
  for (const ObeliskSpawnStruct& entry : floor_->obeliskSpawnStructs) {
    // Counted before the checks, so the number in the report is the entry's zero-based place in
    // the floor's list even after skipped entries.
    const size_t at = index++;
    engine::GameObject* original = entry.enemyObject.Get();
    if (!original) {
      engine::Log::Error("obelisk: floor " + floor_->name() + " entry " + std::to_string(at) +
                         " has no enemy template; it is left out");
      continue;
    }
    const bool isMaid = original->GetComponent<MaidBehaviour>() != nullptr;
    if (isMaid) {
      // The values are written on the template before it is copied, so the new unit starts with
      // them. Each field is set because the template may still hold those of an earlier spawn.
      auto* data = original->GetComponent<BattleInstantiationData>();
      if (!data) data = original->AddComponent<BattleInstantiationData>();
      data->level = entry.level;
      data->skinName.clear();
      data->passiveLevel = 1;
      data->activeLevel = 1;
      data->ultimateLevel = 1;
      data->chips.clear();
    } else {
      // Other enemies get their level through this shared field, so it must be set for each entry
      // before the copy is made.
      currentPhaseUnitLevel = entry.level;
    }
    engine::GameObject* unit = engine::Instantiate(*original, parent);
    unit->transform()->SetLocalPosition({entry.x, entry.y, 0.0f});
    unit->transform()->SetLocalRotation(cameraAngle);
    if (isMaid) enemyMaids.push_back(unit);
  }
  if (!enemyMaids.empty()) CreateHiddenMaidButtons(enemyMaids);
}

void ObeliskStageManager::CreateHiddenMaidButtons(const std::vector<engine::GameObject*>& units) {
  engine::Transform* panel = hiddenMaidButtonPanel ? hiddenMaidButtonPanel->transform() : nullptr;
  for (engine::GameObject* unit : units) {
    auto* maid = unit->GetComponent<MaidBehaviour>();
    if (!maid) continue;
    // An enemy maid made from template "X" gets the button template "XButton".
    const std::string name = TemplateNameOf(*unit) + "Button";
    engine::GameObject* original = LoadedData::FindUIPrefab(name);
    if (!original) {
      engine::Log::Error("obelisk: no button template " + name +
                         "; the enemy maid fights without one");
      continue;
    }
    engine::GameObject* button = engine::Instantiate(*original, panel);
    button->transform()->SetLocalPosition(button->transform()->localPosition() +
                                          engine::Vector3{0.0f, -1.0f, 0.0f});
    // Maid and button are joined before the button is started below.
    maid->SetMaidButton(button);
    // BattleStart has already been raised: the button starts itself now.
    if (auto* behaviour = button->GetComponent<MaidButtonBehaviour>()) behaviour->Nanip();
  }
}

void ObeliskStageManager::StartBattleCallback(const std::string&) {
  startCallOut_ = false;
  // The deployment area stays visible until the server has accepted the start.
  if (engine::GameObject* area = greenArea.Get()) area->SetActive(false);
  LastPhase.Invoke();
}

void ObeliskStageManager::Surrender() {
  if (startCallOut_ || result != Result::notYet) return;
  StageManager::Surrender();
}

}  // namespace Vestrel
