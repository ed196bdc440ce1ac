/*
 * Polls the number of children so that a derived layout only has to supply OnReset. That may run
 * on many frames in a row, so repeating it should give the same result.
 */
#include "client/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vestrel {

void LayoutGroup::Update() {
  if (transform()->childCount() != childCount) OnReset();
}

VESTREL_TYPE(LayoutGroup) {
  type.Field("childCount", &LayoutGroup::childCount);
  type.Field("paddingLeft", &LayoutGroup::paddingLeft);
  type.Field("paddingRight", &LayoutGroup::paddingRight);
  type.Field("paddingTop", &LayoutGroup::paddingTop);
  type.Field("paddingBottom", &LayoutGroup::paddingBottom);
  type.Field("spacing", &LayoutGroup::spacing);
}

}  // namespace Vestrel
