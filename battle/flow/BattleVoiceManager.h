#pragma once
// BattleVoiceManager: the battle's single voice channel (on the battle scene's object
// "GameManager", beside the roster): every maid line goes through Play, one line at a time. It also
// speaks a random squad unit's start line at BattleStart and her victory line at Win (nothing when
// that unit has no voice pack; there is no second pick).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class Party;

class BattleVoiceManager : public engine::Behaviour {
  VESTREL_OBJECT(BattleVoiceManager, engine::Behaviour)
 public:
  enum class VoiceType : int32_t { None = 0, Active = 1, Ultimate = 2 };

  // The chance that an `Active` voice plays when no voice is playing.
  static constexpr float ACTIVE_VOICE_CHANCE = 0.3f;

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<Party> party;

  // `Ultimate` always plays, cutting a voice that plays; the other kinds do nothing while a voice
  // plays; otherwise `None` plays and `Active` plays when a draw in [0, 1] is below 0.3.
  void Play(engine::Ref<engine::AudioClip> audioClip, VoiceType voiceType);

  void Awake() override;
  void OnBattleStart();
  void OnWin();

 private:
  // A random own unit's voice pack clip picked by `pick`, played as a plain line.
  template <typename Pick>
  void PlayRandomUnitLine(const char* line, Pick pick);
};

}  // namespace Vestrel
