#include "battle/framework/MissileBehaviour.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(MissileBehaviour) {}

namespace {
engine::Routine Hide(engine::Ref<engine::GameObject> missile) {
  if (engine::GameObject* go = missile.Get()) go->SetActive(false);
  co_return;
}
}  // namespace

engine::Routine MissileBehaviour::Fire(UnitBehaviour*, UnitBehaviour*, BattleNumber, BattleNumber) {
  return Hide(engine::Ref<engine::GameObject>(gameObject()));
}

engine::Routine MissileBehaviour::Fire(UnitBehaviour*, engine::Vector3, BattleNumber,
                                       BattleNumber) {
  return Hide(engine::Ref<engine::GameObject>(gameObject()));
}

}  // namespace Vestrel
