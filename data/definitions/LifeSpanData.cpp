#include "data/definitions/LifeSpanData.h"

VESTREL_TYPE(LifeSpanData) { type.Field("lifeSpan", &LifeSpanData::lifeSpan); }
