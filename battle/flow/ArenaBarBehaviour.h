#pragma once
// The arena's top bar and countdown.
//
// ArenaBarBehaviour: the names and arena points of both players and the two team HP bars. One
// frame after BattleStart it takes the own team's full HP and the opponent's HP at that moment
// (summons excluded); then, every frame until Win or Lose, each bar shows the side's HP now over
// that start value. At the countdown's end (TimerViewPVP::TimeOut) it decides: the own share
// above the opponent's wins, anything else (equal, or not a number as 0 / 0) loses. Shares are
// single-precision quotients of the sums.
//
// TimerViewPVP: the 60 s countdown of game time from BattleStart ("60", "59", ... "0", then
// "Time Up!" and TimeOut), stopped by Win or Lose; each second sets its animator's "Count".

#include <cstdint>
#include <string>

#include "battle/flow/BattleResultParts.h"
#include "data/BattleNumber.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class HPbarBehaviour;
class Party;

class TimerViewPVP : public TimerView {
  VESTREL_OBJECT(TimerViewPVP, TimerView)
 public:
  static constexpr float LIMIT = 60.0f;
  static constexpr const char* TIME_UP = "Time Up!";

  // Raised once the 60 s are over. Process-wide, never emptied.
  static engine::Event<> TimeOut;

  engine::Ref<engine::Animator> animator;

  engine::Routine Tick() override;
  // A count as the countdown shows it: the float's shortest decimal form ("60", "0").
  static std::string CountText(float seconds);
};

class ArenaBarBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ArenaBarBehaviour, engine::Behaviour)
 public:
  engine::Ref<Party> party;
  engine::Ref<HPbarBehaviour> myHPBar;
  engine::Ref<HPbarBehaviour> opponentHPBar;
  engine::Ref<engine::Text> myIDText;
  engine::Ref<engine::Text> opponentIDText;
  engine::Ref<engine::Text> myScoreText;
  engine::Ref<engine::Text> opponentScoreText;
  engine::Ref<engine::Image> myImage;
  engine::Ref<engine::Image> opponentImage;
  BattleNumber myRuntimeHPSum = 0;
  BattleNumber opponentRuntimeHPSum = 0;
  bool gameFinished = false;

  void Awake() override;
  void SetOpponentInfo(const std::string& name, uint32_t arenaPoint);
  void OnGameFinished() { gameFinished = true; }
  void OnBattleStart();
  void OnTimeOut();

  // own / ownStart > opponent / opponentStart, in single precision (a NaN share loses).
  static bool OwnShareIsLarger(BattleNumber own, BattleNumber ownStart, BattleNumber opponent,
                               BattleNumber opponentStart);

 private:
  engine::Routine BarRoutine();
};

}  // namespace Vestrel
