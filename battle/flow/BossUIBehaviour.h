#pragma once
// BossUIBehaviour: the boss HP panel of the battle HUD (the template "BossHPbarCanvas", with its
// "BossName" and "HPvalue" texts and an HP bar). The boss sets it up with its name key and full HP
// ("<full>/<full>") and updates it after every attack that reaches it: the bar falls or rises to
// the new fraction and the text reads "<hp>/<full>".

#include <cstdint>
#include <string>

#include "battle/framework/HPbarBehaviour.h"
#include "data/BattleNumber.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class BossUIBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(BossUIBehaviour, engine::Behaviour)
 public:
  engine::Ref<HPbarBehaviour> hpBar;
  engine::Ref<engine::Text> bossName;
  engine::Ref<engine::Text> hpValue;
  BattleNumber fullHP = 0;
  std::string fullHPString;
  float currentHPbarValue = 1;

  void Awake() override;
  void Initialize(const std::string& bossKey, BattleNumber _fullHP);
  void HPupdate(BattleNumber newHP, float endValue);
};

}  // namespace Vestrel
