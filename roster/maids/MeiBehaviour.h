#pragma once
// Mei, an archer, and her hawk.
// - MeiBehaviour: passive, the HawkRecon aura on her own side (the range of its ranged units);
//   active (no clip): with a living target a magic hit of trunc((1 + 0.1 × AL) × ATK) with her
//   critical roll, and the hawk dives onto it; without one nothing but the skill's base step.
//   Ultimate: the arrow rain zone on her target (else the remembered position); `ultimatePreAudio`
//   when it is pressed. After a victory she survives the hawk lands on her.
// - HawkBehaviour: a child object of her template (so every Mei, on either side, has her own):
//   hidden until the battle starts, then flying ("Fly"); "Attack" at each target of her skill,
//   crying on about half of them (a random pitch of 0.9 to 1.1); "Birth" on Mei after a win.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace Vestrel {

class HawkRecon;

class HawkBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(HawkBehaviour, engine::Behaviour)
 public:
  static constexpr const char* CONTROLLER = "AnimatorControllers/Hawk";

  engine::Ref<engine::Renderer> meshRenderer;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> audioSource;
  AudioClipRef skillAudio;

  void Awake() override;
  void FightStarted();
  void SkillUsed(engine::Transform* targetTransform);
  void OnWinAndMeiSurvived(engine::Transform* meiTransform);

 private:
  void Play(const char* state);
};

class MeiBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(MeiBehaviour, MaidBehaviour)
 public:
  engine::Ref<HawkBehaviour> hawk;
  TemplateRef arrowRain;
  AudioClipRef ultimatePreAudio;
  std::shared_ptr<HawkRecon> hawkRecon;
  float activeConst = 0;

  MeiBehaviour();
  ~MeiBehaviour() override;
  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
  engine::Routine WinCeremony() override;
};

}  // namespace Vestrel
