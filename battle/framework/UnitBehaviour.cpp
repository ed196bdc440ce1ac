#include "battle/framework/UnitBehaviour.h"

VESTREL_TYPE(UnitBehaviour) { type.Field("character", &UnitBehaviour::character); }
