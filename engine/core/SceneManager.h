#pragma once
// SceneManager: scenes by name. A scene source fills a new Scene with its root objects (built in
// code, or read from a scene file by a source that the asset layer installs).
//
// LoadScene is carried out at the end of the current frame: the active scene's objects are
// destroyed (the persistent ones are not), the new scene is built, then all of its objects run
// Awake and OnEnable before any of them runs Start (next frame, step 4), and sceneLoaded is raised.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Result.h"

namespace engine {

class GameObject;
class Scene;

class SceneManager {
 public:
  // Fills `scene` (already the active scene, so GameObject::Create puts objects into it).
  using Source = std::function<Result<void>(Scene& scene)>;
  // Used for names without a registered source (e.g. scene files); null to remove.
  using FallbackSource = std::function<Result<void>(std::string_view name, Scene& scene)>;

  static void RegisterScene(std::string name, Source source);
  // `exists` tells whether the fallback knows a name, so an unknown name never unloads a scene.
  static void SetFallbackSource(std::function<bool(std::string_view name)> exists,
                                FallbackSource source);
  static bool HasScene(std::string_view name);

  // Requests a load at the end of this frame; a later request in the same frame wins. An unknown
  // name logs an error and keeps the current scene.
  static void LoadScene(std::string name);
  // Loads at once (outside a frame: start-up and tests).
  static Result<void> LoadSceneNow(std::string name);

  static Scene* GetActiveScene();
  static Scene* GetPersistentScene();
  static std::string activeSceneName();
  // Raised after a loaded scene's Awake and OnEnable calls.
  static Event<Scene&>& sceneLoaded();

  // Calls `visit` on every root of the persistent scene, then of the active scene; stops when it
  // returns false.
  static void VisitLiveRoots(const std::function<bool(GameObject&)>& visit);
};

}  // namespace engine
