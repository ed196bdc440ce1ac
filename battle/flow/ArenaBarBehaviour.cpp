/*
 * Runs the arena's countdown and its pair of health bars, and settles the match when time runs
 * out. The countdown raises a static event at zero, which the bar subscribes to in Awake along
 * with the stage manager's start, win and lose events. Battle start launches a routine that
 * records both sides' starting health and then redraws the bars every frame as shares of it. The
 * time-out handler divides by those same starting sums, so they must be recorded before it runs.
 */
#include "battle/flow/ArenaBarBehaviour.h"

#include <charconv>

#include "battle/flow/StageManager.h"
#include "battle/framework/HPbarBehaviour.h"
#include "battle/framework/Party.h"
#include "client/state/MyInfo.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel {

engine::Event<> TimerViewPVP::TimeOut;

VESTREL_ENGINE_STATE(TimerViewPVP::TimeOut);

VESTREL_TYPE(TimerViewPVP) { type.Field("animator", &TimerViewPVP::animator); }

VESTREL_TYPE(ArenaBarBehaviour) {
  type.Field("party", &ArenaBarBehaviour::party);
  type.Field("myHPBar", &ArenaBarBehaviour::myHPBar);
  type.Field("opponentHPBar", &ArenaBarBehaviour::opponentHPBar);
  type.Field("myIDText", &ArenaBarBehaviour::myIDText);
  type.Field("opponentIDText", &ArenaBarBehaviour::opponentIDText);
  type.Field("myScoreText", &ArenaBarBehaviour::myScoreText);
  type.Field("opponentScoreText", &ArenaBarBehaviour::opponentScoreText);
  type.Field("myImage", &ArenaBarBehaviour::myImage);
  type.Field("opponentImage", &ArenaBarBehaviour::opponentImage);
}

// ---- the countdown

std::string TimerViewPVP::CountText(float seconds) {
  // to_chars writes the shortest text that reads back as the same float, so 9.0 shows as "9" and
  // 2.5 as "2.5".
  char buffer[32];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  if (written.ec != std::errc()) return "0";
  return std::string(buffer, written.ptr);
}

engine::Routine TimerViewPVP::Tick() {
  t = LIMIT;
  if (text) text->SetText(CountText(t));
  for (;;) {
    // Checked first after each wait, so a battle decided during the last count ends here and
    // raises no time-out.
    if (gameFinished) co_return;
    if (text) text->SetText(CountText(t));
    // From t = 1 the routine waits once, t becomes 0, and TIME_UP replaces the "0" in the same
    // pass, with no wait between.
    if (t <= 0) {
      if (animator) animator->SetTrigger("Count");
      if (text) text->SetText(TIME_UP);
      TimeOut.Invoke();
      co_return;
    }
    co_await ws;
    if (animator) animator->SetTrigger("Count");
    t -= 1;
  }
}

// ---- the bar

void ArenaBarBehaviour::Awake() {
  if (const auto& player = Client::MyInfo::Player) {
    if (myIDText) myIDText->SetText(player->MasterName.value_or(""));
    if (myScoreText) myScoreText->SetText(std::to_string(player->ArenaPoint));
  }
  StageManager::Win.Add(this, &ArenaBarBehaviour::OnGameFinished);
  StageManager::Lose.Add(this, &ArenaBarBehaviour::OnGameFinished);
  StageManager::BattleStart.Add(this, &ArenaBarBehaviour::OnBattleStart);
  TimerViewPVP::TimeOut.Add(this, &ArenaBarBehaviour::OnTimeOut);
}

void ArenaBarBehaviour::SetOpponentInfo(const std::string& name, uint32_t arenaPoint) {
  if (opponentIDText) opponentIDText->SetText(name);
  if (opponentScoreText) opponentScoreText->SetText(std::to_string(arenaPoint));
}

void ArenaBarBehaviour::OnBattleStart() { StartRoutine(BarRoutine()); }

engine::Routine ArenaBarBehaviour::BarRoutine() {
  // Every unit has registered with the roster one frame after the start.
  co_await engine::NextFrame{};
  Party* roster = party.Get();
  if (!roster) {
    engine::Log::Error("arena bar: no roster");
    co_return;
  }
  myRuntimeHPSum = roster->MyRuntimeHPSum();
  opponentRuntimeHPSum = roster->EnemyFieldHPSum();
  while (!gameFinished) {
    // Fetched again after every suspension, because the roster may have gone since the last frame.
    roster = party.Get();
    if (!roster) co_return;
    if (HPbarBehaviour* bar = myHPBar.Get())
      bar->SetToFixedValue(static_cast<float>(roster->MyFieldHPSum()) /
                           static_cast<float>(myRuntimeHPSum));
    if (HPbarBehaviour* bar = opponentHPBar.Get())
      bar->SetToFixedValue(static_cast<float>(roster->EnemyFieldHPSum()) /
                           static_cast<float>(opponentRuntimeHPSum));
    co_await engine::NextFrame{};
  }
}

// Compares the fraction of health left, not the amount: 300 of 400 (0.75) beats 500 of 1000 (0.5).
// Equal shares return false, so a tie at the time-out counts as a loss for the player.
bool ArenaBarBehaviour::OwnShareIsLarger(BattleNumber own, BattleNumber ownStart,
                                         BattleNumber opponent, BattleNumber opponentStart) {
  const float myShare = static_cast<float>(own) / static_cast<float>(ownStart);
  const float opponentShare = static_cast<float>(opponent) / static_cast<float>(opponentStart);
  // Every comparison with a NaN is false: such a share loses.
  return myShare > opponentShare;
}

void ArenaBarBehaviour::OnTimeOut() {
  Party* roster = party.Get();
  if (!roster) {
    engine::Log::Error("arena bar: no roster at the time-out; the battle is lost");
    StageManager::Lose.Invoke();
    return;
  }
  if (OwnShareIsLarger(roster->MyFieldHPSum(), myRuntimeHPSum, roster->EnemyFieldHPSum(),
                       opponentRuntimeHPSum))
    StageManager::Win.Invoke();
  else
    StageManager::Lose.Invoke();
}

}  // namespace Vestrel
