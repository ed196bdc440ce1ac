/*
 * Turns two battle events and direct calls into playback on one audio source. Awake has to run
 * first: it settles the source and the roster and subscribes to BattleStart and Win, whose
 * handlers pick a unit and hand its clip to Play. Play alone decides whether a clip is heard, by
 * its VoiceType and by whether the source is busy; a refused clip is dropped, not queued.
 */
#include "battle/flow/BattleVoiceManager.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Vestrel {

VESTREL_TYPE(BattleVoiceManager) { type.Field("audioSource", &BattleVoiceManager::audioSource); }

void BattleVoiceManager::Awake() {
  // A source already assigned is kept; otherwise the object's own is reused, and one is added only
  // when it has none.
  if (!audioSource) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    audioSource = source;
  }
  party = GetComponent<Party>();
  StageManager::BattleStart.Add(this, &BattleVoiceManager::OnBattleStart);
  StageManager::Win.Add(this, &BattleVoiceManager::OnWin);
}

void BattleVoiceManager::Play(engine::Ref<engine::AudioClip> audioClip, VoiceType voiceType) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  if (!audioClip) {
    engine::Log::Debug("battle voice: an empty clip");
    return;
  }
  if (voiceType != VoiceType::Ultimate) {
    if (source->isPlaying()) return;
    // The draw comes after the busy check, so it matters only on an idle source: 0.29 plays the
    // clip, 0.3 does not.
    if (voiceType == VoiceType::Active && !(engine::Random::value() < ACTIVE_VOICE_CHANCE)) return;
  }
  source->clip = audioClip;
  source->Play();
}

template <typename Pick>
void BattleVoiceManager::PlayRandomUnitLine(const char* line, Pick pick) {
  Party* roster = party.Get();
  if (!roster || roster->myUnits.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(roster->myUnits.size()));
  UnitBehaviour* unit = roster->myUnits[static_cast<size_t>(index)].Get();
  const MaidVoicePack* voices =
      unit && unit->character ? unit->character->voicePack.Get() : nullptr;
  if (!voices) return;
  engine::Ref<engine::AudioClip> clip = pick(*voices);
  if (!clip) {
    engine::Log::Debug("battle voice: " + unit->character->unitKey + " has no " + line + " line");
    return;
  }
  // Sent as None, so the line is lost when another voice is still playing at that moment.
  Play(clip, VoiceType::None);
}

void BattleVoiceManager::OnBattleStart() {
  PlayRandomUnitLine("battleStart", [](const MaidVoicePack& voices) { return voices.battleStart; });
}

void BattleVoiceManager::OnWin() {
  PlayRandomUnitLine("victory", [](const MaidVoicePack& voices) { return voices.victory; });
}

}  // namespace Vestrel
