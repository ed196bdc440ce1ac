#include "battle/framework/TowerBehaviour.h"

VESTREL_TYPE(TowerBehaviour) {}
