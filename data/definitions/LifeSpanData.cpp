/*
 * Makes the component's single number, its lifetime, available through reflection.
 */
#include "data/definitions/LifeSpanData.h"

namespace Vestrel {

VESTREL_TYPE(LifeSpanData) { type.Field("lifeSpan", &LifeSpanData::lifeSpan); }

}  // namespace Vestrel
