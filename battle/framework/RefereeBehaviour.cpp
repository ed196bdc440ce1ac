/*
 * Keeps one table from map-effect keys to functions and runs the function for a given key on the
 * referee. The table is static and shared by all referees, so effects have to be registered before
 * Effect is called. A registered function gets the referee and can act through its side-buff and
 * map-object helpers; the attack overrides only log and report no hit.
 */
#include "battle/framework/RefereeBehaviour.h"

#include <algorithm>
#include <map>

#include "battle/framework/Party.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(RefereeBehaviour) {}

namespace {

std::map<std::string, RefereeBehaviour::MapEffect, std::less<>>& MapEffects() {
  // A function-local static is built on first use, so registration during start-up does not depend
  // on the order in which other statics are built.
  static std::map<std::string, RefereeBehaviour::MapEffect, std::less<>> effects;
  return effects;
}

bool IsKey(std::string_view key) {
  return std::find(std::begin(RefereeBehaviour::KEYS), std::end(RefereeBehaviour::KEYS), key) !=
         std::end(RefereeBehaviour::KEYS);
}

}  // namespace

bool RefereeBehaviour::RegisterMapEffect(std::string_view key, MapEffect effect) {
  if (!IsKey(key)) return false;
  MapEffects()[std::string(key)] = std::move(effect);
  return true;
}

void RefereeBehaviour::ClearMapEffects() { MapEffects().clear(); }

void RefereeBehaviour::Awake() {
  // No animator, bar, numbers, effects, sounds or listeners: only the roster and the side.
  party = engine::FindObjectOfType<Party>();
  faction = false;
  // Splash searches drop units with this value, so area attacks found through them pass the
  // referee by.
  targetability = Vestrel::Common::Targetability::neverTargeted;
}

void RefereeBehaviour::Effect(const std::string& mapEffectText) {
  if (mapEffectText.empty() || !IsKey(mapEffectText)) return;
  auto it = MapEffects().find(mapEffectText);
  // An empty function can be registered too; calling it would throw, so it is treated like a
  // missing entry.
  if (it == MapEffects().end() || !it->second) {
    engine::Log::Debug("map effect " + mapEffectText + ": nothing registered for it");
    return;
  }
  it->second(*this);
}

void RefereeBehaviour::RegisterSideBuff(bool mySide, const std::shared_ptr<Buff>& buff) {
  // Without a Party found in Awake, or once it is gone, the buff is dropped silently.
  if (Party* roster = party.Get()) roster->RegisterBuff(mySide, buff);
}

engine::GameObject* RefereeBehaviour::PlaceMapObject(const std::string& templateName,
                                                     engine::Vector3 position) {
  engine::AssetBundle* units = LoadedData::unitBundle;
  engine::GameObject* original = nullptr;
  if (units && units->Contains(templateName)) {
    engine::Result<engine::GameObject*> found = units->LoadAsset<engine::GameObject>(templateName);
    if (found) original = found.value();
  }
  // A missing bundle, an unknown name and a failed load all end here, so callers must be ready for
  // a null result.
  if (!original) {
    engine::Log::Error("map object " + templateName + " is missing from the unit bundle");
    return nullptr;
  }
  return engine::Instantiate(*original, position, engine::Quaternion{}, transform()->parent());
}

bool RefereeBehaviour::Attacked(BattleNumber, BattleNumber, UnitBehaviour*, bool) {
  engine::Log::Error("여기");
  return false;
}

bool RefereeBehaviour::Attacked(BattleNumber, BattleNumber, UnitBehaviour*, bool,
                                BattleNumber& damage) {
  engine::Log::Error("여기");
  damage = 0;
  return false;
}

// The co_await makes this a coroutine; it ends after one frame and changes nothing.
engine::Routine RefereeBehaviour::BreakCCAfterDuration() { co_await engine::NextFrame{}; }

}  // namespace Vestrel
