#pragma once
// Engine: runs frames. Engine::Tick(realDeltaSeconds) always runs, in this order:
//    1 clocks                                  7 routines resume
//    2 network (FrameSystem::PollNetwork)      8 animation (FrameSystem::AdvanceAnimation)
//    3 input (FrameSystem::ProcessInput)       9 LateUpdate
//    4 Start of newly enabled behaviours      10 destroy flush (delayed destroys count down first)
//    5 fixed steps: FixedUpdate, then         11 render (FrameSystem::Render)
//      FrameSystem::FixedStep, per 0.02 s      then a requested scene load, then EndOfFrame
//    6 Update
// One engine exists at a time (Engine::Current()); it owns the active and persistent scenes, the
// routines and the lifecycle lists. The outermost engine also owns the process-wide state
// (EngineContext): it is torn down with it. Tests drive it through engine::testing::TestEngine.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class GameObject;
class Scene;

struct Clocks {
  float timeScale = 1;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  int64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, or null.
  static Engine* Current() { return current_; }

  void Tick(float realDeltaSeconds);

  // Systems are not owned; remove them before they are destroyed.
  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);

  Clocks& clocks() { return clocks_; }
  RoutineScheduler& routines() { return routines_; }
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistentScene_; }
  // The step of the frame being run (0 outside Tick).
  int currentStep() const { return step_; }

  // Destroy(object, delay): due at the first frame whose scaled time reaches now + delay.
  void ScheduleDestroy(Object& object, float delaySeconds);
  // Moves a root object and its subtree to another running scene (DontDestroyOnLoad).
  void MoveRootToScene(GameObject& root, Scene& scene);

 private:
  friend class Lifecycle;
  friend class SceneManager;
  friend class Behaviour;

  void RunStarts();
  template <typename F>
  void ForEachUpdating(F&& call);
  void CompactUpdateList();
  void FlushDestroys();
  void LoadPendingScene();
  Result<void> LoadSceneNow(const std::string& name);
  void TearDownScene(Scene& scene);

  static Engine* current_;
  Engine* previous_ = nullptr;

  Clocks clocks_;
  int step_ = 0;
  std::vector<FrameSystem*> systems_;
  RoutineScheduler routines_;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  std::unordered_map<std::string, SceneManager::Source> sceneSources_;
  SceneManager::FallbackSource fallbackSource_;
  std::function<bool(std::string_view)> fallbackExists_;
  std::optional<std::string> pendingScene_;
  Event<Scene&> sceneLoaded_;

  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Behaviour*> updateList_;  // started behaviours, in start order; null = removed
  bool updateListHasHoles_ = false;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> object;
    double dueTime;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace engine
