/*
 * Static access to the scenes and scene sources held by the current Engine. Registering,
 * requesting and loading go through Require, which asserts that an engine exists, while the scene
 * getters and VisitLiveRoots return null or do nothing without one. LoadScene merely stores a name
 * for later, whereas LoadSceneNow passes the load straight to the engine.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
Engine& Require() {
  Engine* engine = Engine::Current();
  VESTREL_ASSERT(engine != nullptr, "SceneManager needs a running engine");
  return *engine;
}
}  // namespace

// Registering a name again replaces its earlier source.
void SceneManager::RegisterScene(std::string name, Source source) {
  Require().sceneSources_[std::move(name)] = std::move(source);
}

void SceneManager::SetFallbackSource(std::function<bool(std::string_view)> exists,
                                     FallbackSource source) {
  Require().fallbackExists_ = std::move(exists);
  Require().fallbackSource_ = std::move(source);
}

bool SceneManager::HasScene(std::string_view name) {
  Engine& e = Require();
  // The fallback is asked only for unregistered names, and only when both of its functions are
  // set.
  return e.sceneSources_.count(std::string(name)) > 0 ||
         (e.fallbackSource_ && e.fallbackExists_ && e.fallbackExists_(name));
}

void SceneManager::LoadScene(std::string name) { Require().pendingScene_ = std::move(name); }

Result<void> SceneManager::LoadSceneNow(std::string name) { return Require().LoadSceneNow(name); }

Scene* SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  return e ? &e->activeScene() : nullptr;
}

Scene* SceneManager::GetPersistentScene() {
  Engine* e = Engine::Current();
  return e ? &e->persistentScene() : nullptr;
}

std::string SceneManager::activeSceneName() {
  Scene* s = GetActiveScene();
  return s ? s->name() : std::string();
}

Event<Scene&>& SceneManager::sceneLoaded() { return Require().sceneLoaded_; }

void SceneManager::VisitLiveRoots(const std::function<bool(GameObject&)>& visit) {
  Engine* e = Engine::Current();
  if (!e) return;
  for (Scene* scene : {&e->persistentScene(), &e->activeScene()}) {
    if (!scene->running()) continue;
    const auto& roots = scene->rootObjects();
    // Reads the size anew each turn, so roots that `visit` appends to this scene are visited too.
    for (size_t i = 0; i < roots.size(); ++i)
      if (!visit(*roots[i])) return;
  }
}

}  // namespace engine
