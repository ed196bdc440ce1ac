#pragma once
// Data-asset types of the sample content (content/bundles/samplebundle), declared by the tests.

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"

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

}  // namespace engine::assettest
