#pragma once
// NonProperItem: the base of every item owned as a count (consumables, materials, packages).

#include "data/definitions/ItemDataModel.h"

namespace Vestrel {

class NonProperItem : public ItemDataModel {
  VESTREL_OBJECT(NonProperItem, ItemDataModel)
 public:
  // A material whose key contains "BATTLEREPORT" / "SKILLMANUAL". The category decides first: a
  // consumable with such a key is neither.
  bool IsBattleReport() const;
  bool IsSkillManual() const;
};

}  // namespace Vestrel
