/*
 * Connects a dropdown to whichever component on `sorterObject` implements IMaidSortHandler. Awake
 * looks the handler up and subscribes to the dropdown. Each change then runs through
 * HandleDropdownValue, which turns the number into a criterion and calls Sort. Without a handler a
 * choice has no effect.
 */
#include "collection/SortButton.h"

#include "engine/core/Log.h"

namespace Vestrel {

void SortButton::Awake() {
  handler_ = nullptr;
  if (engine::GameObject* object = sorterObject.Get())
    for (engine::Component* component : object->GetComponents<engine::Component>())
      if (dynamic_cast<IMaidSortHandler*>(component)) {
        // Kept as a component reference, since the interface is not what Ref holds here;
        // iMaidSortHandler casts it back on each use. The first match wins.
        handler_ = engine::Ref<engine::Component>(component);
        break;
      }
  // A dropdown on the same object passes its choice (bindings in layout files carry constants
  // only, not the chosen index).
  if (auto* dropdown = gameObject()->GetComponent<engine::Dropdown>())
    dropdown->onValueChanged().Add(this, &SortButton::HandleDropdownValue);
}

IMaidSortHandler* SortButton::iMaidSortHandler() const {
  return dynamic_cast<IMaidSortHandler*>(handler_.Get());
}

void SortButton::HandleDropdown(engine::Dropdown* dropdown) {
  if (dropdown) HandleDropdownValue(dropdown->value());
}

void SortButton::HandleDropdownValue(int value) {
  MaidSortCriteria criteria;
  switch (value) {
    case 0: criteria = MaidSortCriteria::level; break;
    case 1: criteria = MaidSortCriteria::birthGrade; break;
    case 2: criteria = MaidSortCriteria::get; break;
    case 3:
      engine::Log::Debug("3번");
      criteria = MaidSortCriteria::abc;
      break;
    // Returns before the handler is reached, because `criteria` has no value on this path.
    default: engine::Log::Error("없는 것임"); return;
  }
  if (IMaidSortHandler* handler = iMaidSortHandler()) handler->Sort(criteria, true);
}

VESTREL_TYPE(SortButton) {
  type.Field("sorterObject", &SortButton::sorterObject);
  // The name HandleDropdown is registered with the int version, so a binding by that name passes
  // the value, not the dropdown.
  type.Method("HandleDropdown", &SortButton::HandleDropdownValue);
}

VESTREL_TYPE(SortDropDownHandler) {
  type.Field("dropDown", &SortDropDownHandler::dropDown);
  type.Method("OnValueChanged", &SortDropDownHandler::OnValueChanged);
}

VESTREL_TYPE(SortGroup) {}

}  // namespace Vestrel
