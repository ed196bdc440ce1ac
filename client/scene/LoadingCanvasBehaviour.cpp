/*
 * Keeps one overlay object's visibility in step with a static count of outstanding shows; each
 * change of the count goes through Apply.
 */
#include "client/scene/LoadingCanvasBehaviour.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vestrel {

engine::Ref<engine::GameObject> LoadingCanvasBehaviour::canvas;
int LoadingCanvasBehaviour::count = 0;
VESTREL_ENGINE_STATE(LoadingCanvasBehaviour::canvas, LoadingCanvasBehaviour::count);

void LoadingCanvasBehaviour::Awake() {
  engine::GameObject* manager = engine::GameObject::Find(OBJECT_NAME);
  // Find may return this very object, so only a different one marks this as the duplicate.
  // Returning before the statics are touched keeps the survivor's overlay and count.
  if (manager && manager != gameObject()) {
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
  engine::Transform* t = gameObject()->transform();
  canvas = t->childCount() > 0 ? engine::Ref<engine::GameObject>(t->GetChild(0)->gameObject())
                               : engine::Ref<engine::GameObject>();
  count = 0;
  Apply();
}

LoadingCanvasBehaviour* LoadingCanvasBehaviour::Find() {
  engine::GameObject* manager = engine::GameObject::Find(OBJECT_NAME);
  return manager ? manager->GetComponent<LoadingCanvasBehaviour>() : nullptr;
}

void LoadingCanvasBehaviour::ShowCanvas() {
  count += 1;
  Apply();
}

void LoadingCanvasBehaviour::HideCanvas() {
  count -= 1;
  // Without this floor a surplus hide would leave -1, and the next show would reach only 0 and
  // stay hidden.
  if (count < 0) count = 0;
  Apply();
}

void LoadingCanvasBehaviour::Apply() {
  if (engine::GameObject* overlay = canvas.Get()) overlay->SetActive(count > 0);
}

VESTREL_TYPE(LoadingCanvasBehaviour) {}

}  // namespace Vestrel
