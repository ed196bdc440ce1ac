/*
 * Runs automatic layout over element trees and answers questions about an element's combined
 * sizes. RebuildAll reduces the registered controllers to the topmost elements that own one, and
 * hands each to Rebuild. Rebuild flattens the tree into a parents-first list, then for each axis
 * walks it backwards to compute sizes and forwards to apply them. Both the passes and
 * LayoutUtility find a component's layout interfaces through a per-class offset cache.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {
namespace {

// A component that is not a Behaviour has no enabled state, so it counts as active.
bool Active(const Component* c) {
  auto* b = FastCast<Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

// Where a component's class has its layout sides, found once per class: asking dynamic_cast
// for both sides of every component of every node, every frame, was most of the layout's time.
// A side of a class sits at a fixed offset from its Component part (no class here inherits
// virtually).
struct Sides {
  bool element = false, controller = false;
  std::ptrdiff_t elementAt = 0, controllerAt = 0;
};

// The returned reference stays valid while later classes are added, because unordered_map does not
// move its elements on a rehash. The map is per thread, so it needs no lock.
const Sides& SidesOf(Component* c) {
  // By the class's type_info object (a class may have more than one across libraries: each is
  // looked at once).
  thread_local std::unordered_map<const std::type_info*, Sides> known;
  auto [it, added] = known.try_emplace(&typeid(*c));
  if (added) {
    // Offsets are counted in bytes from the Component pointer, so ElementOf and ControllerOf must
    // add them to that same kind of pointer, not to one of a derived class.
    char* base = reinterpret_cast<char*>(c);
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
      it->second.element = true;
      it->second.elementAt = reinterpret_cast<char*>(e) - base;
    }
    if (auto* ctl = dynamic_cast<ILayoutController*>(c)) {
      it->second.controller = true;
      it->second.controllerAt = reinterpret_cast<char*>(ctl) - base;
    }
  }
  return it->second;
}

ILayoutElement* ElementOf(Component* c) {
  const Sides& sides = SidesOf(c);
  return sides.element
             ? reinterpret_cast<ILayoutElement*>(reinterpret_cast<char*>(c) + sides.elementAt)
             : nullptr;
}

ILayoutController* ControllerOf(Component* c) {
  const Sides& sides = SidesOf(c);
  return sides.controller
             ? reinterpret_cast<ILayoutController*>(reinterpret_cast<char*>(c) + sides.controllerAt)
             : nullptr;
}

template <typename F>
float Largest(const RectTransform* rt, F&& get) {
  // Starting at -1 lets "no opinion" values lose to real ones; the final max turns "nobody
  // answered" into 0.
  float best = -1;
  if (!rt || !rt->gameObject()) return 0;
  for (const auto& c : rt->gameObject()->components()) {
    const ILayoutElement* e = ElementOf(c.get());
    if (e && Active(c.get())) best = std::max(best, get(*e));
  }
  return std::max(best, 0.0f);
}

// Puts a parent before its children, the order both passes of Rebuild depend on. An inactive
// object is left out with its whole subtree.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (const auto& child : go->children()) Collect(child.get(), out);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
  return Largest(
      rt, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
  float pref = Largest(rt, [axis](const ILayoutElement& e) {
    return axis == 0 ? e.preferredWidth() : e.preferredHeight();
  });
  // A preferred 30 with a minimum of 50 gives 50, even when the two come from different
  // components.
  return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
  return Largest(rt, [axis](const ILayoutElement& e) {
    return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
  });
}

namespace {

std::vector<Behaviour*>& Controllers() {
  // Allocated and never deleted, so controllers destroyed during program exit can still
  // unregister.
  static std::vector<Behaviour*>* list = new std::vector<Behaviour*>();
  return *list;
}

}  // namespace

void LayoutRebuilder::RegisterController(Behaviour* controller) {
  auto& list = Controllers();
  // Registering twice keeps one entry, so a single unregister is enough.
  if (std::find(list.begin(), list.end(), controller) == list.end()) list.push_back(controller);
}

void LayoutRebuilder::UnregisterController(Behaviour* controller) {
  auto& list = Controllers();
  list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

void LayoutRebuilder::RebuildAll() {
  std::vector<Behaviour*> controllers = Controllers();
  if (controllers.empty()) return;
  // A set, because one object may hold several controllers but needs only one rebuild.
  std::unordered_set<const GameObject*> owners;
  for (Behaviour* b : controllers)
    if (b->isActiveAndEnabled()) owners.insert(b->gameObject());
  std::vector<RectTransform*> roots;
  for (const GameObject* go : owners) {
    bool topmost = true;
    // Looks at the whole chain of ancestors, not just the parent: a controller two levels up
    // already covers this one, with plain objects in between.
    for (const GameObject* p = go->parent(); p && topmost; p = p->parent())
      topmost = !owners.count(p);
    if (!topmost) continue;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) roots.push_back(rt);
  }
  // A stable order, so results never depend on hashing.
  std::sort(roots.begin(), roots.end(), [](const RectTransform* a, const RectTransform* b) {
    return a->creationOrder() < b->creationOrder();
  });
  for (RectTransform* rt : roots) Rebuild(rt);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root || !root->gameObject()) return;
  std::vector<GameObject*> nodes;
  Collect(root->gameObject(), nodes);
  // Each node's layout components, found once (every pass below asks them in component order;
  // whether one is active is asked when it is used): node n's are parts[first[n] .. first[n+1]).
  struct Part {
    // These raw pointers are kept through both axes, so layout callbacks must not destroy
    // components or objects of the tree being laid out.
    ILayoutElement* element;
    ILayoutController* controller;
    const Component* component;
  };
  std::vector<Part> parts;
  // With two parts on node 0, none on node 1 and one on node 2, this becomes 0, 2, 2, 3; the extra
  // last entry closes the final node's range.
  std::vector<size_t> first(nodes.size() + 1, 0);
  for (size_t n = 0; n < nodes.size(); ++n) {
    first[n] = parts.size();
    for (const auto& c : nodes[n]->components()) {
      const Sides& sides = SidesOf(c.get());
      if (!sides.element && !sides.controller) continue;
      parts.push_back({ElementOf(c.get()), ControllerOf(c.get()), c.get()});
    }
  }
  first[nodes.size()] = parts.size();
  if (parts.empty()) return;
  auto partsOf = [&](size_t n) {
    return std::span<const Part>(parts.data() + first[n], first[n + 1] - first[n]);
  };
  // Widths are fully set before any height is asked for, so a height may depend on the final
  // width.
  for (int axis = 0; axis < 2; ++axis) {
    // Walking the parents-first list backwards reaches children before their parent, so a group
    // can sum up sizes that are already fresh. The test decrements afterwards because an unsigned
    // n cannot go below 0.
    for (size_t n = nodes.size(); n-- > 0;) {
      for (const Part& part : partsOf(n)) {
        if (!part.element || !Active(part.component)) continue;
        if (axis == 0)
          part.element->CalculateLayoutInputHorizontal();
        else
          part.element->CalculateLayoutInputVertical();
      }
    }
    for (size_t n = 0; n < nodes.size(); ++n) {
      // Two rounds per node: controllers that size their own element go first, so a group on the
      // same object places its children inside the final size.
      for (int selfFirst = 1; selfFirst >= 0; --selfFirst) {
        for (const Part& part : partsOf(n)) {
          ILayoutController* ctl = part.controller;
          // Activity is asked again here, since an earlier callback may have switched a component
          // on or off.
          if (!ctl || !Active(part.component) || ctl->controlsSelf() != (selfFirst == 1)) continue;
          if (axis == 0)
            ctl->SetLayoutHorizontal();
          else
            ctl->SetLayoutVertical();
        }
      }
    }
  }
}

}  // namespace engine
