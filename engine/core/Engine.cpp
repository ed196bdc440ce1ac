#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine() {
  previous_ = current_;
  current_ = this;
  activeScene_ = std::make_unique<Scene>("");
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
}

Engine::~Engine() {
  // Scenes go first, so their objects' destruction hooks still see a running engine.
  TearDownScene(*activeScene_);
  TearDownScene(*persistentScene_);
  FlushDestroys();
  // The outermost engine owns the process-wide state: it goes with it.
  if (!previous_) EngineContext::TearDown();
  current_ = previous_;
}

void Engine::AddSystem(FrameSystem* system) {
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
    systems_.push_back(system);
}

void Engine::RemoveSystem(FrameSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

template <typename F>
void Engine::ForEachUpdating(F&& call) {
  // Only step 4 adds to the list and only the destroy flush removes from it, so indices are
  // stable while a step walks it.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Behaviour* b = updateList_[i];
    if (b && b->activeAndEnabled_ && !b->pendingDestroy()) call(*b);
  }
}

void Engine::Tick(float realDeltaSeconds) {
  // 1. clocks
  step_ = 1;
  Clocks& c = clocks_;
  float real = std::max(realDeltaSeconds, 0.0f);
  c.unscaledDeltaTime = std::min(real, c.maximumDeltaTime);
  c.deltaTime = c.unscaledDeltaTime * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += c.unscaledDeltaTime;
  c.realtime += real;
  ++c.frameCount;

  // 2. network, 3. input
  step_ = 2;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollNetwork();
  step_ = 3;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ProcessInput();

  // 4. Start
  step_ = 4;
  RunStarts();

  // 5. fixed steps
  step_ = 5;
  c.fixedAccumulator += c.deltaTime;
  while (c.fixedAccumulator + CLOCK_SLACK >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
    c.fixedAccumulator -= c.fixedDeltaTime;
    c.inFixedStep = true;
    ForEachUpdating([](Behaviour& b) { b.FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
    c.inFixedStep = false;
  }
  if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;

  // 6. Update
  step_ = 6;
  ForEachUpdating([](Behaviour& b) { b.Update(); });

  // 7. routines
  step_ = 7;
  routines_.ResumeReady();

  // 8. animation
  step_ = 8;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AdvanceAnimation();

  // 9. LateUpdate
  step_ = 9;
  ForEachUpdating([](Behaviour& b) { b.LateUpdate(); });

  // 10. destroy flush
  step_ = 10;
  FlushDestroys();

  // 11. render
  step_ = 11;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

  if (pendingScene_) LoadPendingScene();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
  CompactUpdateList();
  step_ = 0;
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<Ref<Behaviour>> queue;
  queue.swap(startQueue_);
  std::vector<Behaviour*> due;
  due.reserve(queue.size());
  for (const Ref<Behaviour>& ref : queue)
    if (Behaviour* b = ref.Get()) {
      b->startQueued_ = false;
      due.push_back(b);
    }
  std::stable_sort(due.begin(), due.end(), [](const Behaviour* a, const Behaviour* b) {
    int pa = a->GetType().executionOrder();
    int pb = b->GetType().executionOrder();
    if (pa != pb) return pa < pb;
    return a->creationOrder() < b->creationOrder();
  });
  // Nothing is freed during this step, so the pointers stay valid; a behaviour disabled by an
  // earlier Start waits until it is enabled again.
  for (Behaviour* b : due) {
    if (b->started_ || !b->activeAndEnabled_ || b->pendingDestroy()) continue;
    b->started_ = true;
    b->updateIndex_ = static_cast<int32_t>(updateList_.size());
    updateList_.push_back(b);
    b->Start();
  }
}

void Engine::CompactUpdateList() {
  if (!updateListHasHoles_) return;
  updateListHasHoles_ = false;
  std::erase(updateList_, nullptr);
  for (size_t i = 0; i < updateList_.size(); ++i)
    updateList_[i]->updateIndex_ = static_cast<int32_t>(i);
}

void Engine::ScheduleDestroy(Object& object, float delaySeconds) {
  delayedDestroys_.push_back({Ref<Object>(&object), clocks_.time + delaySeconds});
}

void Engine::FlushDestroys() {
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (!d.object) return true;
      if (clocks_.time + CLOCK_SLACK < d.dueTime) return false;
      due.push_back(d);
      return true;
    });
    for (const DelayedDestroy& d : due)
      if (Object* o = d.object.Get()) Lifecycle::MarkDestroy(*o);
  }
  // Destruction hooks may destroy more objects; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (const Ref<Object>& ref : batch)
      if (Object* o = ref.Get()) Lifecycle::DestroyNow(*o);
  }
}

void Engine::MoveRootToScene(GameObject& root, Scene& scene) {
  Scene* from = root.scene_;
  auto& roots = from->roots_;
  auto it = std::find_if(roots.begin(), roots.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &root; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> moved = std::move(*it);
  roots.erase(it);
  Lifecycle::SetSceneRecursive(root, &scene, false);
  scene.roots_.push_back(std::move(moved));
  Lifecycle::RefreshActivation(root);
}

void Engine::TearDownScene(Scene& scene) {
  scene.tearingDown_ = true;
  // Objects created by destruction hooks in this scene land in its root list while it is being
  // torn down; they never run a hook and go with it in the next pass.
  while (!scene.roots_.empty()) {
    std::vector<GameObject*> roots;
    for (auto& r : scene.roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
      if (r->scene_ == &scene) Lifecycle::RunTeardownHooks(*r);
    std::vector<std::unique_ptr<GameObject>> doomed;
    doomed.swap(scene.roots_);
    doomed.clear();
  }
  scene.tearingDown_ = false;
}

void Engine::LoadPendingScene() {
  std::string name = std::move(*pendingScene_);
  pendingScene_.reset();
  Result<void> loaded = LoadSceneNow(name);
  if (!loaded) Log::Error(loaded.errorMessage());
}

Result<void> Engine::LoadSceneNow(const std::string& name) {
  auto it = sceneSources_.find(name);
  bool known =
      it != sceneSources_.end() || (fallbackSource_ && fallbackExists_ && fallbackExists_(name));
  if (!known) return Fail(Str("LoadScene: no scene named \"", name, "\""));

  TearDownScene(*activeScene_);
  FlushDestroys();
  // A scene's fixed steps fall on the same frames of it whatever ran before: the part of a step
  // the last scene left in the accumulator is dropped (a battle replays alike from its seed).
  clocks_.fixedAccumulator = 0;
  activeScene_ = std::make_unique<Scene>(name);
  Scene& scene = *activeScene_;
  scene.loading_ = true;
  Result<void> built = it != sceneSources_.end() ? it->second(scene) : fallbackSource_(name, scene);
  scene.loading_ = false;
  // Every Awake and OnEnable of the new scene runs before any of its Start calls (next step 4).
  for (size_t i = 0; i < scene.roots_.size(); ++i) Lifecycle::RefreshActivation(*scene.roots_[i]);
  sceneLoaded_.Invoke(scene);
  if (!built) return Fail(Str("LoadScene \"", name, "\": ", built.errorMessage()));
  return Ok();
}

}  // namespace engine
