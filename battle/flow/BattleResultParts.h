#pragma once
// The parts of a battle's result screen that every mode shares.
//
// StarCounter: the stars of a cleared stage: one for the clear, one when no own unit was lost, one
// when the clock did not pass the stage's time limit.
// TimerView (on the battle clock text): counts whole seconds of game time from BattleStart until
// Win or Lose and shows them as "m:ss" (minutes 0-59: an hour shows as 0:00). The running second
// still counts after the end, so the time star reads the clock of the verdict. `Tick` is virtual:
// the arena and obelisk clocks replace it.
// DisableAgainButtonIfNotEnoughCP: when the result panel is shown, the again button is made not
// usable when the command power left after another start's tenth is below the stage's price.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class PVEStageManager;

class StarCounter {
 public:
  static uint32_t GetStarCount(int32_t startMaidCount, int32_t endMaidCount, float stageTime,
                               float elapsedTime);
};

class TimerView : public engine::Behaviour {
  VESTREL_OBJECT(TimerView, engine::Behaviour)
 public:
  engine::Ref<engine::Text> text;
  float t = 0;
  bool gameFinished = false;

  void Start() override;
  void OnBattleStart();
  void OnGameFinished();
  float ElapsedTime() const { return t; }
  virtual engine::Routine Tick();

  // `seconds` as the clock shows it.
  static std::string ClockText(float seconds);

 protected:
  engine::WaitForSeconds ws{1.0f};
};

class DisableAgainButtonIfNotEnoughCP : public engine::Behaviour {
  VESTREL_OBJECT(DisableAgainButtonIfNotEnoughCP, engine::Behaviour)
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<PVEStageManager> pveStageManager;

  void OnEnable() override;
  // Whether `commandPower` pays for another start of a stage costing `required`.
  static bool Enough(int64_t commandPower, uint32_t required);
};

}  // namespace Vestrel
