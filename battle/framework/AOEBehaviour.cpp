/*
 * Keeps a list of the units inside a trigger area and ticks over it. Trigger reports fill and thin
 * the list, while a routine started in OnEnable waits for the first contact and then calls Effect
 * at intervals. Whoever makes the area must call Initialize: before that no unit is listed and no
 * end is scheduled. The duration and the caster's death both end in Destroy, so OnDestroy is where
 * the caster is unhooked and the end effect made.
 */
#include "battle/framework/AOEBehaviour.h"

#include <algorithm>

#include "battle/flow/BattleLogger.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace Vestrel {

namespace {
// The box an area without a positive tick period shows; the message is also its error-table key.
constexpr const char* NO_FREQUENCY_CODE = "AOE";
constexpr const char* NO_FREQUENCY_MESSAGE = "Cooldown time must be more than 0.";
}  // namespace

VESTREL_TYPE(AOEBehaviour) {
  type.Field("endEffect", &AOEBehaviour::endEffect);
  type.Field("duration", &AOEBehaviour::duration);
  type.Field("effectFrequency", &AOEBehaviour::effectFrequency);
  type.Field("targetEnemy", &AOEBehaviour::targetEnemy);
}

void AOEBehaviour::Awake() {
  if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) {
    if (engine::AudioMixer* mixer = LoadedData::audioMixer.Get()) {
      std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups("Sound Effects");
      if (!groups.empty()) source->outputAudioMixerGroup = groups.front();
    }
  }
  // Written as a negated comparison so that NaN is refused as well. The optional then stays empty,
  // which RepeatEffect takes as one tick per frame.
  if (!(effectFrequency > 0))
    AlertBoxCreator::CreateErrorAlertBox(NO_FREQUENCY_CODE, NO_FREQUENCY_MESSAGE);
  else
    waitForEffectFrequency.emplace(effectFrequency);
  bool hasTrigger = false;
  for (engine::Collider2D* collider : gameObject()->GetComponents<engine::Collider2D>())
    hasTrigger = hasTrigger || collider->isTrigger();
  if (!hasTrigger)
    engine::Log::Error("area effect " + gameObject()->name() +
                       ": no trigger collider; it affects nobody and ends after its duration");
}

void AOEBehaviour::OnEnable() { StartRoutine(RepeatEffect()); }

engine::Routine AOEBehaviour::RepeatEffect() {
  while (!triggered) co_await engine::NextFrame{};
  while (enabled() && !casterDead_) {
    // The tick comes before the wait, so contact at 1 s with a frequency of 0.5 gives ticks at
    // about 1, 1.5 and 2 s.
    Effect();
    if (waitForEffectFrequency)
      co_await *waitForEffectFrequency;
    else
      co_await engine::NextFrame{};
  }
}

void AOEBehaviour::Initialize(UnitBehaviour* _caster) {
  caster = _caster;
  if (_caster) casterDeadListener_ = _caster->Dead.Add(this, &AOEBehaviour::OnCasterDead);
  engine::Destroy(gameObject(), duration);
  StartRoutine(ResetColliderTrigger());
}

engine::Routine AOEBehaviour::ResetColliderTrigger() {
  transform()->SetPosition(transform()->position() + transform()->right() * NUDGE);
  co_await engine::NextFrame{};
  // Steps back by the offset instead of restoring a saved position, so movement made by others in
  // between is kept.
  transform()->SetPosition(transform()->position() - transform()->right() * NUDGE);
}

void AOEBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  triggered = true;
  if (!other || !other->gameObject()) return;
  UnitBehaviour* unit = other->gameObject()->GetComponent<UnitBehaviour>();
  UnitBehaviour* owner = caster.Get();
  if (!unit || !owner) return;
  // For a caster with faction true and targetEnemy set, a unit with faction true is turned away
  // and one with false is listed; without targetEnemy it is the other way round.
  if (targetEnemy ? unit->faction == owner->faction : unit->faction != owner->faction) return;
  // A unit can be reported more than once, for example through several colliders; a second entry
  // would make Effect hit it twice per tick.
  const bool listed = std::any_of(affectedUnits.begin(), affectedUnits.end(),
                                  [unit](const auto& ref) { return ref.Get() == unit; });
  if (listed) return;
  affectedUnits.push_back(unit);
  unit->Log("AOEd " + gameObject()->name());
}

// Returns the unit only if it was listed, so a subclass can undo its effect on exactly the units
// that were under it.
UnitBehaviour* AOEBehaviour::RemoveExited(engine::Collider2D* other) {
  if (!other || !other->gameObject()) return nullptr;
  UnitBehaviour* unit = other->gameObject()->GetComponent<UnitBehaviour>();
  if (!unit) return nullptr;
  auto it = std::find_if(affectedUnits.begin(), affectedUnits.end(),
                         [unit](const auto& ref) { return ref.Get() == unit; });
  if (it == affectedUnits.end()) return nullptr;
  affectedUnits.erase(it);
  return unit;
}

void AOEBehaviour::OnCasterDead() {
  // Gone at this frame's flush; no tick runs before it.
  casterDead_ = true;
  engine::Destroy(gameObject());
}

void AOEBehaviour::OnDestroy() {
  // The caster may outlive the area, and its Dead event must not keep calling into a destroyed
  // object.
  if (UnitBehaviour* owner = caster.Get()) owner->Dead.Remove(casterDeadListener_);
  // Nothing is made while the scene is torn down: such objects would be dropped anyway.
  engine::Scene* scene = gameObject()->scene();
  if (endEffect && !(scene && scene->tearingDown()))
    engine::Instantiate(*endEffect, transform()->position(), engine::Quaternion{});
  BattleLogger::Log(BattleLogger::aoeCode, "Destroyed " + gameObject()->name());
}

}  // namespace Vestrel
