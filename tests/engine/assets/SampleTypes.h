#pragma once
// Data-asset types of the sample content (content/bundles/samplebundle), declared by the tests.

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/EventBinding.h"

namespace engine::assettest {

struct SampleStat {
  VESTREL_RECORD(SampleStat)
  int64_t hp = 0;
  int64_t attackPower = 0;
  float attackRange = 0;
};

class SampleUnit : public DataAsset {
  VESTREL_OBJECT(SampleUnit, DataAsset)
 public:
  std::string unitKey;
  int32_t birthGrade = 1;
  int32_t job = 0;
  SampleStat initialStat;
  float speed = 0;
  Ref<Sprite> portrait;
  Ref<SampleUnit> missile;
  Ref<SampleUnit> partner;
  std::vector<std::string> voiceLines;
};

// A subclass, to show that loads by type include subclasses.
class SampleBoss : public SampleUnit {
  VESTREL_OBJECT(SampleBoss, SampleUnit)
 public:
  int32_t phases = 1;
};

class TplLabel;

// Components of the sample templates and scene file. TplHealth writes what its hooks saw to
// `hooks`, so tests can tell what ran when.
class TplHealth : public Behaviour {
  VESTREL_OBJECT(TplHealth, Behaviour)
 public:
  static std::vector<std::string>& hooks();

  int32_t hp = 10;
  Ref<Transform> bar;
  Ref<GameObject> target;
  Ref<Sprite> icon;
  Ref<SampleUnit> unit;
  std::vector<EventBinding> onDeath;

  void Awake() override;
  void Heal(int amount) { hp += amount; }
  void Die() { EventBinding::InvokeAll(onDeath); }
};

class TplLabel : public Component {
  VESTREL_OBJECT(TplLabel, Component)
 public:
  std::string text;
  Ref<TplHealth> owner;
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine::assettest
