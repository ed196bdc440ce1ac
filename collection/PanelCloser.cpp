/*
 * Closes the very object that carries the component, so it belongs on the panel's root, not its
 * button.
 */
#include "collection/PanelCloser.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void PanelCloser::Close() {
  if (destroy)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

VESTREL_TYPE(PanelCloser) {
  type.Field("destroy", &PanelCloser::destroy);
  type.Method("Close", &PanelCloser::Close);
}

}  // namespace Vestrel
