// The manage-maids screen without a server: the chip-effect preview, the popup's texts and slot
// row, and the numbers the growth panels show before they call (level-up, skill level-up,
// overclock, chip upgrade), with the bad inputs that must not break them.
#include <gtest/gtest.h>

#include <cmath>

#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "collection/ChipPanels.h"
#include "collection/ChipSlots.h"
#include "collection/MaidGrowthPanels.h"
#include "collection/ManageMaids.h"
#include "data/definitions/MaterialItem.h"
#include "data/logics/MaidcoreCalculator.h"
#include "data/logics/SkillLevelUpCalculator.h"
#include "data/logics/Utility.h"
#include "engine/anim/Animator.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UniformGridLayoutGroup.h"
#include "tests/collection/CollectionFixture.h"

namespace collectiontest {
namespace {

using AffectedStatType = ChipDataModel::AffectedStatType;
using Common::Logics::MaidcoreCalculator;
using Common::Logics::SkillLevelUpCalculator;
using Common::Logics::Utility;

// Base fixture: a sample unit, chip definitions on demand and a bare popup. The tests here call
// ProcessChip directly, so they need no texts or slot row; the derived fixtures add those.
class ManageMaidsTest : public CollectionTest {
 protected:
  // Each call returns a fresh Stat, so a test can hand one copy to the code and change another
  // into the expected result. The odd dexterity of 77 makes percentages come out fractional, which
  // shows whether they are truncated or rounded.
  Stat BaseStat() const {
    Stat s;
    s.hp = 1000;
    s.attackRange = 2.0f;
    s.attackPower = 200;
    s.magicAttackPower = 100;
    s.defense = 50;
    s.magicDefense = 40;
    s.dexterity = 77;
    s.agility = 500;
    return s;
  }
  // The three values set on the unit itself are the starting points for the popup's working speed,
  // splash radius and cooldown; the rest of the preview starts from the Stat. They differ from one
  // another, so a mix-up between them shows.
  Unit* SampleUnit() {
    Unit* unit = AddUnit({"ALPHA", 5, Common::JobEnum::fighter, 0, 0});
    unit->speed = 1.5f;
    unit->baseNormalAttackCooldown = 2.0f;
    unit->splashRadius = 0.5f;
    *unit->initialStat = BaseStat();
    return unit;
  }
  // Registers a definition under the key and then sets its kind and arcane. A Vestrel::Chip names
  // its definition by that key in its type field, so the definition has to exist before a chip of
  // the type is processed or shown.
  ChipDataModel* Chip(const std::string& key, AffectedStatType type, int32_t constant,
                      int32_t coefficient, uint32_t stars = 3,
                      ChipDataModel::Arcane arcane = ChipDataModel::Arcane::major) {
    ChipDataModel* d = AddChipDefinition(key, stars, constant, coefficient);
    d->affectedStatType = type;
    d->arcane = arcane;
    return d;
  }
  // A popup with no texts, bar or row wired. That is enough for ProcessChip, which works on the
  // Stat it is given and on the popup's three new... fields.
  ManageMaidsPopupBehaviour* Popup() {
    GameObject* o = UiFactory::CreateElement(canvas, "Popup", {0, 0}, {800, 600});
    return o->AddComponent<ManageMaidsPopupBehaviour>();
  }
};

// One chip on the level stats: k = constant + coefficient x upgrades; percents truncate.
TEST_F(ManageMaidsTest, EveryChipKindChangesThePreviewAsItsRowSays) {
  Unit* unit = SampleUnit();
  ManageMaidsPopupBehaviour* popup = Popup();
  // One row per chip kind: the change to the Stat is written as a function on the base values,
  // while speed, splash and cooldown are absolute results, because ProcessChip keeps those three
  // on the popup and not in the Stat.
  struct Case {
    AffectedStatType type;
    std::function<void(Stat&)> expect;  // from the base stat
    float speed, splash, cooldown;      // the working values after the chip
  };
  // constant 4 + coefficient 3 x 2 upgrades = 10
  const float cd = 2.0f, sp = 1.5f, sr = 0.5f;
  const std::vector<Case> cases = {
      {AffectedStatType::hp, [](Stat& s) { s.hp += 10; }, sp, sr, cd},
      {AffectedStatType::attackRange, [](Stat& s) { s.attackRange += 10.0f; }, sp, sr, cd},
      {AffectedStatType::attackPower, [](Stat& s) { s.attackPower += 10; }, sp, sr, cd},
      {AffectedStatType::magicAttackPower, [](Stat& s) { s.magicAttackPower += 10; }, sp, sr, cd},
      {AffectedStatType::defense, [](Stat& s) { s.defense += 10; }, sp, sr, cd},
      {AffectedStatType::magicDefense, [](Stat& s) { s.magicDefense += 10; }, sp, sr, cd},
      {AffectedStatType::dexterity, [](Stat& s) { s.dexterity += 10; }, sp, sr, cd},
      {AffectedStatType::agility, [](Stat& s) { s.agility += 10; }, sp, sr, cd},
      {AffectedStatType::all,
       [](Stat& s) {
         // The seven integer stats are raised together. Attack range is a float and not in the
         // list, so this kind must leave it at 2.
         for (int64_t* v : {&s.hp, &s.attackPower, &s.magicAttackPower, &s.defense, &s.magicDefense,
                            &s.dexterity, &s.agility})
           *v += 10;
       },
       sp, sr, cd},
      {AffectedStatType::devil,
       [](Stat& s) {
         // HP drops to a fifth of 1000, while both attack powers gain k percent of their base: 200
         // + 20 and 100 + 10.
         s.hp = 200;
         s.attackPower = 220;
         s.magicAttackPower = 110;
       },
       sp, sr, cd},
      {AffectedStatType::tower, [](Stat& s) { s.attackRange = 2.0f + 2.0f * 10.0f * 0.01f; },
       1.5f * 0.1f, sr, cd},
      {AffectedStatType::splashRadius, [](Stat&) {}, sp, 0.5f + 10 * 0.1f, cd},
      {AffectedStatType::hermit,
       [](Stat& s) {
         // The loss is truncated before it is subtracted: 15.4 becomes 15 and 62 remains.
         // Truncating the result instead would give 61, from 61.6. Agility gains 10 percent, 500 +
         // 50.
         s.dexterity = 77 - 15;  // 77 x 0.2 = 15.4
         s.agility = 550;
       },
       sp, sr, cd},
      {AffectedStatType::magician, [](Stat& s) { s.magicAttackPower = 110; }, sp, sr,
       2.0f + 2.0f * 0.25f},
      {AffectedStatType::strength, [](Stat& s) { s.attackPower = 220; }, sp, sr,
       2.0f + 2.0f * 0.3f},
      {AffectedStatType::highpriestess, [](Stat&) {}, sp, sr, cd},
      {AffectedStatType::fool, [](Stat& s) { s.dexterity = 77 - 11; }, sp, sr,
       2.0f - 2.0f * 10.0f * 0.01f},
      {AffectedStatType::lovers,
       [](Stat& s) {
         // Agility loses 150 of its 500 here, a fixed share, while HP gains k percent, 1000 + 100.
         s.agility = 350;
         s.hp = 1100;
       },
       sp, sr, cd},
      {static_cast<AffectedStatType>(99), [](Stat&) {}, sp, sr, cd},
  };
  // The last row has a kind outside the enum's named values and must leave everything as it was,
  // so an unexpected number in the data does not upset the preview.
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Definitions stay registered while the loop runs, so each case needs a key of its own; with a
    // shared key the lookup could find the definition of an earlier kind.
    const std::string key = "CHIP_K" + std::to_string(i);
    Chip(key, c.type, 4, 3);
    // ProcessChip writes to these three fields, so they go back to the unit's values before each
    // case. Without this the tower row's speed of 0.15 would carry over into the rows after it.
    popup->newSpeed = unit->speed;
    popup->newSplashRadius = unit->splashRadius;
    popup->newNormalAttackBaseCooldown = unit->baseNormalAttackCooldown;
    Stat stat = BaseStat();
    Vestrel::Chip chip;
    chip.type = key;
    chip.upgradeCount = 2;
    // The Stat is changed in place, and the unit is passed along as the source of unmodified
    // values for the rows that work from them.
    popup->ProcessChip(chip, stat, *unit);
    Stat expected = BaseStat();
    c.expect(expected);
    // The whole Stat is compared, so a row that also touches a stat it should not fails here too.
    EXPECT_EQ(stat, expected) << "kind " << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(popup->newSpeed, c.speed) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(popup->newSplashRadius, c.splash) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(popup->newNormalAttackBaseCooldown, c.cooldown) << static_cast<int>(c.type);
  }
  // A chip without definition: the boxes, nothing changes.
  Stat stat = BaseStat();
  // The missing definition is reported in a message box and the Stat stays equal to the base. The
  // expected text has no space before the key, since the key is joined straight onto the message.
  Vestrel::Chip unknown;
  unknown.type = "CHIP_NOSUCH";
  popup->ProcessChip(unknown, stat, *unit);
  EXPECT_EQ(stat, BaseStat());
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes.back().message, "Unable to find the chip of typeCHIP_NOSUCH");
}

// The cooldown rows: magician sets it from the unit value, fool subtracts from the working one,
// so their order matters; two splash chips do not add up.
TEST_F(ManageMaidsTest, CooldownAndSplashChipsComposeAsTheirRowsSay) {
  Unit* unit = SampleUnit();
  ManageMaidsPopupBehaviour* popup = Popup();
  // A coefficient of 0 makes k equal to the constant whatever the upgrade count, so the chips
  // built below need only a type.
  Chip("CHIP_MAGICIAN", AffectedStatType::magician, 10, 0);
  Chip("CHIP_FOOL", AffectedStatType::fool, 10, 0);
  Chip("CHIP_SPLASH", AffectedStatType::splashRadius, 2, 0, 2, ChipDataModel::Arcane::minor);
  auto chip = [](const char* type) {
    Vestrel::Chip c;
    c.type = type;
    return c;
  };
  // Applies the chips in the order given, starting from the unit's values each time. The Stat is
  // discarded, as these checks look only at the popup's working fields.
  auto run = [&](std::vector<const char*> types) {
    popup->newSpeed = unit->speed;
    popup->newSplashRadius = unit->splashRadius;
    popup->newNormalAttackBaseCooldown = unit->baseNormalAttackCooldown;
    Stat stat = BaseStat();
    for (const char* t : types) popup->ProcessChip(chip(t), stat, *unit);
  };
  // Magician sets 2 + 0.5 = 2.5, then fool takes off 10 percent of the unit's 2, which is 0.2,
  // leaving 2.3. A tenth of the working 2.5 would have left 2.25.
  run({"CHIP_MAGICIAN", "CHIP_FOOL"});
  EXPECT_FLOAT_EQ(popup->newNormalAttackBaseCooldown, 2.5f - 0.2f);
  // In the other order fool first brings the cooldown to 1.8, and magician then overwrites it with
  // 2.5, so fool's reduction is lost.
  run({"CHIP_FOOL", "CHIP_MAGICIAN"});
  EXPECT_FLOAT_EQ(popup->newNormalAttackBaseCooldown, 2.5f);
  // Each splash chip computes 0.5 + 2 x 0.1 from the unit's radius, so the second one sets 0.7
  // again instead of raising it to 0.9.
  run({"CHIP_SPLASH", "CHIP_SPLASH"});
  EXPECT_FLOAT_EQ(popup->newSplashRadius, 0.5f + 0.2f);
}

// Plain pointers into the scene objects made by Build, kept so that tests can read what the popup
// wrote. The struct owns none of them.
struct PopupScreen {
  ManageMaidsPopupBehaviour* popup = nullptr;
  engine::Text* values = nullptr;
  engine::Text* increases = nullptr;
  engine::Text* expText = nullptr;
  engine::Slider* bar = nullptr;
  GameObject* page = nullptr;
};

// Adds a popup with its texts, bar and row templates wired, for tests that go through Show instead
// of calling ProcessChip.
class ManageMaidsPopupTest : public ManageMaidsTest {
 protected:
  // A slot row of `count` slots (a frame with a button and the chip picture child).
  GameObject* RowTemplate(int count) {
    // The row is made under the templates object and not under the popup's page: the popup makes
    // its own row from it at each Show, and the template itself stays as it is.
    GameObject* row = UiFactory::CreateElement(templates, "Row", {0, 0}, {500, 200});
    row->AddComponent<ChipSlotPanelBehaviour>();
    for (int i = 0; i < count; ++i) {
      engine::Image* frame =
          UiFactory::CreateImage(row, "Slot", {0, 0}, {60, 60}, engine::Color::white());
      frame->gameObject()->AddComponent<engine::Button>();
      engine::Image* chip = UiFactory::CreateImage(frame->gameObject(), "Chip", {0, 0}, {40, 40},
                                                   engine::Color::white());
      // The picture starts hidden, so a slot without a chip looks empty until something turns the
      // picture on.
      chip->gameObject()->SetActive(false);
      auto* slot = frame->gameObject()->AddComponent<ChipsetSlotBehaviour>();
      slot->chipImage = chip->gameObject();
    }
    return row;
  }
  // The popup object stays inactive until its references are wired, so nothing that runs on
  // activation meets a field that is still unset. Tests then call Show themselves, after the maid
  // and inventory are in place.
  PopupScreen Build() {
    PopupScreen s;
    GameObject* o = UiFactory::CreateElement(canvas, "Popup", {0, 0}, {800, 600});
    o->SetActive(false);
    s.popup = o->AddComponent<ManageMaidsPopupBehaviour>();
    s.values = UiFactory::CreateText(o, "Values", "", {0, 0}, {100, 300});
    s.increases = UiFactory::CreateText(o, "Increases", "", {0, 0}, {100, 300});
    s.expText = UiFactory::CreateText(o, "Exp", "", {0, 0}, {100, 20});
    s.bar = UiFactory::CreateSlider(o, "Bar", {0, 0}, {100, 10});
    s.page = UiFactory::CreateElement(o, "Page", {0, 0}, {500, 200});
    s.popup->statValues = s.values;
    s.popup->statIncreases = s.increases;
    s.popup->requiredExpText = s.expText;
    s.popup->requiredExpSlider = s.bar;
    s.popup->chipSetPage = s.page;
    // The three rows differ in length, so the number of slots after Show tells which grade's
    // template was used: 8, 9 or 10.
    s.popup->fourStarChipSetSlotPanel = RowTemplate(8);
    s.popup->fiveStarChipSetSlotPanel = RowTemplate(9);
    s.popup->sixStarChipSetSlotPanel = RowTemplate(10);
    o->SetActive(true);
    return s;
  }
  // Splits at line breaks and returns only lines that end in one; text after the last break is
  // dropped. "a\nb\n" gives two lines, but "a\nb" gives one, so the line counts checked by the
  // tests are counts of line breaks.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
      lines.push_back(text.substr(start, at - start));
    return lines;
  }
};

// Goes through the whole popup for one five-star maid wearing one chip: both stat columns, the EXP
// gap and bar, the slot row with its locks, and the replacement of the row on a second Show.
TEST_F(ManageMaidsPopupTest, StatsPreviewExpAndSlotRowFollowTheMaid) {
  Unit* unit = SampleUnit();
  unit->initialStat->incrementalHP = 0;  // level stats = initial stats
  MakeMaids({{"ALPHA", 5, Common::JobEnum::fighter, 0, 0}});
  // The fixture made a second definition for the key; keep the sample one first.
  LoadedData::totalMaids.pop_back();
  // Built again from the same server records once the extra definition is gone, so the client's
  // maids are matched with the sample unit and not with the entry just removed. The slot and
  // upgrade changes below must come after this, since they are made on the new object.
  MyInfo::MyMaids = std::make_shared<Client::MyMaids>(MyInfo::MyMaids->totalServerMaids);
  // With k = 50 the range grows by half of 2, so by 1. Speed falls to a tenth as it does with k =
  // 10 in the kinds test: 1.5 becomes 0.15, a change of -1.35.
  Chip("CHIP_TOWER", AffectedStatType::tower, 50, 0);
  Vestrel::Chip tower;
  tower.id = 7;
  tower.type = "CHIP_TOWER";
  tower.isEquipped = true;
  MakeInventory({}, {tower});
  // Wearing a chip is recorded on both sides: the chip is flagged as equipped in the inventory,
  // and the maid's slot holds the chip's id.
  MyInfo::MyMaids->TotalPlayerMaids[0].chipSlots[0] = 7;
  MyInfo::MyMaids->TotalPlayerMaids[0].upgradeCount = 2;
  PopupScreen s = Build();
  s.popup->Show("MAID_ALPHA_NAME");

  // The first column shows the maid without her chips, so speed stays 1.5 and range stays 2 here
  // although the tower chip changes both. What the chip does appears only in the second column.
  const std::vector<std::string> values = Lines(s.values->text());
  ASSERT_EQ(values.size(), 12u);
  EXPECT_EQ(values[0], "1000");
  EXPECT_EQ(values[7], "1.5");
  // 1 / (2 / (500 / 1000 + 1)) = 0.75
  EXPECT_EQ(values[8], "0.75/s");
  EXPECT_EQ(values[9], "2");
  EXPECT_EQ(values[10], "0.5");
  const std::vector<std::string> increases = Lines(s.increases->text());
  ASSERT_EQ(increases.size(), 11u);
  // An unchanged stat still gets its line, written in a fully transparent colour (alpha 00).
  // Leaving the line out would shift the later increases up beside the wrong values.
  EXPECT_EQ(increases[0], "<color=#ffffff00>0</color>");
  // The tower chip: speed to a tenth (red, negative), range + 50 % (green).
  EXPECT_EQ(increases[7], "<color=red>-1.35</color>");
  // Range is at index 9 in both columns, so the increase of 1 stands beside the value 2.
  EXPECT_EQ(increases[9], "<color=green>1</color>");

  // At the start of level 1 with 0 EXP: the whole gap to level 2, an empty bar.
  EXPECT_EQ(s.expText->text(), std::to_string(-int64_t{Utility::GetRequiredExp(2)}));
  EXPECT_FLOAT_EQ(s.bar->value(), 0.0f);
  // Six of nine slots open for two overclocks; the chip in slot 0.
  ASSERT_EQ(s.popup->chipsetSlots.size(), 9u);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(s.popup->chipsetSlots[i]->button->interactable(), i < 6) << i;
  ASSERT_NE(s.popup->chipsetSlots[0]->Chip(), nullptr);
  EXPECT_EQ(s.popup->chipsetSlots[0]->Chip()->id, 7);
  // The test's own tower object is passed here, not the inventory's copy, so the slot has to be
  // found by the chip's data and not by its address.
  EXPECT_EQ(s.popup->FindChipSetSlot(tower), s.popup->chipsetSlots[0].Get());

  // A second Show makes a new row (the old one goes).
  GameObject* first = s.popup->chipSetSlotPanel.Get();
  s.popup->Show("MAID_ALPHA_NAME");
  // The step lets the removal of the old row take effect before the page's children are counted.
  // One child then means that the rows do not pile up.
  engine.Step();
  EXPECT_NE(s.popup->chipSetSlotPanel.Get(), first);
  EXPECT_EQ(s.page->transform()->childCount(), 1);
}

// Two edges of Show: a maid with so much EXP that no next level is left, and a maid whose grade
// has no row template.
TEST_F(ManageMaidsPopupTest, TheTopOfTheLevelTableAndAStrangeGradeAreHandled) {
  MakeMaids({{"TOP", 4, Common::JobEnum::caster, 50000000, 0},
             {"ODD", 3, Common::JobEnum::caster, 0, 1}});
  MakeInventory({}, {});
  PopupScreen s = Build();
  s.popup->Show("MAID_TOP_NAME");
  // With no further level there is no gap to divide by. The bar is shown full with 0 EXP missing,
  // and this counts as a normal state, so no message box appears.
  EXPECT_FLOAT_EQ(s.bar->value(), 1.0f);
  EXPECT_EQ(s.expText->text(), "0");
  EXPECT_TRUE(boxes.boxes.empty());
  // Grade 3 has none of the three templates. The popup reports the grade in one box and leaves the
  // slot list empty, so the slots of the maid shown before must not stay in it.
  s.popup->Show("MAID_ODD_NAME");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].message.find("3"), std::string::npos);
  EXPECT_TRUE(s.popup->chipsetSlots.empty());
}

TEST(AttackSpeedText, TwoDecimalsAtMostAndNoTrailingZeros) {
  // Attack speed is one divided by the cooldown in seconds: 1 / 2 gives 0.5, and 1 / 3 is cut to
  // 0.33.
  EXPECT_EQ(ManageMaidsPopupBehaviour::CooldownToAttackSpeed(2.0f), "0.5/s");
  EXPECT_EQ(ManageMaidsPopupBehaviour::CooldownToAttackSpeed(3.0f), "0.33/s");
  EXPECT_EQ(ManageMaidsPopupBehaviour::CooldownToAttackSpeed(1.0f), "1/s");
  // A tiny negative number rounds to zero and must lose its sign as well, or the panel would show
  // "-0".
  EXPECT_EQ(ManageMaidsPopupBehaviour::TwoDecimals(-0.001), "0");
  // The nearest float to 0.1 is slightly above it; the text has to be the short form and not a
  // string of extra digits.
  EXPECT_EQ(ManageMaidsPopupBehaviour::FloatText(0.1f), "0.1");
  // Agility 500 gives a divisor of 500 / 1000 + 1 = 1.5, so 2 seconds become about 1.33. A higher
  // agility means a shorter cooldown.
  EXPECT_FLOAT_EQ(ManageMaidsPopupBehaviour::NormalAttackCooldown(2.0f, 500), 2.0f / 1.5f);
}

// The shared growth tables the panels show and the stand-in charges.
TEST(GrowthTables, SkillCostsManualsAndCoresPerGradeAndStep) {
  // The cost of leaving each level from 1 to 9, written out so that the formula in the loop and
  // the calculator are both held to fixed numbers.
  const uint32_t silver[] = {484, 2116, 5184, 10000, 16900, 26244, 38416, 53824, 72900};
  for (uint32_t level = 1; level <= 9; ++level) {
    // The cost is the square of level x (level + 21): level 1 gives 22 and 484, level 9 gives 270
    // and 72900.
    const uint32_t root = level * (level + 21);
    EXPECT_EQ(root * root, silver[level - 1]) << level;
    EXPECT_EQ(SkillLevelUpCalculator::GetRequiredSilver(level + 1), silver[level - 1]) << level;
  }
  using M = SkillLevelUpCalculator::Materials;
  // The calculators take the level to be reached, not the current one: 2 is the step from level 1,
  // and 10 is the last step there is. Asking for 11 yields an empty list.
  EXPECT_EQ(SkillLevelUpCalculator::GetRequiredMaterials(2),
            (M{{"MATERIAL_ELEMENTARYSKILLMANUAL", 1}}));
  EXPECT_EQ(SkillLevelUpCalculator::GetRequiredMaterials(10),
            (M{{"MATERIAL_ELEMENTARYSKILLMANUAL", 15},
               {"MATERIAL_INTERMEDIATESKILLMANUAL", 10},
               {"MATERIAL_ADVANCEDSKILLMANUAL", 5}}));
  EXPECT_TRUE(SkillLevelUpCalculator::GetRequiredMaterials(11).empty());
  // Rows are grades 4 to 6 and columns are overclock steps 1 to 6. A grade has as many steps as
  // stars, so the zeros mark steps that do not exist: a four-star maid ends after the step that
  // costs 120.
  const uint32_t cores[3][6] = {
      {10, 20, 60, 120, 0, 0}, {15, 30, 75, 140, 190, 0}, {25, 45, 95, 160, 235, 320}};
  for (int grade = 4; grade <= 6; ++grade)
    for (uint32_t step = 1; step <= 6; ++step)
      EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(grade, step), cores[grade - 4][step - 1])
          << grade << " " << step;
  // A grade outside the table costs 0, so a caller has to read 0 as "no such step" and not as a
  // free overclock.
  EXPECT_EQ(MaidcoreCalculator::GetRequiredMaidCores(3, 1), 0u);
}

// Adds the battle reports, the manual and the cores that the growth panels look up by key, on top
// of the wired popup.
class GrowthPanelsTest : public ManageMaidsPopupTest {
 protected:
  void SetUp() override {
    ManageMaidsPopupTest::SetUp();
    // These two EXP values are behind the level-up test's sums: 100 per elementary report and 2000
    // per advanced one.
    for (const auto& [key, exp] : std::vector<std::pair<std::string, uint32_t>>{
             {"MATERIAL_ELEMENTARYBATTLEREPORT", 100}, {"MATERIAL_ADVANCEDBATTLEREPORT", 2000}}) {
      auto* report = AddItemDefinition<BattleReport>(key, ItemCategory::material);
      report->gainedExp = exp;
    }
    AddItemDefinition("MATERIAL_ELEMENTARYSKILLMANUAL", ItemCategory::material);
    AddItemDefinition("MATERIAL_MAIDCORE", ItemCategory::material);
  }
  // Builds one material display and returns the inner group, not the holder around it. The order
  // of the texts matters: Owned reads the first child, so the owned count has to be created before
  // the slash and the required count.
  GameObject* Group(GameObject* parent) {
    GameObject* holder = UiFactory::CreateElement(parent, "Holder", {0, 0}, {100, 100});
    GameObject* group = UiFactory::CreateElement(holder, "Group", {0, 0}, {100, 30});
    UiFactory::CreateImage(holder, "Picture", {0, 0}, {30, 30}, engine::Color::white());
    UiFactory::CreateText(group, "Owned", "", {0, 0}, {30, 20});
    UiFactory::CreateText(group, "Slash", "/", {0, 0}, {10, 20});
    UiFactory::CreateText(group, "Required", "", {0, 0}, {30, 20});
    return group;
  }
  static engine::Text* Owned(GameObject* group) {
    return group->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  }
};

// Walks the level-up panel through choosing a report, changing the quantity, switching to another
// kind, running short of silver and reaching the EXP bound.
TEST_F(GrowthPanelsTest, LevelUpCountsCostsAndTheEXPBound) {
  // The first maid starts exactly on the threshold of level 12, so her EXP gain is counted from
  // the beginning of a level.
  MakeMaids({{"LEVEL", 4, Common::JobEnum::fighter, Utility::GetRequiredExp(12), 0},
             {"HIGH", 4, Common::JobEnum::fighter, 2075000, 1}});
  MakeInventory(
      {{1, 0, "MATERIAL_ELEMENTARYBATTLEREPORT", 3}, {2, 0, "MATERIAL_ADVANCEDBATTLEREPORT", 40}},
      {});
  MakeWallet(1000000);
  PopupScreen s = Build();
  GameObject* o = UiFactory::CreateElement(canvas, "LevelUp", {0, 0}, {500, 400});
  o->SetActive(false);
  auto* panel = o->AddComponent<MaidLevelUpPanelBehaviour>();
  panel->popup = s.popup;
  panel->maidLevel = UiFactory::CreateText(o, "Level", "", {0, 0}, {100, 20});
  GameObject* quantity = UiFactory::CreateElement(o, "Quantity", {0, 0}, {100, 40});
  // Starts hidden, so that its being active after the first click proves that choosing a report
  // opened it.
  quantity->SetActive(false);
  GameObject* row = UiFactory::CreateElement(quantity, "Row", {0, 0}, {100, 40});
  panel->usedQuantityText = UiFactory::CreateText(row, "Count", "", {0, 0}, {40, 20});
  panel->silverCost = UiFactory::CreateText(o, "Cost", "", {0, 0}, {100, 20});
  panel->increasedEXP = UiFactory::CreateText(o, "Gain", "", {0, 0}, {100, 20});
  panel->reportsScrollViewContent = UiFactory::CreateElement(o, "Reports", {0, 0}, {300, 100});
  panel->itemSlot = ItemSlotTemplate();
  panel->upgradeButton = UiFactory::CreateButton(o, "Confirm", "", {0, 0}, {60, 30});

  // The popup has to show the maid before the panel is activated, because the panel takes its maid
  // from the popup when it opens. The second maid below is set up in the same order, with the
  // panel closed first.
  s.popup->Show("MAID_LEVEL_NAME");
  o->SetActive(true);
  std::vector<ItemSlotBehaviour*> slots = panel->Slots();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_FALSE(panel->upgradeButton->interactable());
  slots[1]->OnClick();  // advanced reports, 2000 EXP each
  EXPECT_TRUE(quantity->activeSelf());
  // Going below zero is refused: the count stays at 0 and the arrow gives the bad sound.
  panel->IncreaseUsedQuantity(-1);
  EXPECT_EQ(panel->lastArrowSound(), "arrowButtonBad");
  EXPECT_EQ(panel->usedQuantityText->text(), "0");
  // Level 12 to 15.
  uint32_t n = 0;
  while (Utility::GetLevel(Utility::GetRequiredExp(12) + 2000 * (n + 1)) <= 15 &&
         Utility::GetLevel(Utility::GetRequiredExp(12) + 2000 * n) < 15)
    ++n;
  // One arrow press per report, where n is the smallest number of advanced reports that brings her
  // to level 15. The assertion that follows makes sure that the search stopped on level 15 and not
  // short of it.
  for (uint32_t i = 0; i < n; ++i) panel->IncreaseUsedQuantity(1);
  ASSERT_EQ(Utility::GetLevel(Utility::GetRequiredExp(12) + 2000 * n), 15u);
  EXPECT_EQ(panel->maidLevel->text(), "12 > 15");
  EXPECT_EQ(panel->increasedEXP->text(), std::to_string(2000 * n) + " EXP");
  // The price is one silver per point of EXP, shown with a minus sign because it is taken from the
  // wallet.
  EXPECT_EQ(panel->silverCost->text(), "-" + std::to_string(2000 * n));
  EXPECT_EQ(panel->lastArrowSound(), "arrowButtonGood");
  EXPECT_TRUE(panel->upgradeButton->interactable());
  // Another kind resets the choice; the owned count bounds the arrows.
  slots[0]->OnClick();
  EXPECT_EQ(panel->usedQuantityText->text(), "0");
  // With nothing chosen there is no target level, so the part after the arrow stays empty.
  EXPECT_EQ(panel->maidLevel->text(), "12 > ");
  // Three presses use up the three elementary reports owned; the fourth is refused and the count
  // stays at 3.
  for (int i = 0; i < 3; ++i) panel->IncreaseUsedQuantity(1);
  panel->IncreaseUsedQuantity(1);
  EXPECT_EQ(panel->usedQuantityText->text(), "3");
  EXPECT_EQ(panel->lastArrowSound(), "arrowButtonBad");
  // Too little silver: unusable, the cost red.
  MyInfo::Wallet->Silver = 299;
  // The wallet was changed directly, so the button has to be refreshed by hand. Three reports of
  // 100 EXP cost 300, one more than the 299 left.
  panel->UpdateUpgradeButton();
  EXPECT_FALSE(panel->upgradeButton->interactable());
  EXPECT_EQ(panel->silverCost->color(), engine::Color(1, 0, 0, 1));

  // 2,075,000 EXP + one advanced report (2,000) would pass the bound: refused.
  MyInfo::Wallet->Silver = 1000000;
  o->SetActive(false);
  s.popup->Show("MAID_HIGH_NAME");
  o->SetActive(true);
  // The tiles are asked for again after reopening; the pointers in slots belong to the earlier
  // showing.
  panel->Slots()[1]->OnClick();
  EXPECT_FALSE(panel->upgradeButton->interactable());
  // The button was off before this because the quantity was 0. It has to stay off now as well,
  // since the only report chosen would take her to 2,077,000 EXP.
  panel->IncreaseUsedQuantity(1);
  EXPECT_FALSE(panel->upgradeButton->interactable());
}

// Follows one maid through both panels: skills at the bottom, middle and top of their range, then
// overclocks that she can afford, cannot afford and has used up.
TEST_F(GrowthPanelsTest, SkillAndOverclockPanelsShowTheirMaterialsAndBounds) {
  MakeMaids({{"SKILL", 5, Common::JobEnum::fighter, 0, 0}});
  // Held by reference, so that setting upgradeCount further down changes the maid that the open
  // panel reads.
  Client::MaidInstantiationData& maid = MyInfo::MyMaids->TotalPlayerMaids[0];
  maid.SetActiveLevel(4);
  maid.SetUltimateLevel(10);
  maid.upgradeCount = 2;
  // Three manuals cover the passive skill's step but not the active one's four. 80 cores cover the
  // 75 of the third overclock until ten are taken away.
  MakeInventory({{1, 0, "MATERIAL_ELEMENTARYSKILLMANUAL", 3}, {2, 0, "MATERIAL_MAIDCORE", 80}}, {});
  MakeWallet(1000000);
  PopupScreen s = Build();
  s.popup->Show("MAID_SKILL_NAME");

  GameObject* o = UiFactory::CreateElement(canvas, "Skill", {0, 0}, {500, 400});
  auto* skill = o->AddComponent<SkillLevelUpPanelBehaviour>();
  skill->popup = s.popup;
  skill->silverCost = UiFactory::CreateText(o, "Cost", "", {0, 0}, {100, 20});
  skill->upgradeButton = UiFactory::CreateButton(o, "Confirm", "", {0, 0}, {60, 30});
  GameObject* groups = UiFactory::CreateElement(o, "Groups", {0, 0}, {300, 100});
  // Three groups, because a skill step asks for at most three kinds of manual; groups that a step
  // does not need are hidden.
  for (int i = 0; i < 3; ++i) skill->slotNumbers.emplace_back(Group(groups));

  skill->SetSkillData("Passive");  // level 1: one manual, 484 silver
  EXPECT_EQ(skill->silverCost->text(), "484");
  EXPECT_TRUE(skill->slotNumbers[0]->activeSelf());
  EXPECT_FALSE(skill->slotNumbers[1]->activeSelf());
  EXPECT_TRUE(skill->upgradeButton->interactable());
  // The field holds the level to be reached, one above the maid's current passive level.
  EXPECT_EQ(skill->passiveLevel, 2u);
  skill->SetSkillData("Active");  // level 4: 4 elementary + 1 intermediate; 3 owned
  EXPECT_EQ(Owned(skill->slotNumbers[0].Get())->text(), "3");
  EXPECT_EQ(Owned(skill->slotNumbers[0].Get())->color(), engine::Color(1, 0, 0, 1));
  // A manual that is not in the inventory counts as 0 owned; the group is still filled in, so the
  // player sees what is missing.
  EXPECT_EQ(Owned(skill->slotNumbers[1].Get())->text(), "0");
  EXPECT_FALSE(skill->upgradeButton->interactable());
  skill->SetSkillData("Ultimate");  // level 10: nothing to show, unusable
  EXPECT_FALSE(skill->slotNumbers[0]->activeSelf());
  EXPECT_FALSE(skill->upgradeButton->interactable());
  skill->SetSkillData("Dance");  // logged; the level stays
  // The 10 is left over from the Ultimate selection just before: an unknown skill name must not
  // overwrite it.
  EXPECT_EQ(skill->currentLevel, 10u);

  // A five-star maid at two overclocks: 75 cores, 6 and 7 slots.
  GameObject* p = UiFactory::CreateElement(canvas, "Overclock", {0, 0}, {500, 400});
  p->SetActive(false);
  auto* overclock = p->AddComponent<OverclockPanelBehaviour>();
  overclock->popup = s.popup;
  overclock->overclockButton = UiFactory::CreateButton(p, "Confirm", "", {0, 0}, {60, 30});
  overclock->slotNumbers.emplace_back(Group(UiFactory::CreateElement(p, "G", {0, 0}, {1, 1})));
  p->SetActive(true);
  // Activating the panel fills it, with no separate call. Two overclocks done means that the next
  // is step 3, which costs 75 cores at grade 5.
  EXPECT_EQ(overclock->currentSlotCount, 6u);
  EXPECT_EQ(overclock->nextSlotCount, 7u);
  EXPECT_EQ(overclock->requiredMaterials.front().second, 75u);
  EXPECT_TRUE(overclock->overclockButton->interactable());
  MyInfo::Inventory->RemoveItem("MATERIAL_MAIDCORE", 10);  // 70 < 75
  // The inventory changed while the panel was open, so Fill is called again to read the new count.
  overclock->Fill();
  EXPECT_FALSE(overclock->overclockButton->interactable());
  // At her birth grade: the same count twice, 0 cores, unusable.
  maid.upgradeCount = 5;
  // Five overclocks are the most for a five-star maid. A cost of 0 must not pass as affordable, so
  // the button goes off although she owns more than enough cores.
  overclock->Fill();
  EXPECT_EQ(overclock->nextSlotCount, overclock->currentSlotCount);
  EXPECT_EQ(overclock->requiredMaterials.front().second, 0u);
  EXPECT_FALSE(overclock->overclockButton->interactable());
}

// (chip stars, exp, materials' stars) -> expected count, bar, silver (each material by its own
// stars, the shared rule the cache and the stand-in charge by).
TEST_F(GrowthPanelsTest, ChipUpgradePreviewCountsBarAndSilver) {
  MakeMaids({{"CHIPS", 4, Common::JobEnum::fighter, 0, 0}});
  MakeWallet(1000000);
  // In each row, count is the chip's total upgrade count after the upgrade, not the number gained:
  // the fourth case starts at 1, gains one and expects 2. Silver is ten times the EXP given, so a
  // four-star material worth 300 EXP costs 3000.
  struct Case {
    uint32_t stars, exp, upgrades;
    std::vector<uint32_t> materials;
    uint32_t count;
    float bar;
    uint32_t silver;
  };
  const std::vector<Case> cases = {
      {3, 0, 0, {4}, 2, 0.0f, 3000},         // 300 EXP: 100 + 200 paid, the third step at 0
      {3, 0, 0, {1, 1}, 0, 0.2f, 200},       // 20 of 100
      {6, 0, 0, {1}, 0, 10.0f / 5000, 100},  // a six-star chip's step is 5000
      {2, 80, 1, {2}, 2, 20.0f / 90, 300},   // 80 + 30 = 110 >= 90: capped at 2 stars
      {7, 0, 0, {1}, 0, 0.0f, 100},          // stars outside 1..6: no steps, no division
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Every case defines CHIP_TARGET again with other stars, so the tables are emptied first; a
    // definition left from the case before could answer for the same key.
    LoadedData::chipDataModels.clear();
    LoadedData::TotalItems.clear();
    Chip("CHIP_TARGET", AffectedStatType::hp, 5, 2, c.stars);
    std::vector<Vestrel::Chip> chips;
    Vestrel::Chip target;
    target.id = 1;
    target.type = "CHIP_TARGET";
    target.exp = c.exp;
    target.upgradeCount = c.upgrades;
    target.isEquipped = true;
    chips.push_back(target);
    for (size_t m = 0; m < c.materials.size(); ++m) {
      const std::string key = "CHIP_M" + std::to_string(c.materials[m]);
      // Two materials with the same stars share one definition, so it is registered only once.
      if (!LoadedData::FindChipData(key)) Chip(key, AffectedStatType::hp, 1, 1, c.materials[m]);
      Vestrel::Chip material;
      // Ids start at 10 to stay clear of the target's 1, and each material gets its own, because a
      // pick is made by chip and not by type.
      material.id = 10 + static_cast<int64_t>(m);
      material.type = key;
      chips.push_back(material);
    }
    MakeInventory({}, chips);
    GameObject* o = UiFactory::CreateElement(canvas, "Upgrade", {0, 0}, {500, 400});
    o->SetActive(false);
    auto* panel = o->AddComponent<UpgradeChipPanelBehaviour>();
    GameObject* chipPanelObject = UiFactory::CreateElement(canvas, "ChipPanel", {0, 0}, {1, 1});
    chipPanelObject->SetActive(false);
    auto* chipPanel = chipPanelObject->AddComponent<ChipPanelBehaviour>();
    // The upgrade panel learns which chip it works on from this chip panel, which can stay
    // inactive because only its data is used.
    chipPanel->chip = target;
    panel->chipPanelBehaviour = chipPanel;
    panel->chipItemSlot = ChipSlotTemplate();
    panel->scrollViewContent = UiFactory::CreateElement(o, "Materials", {0, 0}, {300, 100});
    GameObject* barObject = UiFactory::CreateElement(o, "Bar", {0, 0}, {100, 10});
    auto* bar = barObject->AddComponent<ChipLevelUpEXPBarBehaviour>();
    bar->slider = UiFactory::CreateSlider(barObject, "Slider", {0, 0}, {100, 10});
    // The wide range keeps the slider from clamping, so a bar value outside 0 to 1 would fail the
    // check below instead of being hidden.
    bar->slider->SetMinValue(-10);
    bar->slider->SetMaxValue(10);
    panel->requiredEXPSlider = bar;
    panel->totalSilverCostText = UiFactory::CreateText(o, "Cost", "", {0, 0}, {100, 20});
    panel->upgradeButton = UiFactory::CreateButton(o, "Confirm", "", {0, 0}, {60, 30});
    o->SetActive(true);
    std::vector<ChipItemSlotBehaviour*> tiles = panel->Tiles();
    ASSERT_EQ(tiles.size(), c.materials.size()) << i;
    for (ChipItemSlotBehaviour* tile : tiles) tile->OnClick();
    EXPECT_EQ(panel->expectedNumberOfUpgradeCount, c.count) << i;
    EXPECT_NEAR(bar->value(), c.bar, 1e-6) << i;
    EXPECT_EQ(panel->totalSilverCost, c.silver) << i;
    EXPECT_EQ(panel->totalSilverCostText->text(), std::to_string(c.silver)) << i;
    // Completing a step is not required: with a material picked and enough silver the button is
    // on, even where the expected count is 0.
    EXPECT_TRUE(panel->upgradeButton->interactable()) << i;
    // Both objects are destroyed and a frame is run, so that the next case starts without the old
    // panels.
    engine::Destroy(o);
    engine::Destroy(chipPanelObject);
    engine.Step();
  }
}

// Covers which chips are offered as material, the refusal of a pick that could add nothing, and
// the silver limit from both sides.
TEST_F(GrowthPanelsTest, ChipUpgradeRefusesPicksPastTheStarsAndExactSilverSuffices) {
  MakeMaids({{"CHIPS", 4, Common::JobEnum::fighter, 0, 0}});
  Chip("CHIP_TARGET", AffectedStatType::hp, 5, 2, 1);
  Chip("CHIP_BIG", AffectedStatType::hp, 5, 2, 4);
  Chip("CHIP_MINOR", AffectedStatType::hp, 5, 2, 4, ChipDataModel::Arcane::minor);
  // Ids follow the order of the types: 1 is the worn target, 2 and 3 are the free major chips, 4
  // is the locked one and 5 is minor. Only 2 and 3 may be offered for this major target.
  std::vector<Vestrel::Chip> chips(5);
  const char* types[] = {"CHIP_TARGET", "CHIP_BIG", "CHIP_BIG", "CHIP_BIG", "CHIP_MINOR"};
  for (size_t i = 0; i < chips.size(); ++i) {
    chips[i].id = static_cast<int64_t>(i + 1);
    chips[i].type = types[i];
  }
  chips[0].isEquipped = true;
  chips[3].isLocked = true;  // locked: not offered
  MakeInventory({}, chips);
  // Exactly the price of one four-star material, 300 EXP at ten silver each.
  MakeWallet(3000);
  GameObject* chipPanelObject = UiFactory::CreateElement(canvas, "ChipPanel", {0, 0}, {1, 1});
  chipPanelObject->SetActive(false);
  auto* chipPanel = chipPanelObject->AddComponent<ChipPanelBehaviour>();
  chipPanel->chip = chips[0];
  GameObject* o = UiFactory::CreateElement(canvas, "Upgrade", {0, 0}, {500, 400});
  o->SetActive(false);
  // No EXP bar is wired to this panel, so picking and unpicking also have to work without one.
  auto* panel = o->AddComponent<UpgradeChipPanelBehaviour>();
  panel->chipPanelBehaviour = chipPanel;
  panel->chipItemSlot = ChipSlotTemplate();
  panel->scrollViewContent = UiFactory::CreateElement(o, "Materials", {0, 0}, {300, 100});
  panel->totalSilverCostText = UiFactory::CreateText(o, "Cost", "", {0, 0}, {100, 20});
  panel->upgradeButton = UiFactory::CreateButton(o, "Confirm", "", {0, 0}, {60, 30});
  o->SetActive(true);
  std::vector<ChipItemSlotBehaviour*> tiles = panel->Tiles();
  ASSERT_EQ(tiles.size(), 2u);  // the two unlocked major chips
  tiles[0]->OnClick();          // 300 EXP: a one-star chip reaches its one star
  EXPECT_EQ(panel->expectedNumberOfUpgradeCount, 1u);
  EXPECT_TRUE(panel->upgradeButton->interactable());  // exactly 3000 silver
  // The first pick already takes the chip to its limit of one star, so the second is turned down
  // with an alert and the selection keeps its single chip.
  tiles[1]->OnClick();
  EXPECT_EQ(boxes.alerts.back(), UpgradeChipPanelBehaviour::UPGRADE_IMPOSSIBLE_ALERT);
  EXPECT_EQ(panel->selectedChips.size(), 1u);
  MyInfo::Wallet->Silver = 2999;
  panel->UpdateUpgradeButton();
  EXPECT_FALSE(panel->upgradeButton->interactable());
  EXPECT_EQ(panel->totalSilverCostText->color(), engine::Color(1, 0, 0, 1));
  tiles[0]->OnClick();  // unpicking is always possible
  EXPECT_EQ(panel->expectedNumberOfUpgradeCount, 0u);
  EXPECT_FALSE(panel->upgradeButton->interactable());
}

// The names (label and number) on the panel's first showing, when its texts wake only after the
// panel has filled them, and on a later showing (the number appended once).
TEST_F(GrowthPanelsTest, ChipUpgradeNamesKeepTheirNumberFromTheFirstShowing) {
  MakeMaids({{"CHIPS", 4, Common::JobEnum::fighter, 0, 0}});
  // The shown name is made from the key: the part before the number leads to the term
  // CHIP_CUPS_LABEL, and the 6 is added after the translated label.
  Chip("CHIP_CUPS_6", AffectedStatType::hp, 5, 2, 2, ChipDataModel::Arcane::minor);
  std::vector<Vestrel::Chip> chips(1);
  chips[0].id = 1;
  chips[0].type = "CHIP_CUPS_6";
  chips[0].isEquipped = true;
  MakeInventory({}, chips);
  MakeWallet(1000);
  GameObject* chipPanelObject = UiFactory::CreateElement(canvas, "ChipPanel", {0, 0}, {1, 1});
  chipPanelObject->SetActive(false);
  auto* chipPanel = chipPanelObject->AddComponent<ChipPanelBehaviour>();
  chipPanel->chip = chips[0];
  GameObject* o = UiFactory::CreateElement(canvas, "Upgrade", {0, 0}, {500, 400});
  o->SetActive(false);
  auto* panel = o->AddComponent<UpgradeChipPanelBehaviour>();
  panel->chipPanelBehaviour = chipPanel;
  panel->chipItemSlot = ChipSlotTemplate();
  panel->scrollViewContent = UiFactory::CreateElement(o, "Materials", {0, 0}, {300, 100});
  // Each name in a box of its own, as the screen lays them out.
  for (auto [field, box] : {std::pair{&UpgradeChipPanelBehaviour::currentChipName, "Current"},
                            std::pair{&UpgradeChipPanelBehaviour::nextChipName, "Next"}}) {
    GameObject* holder = UiFactory::CreateElement(o, box, {0, 0}, {200, 60});
    // The localizing component sits on the text's own object, added while the panel is still
    // inactive, so it first wakes when the panel is shown. If it then wrote the plain label, the
    // number already filled in would be lost.
    engine::Text* text = UiFactory::CreateText(holder, "Name", "", {0, 0}, {200, 30});
    (panel->*field) = text->gameObject()->AddComponent<LocalizeBehaviour>();
  }
  // Falls back to the key itself when no term is loaded, so the check holds with or without a
  // language table.
  const std::string name =
      Localizer::KeyToTerm("CHIP_CUPS_LABEL").value_or("CHIP_CUPS_LABEL") + "6";
  // The second round would show a 6 that had been appended to a name already ending in 6.
  for (int showing = 1; showing <= 2; ++showing) {
    o->SetActive(true);
    engine.Step();  // the frame the player sees
    EXPECT_EQ(panel->currentChipName->textUI->text(), name) << "showing " << showing;
    EXPECT_EQ(panel->nextChipName->textUI->text(), name) << "showing " << showing;
    o->SetActive(false);
  }
}

// A maid may wear several minor chips of one type but only one major. The picker shows the second
// major as disabled, and tapping it raises an alert without starting a server call.
TEST_F(ManageMaidsPopupTest, ThePickerDisablesASecondMajorChipOfATypeAndSendsNothingForIt) {
  MakeMaids({{"PICK", 4, Common::JobEnum::fighter, 0, 0}});
  Chip("CHIP_EMPEROR", AffectedStatType::hp, 5, 2, 3);
  Chip("CHIP_CUPS_2", AffectedStatType::hp, 5, 2, 1, ChipDataModel::Arcane::minor);
  // Ids 1 and 3 are worn in slots 0 and 1; ids 2 and 4 are spares of the same two types, so the
  // picker is left with one major and one minor to offer.
  std::vector<Vestrel::Chip> chips(4);
  const char* types[] = {"CHIP_EMPEROR", "CHIP_EMPEROR", "CHIP_CUPS_2", "CHIP_CUPS_2"};
  for (size_t i = 0; i < chips.size(); ++i) {
    chips[i].id = static_cast<int64_t>(i + 1);
    chips[i].type = types[i];
  }
  chips[0].isEquipped = chips[2].isEquipped = true;
  chips[3].isLocked = true;  // locked chips may be equipped
  MakeInventory({}, chips);
  MyInfo::MyMaids->TotalPlayerMaids[0].chipSlots[0] = 1;
  MyInfo::MyMaids->TotalPlayerMaids[0].chipSlots[1] = 3;
  PopupScreen s = Build();
  GameObject* o = UiFactory::CreateElement(canvas, "Picker", {0, 0}, {500, 400});
  o->SetActive(false);
  auto* picker = o->AddComponent<SelectChipPanelBehaviour>();
  picker->manageMaidsPopupBehaviour = s.popup;
  picker->chipItemSlot = ChipSlotTemplate();
  picker->scrollViewContent = UiFactory::CreateElement(o, "Chips", {0, 0}, {300, 100});
  // Popup and picker refer to each other: the slot's tap goes through the popup to open the
  // picker, and the picker needs the popup for the maid and her worn chips.
  s.popup->selectChipPanelBehaviour = picker;
  s.popup->Show("MAID_PICK_NAME");
  // An empty slot's tap opens the picker for it.
  ChipsetSlotBehaviour* empty = s.popup->chipsetSlots[2].Get();
  empty->OnClick();
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(picker->selectedMaidChipSlot.Get(), empty);
  std::vector<ChipItemSlotBehaviour*> tiles = picker->Tiles();
  ASSERT_EQ(tiles.size(), 2u);
  // The tiles are told apart by chip id, so the test does not depend on the order in which the
  // picker lists them.
  ChipItemSlotBehaviour* emperor = tiles[0]->chipId == 2 ? tiles[0] : tiles[1];
  ChipItemSlotBehaviour* cups = tiles[0]->chipId == 2 ? tiles[1] : tiles[0];
  EXPECT_EQ(emperor->eSlotState, ItemSlotBehaviour::ESlotState::disabled);
  EXPECT_EQ(cups->eSlotState, ItemSlotBehaviour::ESlotState::normal);
  emperor->OnClick();
  EXPECT_EQ(boxes.alerts.back(), SelectChipPanelBehaviour::SAME_MAJOR_ALERT);
  // The alert alone would not prove that nothing was sent, so both the picker's call flag and the
  // count of loading screens are checked.
  EXPECT_FALSE(picker->callUnderWay());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

// Slot taps: the tutorial event only while the tutorial is unfinished; a filled slot opens the
// chip panel with its chip. The shared effect is one copy, moved from slot to slot; only the
// upgrade and the unlock play a sound.
TEST_F(ManageMaidsPopupTest, SlotTapsRaiseTheTutorialEventAndShareOneEffect) {
  MakeMaids({{"TAP", 4, Common::JobEnum::fighter, 0, 0}});
  Chip("CHIP_CUPS_2", AffectedStatType::hp, 5, 2, 3, ChipDataModel::Arcane::minor);
  Vestrel::Chip worn;
  worn.id = 5;
  worn.type = "CHIP_CUPS_2";
  worn.isEquipped = true;
  MakeInventory({}, {worn});
  MyInfo::MyMaids->TotalPlayerMaids[0].chipSlots[1] = 5;
  MyInfo::Player = std::make_shared<Client::Player>(Client::Models::User{});
  MyInfo::Player->FinishedTutorial = false;
  PopupScreen s = Build();
  GameObject* panelObject = UiFactory::CreateElement(canvas, "ChipPanel", {0, 0}, {300, 300});
  panelObject->SetActive(false);
  auto* chipPanel = panelObject->AddComponent<ChipPanelBehaviour>();
  chipPanel->upgradeButton = UiFactory::CreateButton(panelObject, "Upgrade", "", {0, 0}, {60, 30});
  s.popup->chipPanelBehaviour = chipPanel;
  // The template is set on the class and not on one slot, and so is the copy made from it. That is
  // what lets all slots of the row share a single effect.
  GameObject* effect = UiFactory::CreateElement(templates, "Effect", {0, 0}, {80, 80});
  ChipsetSlotBehaviour::chipSlotEffect = effect;
  s.popup->Show("MAID_TAP_NAME");
  int raised = 0;
  ChipsetSlotBehaviour::ClickEventForTutorial().Add([&] { ++raised; });

  // Slot 1 holds the worn chip, so its tap opens the chip panel and hands over that chip; an empty
  // slot would open the picker.
  s.popup->chipsetSlots[1]->OnClick();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_EQ(chipPanel->chip.id, 5);
  EXPECT_TRUE(chipPanel->upgradeButton->interactable());  // 0 upgrades of 3 stars
  MyInfo::Player->FinishedTutorial = true;
  // The same tap after the tutorial has ended must leave the counter at 1.
  s.popup->chipsetSlots[1]->OnClick();
  EXPECT_EQ(raised, 1);

  s.popup->chipsetSlots[0]->ViewEffect(ChipsetSlotBehaviour::CHIP_EQUIP);
  GameObject* copy = ChipsetSlotBehaviour::chipSlotEffectInstance.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectSound, "");
  // Playing the effect on another slot has to move the existing copy there, not make a second one.
  s.popup->chipsetSlots[1]->ViewEffect(ChipsetSlotBehaviour::CHIP_UPGRADE);
  EXPECT_EQ(ChipsetSlotBehaviour::chipSlotEffectInstance.Get(), copy);
  EXPECT_EQ(copy->transform()->position(), s.popup->chipsetSlots[1]->transform()->position());
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectTrigger, ChipsetSlotBehaviour::CHIP_UPGRADE);
  // The argument is the index of the slot just opened. This four-star row has indexes 0 to 7, so 4
  // moves the effect, while 8 is ignored and leaves it over slot 4.
  s.popup->ViewEffectOnOverclockedChipSetSlot(4);
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectTrigger, ChipsetSlotBehaviour::UNLOCK_SLOT);
  s.popup->ViewEffectOnOverclockedChipSetSlot(8);  // past the row: nothing
  EXPECT_EQ(copy->transform()->position(), s.popup->chipsetSlots[4]->transform()->position());
}

// The slot effect as the interface bundle's: a translucent square, hidden by its canvas group,
// on the animation each trigger flashes. Played on a slot of the row the popup has just made
// (as an equip plays it right after the popup is shown again), it flashes over that slot as the
// row lays it out, then goes.
TEST_F(ManageMaidsPopupTest, TheSlotEffectFlashesOverItsLaidOutSlotAndGoes) {
  MakeMaids({{"FLASH", 4, Common::JobEnum::fighter, 0, 0}});
  MakeInventory({}, {});
  PopupScreen s = Build();
  // The grid is added to the template before Show, so the row made from it has one as well. Four
  // columns of 60 with gaps of 10 put slot 2 in the first line, 140 to the right of slot 0.
  auto* grid = s.popup->fourStarChipSetSlotPanel->AddComponent<engine::UniformGridLayoutGroup>();
  grid->SetCellSize({60, 60});
  grid->SetSpacing({10, 10});
  grid->SetConstraint(engine::UniformGridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(4);
  GameObject* effect = UiFactory::CreateImage(templates, "Effect", {0, 0}, {60, 60},
                                              engine::Color(1, 0.9f, 0.4f, 0.45f))
                           ->gameObject();
  auto* group = effect->AddComponent<engine::CanvasGroup>();
  // Invisible at rest, so an alpha above zero later can only come from the flash.
  group->SetAlpha(0);
  effect->AddComponent<engine::Animator>();
  ChipsetSlotBehaviour::chipSlotEffect = effect;
  // Lays out what exists so far. The row comes only with the Show that follows, so its slots have
  // not been through this pass when the effect is played.
  engine::Canvas::UpdateAllCanvases(engine::Screen::width(), engine::Screen::height());
  s.popup->Show("MAID_FLASH_NAME");
  ChipsetSlotBehaviour* slot = s.popup->chipsetSlots[2].Get();
  slot->ViewEffect(ChipsetSlotBehaviour::CHIP_EQUIP);
  GameObject* copy = ChipsetSlotBehaviour::chipSlotEffectInstance.Get();
  ASSERT_NE(copy, nullptr);
  // Taken before any frame has run. It is compared later with the slot's position after layout,
  // which fails if the effect was placed while the slots had not yet been spread out.
  const engine::Vector3 placed = copy->transform()->position();
  engine.RunFor(0.2f);
  engine::Canvas::UpdateAllCanvases(engine::Screen::width(), engine::Screen::height());
  // Guards the comparison that follows: in a row without layout the slots would all lie on one
  // spot, and an effect in the wrong place would still seem to match.
  ASSERT_NE(slot->transform()->position(), s.popup->chipsetSlots[0]->transform()->position())
      << "the row was not laid out";
  EXPECT_EQ(placed, slot->transform()->position()) << "the effect is not over its slot";
  auto* shown = copy->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->alpha(), 0.5f) << "the effect does not show";
  // Long enough for the flash to finish, 1.7 seconds in all since it began. The copy remains in
  // the scene for the next use, so it is the alpha that has to return to 0.
  engine.RunFor(1.5f);
  EXPECT_EQ(shown->alpha(), 0.0f) << "the effect stays on screen";
}

}  // namespace
}  // namespace collectiontest
