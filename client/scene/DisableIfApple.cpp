/*
 * Compares the platform kind once, at creation, and has no path that switches the object back on.
 */
#include "client/scene/DisableIfApple.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace Vestrel {

void DisableIfApple::Awake() {
  if (engine::Platform::Kind() == engine::PlatformKind::IPhone) gameObject()->SetActive(false);
}

VESTREL_TYPE(DisableIfApple) {}

}  // namespace Vestrel
