/*
 * Runs one maid's button during the battle: selection, HP and MP bars, the active skill's cooldown
 * curtain and the ultimate. Awake finds the child objects and assets and subscribes to the
 * battle's start and end; SetMaid subscribes to the maid's own events, and from then on the
 * handlers do the work. MP arriving through MPupdate fills the gauge, which shows the ultimate
 * button and starts a polling loop that enables or disables it; a press empties the gauge and
 * raises ultimateButtonPressed. The flags maidDead_ and gameEnd, once set, make later battle,
 * skill and ultimate events fall through.
 */
#include "battle/framework/MaidButtonBehaviour.h"

#include <cmath>
#include <optional>
#include <string>

#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MissingAssets.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

// Static, so shared by all maid buttons: a press on one sets it, and CanUseUltimate then refuses
// on every button until it is cleared again. This keeps two ultimates from being cast at once.
bool MaidButtonBehaviour::someoneIsUsingUltimate = false;

VESTREL_ENGINE_STATE(MaidButtonBehaviour::someoneIsUsingUltimate);

// Awake does not look up the two bars; it only reports them when they are absent, so both fields
// have to be filled in before it runs.
VESTREL_TYPE(MaidButtonBehaviour) {
  type.Field("mpBar", &MaidButtonBehaviour::mpBar);
  type.Field("hpBar", &MaidButtonBehaviour::hpBar);
  type.Method("OnClick", &MaidButtonBehaviour::OnClick);
  type.Method("UltimateButtonPressed", &MaidButtonBehaviour::UltimateButtonPressed);
}

namespace {

constexpr const char* SOUND_EFFECTS_GROUP = "Sound Effects";

// A missing bundle and a missing asset end the same way: a report and a null result, so set-up
// goes on and users of the asset have to cope with null.
template <typename T>
T* BundleAsset(engine::AssetBundle* bundle, const char* bundleName, const std::string& name) {
  if (bundle) {
    engine::Result<T*> found = bundle->LoadAsset<T>(name);
    if (found) return found.value();
  }
  MissingAssets::Report(std::string("maid button: no ") + name + " in the " + bundleName +
                        " bundle");
  return nullptr;
}

void SetControllerOf(engine::Animator& animator, const char* path) {
  engine::Result<engine::Ref<engine::AnimatorController>> controller =
      UnitAnimatorControllers::Find(path);
  if (controller)
    animator.SetController(controller.value().Get());
  else
    MissingAssets::Report("maid button: " + controller.errorMessage());
}

}  // namespace

// Returns null after reporting the path, so each caller in Awake skips just the step that needed
// that child.
engine::GameObject* MaidButtonBehaviour::Child(const char* path) {
  engine::Transform* found = transform()->Find(path);
  if (!found) {
    MissingAssets::Report(std::string("maid button: no child ") + path);
    return nullptr;
  }
  return found->gameObject();
}

void MaidButtonBehaviour::Awake() {
  // 1.
  Hide();
  // 2. The illustration and the ultimate button's animation.
  if (engine::GameObject* illust = Child("UltimateIllust")) {
    ultimateIllustAnimator = illust->GetComponent<engine::Animator>();
    if (engine::Animator* animator = ultimateIllustAnimator.Get()) {
      SetControllerOf(*animator, "AnimatorControllers/UltimateIllustController");
    }
  }
  // 3. The maid button: select or unselect.
  maidButton = GetComponent<engine::Button>();
  if (engine::Button* button = maidButton.Get()) {
    button->onClick().Add(this, &MaidButtonBehaviour::OnClick);
    button->SetInteractable(false);
  } else {
    MissingAssets::Report("maid button: no Button on " + gameObject()->name());
  }
  // 4.
  StageManager::BattleStart.Add(this, &MaidButtonBehaviour::OnBattleStart);
  StageManager::Win.Add(this, &MaidButtonBehaviour::OnGameEnd);
  StageManager::Lose.Add(this, &MaidButtonBehaviour::OnGameEnd);
  // 5. The ultimate button.
  if (engine::GameObject* button = Child("Button")) {
    ultimateButton = button;
    ultimateButtonButton = button->GetComponent<engine::Button>();
    if (engine::Button* clickable = ultimateButtonButton.Get())
      clickable->onClick().Add(this, &MaidButtonBehaviour::UltimateButtonPressed);
    else
      MissingAssets::Report("maid button: the ultimate button has no Button");
    // The animated object is the first child of the button's first child, found by position and
    // not by name; reordering these children changes which animator gets the controller. If either
    // level is empty the step is skipped without a report.
    const auto& children = button->children();
    if (!children.empty() && !children.front()->children().empty()) {
      engine::GameObject* inner = children.front()->children().front().get();
      if (engine::Animator* animator = inner->GetComponent<engine::Animator>()) {
        SetControllerOf(*animator, "AnimatorControllers/UltimateAnimation");
      }
    }
  }
  // 6.
  maidButtonDisconnected =
      BundleAsset<engine::GameObject>(LoadedData::uiBundle, "ui", "MaidButtonDisconnected");
  party = engine::FindObjectOfType<Party>();
  // 7. Frames.
  if (engine::GameObject* frame = Child("Frame")) {
    frameImage = frame->GetComponent<engine::Image>();
    // The sprite the frame starts with is kept as the normal one, because SetFrame overwrites it
    // on selection and death and OnUnselect needs it back.
    if (frameImage) normalFrame = frameImage->sprite();
  }
  deadFrame = BundleAsset<engine::Sprite>(LoadedData::imageBundle, "image", "DeadFrame");
  selectedFrame = BundleAsset<engine::Sprite>(LoadedData::imageBundle, "image", "SelectedFrame");
  if (engine::Transform* light =
          ultimateButton ? ultimateButton->transform()->Find("UltimateBackLight") : nullptr) {
    ultimateBackLightImage = light->gameObject()->GetComponent<engine::Image>();
    // Kept for the same reason as normalFrame: SetUltimateButton swaps this image between the
    // enabled and the disabled sprite.
    if (ultimateBackLightImage) ultimateFrame = ultimateBackLightImage->sprite();
  } else if (ultimateButton) {
    MissingAssets::Report("maid button: no child Button/UltimateBackLight");
  }
  ultimateDisabledFrame =
      BundleAsset<engine::Sprite>(LoadedData::imageBundle, "image", "UltimateFrameDisabled");
  // 8. The portrait reacts to touches only where it is drawn.
  if (engine::GameObject* illust = Child("Illust"))
    if (engine::Image* image = illust->GetComponent<engine::Image>())
      image->SetAlphaHitTestMinimumThreshold(0.1f);
  // 9. The skill curtain and the sounds.
  if (engine::GameObject* curtain = Child("Active/Cooldown"))
    activeSkillCurtain = curtain->GetComponent<engine::Image>();
  ultimateReady = BundleAsset<engine::AudioClip>(LoadedData::uiBundle, "ui", "ultimateReady");
  ultimateUsed = BundleAsset<engine::AudioClip>(LoadedData::uiBundle, "ui", "commonUltimateUse");
  maidDisconnected = BundleAsset<engine::AudioClip>(LoadedData::uiBundle, "ui", "maidDisconnected");
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  // Without a mixer or a matching group the source keeps its own output; with several matches the
  // first one is taken.
  if (engine::AudioMixer* mixer = LoadedData::audioMixer.Get()) {
    std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups(SOUND_EFFECTS_GROUP);
    if (!groups.empty()) source->outputAudioMixerGroup = groups.front();
  }
  audioSource = source;
  if (!mpBar) MissingAssets::Report("maid button: no MP bar on " + gameObject()->name());
  if (!hpBar) MissingAssets::Report("maid button: no HP bar on " + gameObject()->name());
  // 10.
  AutoPlayBehaviour::AutoOn.Add(this, &MaidButtonBehaviour::OnAutoOn);
  if (engine::GameObject* line = Child("UltimateIllust/UltimatePanel/Text"))
    ultimateMentText = line->GetComponent<engine::Text>();
}

// A null maid only clears the link. Handlers reach her through maid.Get() and check for null, so a
// button without a maid still shows itself but has a cooldown of 0 and cannot use an ultimate.
void MaidButtonBehaviour::SetMaid(MaidBehaviour* maidBehaviour) {
  maid = maidBehaviour;
  if (!maidBehaviour) return;
  maidBehaviour->Dead.Add(this, &MaidButtonBehaviour::OnMaidDies);
  maidBehaviour->Unselected.Add(this, &MaidButtonBehaviour::OnUnselect);
  maidBehaviour->ActiveSkillUsed.Add(this, &MaidButtonBehaviour::OnActiveSkillUsed);
  maidAnimator = maidBehaviour->animator;
}

// The loop also activates the ultimate button, which is itself a child, so it has to be hidden
// again afterwards; only a full gauge may show it (MPupdate).
void MaidButtonBehaviour::Show() {
  for (const auto& child : gameObject()->children())
    if (child->name() != "Auto") child->SetActive(true);
  if (engine::GameObject* button = ultimateButton.Get()) button->SetActive(false);
}

void MaidButtonBehaviour::Hide() {
  for (const auto& child : gameObject()->children()) child->SetActive(false);
}

void MaidButtonBehaviour::OnBattleStart() {
  if (maidDead_ || gameEnd) return;
  Show();
  if (engine::Button* button = maidButton.Get()) button->SetInteractable(true);
  MaidBehaviour* bound = maid.Get();
  const float first =
      bound && bound->character ? bound->character->activeSkillStartCooldownTime : 0;
  // The old timer is stopped first so that a repeated start, as through Nanip, leaves a single
  // countdown running; two would each raise ActiveSkillSet.
  if (cooldownTimer) StopRoutine(cooldownTimer);
  cooldownTimer = StartRoutine(CooldownTimer(first));
}

void MaidButtonBehaviour::Nanip() { OnBattleStart(); }

// Counts down frame by frame and raises the maid's ActiveSkillSet once at the end. With a cooldown
// of 4 s and 3 s left the curtain is filled to 0.75. A cooldown of 0 skips the counting branch, so
// nothing is divided by zero and the skill is set straight away.
engine::Routine MaidButtonBehaviour::CooldownTimer(float cooldownTime) {
  float remaining = cooldownTime;
  while (true) {
    if (remaining > 0) {
      remaining -= engine::Time::deltaTime();
      if (engine::Image* curtain = activeSkillCurtain.Get())
        curtain->SetFillAmount(remaining / cooldownTime);
      co_await engine::NextFrame{};
      continue;
    }
    if (MaidBehaviour* bound = maid.Get()) bound->ActiveSkillSet.Invoke();
    co_return;
  }
}

void MaidButtonBehaviour::OnActiveSkillUsed() {
  if (maidDead_ || gameEnd) return;
  MaidBehaviour* bound = maid.Get();
  const float cooldown = bound && bound->character ? bound->character->activeSkillCooldownTime : 0;
  if (cooldownTimer) StopRoutine(cooldownTimer);
  cooldownTimer = StartRoutine(CooldownTimer(cooldown));
}

// Gains go on reaching the bar while it is full, but mpBarFull lets only the gain that fills it
// show the button, raise mpBarFullEvent and start the polling loop. The flag has to be set before
// the loop starts, since the loop runs only while it is true.
void MaidButtonBehaviour::MPupdate(int32_t gainedMP) {
  if (maidDead_ || !mpBar) return;
  const bool full = mpBar->GainMP(gainedMP);
  if (!full || mpBarFull) return;
  mpBarFull = true;
  if (engine::GameObject* button = ultimateButton.Get()) button->SetActive(true);
  mpBarFullEvent.Invoke();
  StartRoutine(UpdateUltimateButton());
}

// The gauge is not checked directly: the button is active only after MPupdate found it full, so
// activeSelf stands for that. The animator check also refuses while the maid's ultimate clip is
// still playing, even if someoneIsUsingUltimate is already false.
bool MaidButtonBehaviour::CanUseUltimate() const {
  const engine::GameObject* button = ultimateButton.Get();
  if (!button || !button->activeSelf()) return false;
  if (someoneIsUsingUltimate || gameEnd) return false;
  const MaidBehaviour* bound = maid.Get();
  if (!bound || !bound->isAlive || bound->IsCrowdControlled()) return false;
  if (const engine::Animator* animator = maidAnimator.Get())
    if (animator->currentStateName() == "Ultimate") return false;
  return true;
}

// Tells what the button shows, that is the result of the loop's latest poll, while CanUseUltimate
// works out the answer afresh.
bool MaidButtonBehaviour::UltimateButtonReady() const {
  const engine::Button* button = ultimateButtonButton.Get();
  const engine::GameObject* shown = ultimateButton.Get();
  return shown && shown->activeInHierarchy() && button && button->interactable();
}

void MaidButtonBehaviour::SetUltimateButton(bool value) {
  if (engine::Button* button = ultimateButtonButton.Get()) button->SetInteractable(value);
  if (engine::Image* light = ultimateBackLightImage.Get())
    light->SetSprite(value ? ultimateFrame.Get() : ultimateDisabledFrame.Get());
}

// Polls because the conditions (crowd control, another maid's ultimate, the animator's state)
// change without telling this button. The first call sets the look unconditionally, since the
// button may still have the one from its last use; later calls touch it only on a change. Clearing
// mpBarFull, by a press or by death, ends the loop at its next wake-up.
engine::Routine MaidButtonBehaviour::UpdateUltimateButton() {
  bool canUse = CanUseUltimate();
  SetUltimateButton(canUse);
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(ultimateReady);
  while (mpBarFull) {
    const bool now = CanUseUltimate();
    if (now != canUse) {
      canUse = now;
      SetUltimateButton(canUse);
    }
    co_await chalna;
  }
}

void MaidButtonBehaviour::UltimateButtonPressed() {
  // Checked again here because the button's look is refreshed only once per wait, so it can still
  // be clickable just after the ultimate became impossible.
  if (!CanUseUltimate()) return;
  // 1. The gauge empties: MP above 100 is lost.
  mpBarFull = false;
  if (MPbarBehaviour* bar = mpBar.Get()) bar->Initialize();
  // 2. - 5.
  if (engine::GameObject* button = ultimateButton.Get()) button->SetActive(false);
  if (engine::Animator* illust = ultimateIllustAnimator.Get()) illust->Play("IllustPlay");
  // Set before the event below, so that the other buttons already refuse by the time the maid
  // reacts to the cast.
  someoneIsUsingUltimate = true;
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(ultimateUsed);
  // 6. The maid casts.
  ultimateButtonPressed.Invoke();
}

// A key without a term is shown as it is, so the line is never left with the previous text.
void MaidButtonBehaviour::ShowUltimateMent(const std::string& ultimateMentKey) {
  engine::Text* text = ultimateMentText.Get();
  if (!text) return;
  std::optional<std::string> term = Localizer::KeyToTerm(ultimateMentKey);
  text->SetText(term ? *term : ultimateMentKey);
}

// Values are compared with the last one received, not with what the bar is drawing at the moment.
// A fall from 0.8 to 0.5 runs the decrease and a shake of magnitude 0.3; an equal or higher value
// runs the increase without a shake.
void MaidButtonBehaviour::HPupdate(float endValue) {
  if (gameEnd) return;
  HPbarBehaviour* bar = hpBar.Get();
  if (endValue < currentHPbarValue) {
    if (bar) StartRoutine(bar->ShowDecrease(endValue));
    StartShake(currentHPbarValue - endValue);
  } else if (bar) {
    StartRoutine(bar->ShowIncrease(endValue));
  }
  currentHPbarValue = endValue;
}

// A new hit replaces the running shake, even a longer one. The rest position is read only when no
// shake is running; read in the middle of one, it would include the current offset and the button
// would drift a little with every overlapping hit.
void MaidButtonBehaviour::StartShake(float magnitude) {
  if (shaking_ && shake_) StopRoutine(shake_);
  if (!shaking_) restPosition_ = transform()->localPosition();
  shaking_ = true;
  shake_ = StartRoutine(Shake(magnitude));
}

engine::Routine MaidButtonBehaviour::Shake(float magnitude) {
  // The rest position is the one before the first of overlapping shakes (StartShake).
  if (!shaking_) restPosition_ = transform()->localPosition();
  shaking_ = true;
  const engine::Vector3 rest = restPosition_;
  float timer = 0;
  while (timer < magnitude) {
    engine::Vector3 at = rest;
    at.x = rest.x + magnitude * SHAKE_AMPLITUDE_PER_MAGNITUDE *
                        std::sin(engine::Time::time() * SHAKE_FREQUENCY);
    transform()->SetLocalPosition(at);
    co_await engine::NextFrame{};
    timer += engine::Time::deltaTime();
  }
  // The sine rarely stops at zero, so the exact rest position is put back before the flag allows a
  // new one to be read.
  transform()->SetLocalPosition(rest);
  shaking_ = false;
}

void MaidButtonBehaviour::SetFrame(engine::Sprite* sprite) {
  engine::Image* frame = frameImage.Get();
  if (!frame) return;
  frame->SetSprite(sprite);
  frame->SetNativeSize();
}

// Unselecting only asks the party; isSelected and the frame change in OnUnselect, when the maid
// raises Unselected. That way an unselection that starts elsewhere updates the button too.
void MaidButtonBehaviour::OnClick() {
  MaidBehaviour* bound = maid.Get();
  Party* roster = party.Get();
  if (isSelected) {
    if (roster) roster->MaidUnselected(bound);
    return;
  }
  isSelected = true;
  if (roster) roster->MaidSelected(bound);
  SetFrame(selectedFrame.Get());
}

void MaidButtonBehaviour::OnUnselect() {
  isSelected = false;
  SetFrame(normalFrame.Get());
}

void MaidButtonBehaviour::OnAutoOn() {
  if (!isSelected) return;
  if (Party* roster = party.Get()) roster->MaidUnselected(maid.Get());
}

// Setting maidDead_ first makes later MP gains, skill uses and battle starts do nothing. HPupdate
// does not look at it, so the last loss of HP still reaches the bar.
void MaidButtonBehaviour::OnMaidDies() {
  maidDead_ = true;
  if (cooldownTimer) StopRoutine(cooldownTimer);
  SetFrame(deadFrame.Get());
  // The field holds the loaded template until now and the overlay placed on this button
  // afterwards.
  if (engine::GameObject* overlay = maidButtonDisconnected.Get())
    maidButtonDisconnected = engine::Instantiate(*overlay, transform());
  if (engine::Button* button = maidButton.Get()) button->SetInteractable(false);
  isSelected = false;
  // Ends the UpdateUltimateButton loop, which would otherwise keep polling for a dead maid.
  mpBarFull = false;
  if (MPbarBehaviour* bar = mpBar.Get()) bar->Initialize();
  if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(maidDisconnected);
  if (engine::GameObject* button = ultimateButton.Get()) button->SetActive(false);
}

// Serves both victory and defeat. The ultimate button is not touched here: CanUseUltimate fails
// once gameEnd is set, and a running loop disables the button at its next poll.
void MaidButtonBehaviour::OnGameEnd() {
  gameEnd = true;
  if (engine::Button* button = maidButton.Get()) button->SetInteractable(false);
  if (cooldownTimer) StopRoutine(cooldownTimer);
  if (isSelected)
    if (Party* roster = party.Get()) roster->MaidUnselected(maid.Get());
}

}  // namespace Vestrel
