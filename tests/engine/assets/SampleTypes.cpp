/*
 * Registers the sample types' fields and methods under the names that content refers to, and
 * records when health components wake. A field left out of its block is unknown to the loaders,
 * and an event binding can name only the methods listed here.
 */
#include "tests/engine/assets/SampleTypes.h"

#include "engine/core/Log.h"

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

// One list shared by all instances and created on first use. Nothing here empties it, so entries
// of earlier tests stay until a caller clears them.
std::vector<std::string>& TplHealth::hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

void TplHealth::Awake() {
  // Null for an object at the top, which is logged as "(top)".
  GameObject* parent = gameObject()->parent();
  hooks().push_back(Str("Awake ", gameObject()->name(), " hp ", hp, " under ",
                        parent ? parent->name() : "(top)"));
}

VESTREL_TYPE(TplHealth) {
  type.Field("hp", &TplHealth::hp);
  type.Field("bar", &TplHealth::bar);
  type.Field("target", &TplHealth::target);
  type.Field("icon", &TplHealth::icon);
  type.Field("unit", &TplHealth::unit);
  type.Field("onDeath", &TplHealth::onDeath);
  type.Method("Heal", &TplHealth::Heal);
  type.Method("Die", &TplHealth::Die);
}

VESTREL_TYPE(TplLabel) {
  type.Field("text", &TplLabel::text);
  type.Field("owner", &TplLabel::owner);
  type.Method("SetText", &TplLabel::SetText);
}

}  // namespace engine::assettest
