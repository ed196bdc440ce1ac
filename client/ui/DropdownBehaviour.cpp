/*
 * Fills a dropdown with translated texts once, in Awake, so the options keep the language they
 * were created in.
 */
#include "client/ui/DropdownBehaviour.h"

#include "client/ui/Localizer.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

void DropdownBehaviour::Awake() {
  if (!dropDown) dropDown = GetComponent<engine::Dropdown>();
  // The list is a registered field and may already hold entries; without the clear they would be
  // added as options too.
  dropOptions.clear();
  for (const std::string& key : dropOptionsKeys)
    dropOptions.push_back(Localizer::KeyToTerm(key).value_or(key));
  if (engine::Dropdown* dropdown = dropDown.Get()) dropdown->AddOptions(dropOptions);
}

VESTREL_TYPE(DropdownBehaviour) {
  type.Field("dropOptionsKeys", &DropdownBehaviour::dropOptionsKeys);
  type.Field("dropDown", &DropdownBehaviour::dropDown);
  type.Field("dropOptions", &DropdownBehaviour::dropOptions);
}

}  // namespace Vestrel
