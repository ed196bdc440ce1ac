/*
 * Holds the toggles that joined and switches the others off when one goes on. Reads go through
 * toggles(), which leaves out references whose toggle is gone, so the loops never meet null.
 * Registering a toggle twice has no effect, and Unregister also purges the dead references.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

VESTREL_TYPE(ToggleGroup) { type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

void ToggleGroup::Register(Toggle* toggle) {
  for (const Ref<Toggle>& t : toggles_)
    if (t.Get() == toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* p = t.Get()) out.push_back(p);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // toggles() returns a copy, so a listener that registers or unregisters toggles cannot upset
  // this loop.
  for (Toggle* t : toggles()) {
    if (t == toggle || !t->isOn()) continue;
    // Straight to the field: switching off here must not be refused by the last-on rule.
    t->isOn_ = false;
    // State and graphic change before the event, so listeners find this toggle already off.
    t->ShowGraphic();
    if (notify) t->onValueChanged_.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : toggles()) {
    if (!t->isOn()) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged_.Invoke(false);
  }
}

}  // namespace engine
