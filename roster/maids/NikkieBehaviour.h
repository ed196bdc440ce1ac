#pragma once
// Nikkie: a duellist.
// - Passive: the FairFight aura on her own side.
// - Active (at once): her target becomes the enemy with the largest MATK (an aggro one first); it
//   gets a YouCannotRunAway and is roped in: 1 unit a frame toward her while its squared distance
//   is above 5 (every frame, also while game time stands still), the rope drawn meanwhile.
// - Ultimate: a duel of 4 + 0.4 × UL s of scaled time (not restarted by a second ultimate): hits
//   on her from anyone but her current target do 0 (the critical flag kept), and hits give her no
//   MP. `ultimatePre` plays when it is triggered. The rope shows for the duel too; whichever of
//   pull and duel ends first hides it.

#include <cstdint>
#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"

namespace Vestrel {

class Buff;

class NikkieBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(NikkieBehaviour, MaidBehaviour)
 public:
  static constexpr float PULL_STEP = 1.0f;
  static constexpr float PULL_STOP_SQR_DISTANCE = 5.0f;

  NikkieBehaviour();
  ~NikkieBehaviour() override;

  AudioClipRef ultimatePre;
  std::shared_ptr<Buff> fairFight;
  std::shared_ptr<Buff> youCannotRunAway;
  bool ultimateOn = false;
  int32_t backupHitMP = 0;
  engine::Ref<engine::LineRenderer> lineRenderer;
  float duelSeconds = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
  engine::Routine Pull();
  engine::Routine SetLineRendererPositions();
  engine::Routine Duel();

 private:
  bool Shielded(const UnitBehaviour* attacker) const;
  void ShowLine(bool shown);
  bool LineShown() const;
};

}  // namespace Vestrel
