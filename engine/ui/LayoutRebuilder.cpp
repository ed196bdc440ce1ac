#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {
namespace {

bool Active(const Component* c) {
  auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <typename F>
float Largest(const RectTransform* rt, F&& get) {
  float best = -1;
  if (!rt || !rt->gameObject()) return 0;
  for (const auto& c : rt->gameObject()->components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (e && Active(c.get())) best = std::max(best, get(*e));
  }
  return std::max(best, 0.0f);
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (const auto& child : go->children()) Collect(child.get(), out);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
  return Largest(rt, [axis](const ILayoutElement& e) {
    return axis == 0 ? e.minWidth() : e.minHeight();
  });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
  float pref = Largest(rt, [axis](const ILayoutElement& e) {
    return axis == 0 ? e.preferredWidth() : e.preferredHeight();
  });
  return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
  return Largest(rt, [axis](const ILayoutElement& e) {
    return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
  });
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root || !root->gameObject()) return;
  std::vector<GameObject*> nodes;
  Collect(root->gameObject(), nodes);
  bool any = false;
  for (GameObject* go : nodes)
    for (const auto& c : go->components())
      if (dynamic_cast<ILayoutElement*>(c.get()) || dynamic_cast<ILayoutController*>(c.get()))
        any = true;
  if (!any) return;
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      for (const auto& c : (*it)->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Active(c.get())) continue;
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
      }
    }
    for (GameObject* go : nodes) {
      for (int selfFirst = 1; selfFirst >= 0; --selfFirst) {
        for (const auto& c : go->components()) {
          auto* ctl = dynamic_cast<ILayoutController*>(c.get());
          if (!ctl || !Active(c.get()) || ctl->controlsSelf() != (selfFirst == 1)) continue;
          if (axis == 0) ctl->SetLayoutHorizontal();
          else ctl->SetLayoutVertical();
        }
      }
    }
  }
}

}  // namespace engine
