/*
 * Shows a unit's damage numbers from two pools of clones made in the constructor.
 * CreateDamagePopup picks pool and index by isCritical, so the two kinds take turns independently.
 */
#include "battle/framework/DamagePopupManager.h"

#include "battle/framework/MissingAssets.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Vestrel {

DamagePopupManager::DamagePopupManager(UnitBehaviour* owner) {
  parent = owner->transform();
  FillPool(owner, DAMAGE_TEMPLATE, damagePopup);
  FillPool(owner, CRITICAL_DAMAGE_TEMPLATE, criticalDamagePopup);
}

void DamagePopupManager::FillPool(
    UnitBehaviour* owner, const char* templateName,
    std::array<engine::Ref<engine::GameObject>, OBJECT_POOL_SIZE>& pool) {
  engine::GameObject* original = LoadedData::FindCharacterComeout(templateName);
  // Without a template the elements stay null; CreateDamagePopup then shows nothing but still
  // moves the index on.
  if (!original) {
    MissingAssets::Report(std::string("damage numbers: no template ") + templateName +
                          " in the unit bundle");
    return;
  }
  for (auto& element : pool) {
    engine::GameObject* copy = owner->Clone(original);
    copy->SetActive(false);
    element = copy;
  }
}

void DamagePopupManager::CreateDamagePopup(const std::string& number, bool isCritical) {
  auto& pool = isCritical ? criticalDamagePopup : damagePopup;
  int32_t& index = isCritical ? criticalDamagePopupIndex : damagePopupIndex;
  if (engine::GameObject* element = pool[static_cast<size_t>(index)].Get()) {
    // The position is set before the object is switched on, because DamagePopupBehaviour::OnEnable
    // adds its lift to wherever the object then stands and starts the motion from there.
    if (engine::Transform* unit = parent.Get()) element->transform()->SetPosition(unit->position());
    element->SetActive(true);
    if (engine::Text* text = element->GetComponentInChildren<engine::Text>(true))
      text->SetText(number);
  }
  ShiftIndex(index);
}

}  // namespace Vestrel
