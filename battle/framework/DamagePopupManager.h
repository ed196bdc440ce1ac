#pragma once
// DamagePopupManager: a unit's damage numbers. Two pools of three number objects (clones of the
// unit bundle's "DamageCanvas" and "CriticalDamageCanvas"), hidden children of the unit, handed out
// in turn (0, 1, 2, 0, ...); a number still in flight when its turn comes is moved back to the
// unit and gets the new text, without restarting its motion. Nothing is made during the fight.
// A missing template is reported once by name; that pool then shows nothing.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class UnitBehaviour;

class DamagePopupManager {
 public:
  static constexpr int32_t OBJECT_POOL_SIZE = 3;
  static constexpr const char* DAMAGE_TEMPLATE = "DamageCanvas";
  static constexpr const char* CRITICAL_DAMAGE_TEMPLATE = "CriticalDamageCanvas";

  explicit DamagePopupManager(UnitBehaviour* owner);

  // Shows `number` as the next number of the critical pool when `isCritical`, else the normal one.
  void CreateDamagePopup(const std::string& number, bool isCritical);
  // 2 becomes 0, any other value grows by 1.
  static void ShiftIndex(int32_t& index) { index = index == 2 ? 0 : index + 1; }

  engine::Ref<engine::Transform> parent;
  std::array<engine::Ref<engine::GameObject>, OBJECT_POOL_SIZE> damagePopup;
  std::array<engine::Ref<engine::GameObject>, OBJECT_POOL_SIZE> criticalDamagePopup;
  int32_t damagePopupIndex = 0;
  int32_t criticalDamagePopupIndex = 0;

 private:
  static void FillPool(UnitBehaviour* owner, const char* templateName,
                       std::array<engine::Ref<engine::GameObject>, OBJECT_POOL_SIZE>& pool);
};

}  // namespace Vestrel
