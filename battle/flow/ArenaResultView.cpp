/*
 * Adds the arena's quest tags and point text to the base result steps, and keeps a countdown to
 * the weekly evaluation current. The countdown view works out d, h and m from the local time,
 * stores them in its fields and then has the label refresh its text, so the fields must be set
 * before the label is told.
 */
#include "battle/flow/ArenaResultView.h"

#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/LocalizeBehaviour.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(ArenaResultViewBehaviour) {
  type.Field("arenaPointText", &ArenaResultViewBehaviour::arenaPointText);
}

VESTREL_TYPE(ArenaEvaluationViewBehaviour) {
  type.Field("d", &ArenaEvaluationViewBehaviour::d);
  type.Field("h", &ArenaEvaluationViewBehaviour::h);
  type.Field("m", &ArenaEvaluationViewBehaviour::m);
  type.Field("localizeBehaviour", &ArenaEvaluationViewBehaviour::localizeBehaviour);
}

// ---- the result panel

void ArenaResultViewBehaviour::StartStep() {
  BattleResultViewManager::StartStep();
  // Shown only once the end reply has brought the change.
  if (arenaPointText) arenaPointText->gameObject()->SetActive(false);
}

void ArenaResultViewBehaviour::OnStageClear() {
  BattleResultViewManager::OnStageClear();
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"arenaWin"});
}

void ArenaResultViewBehaviour::OnGameOver() {
  BattleResultViewManager::OnGameOver();
  Client::QuestEventHandler::RaiseQuestProgress(*this, {"arenaLose"});
}

void ArenaResultViewBehaviour::OnBackButtonPressed() { ScreenTransition::Go(LOBBY_SCENE); }

void ArenaResultViewBehaviour::SetArenaPointText(const std::string& text) {
  if (!arenaPointText) return;
  arenaPointText->gameObject()->SetActive(true);
  arenaPointText->SetText(text);
}

// ---- the evaluation countdown

ArenaEvaluationViewBehaviour::Left ArenaEvaluationViewBehaviour::TimeLeft(
    const engine::DateTime& now) {
  const int day = static_cast<int>(now.DayOfWeek());  // Sunday 0 ... Saturday 6
  const int monday = static_cast<int>(engine::DayOfWeek::Monday);
  if (day == monday && now.Hour() < 5) return {};
  // (8 - day) % 7 counts the days to the next Monday: Sunday (0) gives 1, Tuesday (2) gives 6,
  // Saturday (6) gives 2. Monday itself would give 0, a midnight already past, so from 05:00 on it
  // takes 7. On Wednesday at 18:30 the result is 5 days ahead, and that midnight less the time now
  // leaves 4 days, 5 hours and 30 minutes.
  const int days = day == monday ? 7 : (8 - day) % 7;
  const engine::TimeSpan span = now.Date().AddDays(days) - now;
  return {span.Days(), span.Hours(), span.Minutes()};
}

void ArenaEvaluationViewBehaviour::Awake() {
  if (!localizeBehaviour) localizeBehaviour = GetComponent<LocalizeBehaviour>();
  // The label's text reads d, h and m of this view.
  if (LocalizeBehaviour* label = localizeBehaviour.Get(); label && !label->reference)
    label->reference = engine::Ref<engine::Component>(this);
  StartRoutine(RefreshRoutine());
}

void ArenaEvaluationViewBehaviour::Refresh() {
  const Left left = TimeLeft(Client::MyInfo::NowLocalTime());
  d = left.d;
  h = left.h;
  m = left.m;
  if (LocalizeBehaviour* text = localizeBehaviour.Get()) text->Refresh();
}

engine::Routine ArenaEvaluationViewBehaviour::RefreshRoutine() {
  Refresh();
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    // Tested after the wait, so the first refresh happens even on a disabled component. Awake is
    // what starts this routine; enabling the component again does not restart it.
    if (!enabled()) co_return;
    Refresh();
  }
}

}  // namespace Vestrel
