#pragma once
// TowerBehaviour: the base of the towers of both sides. The roster keeps them apart from the
// units: it registers them when the battle starts, offers them as targets after every unit, and
// decides a battle by them when a side's last tower falls (their Dead event). Their stats and
// set-up are the towers' own rules.

#include "battle/framework/UnitBehaviour.h"

namespace Vestrel {

class TowerBehaviour : public UnitBehaviour {
  VESTREL_OBJECT(TowerBehaviour, UnitBehaviour)
};

}  // namespace Vestrel
