#pragma once
// BattleVoiceManager: plays the maids' battle voices on its own audio source (on the battle
// scene's object "GameManager"), one voice at a time.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class BattleVoiceManager : public engine::Behaviour {
  VESTREL_OBJECT(BattleVoiceManager, engine::Behaviour)
 public:
  enum class VoiceType : int32_t { None = 0, Active = 1, Ultimate = 2 };

  // The chance that an `Active` voice plays when no voice is playing.
  static constexpr float ACTIVE_VOICE_CHANCE = 0.3f;

  // `Ultimate` always plays, cutting a voice that plays; the other kinds do nothing while a voice
  // plays; otherwise `None` plays and `Active` plays when a draw in [0, 1] is below 0.3.
  void Play(engine::Ref<engine::AudioClip> audioClip, VoiceType voiceType);

  void Awake() override;

 private:
  engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace Vestrel
