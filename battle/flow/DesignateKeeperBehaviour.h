#pragma once
// DesignateKeeperBehaviour: the popup of a won obelisk floor in which the player picks one maid of
// the squad as the floor's keeper. Ask fills one portrait button per squad maid (at most five, the
// popup's buttons) and hides the others; the first portrait touched decides, the result screen is
// told, and the popup closes. Later touches do nothing.

#include <string>
#include <vector>

#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class ObeliskResultViewBehaviour;

class DesignateKeeperBehaviour : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(DesignateKeeperBehaviour, engine::Behaviour)
 public:
  std::vector<engine::Ref<MaidPortraitButtonBehaviour>> maidPortraitButtonBehaviours;
  engine::Ref<ObeliskResultViewBehaviour> obeliskResultViewBehaviour;

  void Ask(ObeliskResultViewBehaviour* resultView, const std::vector<std::string>& maidEntry);
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;
  bool decided() const { return decided_; }

 private:
  bool decided_ = false;
};

}  // namespace Vestrel
