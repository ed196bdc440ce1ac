#include "battle/flow/BattleVoiceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Vestrel {

VESTREL_TYPE(BattleVoiceManager) {}

void BattleVoiceManager::Awake() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  audioSource_ = source;
}

void BattleVoiceManager::Play(engine::Ref<engine::AudioClip> audioClip, VoiceType voiceType) {
  engine::AudioSource* source = audioSource_.Get();
  if (!source || !audioClip) return;
  if (voiceType != VoiceType::Ultimate) {
    if (source->isPlaying()) return;
    if (voiceType == VoiceType::Active && !(engine::Random::value() < ACTIVE_VOICE_CHANCE)) return;
  }
  source->clip = audioClip;
  source->Play();
}

}  // namespace Vestrel
