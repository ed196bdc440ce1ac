#pragma once
// MaidBehaviour: the battle unit of a maid, on the player's side or the enemy's (arena opponents,
// obelisk keepers, maids among a wave's enemies), and the base of every maid class of the roster.
//
// On top of the fighting unit she adds:
// - her set-up from the BattleInstantiationData on her object (level, skin, skill levels, chips),
//   with the log lines "MyUnitBirth <key>" or "EnemyUnitBirth <key>", "SetLevel <level>" and one
//   "Chip <id>" per chip, in this order (the log checker reads them so);
// - the chips applied to her full stat and to her own copy of the definition, one after another
//   in list order, so that percentage chips compound (ProcessChip);
// - the link to her maid button: HP shown on it, MP gained by landed attacks, by hits taken (true
//   damage always), by the skill ("Skill") and by ChargeMP; the button's ultimate press casts the
//   ultimate, which freezes game time until the ultimate clip's event OnAnimationUltimate;
// - selection, forced targets with their marker, the drag voice and pose before the battle, and
//   the victory run to her line-up place.
//
// Set-up order: the unit base's set-up makes the unit's own copy of the definition, so it runs
// first (it reads nothing the maid's steps change: the HP bar template is chosen before it); then
// the maid's steps run in their documented order, ending with her registration, her chip lines,
// the curtain and the start of her fight.
//
// Ultimate and game time: the cast saves the scale in force in MyTimeScale::unpausedTimeScale and
// sets the scale to 0; the end restores it. The watchdog (2 s of real time after the cast) acts
// only for its own cast, only when that cast has not ended or its end left the scale at 0, and
// never while the battle is paused: a pause or a dialogue begun after a normal end is left alone.
//
// Maid classes override the set-up (calling this one first), ActiveSkill, OnAnimationSkill and
// OnAnimationUltimate (doing their effect, then calling these), and some OnUltimateButtonPressed
// (calling this one), OnStageClear, WinCeremony and Attacked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/framework/AttackingUnitBehaviour.h"
#include "client/net/models/Chip.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace Vestrel {

class BattleInstantiationData;
class MaidButtonBehaviour;
class TargetViewManager;

class MaidBehaviour : public AttackingUnitBehaviour {
  VESTREL_OBJECT(MaidBehaviour, AttackingUnitBehaviour)
 public:
  static constexpr float WATCHDOG_SECONDS = 2.0f;
  static constexpr float WIN_RUN_SPEED_FACTOR = 1.5f;
  // Squared distance at which the victory run has arrived.
  static constexpr float ARRIVAL_SQR_DISTANCE = 0.1f;
  static constexpr const char* ULTIMATE_CURTAIN = "UltimateBlack";
  static constexpr const char* FIGURE_LAYER = "Characters";
  static constexpr const char* ULTIMATE_LAYER = "UI";

  MaidBehaviour();
  ~MaidBehaviour() override;

  engine::Event<> Selected;
  engine::Event<> Unselected;
  engine::Event<> Hang;
  engine::Event<> Put;
  engine::Ref<MaidButtonBehaviour> maidButton;
  bool arrivedToForcedDestination = false;
  std::unique_ptr<TargetViewManager> targetViewManager;
  engine::Ref<engine::SpriteRenderer> ultimateBlackCurtain;
  float speedBackup = 0;
  engine::WaitForSecondsRealtime twoSeconds{WATCHDOG_SECONDS};
  std::string ultimateMentTextOnly;
  engine::Ref<BattleInstantiationData> instantiationData;
  // The walk into range of a skill that walks first (maid classes); the ultimate stops it.
  engine::RoutineHandle MoveToSkillAttackPosition;

  uint32_t PassiveLevel() const { return passiveLevel_; }
  uint32_t ActiveLevel() const { return activeLevel_; }
  uint32_t UltimateLevel() const { return ultimateLevel_; }
  void SetPassiveLevel(uint32_t level) { passiveLevel_ = level; }
  void SetActiveLevel(uint32_t level) { activeLevel_ = level; }
  void SetUltimateLevel(uint32_t level) { ultimateLevel_ = level; }

  // Overridden operations.
  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void Healed(BattleNumber healedHP) override;
  void GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) override;
  bool CheckDeath() override;
  void OnAnimationDead() override;
  void OnTargetHit() override;
  void OnTargetFound() override {}

  // Added virtual operations, in slot order.
  virtual void OnAnimationSkill();
  virtual void OnUltimateButtonPressed();
  virtual void OnAnimationUltimate();
  virtual void OnStageClear();
  virtual engine::Routine WinCeremony();

  // Links maid and button (the stage manager calls it after spawning).
  void SetMaidButton(engine::GameObject* button);
  void ChargeMP(int32_t value);
  // The MP gauge's slider value (0 to 1); 0 without a button.
  float MpSliderValue() const;
  // A target the player chose; ignored while she is dead or game time stands still.
  virtual void ForcedTargeting(UnitBehaviour* forcedTarget);

  void OnSelected();
  void OnUnselected();
  void OnHang();
  void OnPut();
  void OnMpFull();
  void OnAnimationUltimateNotTriggered();
  engine::Routine CheckUltimateFinishedInTwoSeconds();
  engine::Routine RunToDestination(engine::Vector3 destination);

  void ProcessChips(const std::vector<Chip>& chips);
  // Applies one chip to runtimeStat and the own definition; false when it was skipped.
  bool ProcessChip(const Chip& chip);
  void RecordEquippedChips(const std::vector<Chip>& chips);
  void SetFaction();
  void SetSkin();

  // The per-cent part of a chip: the 64-bit product stat × value as a 32-bit float, × 0.01,
  // truncated toward zero (saturating).
  static BattleNumber ChipPercent(BattleNumber stat, BattleNumber value);

 protected:
  // The two halves of the ultimate's end, for a maid whose clip ends it in two events: the time
  // scale, look and watchdog state (1), then the fight or the pending skill, the fire effect and
  // the line "Ultimate" (2). OnAnimationUltimate runs both.
  void OnAnimationUltimateBase1();
  void OnAnimationUltimateBase2();

 private:
  void SendHPToButton();
  void GainMP(int32_t value);
  void EndUltimateLook();
  void CheckUltimateClip();

  uint32_t passiveLevel_ = 1;
  uint32_t activeLevel_ = 1;
  uint32_t ultimateLevel_ = 1;
  // Each cast gets a number; the watchdog acts only for the cast it was started for.
  uint64_t ultimateCast_ = 0;
  bool ultimateRunning_ = false;
  // The end of the latest cast left game time at 0 (a saved speed of 0).
  bool ultimateEndFroze_ = false;
  engine::ListenerId mpFullListener_ = 0;
  engine::ListenerId ultimateListener_ = 0;
  bool winListening_ = false;
};

}  // namespace Vestrel
