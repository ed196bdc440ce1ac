#pragma once
// DotableObject: a button with a red notification dot (the lobby's quest, dispatch and mail
// buttons). ShowDot shows the dot and hands back the button's click event for the caller to hook
// (null without a button); HideDot hides it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class DotableObject : public engine::Behaviour {
  VESTREL_OBJECT(DotableObject, engine::Behaviour)
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> redDot;

  engine::WidgetEvent<>* ShowDot();
  void HideDot();
};

}  // namespace Vestrel
