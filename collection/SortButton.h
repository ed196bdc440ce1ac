#pragma once
// The sort dropdown of a portrait list: SortButton passes the dropdown's choice (level, grade,
// acquisition, name) to the sort handler on the object it names, always descending.
// SortDropDownHandler and SortGroup are template markers without behaviour.

#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace Vestrel {

class SortButton : public engine::Behaviour {
  VESTREL_OBJECT(SortButton, engine::Behaviour)
 public:
  // The object that carries the sorter (set on the template).
  engine::Ref<engine::GameObject> sorterObject;

  // Finds the sort handler on `sorterObject`, once, and listens to a dropdown on its own object.
  void Awake() override;
  // Bound to the dropdown's change: 0 level, 1 grade, 2 acquisition, 3 name; other values are
  // logged and ignored.
  void HandleDropdown(engine::Dropdown* dropdown);
  // The same from the value (what a dropdown's change event passes when bound by name).
  void HandleDropdownValue(int value);
  IMaidSortHandler* iMaidSortHandler() const;

 private:
  engine::Ref<engine::Component> handler_;
};

class SortDropDownHandler : public engine::Behaviour {
  VESTREL_OBJECT(SortDropDownHandler, engine::Behaviour)
 public:
  engine::Ref<engine::Dropdown> dropDown;
  void OnValueChanged() {}
};

class SortGroup : public engine::Behaviour {
  VESTREL_OBJECT(SortGroup, engine::Behaviour)
};

}  // namespace Vestrel
