/*
 * Holds what a unit shows and sounds: fire and hit effects, missile pools, clips and voice lines.
 * The constructor clones everything from the definition up front and hidden, so that fighting
 * merely switches objects on, moves them and plays sounds. Absent assets leave empty references or
 * lists, which the show, hide and play methods pass over. One audio source serves the unit, so its
 * pitch is shared by these sounds. LookAt mirrors the offsets that the placing methods read later.
 */
#include "battle/framework/ComingOut.h"

#include <string>

#include "battle/flow/BattleVoiceManager.h"
#include "battle/framework/MissingAssets.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

// Shared by all units; a constructor that finds it empty takes it from the loaded data.
engine::Ref<engine::AudioMixer> ComingOut::audioMixer;

VESTREL_ENGINE_STATE(ComingOut::audioMixer);

namespace {

constexpr const char* SOUND_EFFECTS_GROUP = "Sound Effects";
constexpr const char* COMMON_HIT = "CommonHit";
constexpr const char* COMMON_HEAL = "CommonHeal";
constexpr const char* DEATH = "Death";
// Bundle names are unique ignoring case, so the first heal clip cannot be "commonHeal" beside the
// heal effect "CommonHeal": it is packed as "commonHeal1".
constexpr const char* HEAL_CLIPS[] = {"commonHeal1", "commonHeal2", "commonHeal3", "commonHeal4"};

// A missing template is reported and null returned. CloneHidden accepts null, so the unit just
// goes without that effect.
engine::GameObject* SharedEffect(const char* name) {
  engine::GameObject* original = LoadedData::FindCharacterComeout(name);
  if (!original)
    MissingAssets::Report(std::string("unit effects: no template ") + name + " in the unit bundle");
  return original;
}

// A missing bundle or a failed load gives an empty clip, which PlayRandom and PlayOneShot do not
// play.
AudioClipRef UnitBundleClip(const char* name) {
  if (!LoadedData::unitBundle) return {};
  engine::Result<engine::AudioClip*> clip =
      LoadedData::unitBundle->LoadAsset<engine::AudioClip>(name);
  return clip ? AudioClipRef(clip.value()) : AudioClipRef();
}

void Show(const engine::Ref<engine::GameObject>& effect) {
  if (engine::GameObject* go = effect.Get()) go->SetActive(true);
}

void Hide(const engine::Ref<engine::GameObject>& effect) {
  if (engine::GameObject* go = effect.Get()) go->SetActive(false);
}

void MoveTo(const engine::Ref<engine::GameObject>& effect, engine::Vector3 position) {
  if (engine::GameObject* go = effect.Get()) go->transform()->SetPosition(position);
}

}  // namespace

// The order matters: CloneHidden and MakePool read the owner, and RecordFireEffect and MakePool
// read the definition, so both are set before the first clone.
ComingOut::ComingOut(UnitBehaviour* unit, Unit* definition) {
  // 1. The owner's audio source, routed to the sound effects.
  owner = unit;
  engine::AudioSource* source = unit->GetComponent<engine::AudioSource>();
  if (!source) source = unit->gameObject()->AddComponent<engine::AudioSource>();
  audioSource = source;
  if (!audioMixer) audioMixer = LoadedData::audioMixer;
  if (engine::AudioMixer* mixer = audioMixer.Get()) {
    std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups(SOUND_EFFECTS_GROUP);
    if (!groups.empty()) source->outputAudioMixerGroup = groups.front();
  }

  // 2. The owner's own copy of its definition.
  character = definition;
  // Without a definition only the owner and the audio source are set up; the effects, pools and
  // death listener stay empty.
  if (!definition) return;

  // 3. - 12. The unit's own effects, projectiles and sounds.
  normalFireEffect = CloneHidden(definition->normalFireEffect.Get());
  // The scale and offset for LookAt come from one effect only: the normal one if present,
  // otherwise the skill one, otherwise the ultimate one.
  if (normalFireEffect) RecordFireEffect(normalFireEffect.Get());
  normalMissiles = MakePool(definition->normalMissile);
  normalHitEffect = CloneHidden(definition->normalHitEffect.Get());
  if (definition->hitAudios && !definition->hitAudios->audioClips.empty())
    hitAudios = definition->hitAudios->audioClips;
  // A single attack clip takes precedence over the list. ShowNormalFireEffect tests them in the
  // same order.
  if (definition->attackAudio)
    attackAudio = definition->attackAudio;
  else if (!definition->attackAudios.empty())
    attackAudios = definition->attackAudios.items();
  skillFireEffect = CloneHidden(definition->skillFireEffect.Get());
  if (skillFireEffect && !normalFireEffect) RecordFireEffect(skillFireEffect.Get());
  skillMissiles = MakePool(definition->skillMissile);
  skillHitEffect = CloneHidden(definition->skillHitEffect.Get());
  skillAudio = definition->skillAudio;
  ultimateFireEffect = CloneHidden(definition->ultimateFireEffect.Get());
  if (ultimateFireEffect && !normalFireEffect && !skillFireEffect)
    RecordFireEffect(ultimateFireEffect.Get());
  ultimateMissiles = MakePool(definition->ultimateMissile);
  ultimateHitEffect = CloneHidden(definition->ultimateHitEffect.Get());
  ultimateAudio = definition->ultimateAudio;

  // 13. The shared hit and heal effects.
  commonHitEffect = CloneHidden(SharedEffect(COMMON_HIT));
  commonHealEffect = CloneHidden(SharedEffect(COMMON_HEAL));

  // 14. The shared heal sounds.
  for (const char* name : HEAL_CLIPS) commonHealAudios.push_back(UnitBundleClip(name));
  if (!commonHealAudios.front()) engine::Log::Debug("널이야;");

  // 15. The death effect, unless the unit shows none.
  if (unit->HasDeathEffect()) {
    deathEffect = CloneHidden(SharedEffect(DEATH));
    deathListener_ = unit->Dead.Add(this, &ComingOut::ShowDeathEffect);
  }

  // 16. Death sounds.
  if (definition->deathAudios && !definition->deathAudios->audioClips.empty())
    deathAudios = definition->deathAudios->audioClips;

  // 17. The voice player.
  battleVoiceManager = unit->battleVoiceManager;
  // The unit's own voice player is preferred; the search by object name is the fallback.
  if (!battleVoiceManager)
    if (engine::GameObject* manager = engine::GameObject::Find("GameManager"))
      battleVoiceManager = manager->GetComponent<BattleVoiceManager>();
}

// The event holds a pointer to this object, so the listener must be removed before the object
// goes. If the unit has already gone, there is no event left to remove it from.
ComingOut::~ComingOut() {
  if (UnitBehaviour* unit = owner.Get()) unit->Dead.Remove(deathListener_);
}

// The copy is switched off at once, so it stays unseen until a show method needs it.
engine::GameObject* ComingOut::CloneHidden(const engine::GameObject* original) {
  UnitBehaviour* unit = owner.Get();
  if (!original || !unit) return nullptr;
  engine::GameObject* copy = unit->Clone(original);
  copy->SetActive(false);
  return copy;
}

// Keeps the unmirrored values, from which LookAt works out both facings.
void ComingOut::RecordFireEffect(engine::GameObject* effect) {
  originalFireEffectOffsetX = character->fireEffectOffset.x;
  fireEffectScale = effect->transform()->localScale();
  originalFireEffectScaleX = fireEffectScale.x;
}

// Builds all copies in advance, hidden and placed at the unit's missile offset. No missile in the
// definition gives an empty pool, for which HandOut returns null.
ComingOut::Pool ComingOut::MakePool(const TemplateRef& missile) {
  Pool pool;
  UnitBehaviour* unit = owner.Get();
  if (!missile || !unit) return pool;
  for (int32_t i = 0; i < OBJECT_POOL_SIZE; ++i) {
    engine::GameObject* copy = unit->Clone(missile.Get());
    copy->transform()->SetPosition(unit->transform()->position() + character->missileOffset);
    copy->transform()->SetLocalRotation(engine::Quaternion{});
    copy->SetActive(false);
    pool.push_back(copy);
  }
  originalMissileOffsetX = character->missileOffset.x;
  return pool;
}

// The index is moved before it is used, so after the call it names the missile just handed out.
// SetSkillMissilePosition and SetUltimateMissilePosition rely on that. The missile is placed
// afresh, since it may still lie where its last flight ended.
engine::GameObject* ComingOut::HandOut(Pool& pool, int32_t& index) {
  if (pool.empty()) return nullptr;
  ShiftIndex(index);
  engine::GameObject* missile = pool[static_cast<size_t>(index)].Get();
  if (!missile) return nullptr;
  missile->SetActive(true);
  if (UnitBehaviour* unit = owner.Get())
    missile->transform()->SetPosition(unit->transform()->position() + character->missileOffset);
  return missile;
}

engine::GameObject* ComingOut::NormalMissile() {
  return HandOut(normalMissiles, normalMissileIndex);
}
engine::GameObject* ComingOut::SkillMissile() { return HandOut(skillMissiles, skillMissileIndex); }
engine::GameObject* ComingOut::UltimateMissile() {
  return HandOut(ultimateMissiles, ultimateMissileIndex);
}

void ComingOut::PlaceAtUnit(engine::GameObject* effect, engine::Vector3 offset) {
  if (UnitBehaviour* unit = owner.Get())
    effect->transform()->SetPosition(unit->transform()->position() + offset);
}

// The list size is given as the upper bound, so Range has to exclude it: four clips need an index
// from 0 to 3. The pitch stays on the source afterwards, which is why the other play paths set it
// back to 1.
void ComingOut::PlayRandom(const std::vector<AudioClipRef>& clips, float minPitch, float maxPitch) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || clips.empty()) return;
  const AudioClipRef& clip =
      clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
  source->pitch = engine::Random::Range(minPitch, maxPitch);
  if (clip) source->PlayOneShot(clip);
}

// Voice lines need a unit whose faction is true and whose definition has a voice pack; for others
// the call does nothing.
void ComingOut::SendVoice(const AudioClipRef& clip, int voiceType) {
  UnitBehaviour* unit = owner.Get();
  if (!unit || !unit->faction || !character || !character->voicePack) return;
  if (BattleVoiceManager* voices = battleVoiceManager.Get())
    voices->Play(clip, static_cast<BattleVoiceManager::VoiceType>(voiceType));
}

void ComingOut::ShowNormalFireEffect() {
  Show(normalFireEffect);
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  // A single clip is played through the source's own clip slot at normal pitch, while a clip from
  // the list is a one-shot at 0.9 to 1.1.
  if (attackAudio) {
    source->pitch = 1;
    source->clip = attackAudio;
    source->Play();
  } else {
    PlayRandom(attackAudios, 0.9f, 1.1f);
  }
}

void ComingOut::ShowNormalHitEffect(engine::Vector3 targetPosition) {
  MoveTo(normalHitEffect, targetPosition);
  Show(normalHitEffect);
}

void ComingOut::ShowSkillFireEffect() {
  if (character && character->voicePack) {
    const MaidVoicePack& pack = *character->voicePack;
    const AudioClipRef* voices[] = {&pack.active1, &pack.active2, &pack.active3};
    if (owner && owner->faction)
      SendVoice(*voices[engine::Random::Range(0, 3)],
                static_cast<int>(BattleVoiceManager::VoiceType::Active));
  }
  if (engine::GameObject* effect = skillFireEffect.Get()) {
    // Placed again at every use, with no offset, because the unit has moved since the effect was
    // cloned.
    PlaceAtUnit(effect, {});
    effect->SetActive(true);
  }
  PlayOneShot(skillAudio);
}

// Unlike the version without angles, this one uses the definition's fire offset and turns the
// effect.
void ComingOut::ShowSkillFireEffect(engine::Vector3 eulerAngles) {
  if (character && character->voicePack) {
    const MaidVoicePack& pack = *character->voicePack;
    const AudioClipRef* voices[] = {&pack.active1, &pack.active2, &pack.active3};
    if (owner && owner->faction)
      SendVoice(*voices[engine::Random::Range(0, 3)],
                static_cast<int>(BattleVoiceManager::VoiceType::Active));
  }
  if (engine::GameObject* effect = skillFireEffect.Get()) {
    PlaceAtUnit(effect, character ? character->fireEffectOffset : engine::Vector3{});
    // Detached after it is placed, so the effect stays where it was fired and no longer moves or
    // turns with the unit. The angles are set once no parent can add to them.
    effect->transform()->SetParent(nullptr, true);
    effect->transform()->SetEulerAngles(eulerAngles);
    effect->SetActive(true);
  }
  PlayOneShot(skillAudio);
}

void ComingOut::ShowSkillHitEffect(engine::Vector3 targetPosition) {
  MoveTo(skillHitEffect, targetPosition);
  Show(skillHitEffect);
}

void ComingOut::HideSkillFireEffect() { Hide(skillFireEffect); }
void ComingOut::HideSkillHitEffect() { Hide(skillHitEffect); }

void ComingOut::ShowUltimateFireEffect() {
  if (engine::GameObject* effect = ultimateFireEffect.Get()) {
    PlaceAtUnit(effect, {});
    effect->SetActive(true);
  }
  PlayOneShot(ultimateAudio);
}

// Shown at the given position instead of at the unit.
void ComingOut::ShowUltimateFireEffect(engine::Vector3 targetPosition) {
  MoveTo(ultimateFireEffect, targetPosition);
  Show(ultimateFireEffect);
  PlayOneShot(ultimateAudio);
}

void ComingOut::ShowUltimateHitEffect(engine::Vector3 targetPosition) {
  MoveTo(ultimateHitEffect, targetPosition);
  Show(ultimateHitEffect);
}

void ComingOut::HideUltimateFireEffect() { Hide(ultimateFireEffect); }
void ComingOut::HideUltimateHitEffect() { Hide(ultimateHitEffect); }

void ComingOut::ShowCommonHitEffect() {
  PlayRandom(hitAudios, 0.7f, 1.3f);
  Show(commonHitEffect);
}

void ComingOut::ShowCommonHealEffect() {
  Show(commonHealEffect);
  PlayRandom(commonHealAudios, 0.9f, 1.1f);
}

// Called through the unit's Dead event. The voice goes to the voice player, while the death sound
// comes from the unit's own source at a pitch of 0.7 to 1.3.
void ComingOut::ShowDeathEffect() {
  if (character && character->voicePack)
    SendVoice(character->voicePack->death, static_cast<int>(BattleVoiceManager::VoiceType::None));
  PlayRandom(deathAudios, 0.7f, 1.3f);
  Show(deathEffect);
}

void ComingOut::HideMissiles() {
  for (Pool* pool : {&normalMissiles, &skillMissiles, &ultimateMissiles})
    for (const auto& missile : *pool) Hide(missile);
}

// Puts the skill missile handed out last back at the unit, at the current offset, without moving
// the index on.
void ComingOut::SetSkillMissilePosition() {
  if (skillMissiles.empty() || !character) return;
  if (engine::GameObject* missile = skillMissiles[static_cast<size_t>(skillMissileIndex)].Get())
    PlaceAtUnit(missile, character->missileOffset);
}

void ComingOut::SetUltimateMissilePosition() {
  if (ultimateMissiles.empty() || !character) return;
  if (engine::GameObject* missile =
          ultimateMissiles[static_cast<size_t>(ultimateMissileIndex)].Get())
    PlaceAtUnit(missile, character->missileOffset);
}

// Multiplies the recorded originals and not the current values, so repeated calls do not build up:
// an original offset of 0.5 with -1 gives -0.5 however often it is called. The results are written
// into the definition, where HandOut and ShowSkillFireEffect pick them up.
void ComingOut::LookAt(float scaleX) {
  if (!character) return;
  if (engine::GameObject* effect = normalFireEffect.Get()) {
    fireEffectScale.x = originalFireEffectScaleX * scaleX;
    effect->transform()->SetLocalScale(fireEffectScale);
    character->fireEffectOffset.x = originalFireEffectOffsetX * scaleX;
    effect->transform()->SetLocalPosition(character->fireEffectOffset);
  }
  if (engine::GameObject* effect = skillFireEffect.Get()) {
    effect->transform()->SetLocalScale(fireEffectScale);
    character->fireEffectOffset.x = originalFireEffectOffsetX * scaleX;
  }
  character->missileOffset.x = originalMissileOffsetX * scaleX;
}

void ComingOut::PlayOneShot(engine::Ref<engine::AudioClip> audioClip) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || !audioClip) return;
  // Clears a random pitch left behind by PlayRandom.
  source->pitch = 1;
  source->PlayOneShot(audioClip);
}

void ComingOut::SetAudioPriority(int32_t value) {
  if (engine::AudioSource* source = audioSource.Get()) source->priority = value;
}

}  // namespace Vestrel
