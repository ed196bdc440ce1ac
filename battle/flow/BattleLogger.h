#pragma once
// BattleLogger: the battle log's entry point and the scene component that records one battle.
//
// Every unit, buff, crowd control and area effect raises `logEvent` with its writer's instance id
// and the line's exact text; the logger of the running battle scene listens and records the line
// with its battle clock (two decimals, "0.00" before the fight starts). Raising it with no
// listener writes nothing and fails nothing. The first word of each line and its blank-separated
// numbers are read by the log checker shared with the server: writers keep their texts exactly as
// documented where they write them.
//
// The scene makes the logger before the stage manager spawns the squad, so that the squad's
// birth lines are recorded. The clock runs in scaled time from BattleStart to the first Win or
// Lose. At each Win or Lose the log gets its finish time and duration and is scored with the
// checker (BattleInspector; ObeliskInspector for obelisk battles) over the player's chips (and in
// the arena the opponent's, ArenaStageManager::battleOpponentChips); the
// log is written to "Logs/<file time>.txt" under the persistent data folder (again whenever an
// end call fails), then InspectResult becomes success (score below 50) or fail. A log file that
// cannot be written is reported; the verdict and the log stay as they are.

#include <cstdint>
#include <string>

#include "battle/flow/BattleLog.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class BattleLogger : public engine::Behaviour {
  VESTREL_OBJECT(BattleLogger, engine::Behaviour)
 public:
  using BattleLog = Common::Logics::Battle::BattleLog;
  using LogElement = Common::Logics::Battle::LogElement;

  enum class Result : int32_t { notYet = 0, success = 1, fail = 2 };
  enum class BattleType : int32_t { pve = 0, pvp = 1, obelisk = 2 };

  // The writer of lines that belong to no unit (an area effect's "Destroyed " line). No object
  // ever has this instance id.
  static constexpr int32_t aoeCode = 77777;
  static constexpr int VALID_BELOW = 50;
  static constexpr const char* LOG_FOLDER = "Logs";

  // (who, what). Process-wide: created once, never cleared; listeners bound to scene objects
  // are skipped once their object is gone.
  static engine::Event<int32_t, const std::string&> logEvent;

  // Raises logEvent.
  static void Log(int32_t who, const std::string& what) { logEvent.Invoke(who, what); }

  // A clock value as the log writes it: two decimals, a point, whatever the locale ("83.46").
  static std::string ClockText(float seconds);
  // The file time (100-nanosecond intervals since 1601-01-01 UTC) of now.
  static uint64_t FileTimeNow();

  Result InspectResult = Result::notYet;
  int32_t inspectNumber = 0;
  BattleLog battleLog;
  float elapsedTime = 0;
  bool battleOver = false;
  BattleType battleType = BattleType::pve;

  void Awake() override;
  void OnLogEvent(int32_t who, const std::string& what);
  void OnBattleStart();
  void OnWin();
  void OnLose();
  void Inpect();
  // Writes the log file; returns false (with an error line) when it cannot.
  bool SaveNotValidLog();
  // Renumbers the ids of the log: each writer id by its place among the distinct writers (in
  // order of first appearance), the negative ones in `who`, and every whole number inside a line
  // text that equals a listed id. Not used by the battle flow.
  void ShortenInstanceIds();
  static void PrintToConsole(const std::string& message);

  // The last file written, for the tests and the runner.
  std::string lastLogFile;

 private:
  engine::Routine ElapsedTimeChecker();
  void Finish();

  uint64_t lastFileTime_ = 0;
};

}  // namespace Vestrel
