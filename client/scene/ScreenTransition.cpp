#include "client/scene/ScreenTransition.h"

#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"

namespace Vestrel {

engine::Ref<engine::Sprite> ScreenTransition::cartoonSprite;
engine::Ref<engine::AudioSource> ScreenTransition::audioSource;
bool ScreenTransition::isTransitioning = false;
std::string ScreenTransition::lastSceneName;
VESTREL_ENGINE_STATE(ScreenTransition::cartoonSprite, ScreenTransition::audioSource,
                     ScreenTransition::isTransitioning, ScreenTransition::lastSceneName);

ScreenTransition* ScreenTransition::Find() {
  engine::GameObject* holder = engine::GameObject::Find(OBJECT_NAME);
  return holder ? holder->GetComponent<ScreenTransition>() : nullptr;
}

void ScreenTransition::Go(const std::string& sceneName) {
  if (ScreenTransition* transition = Find()) {
    transition->LoadScene(sceneName);
  } else {
    engine::SceneManager::LoadScene(sceneName);
  }
}

void ScreenTransition::Awake() {
  engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
  isTransitioning = false;
  if (engine::Image* image = cartoonImage.Get(); image && cartoonSprite)
    image->SetSprite(cartoonSprite.Get());
  if (!audioSource) audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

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
  int n = engine::Random::Range(1, CARTOON_COUNT + 1);
  engine::Result<engine::Sprite*> card =
      bundle->LoadAsset<engine::Sprite>(engine::Str(CARTOON_PREFIX, n));
  if (!card) {
    engine::Log::Warning(
        engine::Str("ScreenTransition: no card ", CARTOON_PREFIX, n, ": ", card.errorMessage()));
    return;
  }
  cartoonSprite = engine::Ref<engine::Sprite>(card.value());
  if (engine::Image* image = cartoonImage.Get()) image->SetSprite(card.value());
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

void ScreenTransition::BackToLastScene() { LoadScene(lastSceneName); }

engine::Routine ScreenTransition::Run(std::string sceneName, std::function<bool()> waitUntil,
                                      bool remember) {
  if (engine::Animator* animator = transitionAnimator.Get()) animator->SetTrigger(START_TRIGGER);
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  if (remember) lastSceneName = engine::SceneManager::activeSceneName();
  co_await engine::WaitForSecondsRealtime(transitionTime);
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
