/*
 * Works out the combined alpha, interactability and ray blocking for an object by collecting the
 * enabled groups from it upwards and folding them from the top down.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"

namespace engine {

VESTREL_TYPE(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha_);
  type.Field("interactable", &CanvasGroup::interactable_);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

CanvasGroup::Effect CanvasGroup::Combine(const Effect& in) const {
  Effect e = ignoreParentGroups_ ? Effect() : in;
  // Clamped again because alpha_ is also bound as a field and so can be set without SetAlpha.
  // Nested groups at 0.5 and 0.5 give 0.25.
  e.alpha *= std::clamp(alpha_, 0.0f, 1.0f);
  e.interactable = e.interactable && interactable_;
  e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts_;
  return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
  // Collected from the object upwards, stopping at a group that ignores its parents, then
  // folded top-down.
  std::vector<const CanvasGroup*> groups;
  for (const GameObject* go = object; go; go = go->parent()) {
    bool stop = false;
    for (const auto& c : go->components()) {
      const CanvasGroup* g = FastCast<CanvasGroup>(c.get());
      if (!g || !g->enabled()) continue;
      groups.push_back(g);
      stop = stop || g->ignoreParentGroups_;
    }
    // Tested only after all components, so other groups on the same object are still collected.
    if (stop) break;
  }
  Effect e;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) e = (*it)->Combine(e);
  return e;
}

}  // namespace engine
