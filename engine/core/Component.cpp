/*
 * Numbers components in construction order, which RunStarts uses to break ties between equal
 * execution orders.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
uint64_t nextCreationOrder = 1;
}

Component::Component() : creationOrder_(nextCreationOrder++) {}
Component::~Component() = default;

// Null until a GameObject owns the component.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

VESTREL_TYPE(Component) {}

}  // namespace engine
