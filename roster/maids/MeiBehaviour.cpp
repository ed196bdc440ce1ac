/*
 * Connects an archer's battle events to a hawk that lives on a child object with its own
 * behaviour. Animation and ceremony callbacks on the maid apply the hit or place the zone first,
 * then pass a transform to the hawk, which jumps there and plays the matching state. The hawk
 * prepares itself in its own Awake and waits for the battle-start event, while the maid finds it
 * once in hers and keeps a reference that each use checks for null.
 */
#include "roster/maids/MeiBehaviour.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "roster/effects/Auras.h"
#include "roster/maids/MaidKit.h"
#include "roster/maids/RangedKit.h"

namespace Vestrel {

VESTREL_TYPE(HawkBehaviour) { type.Field("skillAudio", &HawkBehaviour::skillAudio); }
VESTREL_TYPE(MeiBehaviour) {
  type.Field("arrowRain", &MeiBehaviour::arrowRain);
  type.Field("ultimatePreAudio", &MeiBehaviour::ultimatePreAudio);
}

void HawkBehaviour::Awake() {
  engine::GameObject* self = gameObject();
  meshRenderer = self->GetComponentInChildren<engine::Renderer>(true);
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetEnabled(false);
  animator = self->GetComponent<engine::Animator>();
  // A controller already set on the animator is kept. The lookup by path runs just when there is
  // none, and a failed lookup is logged and leaves the hawk without one.
  if (engine::Animator* player = animator.Get(); player && !player->controller()) {
    engine::Result<engine::Ref<engine::AnimatorController>> found =
        UnitAnimatorControllers::Find(CONTROLLER);
    if (found)
      player->SetController(found.value().Get());
    else
      engine::Log::Error("hawk: " + found.errorMessage());
  }
  audioSource = self->GetComponent<engine::AudioSource>();
  // Adding a missing source here is what allows the next line to dereference it without a check.
  if (!audioSource) audioSource = self->AddComponent<engine::AudioSource>();
  RangedKit::RouteToSoundEffects(*audioSource);
  StageManager::BattleStart.Add(this, &HawkBehaviour::FightStarted);
}

void HawkBehaviour::Play(const char* state) {
  if (engine::Animator* player = animator.Get()) player->Play(state);
}

void HawkBehaviour::FightStarted() {
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetEnabled(true);
  Play("Fly");
}

// Moves the hawk onto the target before starting the attack, so the animation plays there. A null
// target leaves its position, state and sound unchanged.
void HawkBehaviour::SkillUsed(engine::Transform* targetTransform) {
  if (!targetTransform) return;
  transform()->SetPosition(targetTransform->position());
  Play("Attack");
  if (engine::Random::value() < 0.5f) {
    const float pitch = engine::Random::Range(0.9f, 1.1f);
    if (engine::AudioSource* source = audioSource.Get(); source && skillAudio) {
      source->pitch = pitch;
      source->PlayOneShot(skillAudio);
    }
  }
}

void HawkBehaviour::OnWinAndMeiSurvived(engine::Transform* meiTransform) {
  if (!meiTransform) return;
  transform()->SetPosition(meiTransform->position());
  Play("Birth");
}

MeiBehaviour::MeiBehaviour() = default;
MeiBehaviour::~MeiBehaviour() = default;

void MeiBehaviour::Awake() {
  MaidBehaviour::Awake();
  // A maid who is not ready or not alive stops here: no aura is registered, the hawk reference
  // stays empty and activeConst stays 0.
  if (!ready() || !isAlive) return;
  hawk = gameObject()->GetComponentInChildren<HawkBehaviour>(true);
  if (!hawk) engine::Log::Error("maid " + gameObject()->name() + ": no hawk among her children");
  hawkRecon = std::make_shared<HawkRecon>(engine::Ref<UnitBehaviour>(this));
  if (Party* roster = party.Get()) roster->RegisterBuff(faction, hawkRecon);
  activeConst = MaidKit::Constant(1.0f, 0.1f, ActiveLevel());
}

engine::Routine MeiBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

void MeiBehaviour::OnAnimationSkill() {
  // The target can be gone by the time the animation reaches this event. The hit and the dive are
  // then skipped, but the base step below still runs.
  if (HasTarget()) {
    UnitBehaviour* aimed = target.Get();
    // The first amount is physical and stays 0; the second is magic, although it scales with
    // attackPower. At active level 5 the factor is 1.5, so 33 attack power gives 49.5, truncated
    // to 49.
    aimed->Attacked(0, MaidKit::Amount(activeConst, fieldStat.attackPower), this, IsCritical());
    if (HawkBehaviour* bird = hawk.Get(); bird && aimed->gameObject())
      bird->SkillUsed(aimed->transform());
  }
  MaidBehaviour::OnAnimationSkill();
}

void MeiBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePreAudio);
}

void MeiBehaviour::OnAnimationUltimate() {
  MaidKit::PlaceZone(*this, arrowRain.Get(), MaidKit::TargetOrRemembered(*this), "arrow rain");
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine MeiBehaviour::WinCeremony() {
  // The base ceremony suspends this routine, and the maid may be destroyed meanwhile. The
  // reference is taken before the wait so that it can be tested afterwards, before any member is
  // touched.
  engine::Ref<MeiBehaviour> self(this);
  co_await MaidBehaviour::WinCeremony();
  if (!self) co_return;
  if (HawkBehaviour* bird = self->hawk.Get()) bird->OnWinAndMeiSurvived(self->transform());
}

}  // namespace Vestrel
