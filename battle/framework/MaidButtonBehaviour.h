#pragma once
// MaidButtonBehaviour: a maid's button in the battle HUD (for enemy-side maids a hidden one, so
// that their MP, skill cooldown and ultimate work alike). It shows her HP and MP, counts down her
// active skill with a curtain over her portrait, shows the ultimate button while her MP gauge is
// full, starts her ultimate when that is pressed, and selects her for forced targets.
//
// Children looked up by name (a missing one is reported once and that piece skipped):
// "UltimateIllust" (animator, its "UltimatePanel/Text" the ultimate line), "Button" (the ultimate
// button; its "UltimateBackLight" image), "Frame", "Illust", "Active/Cooldown", "Auto" (left out of
// Show). Sprites "DeadFrame", "SelectedFrame", "UltimateFrameDisabled" from the image bundle; the
// overlay "MaidButtonDisconnected" and the clips "ultimateReady", "commonUltimateUse",
// "maidDisconnected" from the user-interface bundle.
//
// Time: the skill cooldown and the shake run on game time (an ultimate or a pause holds them); the
// ultimate button's state is polled every 0.01 s of real time while the gauge is full.
// `someoneIsUsingUltimate` is the one guard against two ultimates at once in the whole battle.
//
// Shakes: one at a time per button; a shake begun while another runs takes over from it, and the
// button always comes back to the rest position it had before the first of them.

#include <cstdint>

#include "battle/framework/HPbarBehaviour.h"
#include "battle/framework/MPbarBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class MaidBehaviour;
class Party;

class MaidButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MaidButtonBehaviour, engine::Behaviour)
 public:
  static constexpr float POLL_SECONDS = 0.01f;
  static constexpr float SHAKE_AMPLITUDE_PER_MAGNITUDE = 30.0f;
  static constexpr float SHAKE_FREQUENCY = 100.0f;

  static bool someoneIsUsingUltimate;

  engine::Event<> mpBarFullEvent;
  engine::Event<> ultimateButtonPressed;
  engine::Ref<engine::Animator> ultimateIllustAnimator;
  bool mpBarFull = false;
  engine::Ref<engine::GameObject> ultimateButton;
  engine::Ref<engine::Button> ultimateButtonButton;
  engine::Ref<engine::Button> maidButton;
  engine::Ref<MPbarBehaviour> mpBar;
  engine::Ref<HPbarBehaviour> hpBar;
  engine::Ref<engine::GameObject> maidButtonDisconnected;
  engine::Ref<engine::Image> ultimateBackLightImage;
  engine::Ref<engine::Image> frameImage;
  engine::Ref<engine::Sprite> deadFrame;
  engine::Ref<engine::Sprite> selectedFrame;
  engine::Ref<engine::Sprite> normalFrame;
  engine::Ref<engine::Sprite> ultimateFrame;
  engine::Ref<engine::Sprite> ultimateDisabledFrame;
  engine::Ref<Party> party;
  float currentHPbarValue = 1;
  engine::Ref<MaidBehaviour> maid;
  bool isSelected = false;
  engine::RoutineHandle cooldownTimer;
  engine::Ref<engine::Image> activeSkillCurtain;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> ultimateReady;
  engine::Ref<engine::AudioClip> ultimateUsed;
  engine::Ref<engine::AudioClip> maidDisconnected;
  bool gameEnd = false;
  engine::WaitForSecondsRealtime chalna{POLL_SECONDS};
  engine::Ref<engine::Animator> maidAnimator;
  engine::Ref<engine::Text> ultimateMentText;

  void Awake() override;

  void SetMaid(MaidBehaviour* maidBehaviour);
  void MPupdate(int32_t gainedMP);
  void HPupdate(float endValue);
  void ShowUltimateMent(const std::string& ultimateMentKey);
  void OnClick();
  void UltimateButtonPressed();
  bool CanUseUltimate() const;
  void SetUltimateButton(bool value);
  engine::Routine UpdateUltimateButton();
  engine::Routine CooldownTimer(float cooldownTime);
  engine::Routine Shake(float magnitude);
  void Show();
  void Hide();
  void OnBattleStart();
  void Nanip();
  void OnActiveSkillUsed();
  void OnUnselect();
  void OnMaidDies();
  void OnAutoOn();
  void OnGameEnd();

  // Whether the ultimate button is shown and can be pressed (auto-play presses only such).
  bool UltimateButtonReady() const;

 private:
  void StartShake(float magnitude);
  void SetFrame(engine::Sprite* sprite);
  engine::GameObject* Child(const char* path);

  engine::RoutineHandle shake_;
  bool shaking_ = false;
  engine::Vector3 restPosition_;
  bool maidDead_ = false;
};

}  // namespace Vestrel
