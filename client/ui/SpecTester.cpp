/*
 * Turns a dropdown choice and a typed level into a printed list of stats. Awake finds the widgets
 * and fills the dropdown from the pool. WriteToText then resolves both inputs and calls Calculate,
 * passing the unit through selectedUnit and the level as an argument.
 */
#include "client/ui/SpecTester.h"

#include "data/StatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/TextParse.h"

namespace Vestrel {

void SpecTester::Awake() {
  dropdown = gameObject()->GetComponentInChildren<engine::Dropdown>(true);
  inputField = gameObject()->GetComponentInChildren<engine::InputField>(true);
  engine::GameObject* textChild = gameObject()->FindChild("Text");
  specs = textChild ? textChild->GetComponent<engine::Text>() : nullptr;
  std::vector<std::string> keys;
  // Empty pool entries are skipped, so a dropdown position need not equal a pool position;
  // WriteToText therefore searches by key, not by index.
  for (const engine::Ref<Unit>& unit : unitPool)
    if (unit) keys.push_back(unit->unitKey);
  if (engine::Dropdown* d = dropdown.Get()) d->AddOptions(keys);
}

void SpecTester::WriteToText() {
  engine::Dropdown* d = dropdown.Get();
  // Also covers an empty list, for which no position is valid.
  if (!d || d->value() < 0 || static_cast<size_t>(d->value()) >= d->options().size()) return;
  const std::string& label = d->options()[static_cast<size_t>(d->value())].text;
  // When keys repeat, the first unit in the pool wins.
  for (const engine::Ref<Unit>& unit : unitPool) {
    if (unit && unit->unitKey == label) {
      selectedUnit = unit;
      break;
    }
  }
  uint32_t level = 0;
  if (engine::InputField* input = inputField.Get()) {
    // Parsed into a wider type so that the range is tested before narrowing: 4294967297 would
    // otherwise wrap to 1. Rejected input leaves the level at 0, and the earlier result stays on
    // screen.
    std::optional<long long> parsed = engine::text::ParseInteger(input->text());
    if (parsed && *parsed >= 0 && *parsed <= static_cast<long long>(UINT32_MAX))
      level = static_cast<uint32_t>(*parsed);
  }
  if (level == 0) return;
  if (engine::Text* text = specs.Get()) text->SetText(Calculate(level));
}

std::string SpecTester::Calculate(uint32_t level) {
  const Unit* definition = selectedUnit.Get();
  if (!definition) return {};
  // The member owns the instance, keeping initialStat alive during the calculation; the next call
  // replaces it.
  instance_ = definition->CreateUnitInstance();
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(instance_->initialStat.get(), level);
  // A failed calculation gives an empty string, which WriteToText writes, clearing the text.
  if (!stat) return {};
  const Stat& s = stat.value();
  return engine::Str("HP : ", s.hp, "\n공격력 : ", s.attackPower,
                     "\n마법공격력 : ", s.magicAttackPower, "\n방어력 : ", s.defense,
                     "\n마법 방어력 : ", s.magicDefense, "\n덱스 : ", s.dexterity,
                     "\n어질 : ", s.agility);
}

VESTREL_TYPE(SpecTester) {
  type.Field("unitPool", &SpecTester::unitPool);
  type.Field("selectedUnit", &SpecTester::selectedUnit);
  type.Field("dropdown", &SpecTester::dropdown);
  type.Field("inputField", &SpecTester::inputField);
  type.Field("specs", &SpecTester::specs);
  type.Method("WriteToText", &SpecTester::WriteToText);
}

}  // namespace Vestrel
