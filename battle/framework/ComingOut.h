#pragma once
// ComingOut: what one battle unit shows and sounds: the fire and hit effects of its normal attack,
// skill and ultimate, its projectile pools, the common hit, heal and death effects, and its sound
// clips with their pitch rules. Made once by the unit's set-up and kept for its life.
//
// Every effect and projectile is cloned once at set-up as a hidden child of the unit and then only
// shown, moved, hidden and handed out: nothing is created or destroyed while the unit fights.
// Projectiles come in pools of three per kind, handed out in turn (1, 2, 0, 1, ... after set-up).
// Shown effects end themselves (their templates carry an engine::EffectPlayer).
//
// All sounds go through the unit's own audio source, routed to the mixer group "Sound Effects";
// the player's maids send voices through the battle's BattleVoiceManager. Clips, pitches and
// choices draw from engine::Random.
//
// A missing effect, clip or list skips that effect or sound. The shared templates ("CommonHit",
// "CommonHeal", "Death") and heal clips come from the unit bundle; a missing one is reported once
// by name. Units that answer HasDeathEffect() false (supply boxes) get no death effect or sound.

#include <array>
#include <cstdint>
#include <vector>

#include "data/definitions/AssetRefs.h"
#include "data/definitions/Unit.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class BattleVoiceManager;
class UnitBehaviour;

class ComingOut {
 public:
  static constexpr int32_t OBJECT_POOL_SIZE = 3;
  using Pool = std::vector<engine::Ref<engine::GameObject>>;

  ComingOut(UnitBehaviour* owner, Unit* character);
  ~ComingOut();
  ComingOut(const ComingOut&) = delete;
  ComingOut& operator=(const ComingOut&) = delete;

  void ShowNormalFireEffect();
  // The next normal projectile, shown at the unit plus the missile offset; null when the unit
  // has no normal projectile.
  engine::GameObject* NormalMissile();
  void ShowNormalHitEffect(engine::Vector3 targetPosition);
  void ShowSkillFireEffect();
  void ShowSkillFireEffect(engine::Vector3 eulerAngles);
  engine::GameObject* SkillMissile();
  void ShowSkillHitEffect(engine::Vector3 targetPosition);
  void HideSkillFireEffect();
  void HideSkillHitEffect();
  void ShowUltimateFireEffect();
  void ShowUltimateFireEffect(engine::Vector3 targetPosition);
  engine::GameObject* UltimateMissile();
  void ShowUltimateHitEffect(engine::Vector3 targetPosition);
  void HideUltimateFireEffect();
  void HideUltimateHitEffect();
  void ShowCommonHitEffect();
  void ShowCommonHealEffect();
  // Listener of the unit's Dead event.
  void ShowDeathEffect();
  void HideMissiles();
  void SetSkillMissilePosition();
  void SetUltimateMissilePosition();
  // +1 facing right, −1 facing left: mirrors the fire effects and the two offsets.
  void LookAt(float scaleX);
  static void ShiftIndex(int32_t& index) { index = index == 2 ? 0 : index + 1; }
  void PlayOneShot(engine::Ref<engine::AudioClip> audioClip);
  void SetAudioPriority(int32_t value);

  engine::Ref<engine::GameObject> normalFireEffect;
  Pool normalMissiles;
  engine::Ref<engine::GameObject> normalHitEffect;
  std::vector<AudioClipRef> hitAudios;
  AudioClipRef attackAudio;
  std::vector<AudioClipRef> attackAudios;
  engine::Ref<engine::GameObject> skillFireEffect;
  Pool skillMissiles;
  engine::Ref<engine::GameObject> skillHitEffect;
  AudioClipRef skillAudio;
  engine::Ref<engine::GameObject> ultimateFireEffect;
  Pool ultimateMissiles;
  engine::Ref<engine::GameObject> ultimateHitEffect;
  AudioClipRef ultimateAudio;
  engine::Ref<engine::GameObject> commonHitEffect;
  engine::Ref<engine::GameObject> commonHealEffect;
  std::vector<AudioClipRef> commonHealAudios;
  engine::Ref<engine::GameObject> deathEffect;
  std::vector<AudioClipRef> deathAudios;
  float originalFireEffectOffsetX = 0;
  engine::Vector3 fireEffectScale;
  float originalFireEffectScaleX = 0;
  float originalMissileOffsetX = 0;
  int32_t normalMissileIndex = 0;
  int32_t skillMissileIndex = 0;
  int32_t ultimateMissileIndex = 0;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<BattleVoiceManager> battleVoiceManager;
  engine::Ref<UnitBehaviour> owner;
  engine::Ref<Unit> character;

  // The game's mixer, taken from the catalogue by the first ComingOut made.
  static engine::Ref<engine::AudioMixer> audioMixer;

 private:
  engine::GameObject* CloneHidden(const engine::GameObject* original);
  void RecordFireEffect(engine::GameObject* effect);
  Pool MakePool(const TemplateRef& missile);
  engine::GameObject* HandOut(Pool& pool, int32_t& index);
  void PlaceAtUnit(engine::GameObject* effect, engine::Vector3 offset);
  void PlayRandom(const std::vector<AudioClipRef>& clips, float minPitch, float maxPitch);
  void SendVoice(const AudioClipRef& clip, int voiceType);
  engine::ListenerId deathListener_ = 0;
};

}  // namespace Vestrel
