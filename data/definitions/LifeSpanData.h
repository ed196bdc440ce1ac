#pragma once
// LifeSpanData: a lifetime in seconds that authors set on object templates. Which code reads it is
// an authoring matter; the component only carries the number.

#include "engine/core/Component.h"

namespace Vestrel {

class LifeSpanData : public engine::Component {
  VESTREL_OBJECT(LifeSpanData, engine::Component)
 public:
  float lifeSpan = 0;
};

}  // namespace Vestrel
