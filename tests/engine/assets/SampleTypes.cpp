#include "tests/engine/assets/SampleTypes.h"

namespace engine::assettest {

VESTREL_TYPE(SampleStat) {
  type.Field("hp", &SampleStat::hp);
  type.Field("attackPower", &SampleStat::attackPower);
  type.Field("attackRange", &SampleStat::attackRange);
}

VESTREL_TYPE(SampleUnit) {
  type.Field("unitKey", &SampleUnit::unitKey);
  type.Field("birthGrade", &SampleUnit::birthGrade);
  type.Field("job", &SampleUnit::job);
  type.Field("initialStat", &SampleUnit::initialStat);
  type.Field("speed", &SampleUnit::speed);
  type.Field("portrait", &SampleUnit::portrait);
  type.Field("missile", &SampleUnit::missile);
  type.Field("partner", &SampleUnit::partner);
  type.Field("voiceLines", &SampleUnit::voiceLines);
}

VESTREL_TYPE(SampleBoss) { type.Field("phases", &SampleBoss::phases); }

}  // namespace engine::assettest
