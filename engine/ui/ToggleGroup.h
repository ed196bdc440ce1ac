#pragma once
// ToggleGroup: at most one of its toggles is on. Without `allowSwitchOff` one stays on: turning
// the last one off is refused. Toggles join by naming the group (Toggle::SetGroup or the
// template's "group" field) and take part while they are enabled on active objects.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
  VESTREL_OBJECT(ToggleGroup, Behaviour)
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  // Switches every toggle off (they notify when `notify`), even without allowSwitchOff.
  void SetAllTogglesOff(bool notify = true);

  // Called by a toggle that went on: the others go off.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
