/*
 * Tracks the enabled renderers and supplies their sort keys, tint and visibility state. Enabling
 * puts a renderer in both the drawables and a list kept here, and its stored index makes removal
 * quick. While a frame is built MarkSeen raises seen_; DispatchVisibility then compares it with
 * visible_, notifies on a difference and lowers it for the next frame.
 */
#include "engine/render/Renderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/VisibilityListener.h"

namespace engine {

VESTREL_TYPE(Renderer) {
  type.Field("sortingLayerName", &Renderer::sortingLayerName_);
  type.Field("sortingOrder", &Renderer::sortingOrder_);
}

namespace {

std::vector<Renderer*>& EnabledRenderers() {
  static std::vector<Renderer*> list;
  return list;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  // A renderer destroyed while listed must leave the list, or the next dispatch would follow a
  // dangling pointer. From a destructor this runs the base OnDisable, not a subclass override.
  if (enabledIndex_ >= 0) OnDisable();
}

int Renderer::sortingLayerValue() const {
  unsigned version = SortingLayer::version();
  // Reflection may write the name directly (template loading), so the name is compared too.
  if (version != layerVersion_ || cachedLayerName_ != sortingLayerName_) {
    layerVersion_ = version;
    cachedLayerName_ = sortingLayerName_;
    layerValue_ = SortingLayer::GetLayerValueFromName(sortingLayerName_);
  }
  return layerValue_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  tint_ = block.GetColor(COLOR_PROPERTY, Color(1, 1, 1, 1));
  black_ = block.GetColor(BLACK_PROPERTY, Color(0, 0, 0, 1));
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
  block.SetColor(COLOR_PROPERTY, tint_);
  block.SetColor(BLACK_PROPERTY, black_);
}

void Renderer::OnEnable() {
  RegisterDrawable();
  // The index guard keeps a repeated enable from listing the renderer twice.
  if (enabledIndex_ < 0) {
    enabledIndex_ = static_cast<int32_t>(EnabledRenderers().size());
    EnabledRenderers().push_back(this);
  }
}

void Renderer::OnDisable() {
  UnregisterDrawable();
  // Clearing both flags means disabling sends no OnBecameInvisible; once enabled and drawn again,
  // the renderer reports OnBecameVisible anew.
  visible_ = seen_ = false;
  if (enabledIndex_ < 0) return;
  auto& list = EnabledRenderers();
  size_t i = static_cast<size_t>(enabledIndex_);
  // The last entry fills the gap: removing index 1 of 4 moves entry 3 there and updates its index.
  // List order is not kept.
  if (i + 1 != list.size()) {
    list[i] = list.back();
    list[i]->enabledIndex_ = enabledIndex_;
  }
  list.pop_back();
  enabledIndex_ = -1;
}

int Renderer::drawLayer() const { return gameObject() ? gameObject()->layer() : 0; }

Vector3 Renderer::sortPosition() const { return transform() ? transform()->position() : Vector3{}; }

void Renderer::DispatchVisibility() {
  struct Change {
    Ref<Renderer> renderer;
    bool visible;
  };
  std::vector<Change> changes;
  for (Renderer* r : EnabledRenderers()) {
    if (r->seen_ != r->visible_) changes.push_back({Ref<Renderer>(r), r->seen_});
    r->seen_ = false;
  }
  // Listeners may hide, destroy or create renderers: everything below goes through Refs.
  for (const Change& change : changes) {
    Renderer* r = change.renderer.Get();
    // An earlier listener may have disabled this renderer.
    if (!r || r->enabledIndex_ < 0) continue;
    // Set before the calls, so isVisible() already gives the new state inside a listener.
    r->visible_ = change.visible;
    GameObject* go = r->gameObject();
    // Collected first, because a listener may change the object's component list.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : go->components())
      if (dynamic_cast<VisibilityListener*>(c.get())) listeners.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners) {
      Component* c = ref.Get();
      if (!c) continue;
      // Disabled behaviours are skipped; listeners that are not Behaviours have no such state and
      // are called regardless.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
      auto* listener = dynamic_cast<VisibilityListener*>(c);
      if (change.visible)
        listener->OnBecameVisible();
      else
        listener->OnBecameInvisible();
    }
  }
}

}  // namespace engine
