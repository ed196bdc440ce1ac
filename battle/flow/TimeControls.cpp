/*
 * Lets toggles and small scene components change the engine's single time scale. The speed toggle
 * restores the stored speed, then writes each change to the engine, to MyTimeScale and to the
 * preferences, while the pause toggle only borrows the scale and gives it back. Both run a routine
 * that polls the ultimate flag and locks them while it is set. Since all of them write the same
 * global value, the last writer wins.
 */
#include "battle/flow/TimeControls.h"

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

VESTREL_TYPE(FasterToggleBehaviour) {
  type.Field("dataName", &FasterToggleBehaviour::dataName);
  type.Method("OnValueChanged", &FasterToggleBehaviour::OnValueChanged);
}

VESTREL_TYPE(PauseToggleBehaviour) {
  type.Field("pausePanel", &PauseToggleBehaviour::pausePanel);
  type.Method("OnValueChanged", &PauseToggleBehaviour::OnValueChanged);
}

VESTREL_TYPE(TimeScaleSetter) { type.Field("fasterToggle", &TimeScaleSetter::fasterToggle); }

VESTREL_TYPE(ForceTimeScaleToOne) {}

VESTREL_TYPE(SetTimeScale) { type.Method("Set", &SetTimeScale::Set); }

// ---- speed

void FasterToggleBehaviour::Start() {
  StageManager::Win.Add(this, &FasterToggleBehaviour::OnStageClear);
  fasterToggle = GetComponent<engine::Toggle>();
  // The listener ignores its argument and OnValueChanged reads the toggle itself, so a call by its
  // registered name acts the same way.
  if (fasterToggle)
    fasterToggle->onValueChanged().Add(engine::Ref<engine::Object>(this),
                                       [this](bool) { OnValueChanged(); });
  else
    engine::Log::Error(gameObject()->name() + ": no toggle for the battle speed");
  if (engine::Transform* image = transform()->Find("NormalSpeedImage"))
    onImage = image->GetComponent<engine::Image>();
  // Must run before the toggle is set below, which reads the restored scale. A returned value is
  // the stored speed that was rejected.
  if (std::optional<float> wrong = MyTimeScale::RestoreStoredSpeed(dataName)) {
    // A text of its own with the stored value, not a key of the error tables: the box shows it
    // as it is.
    const std::string message = "Time scale is wrong : " + MyTimeScale::Text(*wrong);
    AlertBoxCreator::CreateErrorAlertBox("", message);
  }
  // Set silently: a notification would run OnValueChanged and write the speed back to the
  // preferences at every start.
  if (fasterToggle) fasterToggle->SetIsOnWithoutNotify(engine::Time::timeScale() != 1.0f);
  StartRoutine(MonitorUltimateUsage());
}

void FasterToggleBehaviour::OnValueChanged() {
  if (!fasterToggle) return;
  const float speed = fasterToggle->isOn() ? 2.0f : 1.0f;
  engine::Time::SetTimeScale(speed);
  // Remembered apart from the engine's scale, which pauses and slow motion overwrite.
  MyTimeScale::battleSpeed = speed;
  engine::Preferences::Shared().SetFloat(dataName, speed);
}

// Changes the engine's scale alone; battleSpeed also keeps the chosen speed.
void FasterToggleBehaviour::OnStageClear() { engine::Time::SetTimeScale(1.0f); }

engine::Routine FasterToggleBehaviour::MonitorUltimateUsage() {
  for (;;) {
    // The two waits alternate, so each ultimate locks once and unlocks once. The references are
    // tested again after every wait because the objects may be gone by then.
    co_await engine::WaitUntil([] { return MaidButtonBehaviour::someoneIsUsingUltimate; });
    if (fasterToggle) fasterToggle->SetInteractable(false);
    if (onImage) onImage->SetColor(engine::Color::gray());
    co_await engine::WaitUntil([] { return !MaidButtonBehaviour::someoneIsUsingUltimate; });
    if (fasterToggle) fasterToggle->SetInteractable(true);
    if (onImage) onImage->SetColor(engine::Color::white());
  }
}

// ---- pause

void PauseToggleBehaviour::Start() {
  pauseToggle = GetComponent<engine::Toggle>();
  if (pauseToggle)
    pauseToggle->onValueChanged().Add(engine::Ref<engine::Object>(this),
                                      [this](bool) { OnValueChanged(); });
  else
    engine::Log::Error(gameObject()->name() + ": no toggle for the pause");
  StartRoutine(MonitorUltimateUsage());
}

void PauseToggleBehaviour::OnValueChanged() {
  if (!pauseToggle) return;
  if (pauseToggle->isOn()) {
    // Saved before the scale is set to 0, or the pause would restore 0. A battle at 2 goes to 0
    // and returns to 2.
    previousTimeScale = engine::Time::timeScale();
    BattlePause::pauseOn = true;
    engine::Time::SetTimeScale(0.0f);
    if (pausePanel) pausePanel->SetActive(true);
  } else {
    BattlePause::pauseOn = false;
    engine::Time::SetTimeScale(previousTimeScale);
  }
}

engine::Routine PauseToggleBehaviour::MonitorUltimateUsage() {
  for (;;) {
    co_await engine::WaitUntil([] { return MaidButtonBehaviour::someoneIsUsingUltimate; });
    if (pauseToggle) pauseToggle->SetInteractable(false);
    co_await engine::WaitUntil([] { return !MaidButtonBehaviour::someoneIsUsingUltimate; });
    if (pauseToggle) pauseToggle->SetInteractable(true);
  }
}

// Tests this toggle's own state, so a pauseOn set from elsewhere is not cleared by a toggle that
// is off.
void PauseToggleBehaviour::OnDestroy() {
  // A pause never outlives its scene.
  if (pauseToggle && pauseToggle->isOn()) BattlePause::pauseOn = false;
}

// ---- setters

void TimeScaleSetter::Awake() {
  // Reports a rejected value to the log only, where the speed toggle opens a box.
  if (std::optional<float> wrong = MyTimeScale::RestoreStoredSpeed(MyTimeScale::TIME_SCALE_KEY))
    engine::Log::Error("타임스케일이 잘 못 되었음 : " + MyTimeScale::Text(*wrong));
}

// The stored speed and battleSpeed stay as they are, so the player's choice survives a scene that
// runs at 1.
void ForceTimeScaleToOne::Start() { engine::Time::SetTimeScale(1.0f); }

// Passes the value straight on and stores nothing, so it suits passing effects rather than the
// player's chosen speed.
void SetTimeScale::Set(float timeScale) { engine::Time::SetTimeScale(timeScale); }

}  // namespace Vestrel
