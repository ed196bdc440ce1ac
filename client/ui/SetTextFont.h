#pragma once
// SetTextFont: when created, gives the text element of its object the font of the current
// language (the catalogue's; left alone before the catalogue has chosen one).

#include "engine/core/Behaviour.h"

namespace Vestrel {

class SetTextFont : public engine::Behaviour {
  VESTREL_OBJECT(SetTextFont, engine::Behaviour)
 public:
  void Awake() override;
};

}  // namespace Vestrel
