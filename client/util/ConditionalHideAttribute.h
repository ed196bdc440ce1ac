#pragma once
// The annotation that hides a field of a data-definition asset in the asset editor unless another
// field (ConditionalSourceField) says it applies. It has no effect while the game runs; each
// constructor states when the field is hidden for one kind of controlling value.

#include <string>

#include "data/CommonTypes.h"
#include "data/definitions/DialogueElement.h"
#include "data/definitions/ItemDataModel.h"

namespace Vestrel {

struct ConditionalHideAttribute {
  std::string ConditionalSourceField;
  bool HideInInspector = false;

  explicit ConditionalHideAttribute(std::string conditionalSourceField)
      : ConditionalSourceField(std::move(conditionalSourceField)) {}
  ConditionalHideAttribute(std::string conditionalSourceField, bool hideInInspector)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(hideInInspector) {}
  // Hidden for maids.
  ConditionalHideAttribute(std::string conditionalSourceField, Vestrel::Common::Species species)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(species == Vestrel::Common::Species::maid) {}
  // Hidden for units without an active skill.
  ConditionalHideAttribute(std::string conditionalSourceField,
                           Vestrel::Common::ActiveSkillType activeSkillType)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(activeSkillType == Vestrel::Common::ActiveSkillType::none) {}
  // Controlled by `conditionalSourceField2` instead of the first name; hidden when asked or for
  // units without an active skill.
  ConditionalHideAttribute(std::string conditionalSourceField, std::string conditionalSourceField2,
                           Vestrel::Common::ActiveSkillType activeSkillType, bool hideInInspector)
      : ConditionalSourceField(std::move(conditionalSourceField2)),
        HideInInspector(hideInInspector ||
                        activeSkillType == Vestrel::Common::ActiveSkillType::none) {}
  // Hidden for the empty narrator.
  ConditionalHideAttribute(std::string conditionalSourceField, Narrator narrator)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(narrator == Narrator::Null) {}
  // Hidden for consumables.
  ConditionalHideAttribute(std::string conditionalSourceField, ItemCategory itemCategory)
      : ConditionalSourceField(std::move(conditionalSourceField)),
        HideInInspector(itemCategory == ItemCategory::consumables) {}
};

}  // namespace Vestrel
