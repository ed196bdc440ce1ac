/*
 * Covers a scene change with an animation, a sound and a picture, and carries the picture into the
 * next scene. A request passes Begin, which claims isTransitioning and draws the card; Run then
 * plays the cover, waits and loads. The static members outlive each scene's component: the next
 * Awake reads the flag to learn how it was reached, clears it and puts cartoonSprite on its own
 * image, and Start plays the opening. A claimed change must therefore end in a scene that carries
 * this component.
 */
#include "client/scene/ScreenTransition.h"

#include "client/scene/AnimatorResources.h"
#include "client/ui/AudioVolumeSetter.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Vestrel {

engine::Ref<engine::Sprite> ScreenTransition::cartoonSprite;
engine::Ref<engine::AudioSource> ScreenTransition::audioSource;
bool ScreenTransition::isTransitioning = false;
std::string ScreenTransition::lastSceneName;
VESTREL_ENGINE_STATE(ScreenTransition::cartoonSprite, ScreenTransition::audioSource,
                     ScreenTransition::isTransitioning, ScreenTransition::lastSceneName);

namespace {

// The card shows only when there is one; without it the cover is the plain backdrop.
void ShowCard(engine::Image* image, engine::Sprite* card) {
  if (!image) return;
  image->SetSprite(card);
  image->gameObject()->SetActive(card != nullptr);
}

}  // namespace

ScreenTransition* ScreenTransition::Find() {
  engine::GameObject* holder = engine::GameObject::Find(OBJECT_NAME);
  return holder ? holder->GetComponent<ScreenTransition>() : nullptr;
}

void ScreenTransition::Go(const std::string& sceneName) {
  if (ScreenTransition* transition = Find()) {
    transition->LoadScene(sceneName);
  } else {
    // This path skips Begin and Run, so neither isTransitioning nor lastSceneName changes.
    engine::SceneManager::LoadScene(sceneName);
  }
}

void ScreenTransition::Awake() {
  engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
  // Read before it is cleared: true means a change was under way when this scene loaded, and
  // clearing it lets this scene accept requests.
  const bool arrivedByTransition = isTransitioning;
  isTransitioning = false;
  ShowCard(cartoonImage.Get(), cartoonSprite.Get());
  AnimatorResources::Attach(transitionAnimator.Get(), COVER_CONTROLLER);  // real time, as the wait
  // The scene opens on the cover the last one closed with (shown at once, uncovered from Start on,
  // when the animator runs); a plain load opens uncovered.
  openPending_ = arrivedByTransition;
  if (engine::Animator* animator = transitionAnimator.Get(); animator && openPending_) {
    if (auto* cover = animator->gameObject()->GetComponent<engine::CanvasGroup>())
      cover->SetAlpha(1);
  }
  // A source that is still held is kept, and its mixer group is then not looked at again.
  if (!audioSource) {
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    // A source set up without a mixer group plays through the sound-effects group, so that the
    // stored effects volume reaches it.
    engine::AudioSource* source = audioSource.Get();
    engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer();
    if (source && mixer && !source->outputAudioMixerGroup) {
      std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups(EFFECTS_GROUP);
      if (!groups.empty())
        source->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(groups.front());
    }
  }
}

void ScreenTransition::Start() {
  if (!openPending_) return;
  openPending_ = false;
  if (engine::Animator* animator = transitionAnimator.Get(); animator && animator->controller())
    animator->Play(OPEN_STATE);
}

// Both callers start Run only on true, so a refused request plays no sound, keeps the card and
// leaves lastSceneName alone.
bool ScreenTransition::Begin(const std::string& sceneName) {
  if (isTransitioning) return false;
  if (!engine::SceneManager::HasScene(sceneName)) {
    engine::Log::Error(engine::Str("ScreenTransition: there is no scene \"", sceneName, "\""));
    return false;
  }
  isTransitioning = true;
  DrawCard();
  return true;
}

void ScreenTransition::DrawCard() {
  engine::AssetBundle* bundle = LoadedData::cartoonBundle;
  if (!bundle) return;  // before the title's loading: the card stays
  // With CARTOON_COUNT at 7 the bounds are 1 and 8, the upper one excluded, so the names run from
  // cartoon1 to cartoon7.
  int n = engine::Random::Range(1, CARTOON_COUNT + 1);
  engine::Result<engine::Sprite*> card =
      bundle->LoadAsset<engine::Sprite>(engine::Str(CARTOON_PREFIX, n));
  // A failed load costs only the new picture: the previous card stays and the change goes on.
  if (!card) {
    engine::Log::Warning(
        engine::Str("ScreenTransition: no card ", CARTOON_PREFIX, n, ": ", card.errorMessage()));
    return;
  }
  // Stored as well as shown, because the next scene's Awake reads it for its own image.
  cartoonSprite = engine::Ref<engine::Sprite>(card.value());
  ShowCard(cartoonImage.Get(), card.value());
}

void ScreenTransition::LoadScene(const std::string& sceneName) {
  if (!Begin(sceneName)) return;
  StartRoutine(Run(sceneName, {}, true));
}

void ScreenTransition::LoadSceneWaitUntil(const std::string& sceneName,
                                          std::function<bool()> waitUntil) {
  if (!Begin(sceneName)) return;
  StartRoutine(Run(sceneName, std::move(waitUntil), false));
}

// Going back is itself a LoadScene and records the scene it leaves: after A to B, one call loads A
// and a second returns to B.
void ScreenTransition::BackToLastScene() { LoadScene(lastSceneName); }

// The name and the condition are taken by value because the routine outlives the call that started
// it; references could dangle after the first wait.
engine::Routine ScreenTransition::Run(std::string sceneName, std::function<bool()> waitUntil,
                                      bool remember) {
  if (engine::Animator* animator = transitionAnimator.Get()) animator->SetTrigger(START_TRIGGER);
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  // Recorded before the load, while the scene being left is still the active one.
  if (remember) lastSceneName = engine::SceneManager::activeSceneName();
  co_await engine::WaitForSecondsRealtime(transitionTime);
  // Tested only after the fixed wait, so a condition that already holds does not shorten the
  // cover. It must hold at some point, since the load, and with it the clearing of
  // isTransitioning, comes after it.
  if (waitUntil) co_await engine::WaitUntil(std::move(waitUntil));
  engine::SceneManager::LoadScene(sceneName);
}

VESTREL_TYPE(ScreenTransition) {
  type.Field("transitionAnimator", &ScreenTransition::transitionAnimator);
  type.Field("cartoonImage", &ScreenTransition::cartoonImage);
  type.Method("LoadScene", &ScreenTransition::LoadScene);
  type.Method("BackToLastScene", &ScreenTransition::BackToLastScene);
}

}  // namespace Vestrel
