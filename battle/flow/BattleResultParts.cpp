/*
 * Holds the star rule, the battle clock and the check on the again button, which the result
 * screens draw on. The clock runs as a routine from BattleStart and stops itself once Win or Lose
 * has set gameFinished; its count is what the star rule compares with the stage's limit.
 */
#include "battle/flow/BattleResultParts.h"

#include <cmath>

#include "battle/flow/PVEStageManager.h"
#include "battle/flow/StageManager.h"
#include "client/state/MyInfo.h"
#include "data/logics/Utility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

VESTREL_TYPE(TimerView) { type.Field("text", &TimerView::text); }

VESTREL_TYPE(DisableAgainButtonIfNotEnoughCP) {
  type.Field("button", &DisableAgainButtonIfNotEnoughCP::button);
  type.Field("pveStageManager", &DisableAgainButtonIfNotEnoughCP::pveStageManager);
}

// Ties earn the star: with 5 maids at the start and 5 at the end, and 180 seconds used of 180, the
// result is 3; with 4 maids left it is 2.
uint32_t StarCounter::GetStarCount(int32_t startMaidCount, int32_t endMaidCount, float stageTime,
                                   float elapsedTime) {
  uint32_t stars = 1;
  if (endMaidCount >= startMaidCount) ++stars;
  if (stageTime >= elapsedTime) ++stars;
  return stars;
}

// ---- the clock

void TimerView::Start() {
  if (!text) text = GetComponent<engine::Text>();
  if (text)
    text->SetText("");
  else
    engine::Log::Error(gameObject()->name() + ": the battle clock has no text");
  StageManager::Win.Add(this, &TimerView::OnGameFinished);
  StageManager::Lose.Add(this, &TimerView::OnGameFinished);
  StageManager::BattleStart.Add(this, &TimerView::OnBattleStart);
}

void TimerView::OnBattleStart() { StartRoutine(Tick()); }

void TimerView::OnGameFinished() { gameFinished = true; }

std::string TimerView::ClockText(float seconds) {
  // 125.9 is cut to 125 and shown as "2:05"; the added zero keeps the seconds two digits wide.
  const int64_t whole = static_cast<int64_t>(std::floor(seconds));
  const int64_t minutes = (whole / 60) % 60;
  const int64_t rest = whole % 60;
  std::string out = std::to_string(minutes) + ":";
  if (rest < 10) out += "0";
  return out + std::to_string(rest);
}

engine::Routine TimerView::Tick() {
  for (;;) {
    // The flag is read only after a full wait. If the battle ends while the text shows 0:42, t
    // still becomes 43 but the text stays at 0:42.
    if (gameFinished) co_return;
    if (text) text->SetText(ClockText(t));
    co_await ws;
    t += 1;
  }
}

// ---- the again button

bool DisableAgainButtonIfNotEnoughCP::Enough(int64_t commandPower, uint32_t required) {
  // With a price of 30 and a lost part of 3, 33 command power is enough and 32 is not. Signed
  // 64-bit values let the difference drop below zero instead of wrapping.
  return commandPower -
             static_cast<int64_t>(Common::Logics::Utility::GetCommandPowerOnLost(required)) >=
         static_cast<int64_t>(required);
}

void DisableAgainButtonIfNotEnoughCP::OnEnable() {
  PVEStageManager* manager = pveStageManager.Get();
  const StageDataModel* stage = manager ? manager->stageInfo() : nullptr;
  // Without a button, stage data or wallet the button keeps its state; this method only ever
  // disables it.
  if (!button || !stage || !Client::MyInfo::Wallet) return;
  if (!Enough(Client::MyInfo::Wallet->CommandPower, stage->requiredCommandPower))
    button->SetInteractable(false);
}

}  // namespace Vestrel
