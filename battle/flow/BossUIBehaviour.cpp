/*
 * Shows a boss's name and HP as text beside a moving bar. Initialize must come before HPupdate,
 * because it builds the suffix with the full HP that each update appends. currentHPbarValue
 * carries the last fraction from one update to the next and so decides which way the bar moves.
 */
#include "battle/flow/BossUIBehaviour.h"

#include "battle/framework/HPbarBehaviour.h"
#include "client/ui/Localizer.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(BossUIBehaviour) {
  type.Field("hpBar", &BossUIBehaviour::hpBar);
  type.Field("bossName", &BossUIBehaviour::bossName);
  type.Field("hpValue", &BossUIBehaviour::hpValue);
}

void BossUIBehaviour::Awake() {
  // A template that names no parts: its children of the usual names.
  if (!hpBar) hpBar = gameObject()->GetComponentInChildren<HPbarBehaviour>(true);
  if (!bossName)
    if (engine::GameObject* child = gameObject()->FindChild("BossName"))
      bossName = child->GetComponent<engine::Text>();
  if (!hpValue)
    if (engine::GameObject* child = gameObject()->FindChild("HPvalue"))
      hpValue = child->GetComponent<engine::Text>();
}

void BossUIBehaviour::Initialize(const std::string& bossKey, BattleNumber _fullHP) {
  if (engine::Text* name = bossName.Get())
    name->SetText(Localizer::KeyToTerm(bossKey).value_or(bossKey));
  fullHP = _fullHP;
  // A full HP of 5000 gives the suffix "/5000"; a later update to 3200 then reads "3200/5000".
  fullHPString = "/" + std::to_string(fullHP);
  if (engine::Text* value = hpValue.Get()) value->SetText(std::to_string(fullHP) + fullHPString);
}

void BossUIBehaviour::HPupdate(BattleNumber newHP, float endValue) {
  // Going from 1 to 0.6 runs ShowDecrease; an unchanged fraction counts as an increase.
  if (HPbarBehaviour* bar = hpBar.Get())
    StartRoutine(endValue < currentHPbarValue ? bar->ShowDecrease(endValue)
                                              : bar->ShowIncrease(endValue));
  // Stored at once, not when the bar's routine ends, so a quick second hit is compared with the
  // target of the first.
  currentHPbarValue = endValue;
  if (engine::Text* value = hpValue.Get()) value->SetText(std::to_string(newHP) + fullHPString);
}

}  // namespace Vestrel
