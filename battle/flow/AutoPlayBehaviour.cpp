/*
 * Presses the maids' ultimate buttons for the player while auto-play is on. The start step
 * collects the buttons and starts two timers; BattleStart then starts a sweep that looks for ready
 * buttons and presses them one at a time. Sweep and timers talk through two flags: a press clears
 * them, each timer sets its own after GAP, and the sweep goes on once both are set. The arena and
 * obelisk versions add the opponent's buttons under the same gap. gameOver, set by Win or Lose,
 * ends the loops.
 */
#include "battle/flow/AutoPlayBehaviour.h"

#include <algorithm>
#include <cctype>

#include "battle/flow/StageManager.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

engine::Event<> AutoPlayBehaviour::AutoOn;

VESTREL_ENGINE_STATE(AutoPlayBehaviour::AutoOn);

VESTREL_TYPE(AutoPlayBehaviour) {
  type.Field("autoplayToggle", &AutoPlayBehaviour::autoplayToggle);
  type.Field("maidButtonPanel", &AutoPlayBehaviour::maidButtonPanel);
  type.Method("OnValueChange", &AutoPlayBehaviour::OnValueChange);
}

VESTREL_TYPE(PvpAutoPlayBehaviour) {
  type.Field("opponentMaidButtonPanel", &PvpAutoPlayBehaviour::opponentMaidButtonPanel);
}

VESTREL_TYPE(ObeliskAutoPlayBehaviour) {
  type.Field("opponentMaidButtonPanel", &ObeliskAutoPlayBehaviour::opponentMaidButtonPanel);
}

bool AutoPlayBehaviour::ParseStored(const std::string& text) {
  std::string lower = text;
  // Any mix of upper and lower case is accepted, so the stored "True" matches; other texts, such
  // as "1" or an empty one, mean off. The unsigned char matters because tolower is undefined for
  // negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true";
}

void AutoPlayBehaviour::Listen() {
  if (autoplayToggle)
    autoplayToggle->onValueChanged().Add(engine::Ref<engine::Object>(this),
                                         [this](bool value) { OnValueChange(value); });
  else
    engine::Log::Error(gameObject()->name() + ": no auto-play toggle");
  StageManager::BattleStart.Add(this, &AutoPlayBehaviour::OnBattleStart);
  StageManager::Win.Add(this, &AutoPlayBehaviour::OnBattleOver);
  StageManager::Lose.Add(this, &AutoPlayBehaviour::OnBattleOver);
}

void AutoPlayBehaviour::StartStep() {
  Listen();
  maidButtonBehaviours = ButtonsOf(maidButtonPanel.Get());
  if (maidButtonPanel)
    maidButtonPanelCanvasGroup = maidButtonPanel->GetComponent<engine::CanvasGroup>();
  if (autoplayToggle)
    autoplayToggle->SetIsOnWithoutNotify(
        ParseStored(engine::Preferences::Shared().GetString(AUTO_ON, "False")));
  StartTimers();
}

void AutoPlayBehaviour::StartTimers() {
  StartRoutine(RealTimer());
  StartRoutine(ScaledTimer());
}

void AutoPlayBehaviour::OnValueChange(bool value) {
  // AutoOn is raised only for switching on during a battle; the choice is stored in either case.
  if (battleStart && value) AutoOn.Invoke();
  engine::Preferences::Shared().SetString(AUTO_ON, value ? "True" : "False");
}

void AutoPlayBehaviour::OnBattleOver() { gameOver = true; }

void AutoPlayBehaviour::OnBattleStart() {
  battleStart = true;
  ultimateButtons = UltimateButtonsOf(maidButtonBehaviours);
  for (const engine::Ref<engine::GameObject>& mark : maidButtonAutos)
    if (mark) mark->SetActive(IsOn());
  StartRoutine(PressUltimateButtons());
}

std::vector<engine::Ref<MaidButtonBehaviour>> AutoPlayBehaviour::ButtonsOf(
    engine::GameObject* panel) {
  std::vector<engine::Ref<MaidButtonBehaviour>> buttons;
  if (!panel) return buttons;
  engine::Transform* parent = panel->transform();
  // Looks at direct children only. Their order in the panel becomes the order in which the sweeps
  // try them.
  for (int i = 0; i < parent->childCount(); ++i)
    if (auto* button = parent->GetChild(i)->GetComponent<MaidButtonBehaviour>())
      buttons.emplace_back(button);
  return buttons;
}

std::vector<engine::Ref<engine::Button>> AutoPlayBehaviour::UltimateButtonsOf(
    const std::vector<engine::Ref<MaidButtonBehaviour>>& buttons) {
  std::vector<engine::Ref<engine::Button>> result;
  for (const engine::Ref<MaidButtonBehaviour>& maidButton : buttons) {
    engine::Button* ultimate = nullptr;
    if (maidButton) {
      if (engine::Transform* child = maidButton->transform()->Find("Button"))
        ultimate = child->GetComponent<engine::Button>();
      if (!ultimate)
        engine::Log::Error("auto-play: " + maidButton->gameObject()->name() +
                           " has no ultimate button \"Button\"");
    }
    // Added even when null, so that index i here still belongs to maid button i. Ready treats a
    // null entry as not ready.
    result.emplace_back(ultimate);
  }
  return result;
}

bool AutoPlayBehaviour::Ready(engine::Button* button) {
  // A time scale of 0 means the game is paused, and nothing is pressed then.
  return button && button->gameObject()->activeInHierarchy() && button->IsInteractable() &&
         engine::Time::timeScale() != 0.0f;
}

int AutoPlayBehaviour::FirstReady(const std::vector<engine::Ref<engine::Button>>& buttons) {
  // The lowest index wins: if buttons 1 and 2 are ready and 0 is not, the result is 1. With none
  // ready it is -1, which callers must test before indexing.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Ready(buttons[i].Get())) return static_cast<int>(i);
  return -1;
}

engine::Routine AutoPlayBehaviour::PressAndWait(engine::Ref<engine::Button> button) {
  if (button) button->Click();
  // Clearing the flags sets both timers going. The wait lasts for the slower one: at double speed
  // game time passes GAP early and real time decides; at half speed the wait takes twice GAP in
  // real time.
  realTimePassed = false;
  scaledTimePassed = false;
  co_await engine::WaitUntil([this] { return realTimePassed && scaledTimePassed; });
}

engine::Routine AutoPlayBehaviour::RealTimer() {
  engine::WaitForSecondsRealtime wait(GAP);
  do {
    co_await engine::WaitUntil([this] { return !realTimePassed; });
    co_await wait;
    // Set before gameOver is tested, so that a press still waiting when the battle ends is
    // released.
    realTimePassed = true;
  } while (!gameOver);
}

engine::Routine AutoPlayBehaviour::ScaledTimer() {
  engine::WaitForSeconds wait(GAP);
  do {
    co_await engine::WaitUntil([this] { return !scaledTimePassed; });
    co_await wait;
    scaledTimePassed = true;
  } while (!gameOver);
}

engine::Routine AutoPlayBehaviour::PressUltimateButtons() {
  for (;;) {
    if (gameOver) co_return;
    if (IsOn()) {
      // By index: the sweep goes on after each gap without testing the toggle again.
      for (size_t i = 0; i < ultimateButtons.size(); ++i) {
        engine::Ref<engine::Button> button = ultimateButtons[i];
        if (Ready(button.Get())) co_await PressAndWait(button);
      }
    }
    // Gives up the frame even when nothing was pressed; without it the loop would spin forever
    // inside one frame.
    co_await engine::NextFrame{};
  }
}

// ---- arena

void PvpAutoPlayBehaviour::StartStep() {
  // Listening comes before SetIsOn(true) below, so a change of the toggle reaches OnValueChange
  // and is stored. The stored choice is not read here: the arena starts with auto-play on.
  Listen();
  maidButtonBehaviours = ButtonsOf(maidButtonPanel.Get());
  for (const engine::Ref<MaidButtonBehaviour>& button : maidButtonBehaviours)
    if (engine::Transform* mark = button->transform()->Find("Auto"))
      maidButtonAutos.emplace_back(mark->gameObject());
  if (maidButtonPanel)
    maidButtonPanelCanvasGroup = maidButtonPanel->GetComponent<engine::CanvasGroup>();
  if (autoplayToggle) autoplayToggle->SetIsOn(true);
  StartTimers();
}

engine::Routine PvpAutoPlayBehaviour::PressUltimateButtons() {
  // The opponent's buttons are collected a frame after the battle starts, not in the start step,
  // when that team has not been spawned yet.
  co_await engine::NextFrame{};
  opponentMaidButtonBehaviours = ButtonsOf(opponentMaidButtonPanel.Get());
  opponentUltimateButtons = UltimateButtonsOf(opponentMaidButtonBehaviours);
  for (;;) {
    if (gameOver) co_return;
    // The toggle governs both sides here: switched off, the opponent's ultimates stop as well.
    if (!IsOn()) {
      co_await engine::NextFrame{};
      continue;
    }
    // At most one press for each side per round, so the two teams take turns. Each search starts
    // again at index 0, so a maid early in the panel goes first whenever she is ready.
    if (int own = FirstReady(ultimateButtons); own >= 0)
      co_await PressAndWait(ultimateButtons[static_cast<size_t>(own)]);
    if (int other = FirstReady(opponentUltimateButtons); other >= 0)
      co_await PressAndWait(opponentUltimateButtons[static_cast<size_t>(other)]);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
}

// ---- obelisk

engine::Routine ObeliskAutoPlayBehaviour::PressUltimateButtons() {
  co_await engine::NextFrame{};
  opponentMaidButtonBehaviours = ButtonsOf(opponentMaidButtonPanel.Get());
  engine::Log::Debug("obelisk auto-play: " + std::to_string(opponentMaidButtonBehaviours.size()) +
                     " enemy maid buttons");
  opponentUltimateButtons = UltimateButtonsOf(opponentMaidButtonBehaviours);
  for (;;) {
    if (gameOver) co_return;
    if (IsOn()) {
      if (int own = FirstReady(ultimateButtons); own >= 0)
        co_await PressAndWait(ultimateButtons[static_cast<size_t>(own)]);
      co_await engine::NextFrame{};
    }
    // Outside the toggle's test: the enemy keeps using its ultimates when the player has switched
    // auto-play off. Its presses still share the gap with the player's.
    if (int other = FirstReady(opponentUltimateButtons); other >= 0)
      co_await PressAndWait(opponentUltimateButtons[static_cast<size_t>(other)]);
    co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
