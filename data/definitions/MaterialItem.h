#pragma once
// Material items: battle reports (maid EXP), maid cores (overclock), skill manuals (skill levels)
// and gacha tickets.

#include <cstdint>
#include <string>

#include "data/definitions/NonProperItem.h"

namespace Vestrel {

class MaterialItem : public NonProperItem {
  VESTREL_OBJECT(MaterialItem, NonProperItem)
};

class BattleReport : public MaterialItem {
  VESTREL_OBJECT(BattleReport, MaterialItem)
 public:
  uint32_t gainedExp = 0;
};

class MaidCore : public MaterialItem {
  VESTREL_OBJECT(MaidCore, MaterialItem)
 public:
  std::string unitKey;  // the maid it belongs to
};

class SkillManual : public MaterialItem {
  VESTREL_OBJECT(SkillManual, MaterialItem)
};

class GachaTicket : public MaterialItem {
  VESTREL_OBJECT(GachaTicket, MaterialItem)
};

}  // namespace Vestrel
