/*
 * Runs the shared part of a battle: enabling the component resets the process-wide state, looks up
 * the scene's objects and reads the deployment area, after which units and their buttons can be
 * created and StartBattle can open the fight. The geometry functions work on fixed corners and on
 * the static deployment box, so they need no instance. Spawning copies the player's records into a
 * unit template, instantiates it and picks a place from the saved table or from five fixed slots.
 * Win and Lose come back through listeners that record the result. A missing scene object is
 * mostly logged and worked around rather than stopping the battle.
 */
#include "battle/flow/StageManager.h"

#include <algorithm>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/ui/MusicPlayer.h"
#include "client/util/ClientUtility.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Vestrel {

engine::Event<> StageManager::BattleStart;
engine::Event<> StageManager::Win;
engine::Event<> StageManager::Lose;
engine::Event<> StageManager::PhaseClear;
engine::Event<> StageManager::LastPhase;
StageManager::Result StageManager::result = StageManager::Result::notYet;
uint32_t StageManager::currentPhaseUnitLevel = 1;
// Holds no usable area until ReadDeploymentBounds has run, so the deployment functions below
// depend on a manager having been enabled first.
engine::Bounds StageManager::deploymentBounds;
engine::Ref<engine::SpriteRenderer> StageManager::mapSpriteRenderer;
engine::Ref<engine::LineRenderer> StageManager::lineRenderer;

VESTREL_ENGINE_STATE(StageManager::BattleStart, StageManager::Win, StageManager::Lose,
                     StageManager::PhaseClear, StageManager::LastPhase, StageManager::result,
                     StageManager::currentPhaseUnitLevel, StageManager::deploymentBounds,
                     StageManager::mapSpriteRenderer, StageManager::lineRenderer);

VESTREL_TYPE(StageManager) {
  type.Field("myUnitsTransform", &StageManager::myUnitsTransform);
  type.Field("enemyUnitsTransform", &StageManager::enemyUnitsTransform);
  type.Method("StartBattle", &StageManager::StartBattle);
  type.Method("Surrender", &StageManager::Surrender);
}

namespace {

constexpr engine::Vector3 P0 = StageManager::bounds[0];
constexpr engine::Vector3 P1 = StageManager::bounds[1];
constexpr engine::Vector3 P2 = StageManager::bounds[2];
constexpr engine::Vector3 P3 = StageManager::bounds[3];

// Positive when the point lies beyond the left edge (P1 to P0).
bool OutsideLeftEdge(float x, float y) {
  // The sign of a cross product tells the side of the line. For (-18, 0) it is 1 * -15 - (-7.5 *
  // 5) = 22.5, so the point is outside; for (-16.5, 0) it is 0, which counts as inside. The edge
  // is treated as an endless line, so the caller must limit y itself.
  const float cross = (x - P1.x) * (P0.y - P1.y) - (y - P1.y) * (P0.x - P1.x);
  return cross > 0;
}

// Positive when the point lies beyond the right edge (P3 to P2).
bool OutsideRightEdge(float x, float y) {
  // The mirrored case, with its corners taken from bottom to top so that outside is positive
  // again: (18, 0) gives 4 * 15 - 7.5 * 5 = 22.5, and (16.5, 0) gives 0.
  const float cross = (x - P3.x) * (P2.y - P3.y) - (y - P3.y) * (P2.x - P3.x);
  return cross > 0;
}

}  // namespace

engine::Vector3 StageManager::RandomPositionInsideBattleGround() {
  // A plain rectangle needs no retry loop: at y = -6, its narrowest height, the battleground still
  // reaches 14.5 to each side, so 14 fits everywhere. Widening either range means checking that
  // corner again.
  const float x = engine::Random::Range(-14.0f, 14.0f);
  const float y = engine::Random::Range(-6.0f, 6.0f);
  return {x, y, 0.0f};
}

engine::Vector3 StageManager::RandomPositionInsideDeploymentGround() {
  const engine::Vector3 lo = deploymentBounds.min();
  const engine::Vector3 hi = deploymentBounds.max();
  const float x = engine::Random::Range(lo.x, hi.x);
  const float y = engine::Random::Range(lo.y, hi.y);
  return {x, y, 0.0f};
}

engine::Vector3 StageManager::RandomPositionInsideMirrorDeploymentGround() {
  // Mirrors the result instead of the box, so a box from x = -10 to -2 gives points from 2 to 10.
  engine::Vector3 p = RandomPositionInsideDeploymentGround();
  p.x = -p.x;
  return p;
}

bool StageManager::InsideBattleGround(engine::Vector3 p) {
  // The box is what limits the height. The two edge tests alone would accept a point such as (0,
  // 100), which lies between the endless side lines.
  if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
  if (OutsideLeftEdge(p.x, p.y)) return false;
  if (OutsideRightEdge(p.x, p.y)) return false;
  return true;
}

engine::Vector3 StageManager::GetClosestBattleGroundPosition(engine::Vector3 p) {
  // The height must be settled first because the side edges are slanted and the x limit depends on
  // it. (20, 0) lies beyond the right edge and moves to 7.5 * 5 / 15 + 14 = 16.5; (-20, 10) first
  // drops to y = 7.5 and then moves to x = -19.
  const float y = std::clamp(p.y, min.y, max.y);
  float x = p.x;
  if (OutsideLeftEdge(p.x, y))
    x = (y - P1.y) * (P0.x - P1.x) / (P0.y - P1.y) + P1.x;
  else if (OutsideRightEdge(p.x, y))
    x = (y - P3.y) * (P2.x - P3.x) / (P2.y - P3.y) + P3.x;
  return {x, y, p.z};
}

bool StageManager::InsideDeploymentGround(engine::Vector3 p) {
  return deploymentBounds.Contains(p);
}

bool StageManager::InsideMirrorDeploymentGround(engine::Vector3 p) {
  // Flips the point back to the player's side and tests it there, so both halves share one box.
  return InsideDeploymentGround({-p.x, p.y, p.z});
}

// ---- the scene component

void StageManager::OnEnable() {
  // This flag is static and may still be set by a battle that was left during an ultimate. The
  // speed and pause toggles wait on it and would stay locked.
  MaidButtonBehaviour::someoneIsUsingUltimate = false;
  result = Result::notYet;
  // Without a main camera cameraAngle keeps its present value, and units are turned to that.
  if (engine::Camera* camera = engine::Camera::main())
    cameraAngle = camera->transform()->rotation();
  // Both panels may stay null after the errors below; the code that uses them checks for it.
  maidButtonPanel = engine::GameObject::Find(MAID_BUTTON_PANEL);
  hiddenMaidButtonPanel = engine::GameObject::Find(HIDDEN_MAID_BUTTON_PANEL);
  if (!maidButtonPanel) engine::Log::Error(std::string("battle: no ") + MAID_BUTTON_PANEL);
  if (!hiddenMaidButtonPanel)
    engine::Log::Error(std::string("battle: no ") + HIDDEN_MAID_BUTTON_PANEL);
  // Has to come before any maid is spawned, since the slots and the inside test both read the box.
  ReadDeploymentBounds();
  // The HUD's boss-appearance animations, played by the "BossAppear<n>" triggers.
  if (engine::GameObject* hud = engine::GameObject::Find(BATTLE_ANIMATION_CANVAS))
    AnimatorResources::Attach(hud->GetComponent<engine::Animator>(), BATTLE_ANIMATION_CONTROLLER);
  if (!listening_) {
    // Once per manager: a disable and enable must not double the listeners.
    listening_ = true;
    Win.Add(this, &StageManager::OnWin);
    Lose.Add(this, &StageManager::OnLose);
  }
  // Fetched on each enable, because StartBattle replaces this reference with the banner it shows.
  battleStartMessage = LoadedData::FindUIPrefab(BATTLE_START_MESSAGE);
  if (!battleStartMessage)
    engine::Log::Error(std::string("battle: no template ") + BATTLE_START_MESSAGE +
                       " in the interface bundle");
  // Only reports the missing data; the enable step itself does not need the holder.
  if (!engine::GameObject::Find(DATA_HOLDER)) engine::Log::Error(NO_DATA_MESSAGE);
}

void StageManager::TakeSquad(const std::vector<std::string>& keys, const std::string& who) {
  // The new squad replaces the old one, so a second call does not append.
  maidEntry.clear();
  for (size_t i = 0; i < keys.size(); ++i) {
    // With seven keys, indices 0 to 4 are taken and 5 and 6 are each logged. The message spells
    // out the number 5, so it has to change together with MAX_SQUAD.
    if (i < MAX_SQUAD) {
      maidEntry.push_back(keys[i]);
      continue;
    }
    engine::Log::Error(who + ": a squad holds at most 5 maids; " + keys[i] + " stays behind");
  }
}

// The copy is a child of the manager and therefore goes away with it. A map without one of the
// renderers leaves that static reference null.
void StageManager::PlaceMap(const engine::GameObject& map) {
  engine::GameObject* made = engine::Instantiate(map, transform());
  made->SetName("Map");
  made->SetLayer(BattleLayers::TERRAIN);
  mapSpriteRenderer = made->GetComponent<engine::SpriteRenderer>();
  lineRenderer = made->GetComponent<engine::LineRenderer>();
  if (engine::LineRenderer* line = lineRenderer.Get()) {
    // Only points the line already has are set: a line of three gets the first three corners, and
    // in a line of six the last two keep the template's positions.
    const int count = std::min(line->positionCount(), static_cast<int>(bounds.size()));
    for (int k = 0; k < count; ++k) line->SetPosition(k, bounds[static_cast<size_t>(k)]);
  }
}

void StageManager::ReadDeploymentBounds() {
  greenArea = engine::GameObject::Find(GREEN_AREA);
  engine::SpriteRenderer* sprite =
      greenArea ? greenArea->GetComponent<engine::SpriteRenderer>() : nullptr;
  // Leaves early with deploymentBounds untouched, so the static keeps whatever value it had.
  if (!sprite) {
    engine::Log::Error(std::string("battle: no ") + GREEN_AREA + " with a sprite");
    return;
  }
  // Copies the box as it is now; moving or scaling the green area later has no effect until the
  // next read.
  deploymentBounds = sprite->worldBounds();
}

void StageManager::StartBattle() {
  if (battleStarted_) return;
  // Set before anything is raised, so a BattleStart listener already sees battleStarted() as true
  // and cannot start the fight again.
  battleStarted_ = true;
  // Off and on again: the buttons run their enable step anew.
  for (engine::GameObject* panel : {maidButtonPanel.Get(), hiddenMaidButtonPanel.Get()}) {
    if (!panel) continue;
    panel->SetActive(false);
    panel->SetActive(true);
  }
  // Raised after the panels are back on, so listeners find the buttons enabled.
  BattleStart.Invoke();
  MusicPlayer::trigger = true;
  if (engine::GameObject* banner = battleStartMessage.Get()) {
    // The reference moves from template to copy, and the timed destroy is given the copy.
    // Destroying the template instead would take it away from later battles.
    engine::GameObject* shown = engine::Instantiate(*banner);
    battleStartMessage = shown;
    engine::Destroy(shown, BATTLE_START_MESSAGE_SECONDS);
  }
  StartRoutine(Timer());
}

engine::Routine StageManager::Timer() {
  // The clock ends once the component is disabled. Adding deltaTime makes it follow game speed:
  // ten real seconds at scale 2 count as twenty, and a pause adds nothing.
  while (isActiveAndEnabled()) {
    elapsedTime += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void StageManager::OnWin() {
  result = Result::win;
  // The buttons vanish on a win only; OnLose records the result and leaves the panel visible.
  if (engine::GameObject* panel = maidButtonPanel.Get()) panel->SetActive(false);
  MusicPlayer::playlistChangeEvent.Invoke("Victory");
}

void StageManager::OnLose() { result = Result::lose; }

void StageManager::Surrender() {
  // The scale belongs to the engine and not to the scene, so leaving from a pause would otherwise
  // carry 0 into the next scene. It is reset even when the transition turns out to be missing and
  // the player stays here.
  engine::Time::SetTimeScale(1);
  engine::GameObject* holder = engine::GameObject::Find(ScreenTransition::OBJECT_NAME);
  ScreenTransition* transition = holder ? holder->GetComponent<ScreenTransition>() : nullptr;
  if (!transition) {
    engine::Log::Error(std::string("battle: no ") + ScreenTransition::OBJECT_NAME +
                       " to leave for " + SURRENDER_SCENE);
    return;
  }
  transition->LoadScene(SURRENDER_SCENE);
}

std::string StageManager::TemplateNameOf(const engine::GameObject& unit) {
  std::string name = unit.name();
  const std::string clone = "(Clone)";
  // Loops because a copy of a copy carries the suffix twice: "Mia(Clone)(Clone)" becomes "Mia".
  // Each pass shortens the name, so the loop ends.
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone))
    name.erase(at, clone.size());
  return name;
}

// Tries a button made for the skin first and falls back to the unit's plain one. A unit that
// cannot get a button is logged and skipped without affecting the others.
void StageManager::CreateMaidButtons(
    const std::vector<std::pair<engine::GameObject*, std::string>>& units) {
  for (const auto& [unit, skinName] : units) {
    if (!unit) continue;
    const std::string unitName = TemplateNameOf(*unit);
    engine::GameObject* button = nullptr;
    std::string skinButton;
    if (!skinName.empty() && skinName != "default") {
      // Only the part after the last underscore names the skin. For unit "Mia" with skin
      // "mia_SUMMER" the piece is "SUMMER", lowered to "summer" before title casing, which gives
      // "MiaSkinSummerButton". A name without an underscore is used whole.
      const size_t cut = skinName.rfind('_');
      std::string piece = cut == std::string::npos ? skinName : skinName.substr(cut + 1);
      // The unsigned char parameter matters: tolower is undefined for negative values, which a
      // plain char can hold for bytes outside ASCII.
      std::transform(piece.begin(), piece.end(), piece.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      skinButton = unitName + "Skin" + ClientUtility::ToTitleCase(piece) + "Button";
      button = LoadedData::FindUIPrefab(skinButton);
    }
    const std::string plainButton = unitName + "Button";
    if (!button) button = LoadedData::FindUIPrefab(plainButton);
    auto* maid = unit->GetComponent<MaidBehaviour>();
    if (!button || !maid) {
      engine::Log::Error("battle: no button template " +
                         (skinButton.empty() ? plainButton : skinButton + " or " + plainButton) +
                         (maid ? "" : " (or no maid on " + unitName + ")") +
                         "; the maid fights without a button");
      continue;
    }
    engine::Transform* panel = maidButtonPanel ? maidButtonPanel->transform() : nullptr;
    engine::GameObject* made = engine::Instantiate(*button, panel);
    maid->SetMaidButton(made);
  }
}

engine::GameObject* StageManager::SpawnOwnMaid(const std::string& key, size_t index, bool isPVP,
                                               std::string& skinName) {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  engine::Transform* parent = MyUnits();
  if (!maids || !parent) {
    engine::Log::Error("battle: no player maids or no MyUnits container for " + key);
    return nullptr;
  }
  engine::GameObject* original = LoadedData::FindMaidPrefab(key);
  if (!original) return nullptr;  // the lookup reports the key
  Client::MaidInstantiationData* record = maids->GetMaidInstantiationData(key);
  if (!record) return nullptr;  // the lookup's box names the key
  // The data is written to the template before instantiating, so the copy is born with it. The
  // template is shared and keeps these values afterwards, which is why every field must be
  // assigned each time, including chips when there is no inventory.
  auto* data = original->GetComponent<BattleInstantiationData>();
  if (!data) data = original->AddComponent<BattleInstantiationData>();
  data->level = record->Level();
  data->skinName = record->skinName;
  data->passiveLevel = record->passiveLevel();
  data->activeLevel = record->activeLevel();
  data->ultimateLevel = record->ultimateLevel();
  data->chips = Client::MyInfo::Inventory
                    ? Client::MyInfo::Inventory->GetChipsFromIDs(record->chipSlots)
                    : std::vector<Chip>{};
  // Reached only on success; the early null returns leave the caller's string as it was.
  skinName = data->skinName;
  engine::GameObject* maid = engine::Instantiate(*original, parent);
  engine::Vector3 position = GetMaidSpawnPosition(index, isPVP);
  // Catches saved places outside this scene's area and the origin returned for unknown slots. The
  // accepted position is then applied as a local one, so the test matches the result only while
  // the container has no offset, rotation or scale.
  if (!InsideDeploymentGround(position)) position = RandomPositionInsideDeploymentGround();
  maid->transform()->SetLocalPosition(position);
  maid->transform()->SetLocalRotation(cameraAngle);
  return maid;
}

engine::Vector3 StageManager::GetMaidSpawnPosition(size_t index, bool isPVP) const {
  if (usedLastSquad) {
    // Rows 0 to 4 only: the table has no others.
    const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
    if (!maids || index >= Client::LastDeploymentPositions::SLOT_COUNT) return {};
    // Arena and story keep separate tables, so arranging one does not move the other. Column 0 is
    // x and column 1 is y.
    const Client::LastDeploymentPositions& saved =
        isPVP ? maids->LastArenaDeploymentPositions : maids->LastDeploymentPositions;
    return {saved.positions[index][0], saved.positions[index][1], 0.0f};
  }
  const engine::Vector3 lo = deploymentBounds.min();
  const engine::Vector3 hi = deploymentBounds.max();
  const engine::Vector3 centre = deploymentBounds.center;
  const float w = hi.x - lo.x;
  const float h = hi.y - lo.y;
  // Two maids stand toward the right edge and three toward the left. For a box from (-10, -5) to
  // (0, 5) the slots are (-3, -2), (-3, 1), (-7, 0), (-7, -2.5) and (-7, 2.5).
  switch (index) {
    case 0: return {hi.x - 0.3f * w, lo.y + 0.3f * h, 0.0f};
    case 1: return {hi.x - 0.3f * w, lo.y + 0.3f * h * 2.0f, 0.0f};
    case 2: return {lo.x + 0.3f * w, centre.y, 0.0f};
    case 3: return {lo.x + 0.3f * w, centre.y - 0.5f * (centre.y - lo.y), 0.0f};
    case 4: return {lo.x + 0.3f * w, centre.y + 0.5f * (centre.y - lo.y), 0.0f};
    default: return {};
  }
}

engine::Transform* StageManager::MyUnits() {
  // Searched by name only while unset, then remembered; a failed search is tried again on the next
  // call.
  if (!myUnitsTransform) myUnitsTransform = engine::GameObject::Find("MyUnits");
  return myUnitsTransform ? myUnitsTransform->transform() : nullptr;
}

engine::Transform* StageManager::EnemyUnits() {
  if (!enemyUnitsTransform) enemyUnitsTransform = engine::GameObject::Find("EnemyUnits");
  return enemyUnitsTransform ? enemyUnitsTransform->transform() : nullptr;
}

}  // namespace Vestrel
