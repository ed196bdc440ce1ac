#pragma once
// SetScrollViewContent: lets a screen swap the content element of the scroll view on its object.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Vestrel {

class SetScrollViewContent : public engine::Behaviour {
  VESTREL_OBJECT(SetScrollViewContent, engine::Behaviour)
 public:
  engine::Ref<engine::ScrollRect> scrollRect;

  void Awake() override;
  void SetContent(engine::RectTransform* rectTransform);
};

}  // namespace Vestrel
