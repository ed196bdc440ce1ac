/*
 * Fills the screen that lists the owned maids and the popup with one maid's details, reading the
 * cached player state in Client::MyInfo and the loaded game data. A tapped portrait hands its maid
 * key to the popup's Show, which stores the key, writes the texts, then has the chip preview
 * computed and the chip slot row built. The preview looks the maid up again through the stored
 * key, so the key must be set first, and the skill levels must be stored before the skill texts
 * refresh. ProcessChip changes a running copy of the stats plus three working fields that are
 * reset before the chips are applied. The rest is a scale pulse for the hearts, small helpers
 * shared by the growth panels, and the tables that register fields and methods by name.
 */
#include "collection/ManageMaids.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/ui/UISpineViewBehaviour.h"
#include "client/util/ClientUtility.h"
#include "collection/ChipPanels.h"
#include "collection/ChipSlots.h"
#include "data/AlertBoxCreator.h"
#include "data/StatMethods.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/SkinPackDataModel.h"
#include "data/definitions/Unit.h"
#include "data/logics/Utility.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Vestrel {

namespace {

using Common::Logics::Utility;
using AffectedStatType = ChipDataModel::AffectedStatType;

// From this level up the EXP text is "0" and the bar is full.
constexpr uint32_t TOP_LEVEL = 100;

// A key without a term is shown as the key itself, so a missing translation is visible instead of
// blank.
std::string Translate(std::string_view key) {
  return Localizer::KeyToTerm(key).value_or(std::string(key));
}

// Changes the bytes a to z alone and ignores the locale; the bytes of accented or multi-byte
// characters pass through as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The percent of a stat: X x k in 64 bits, as a float, x 0.01, truncated.
int64_t Percent(int64_t value, int64_t k) {
  // The product is exact in 64 bits, but a float holds whole numbers exactly only up to
  // 16,777,216, so larger products are rounded before the scaling. Example: 250 with k 15 gives
  // 3750, then 37.5, then 37.
  return static_cast<int64_t>(static_cast<float>(value * k) * 0.01f);
}

// The name becomes the middle of a translation key, for example MAID_STATS_ATK_TYPE_RANGED_FIELD.
// A value outside the listed ones falls through the switch and reads as MELEE.
const char* AttackTypeName(Common::Attacktype type) {
  switch (type) {
    case Common::Attacktype::Melee: return "MELEE";
    case Common::Attacktype::Ranged: return "RANGED";
    case Common::Attacktype::HitScan: return "HITSCAN";
  }
  return "MELEE";
}

// Does nothing without a text. The refresh follows the new key, so whatever the text reads while
// refreshing must already be up to date.
void SetKeyAndRefresh(LocalizeBehaviour* text, std::string key) {
  if (!text) return;
  text->SetKey(std::move(key));
  text->Refresh();
}

}  // namespace

// ---- list

void ManageMaidsManager::Awake() {
  // A sorter assigned beforehand wins; otherwise one on the same object is used. This comes before
  // UpdateSlots because that method sorts through it.
  if (!portraitsSorter) portraitsSorter = GetComponent<MaidPortraitsSorter>();
  UpdateSlots();
}

// Rebuilds the list from nothing. Both lists are emptied before the first early return, so they
// never keep references to the portraits being removed, and without maids or a template the panel
// simply ends up empty.
void ManageMaidsManager::UpdateSlots() {
  maidPortraitInstances.clear();
  maidPortraitButtonBehaviours.clear();
  engine::GameObject* panel = maidPanel.Get();
  engine::GameObject* prefab = maidPortraitButton.Get();
  if (!panel) return;
  engine::Transform* content = panel->transform();
  // Runs from the last child down, so the indexes still to be visited stay valid even if a
  // destroyed child leaves the panel at once.
  for (int i = content->childCount(); i-- > 0;) engine::Destroy(content->GetChild(i)->gameObject());
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids || !prefab) return;
  for (const Client::MaidInstantiationData& maid : maids->TotalPlayerMaids) {
    engine::GameObject* copy = engine::Instantiate(*prefab, content);
    copy->SetActive(true);
    auto* button = copy->GetComponent<MaidPortraitButtonBehaviour>();
    // A copy that cannot act as a portrait is dropped before either list grows, which keeps the
    // two lists the same length with matching indexes.
    if (!button) {
      engine::Destroy(copy);
      continue;
    }
    maidPortraitInstances.emplace_back(copy);
    maidPortraitButtonBehaviours.emplace_back(button);
    button->Initialize(this, maid.unit->unitKey, 0);
  }
  // The sorter gets the new buttons before it sorts, since the ones from the previous build are
  // gone. The criterion is read back from the sorter, so a rebuild keeps the current choice.
  if (MaidPortraitsSorter* sorter = portraitsSorter.Get()) {
    sorter->Set(maidPortraitButtonBehaviours);
    sorter->Sort(sorter->maidSortCriteria(), true);
  }
}

// The popup object is activated before Show fills it. Show needs the row prefabs and text
// references that the popup's Awake sets up, so Awake has to have run by then.
void ManageMaidsManager::SlotClicked(MaidPortraitButtonBehaviour* button) {
  if (!button) return;
  if (engine::GameObject* p = popup.Get()) p->SetActive(true);
  if (ManageMaidsPopupBehaviour* shown = manageMaidsPopupBehaviour.Get())
    shown->Show(button->MaidKey());
}

// ---- popup

void ManageMaidsPopupBehaviour::Awake() {
  // The skill texts get this popup as their reference, from which they read the three level
  // fields. One that already has a reference keeps it.
  for (auto* text : {passiveName.Get(), passiveDescription.Get(), activeName.Get(),
                     activeDescription.Get(), ultimateName.Get(), ultimateDescription.Get()})
    ManageMaidsSupport::ReadsFrom(text, *this);
  // The three row prefabs are looked up by name only where none was assigned.
  if (!fourStarChipSetSlotPanel)
    fourStarChipSetSlotPanel = LoadedData::FindUIPrefab(FOUR_STAR_PANEL);
  if (!fiveStarChipSetSlotPanel)
    fiveStarChipSetSlotPanel = LoadedData::FindUIPrefab(FIVE_STAR_PANEL);
  if (!sixStarChipSetSlotPanel) sixStarChipSetSlotPanel = LoadedData::FindUIPrefab(SIX_STAR_PANEL);
}

// Searches the cache on each call instead of keeping a pointer, so a maid who has left the list
// gives null. The result points at the cached record itself: changes through it are changes to the
// player state, and it should not be held while the list may change.
Client::MaidInstantiationData* ManageMaidsPopupBehaviour::maidData() const {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids || maidKey_.empty()) return nullptr;
  for (Client::MaidInstantiationData& maid : maids->TotalPlayerMaids)
    if (maid.unit && maid.unit->unitKey == maidKey_) return &maid;
  return nullptr;
}

// A missing inventory and an unknown id end the same way, with an error box and null. Callers must
// filter out id 0, the mark of an empty slot, or they would raise that box for it.
Vestrel::Chip* ManageMaidsPopupBehaviour::FindChip(int64_t id) const {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (Vestrel::Chip* chip = inventory ? inventory->GetChipFromID(id) : nullptr) return chip;
  AlertBoxCreator::CreateErrorAlertBox(
      "", engine::Str("There is no chip of id", id, " in the inventory"));
  return nullptr;
}

// Compares ids, not addresses, so another copy of the same chip still finds its slot. Searches the
// row built by the latest Show and gives null when the chip is not in it.
ChipsetSlotBehaviour* ManageMaidsPopupBehaviour::FindChipSetSlot(const Vestrel::Chip& chip) const {
  for (const auto& slot : chipsetSlots)
    if (ChipsetSlotBehaviour* s = slot.Get(); s && s->Chip() && s->Chip()->id == chip.id) return s;
  return nullptr;
}

void ManageMaidsPopupBehaviour::ViewEffectOnOverclockedChipSetSlot(int32_t newSlotIndex) {
  // The negative test comes first because the cast would turn -1 into a huge unsigned index. After
  // a Show that built no row the list is empty and every index is ignored.
  if (newSlotIndex < 0 || static_cast<size_t>(newSlotIndex) >= chipsetSlots.size()) return;
  if (ChipsetSlotBehaviour* slot = chipsetSlots[static_cast<size_t>(newSlotIndex)].Get())
    slot->ViewEffect(ChipsetSlotBehaviour::UNLOCK_SLOT);
}

void ManageMaidsPopupBehaviour::BackButton() { gameObject()->SetActive(false); }

// 1000 agility halves the cooldown. Example: base 1.5 at agility 500 gives 1.5 / 1.5 = 1.0 second.
float ManageMaidsPopupBehaviour::NormalAttackCooldown(float baseNormalAttackCooldown,
                                                      int64_t agility) {
  return baseNormalAttackCooldown / (static_cast<float>(agility) / 1000.0f + 1.0f);
}

std::string ManageMaidsPopupBehaviour::TwoDecimals(double value) {
  // Catches the infinity that the reciprocal of a zero cooldown produces.
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  // Zeros are stripped only behind a decimal point, so the digits of a whole number such as 100
  // are not eaten. "1.50" becomes "1.5", and "2.00" becomes "2." and then "2".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.004 prints as "-0.00" and is trimmed to "-0"; the sign is dropped
  // here.
  if (text == "-0") text = "0";
  return text;
}

std::string ManageMaidsPopupBehaviour::FloatText(float value) {
  char buffer[32];
  // to_chars ignores the locale and writes no terminating zero, so the string is built from the
  // range it reports. 32 bytes are more than the shortest form of any float needs.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

// Attacks per second: 0.8 seconds gives "1.25/s". A cooldown of zero gives "0/s" through the
// non-finite check in TwoDecimals.
std::string ManageMaidsPopupBehaviour::CooldownToAttackSpeed(float cooldownTime) {
  return TwoDecimals(1.0 / static_cast<double>(cooldownTime)) + "/s";
}

// An unchanged value still gets a tag and so still takes up its line, invisibly. That keeps the
// preview column level with the value column beside it.
const char* ManageMaidsPopupBehaviour::SetTextColor(double compare) {
  if (compare > 0) return GREEN;
  if (compare < 0) return RED;
  return TRANSPARENT;
}

void ManageMaidsPopupBehaviour::Show(const std::string& maidKey) {
  // The old slot row goes before the maid is looked up. For an unknown maid the popup therefore
  // loses its row, while the stored key and the other texts stay as they were and shownEvent is
  // not raised.
  if (engine::GameObject* old = chipSetSlotPanel.Get()) engine::Destroy(old);
  chipSetSlotPanel = nullptr;
  chipsetSlots.clear();

  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  Client::MaidInstantiationData* maid = maids ? maids->GetMaidInstantiationData(maidKey) : nullptr;
  if (!maid || !maid->unit) return;
  // Must precede SetIncreasedStat, which finds its maid through maidData and this key.
  maidKey_ = maidKey;
  const Unit& unit = *maid->unit;

  // Picture, or the worn skin's figure.
  engine::Image* picture = maidImage.Get();
  UISpineViewBehaviour* figure = uiSpineViewBehaviour.Get();
  // Back to the plain picture first, because the previous maid may have left the figure showing.
  if (picture) picture->gameObject()->SetActive(true);
  if (figure) figure->gameObject()->SetActive(false);
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  std::optional<std::string> worn =
      skins ? skins->GetSkinTypeMaidIsWearing(maidKey) : std::optional<std::string>{};
  // A worn skin can only have come from a non-null skins cache, so the access is covered by the
  // same test.
  SkinPackDataModel* pack = worn ? skins->GetSkinPackDataModel(*worn) : nullptr;
  // The figure replaces the picture only when both the skin's data model and the view exist;
  // otherwise the picture branch runs.
  if (pack && figure) {
    figure->gameObject()->SetActive(true);
    figure->Show(pack->fullBodySkeletonDataAsset.Get());
    if (picture) picture->gameObject()->SetActive(false);
  } else if (picture) {
    auto sprite = LoadedData::DialogueSprites.find(Utility::ExtractMaidEnglishName(maidKey));
    engine::Sprite* s =
        sprite == LoadedData::DialogueSprites.end() ? nullptr : sprite->second.Get();
    // Set even when null, so a maid without a sprite does not keep the previous maid's picture.
    // The pivot and size steps need a real sprite and are skipped then.
    picture->SetSprite(s);
    if (s) {
      if (engine::RectTransform* rect = picture->rectTransform()) rect->SetPivot(s->pivot);
      picture->SetNativeSize();
    }
  }

  const uint32_t level = maid->Level();
  if (engine::Text* t = statName.Get())
    t->SetText(engine::Str("Lv.", level, " ", Translate(maidKey)));
  if (engine::Text* t = jobText.Get()) {
    std::optional<std::string_view> key = ClientUtility::GetJobEnumLocalizationKey(unit.job);
    t->SetText(key ? Translate(*key) : std::string());
  }
  if (engine::Text* t = intimacyText.Get()) t->SetText(std::to_string(maid->intimacy));

  engine::Result<Stat> scaled = StatMethods::CalculateRunTimeStat(unit.initialStat.get(), level);
  // If the calculation fails, a default Stat stands in, and it also becomes the baseline of the
  // preview.
  Stat levelStat = scaled ? scaled.value() : Stat{};
  if (engine::Text* t = statValues.Get()) {
    std::string text;
    // Line order is shared with SetIncreasedStat: seven whole numbers, speed, attack speed, range,
    // splash radius. The two columns are separate texts matched only by line, so a stat added or
    // moved here must change there too. The attack type comes last and has no preview line.
    for (int64_t v :
         {levelStat.hp, levelStat.attackPower, levelStat.magicAttackPower, levelStat.defense,
          levelStat.magicDefense, levelStat.agility, levelStat.dexterity})
      text += std::to_string(v) + "\n";
    text += FloatText(unit.speed) + "\n";
    text += CooldownToAttackSpeed(
                NormalAttackCooldown(unit.baseNormalAttackCooldown, levelStat.agility)) +
            "\n";
    text += FloatText(levelStat.attackRange) + "\n";
    // A radius of zero or less is shown as a dash.
    text += (unit.splashRadius > 0 ? FloatText(unit.splashRadius) : std::string("-")) + "\n";
    text += Translate(std::string("MAID_STATS_ATK_TYPE_") + AttackTypeName(unit.attackType) +
                      "_FIELD") +
            "\n";
    t->SetText(std::move(text));
  }

  // The skill texts read these fields by name when they refresh further down, so they have to hold
  // this maid's levels by then.
  passiveLevel = maid->passiveLevel();
  activeLevel = maid->activeLevel();
  ultimateLevel = maid->ultimateLevel();
  SetIncreasedStat(levelStat);

  // EXP: what is missing to the next level (negative), and the share of this level done. At the
  // table's top the bar is full and nothing is looked up past it.
  if (level >= TOP_LEVEL) {
    if (engine::Text* t = requiredExpText.Get()) t->SetText("0");
    if (engine::Slider* s = requiredExpSlider.Get()) s->SetValueWithoutNotify(1.0f);
  } else {
    // Both values are totals counted from the same origin as maid->exp. Example: start 100, next
    // 300 and exp 150 give the text "-150" and a bar of 50 / 200 = 0.25. If the table does not
    // rise between the two levels, the bar is full instead of dividing by zero.
    const int64_t next = Utility::GetRequiredExp(level + 1);
    const int64_t start = Utility::GetRequiredExp(level);
    if (engine::Text* t = requiredExpText.Get()) t->SetText(std::to_string(maid->exp - next));
    if (engine::Slider* s = requiredExpSlider.Get())
      s->SetValueWithoutNotify(next > start ? static_cast<float>(maid->exp - start) /
                                                  static_cast<float>(next - start)
                                            : 1.0f);
  }

  if (StarViewBehaviour* stars = starViewBehaviour.Get()) {
    engine::Transform* row = stars->transform();
    for (int i = row->childCount(); i-- > 0;) engine::Destroy(row->GetChild(i)->gameObject());
    // A negative grade is raised to 0 before the cast, which would otherwise turn -1 into over
    // four billion stars.
    stars->ShowStars(static_cast<uint32_t>(std::max(unit.birthGrade, 0)), maid->upgradeCount);
  }

  // Root of the six skill keys: an extracted name "Mia" leads to MIA_PASSIVE_NAME,
  // MIA_ACTIVE_DESCRIPTION and so on.
  const std::string name = Upper(Utility::ExtractUnitName(maidKey));
  if (engine::Text* t = passiveLevelText.Get()) t->SetText(engine::Str("Lv. ", passiveLevel));
  if (engine::Text* t = activeLevelText.Get()) t->SetText(engine::Str("Lv. ", activeLevel));
  if (engine::Text* t = ultimateLevelText.Get()) t->SetText(engine::Str("Lv. ", ultimateLevel));
  if (engine::Text* t = skillCooldown.Get())
    t->SetText(FloatText(unit.activeSkillCooldownTime) + Translate("SECOND_SUFFIX"));
  SetKeyAndRefresh(passiveName.Get(), name + "_PASSIVE_NAME");
  SetKeyAndRefresh(passiveDescription.Get(), name + "_PASSIVE_DESCRIPTION");
  SetKeyAndRefresh(activeName.Get(), name + "_ACTIVE_NAME");
  SetKeyAndRefresh(activeDescription.Get(), name + "_ACTIVE_DESCRIPTION");
  SetKeyAndRefresh(ultimateName.Get(), name + "_ULTIMATE_NAME");
  SetKeyAndRefresh(ultimateDescription.Get(), name + "_ULTIMATE_DESCRIPTION");

  ShowChipSlotPage(*maid);
  // Raised last, so listeners find the new slot row already filled. It is also raised when no row
  // could be built.
  shownEvent_.Invoke();
}

void ManageMaidsPopupBehaviour::ShowChipSlotPage(const Client::MaidInstantiationData& maid) {
  const int32_t grade = maid.unit->birthGrade;
  engine::GameObject* prefab = grade == 4   ? fourStarChipSetSlotPanel.Get()
                               : grade == 5 ? fiveStarChipSetSlotPanel.Get()
                               : grade == 6 ? sixStarChipSetSlotPanel.Get()
                                            : nullptr;
  // Tested before the prefab, so that an unsupported grade gets an error box, while a missing
  // prefab or page for a valid grade is only logged.
  if (grade < 4 || grade > 6) {
    AlertBoxCreator::CreateErrorAlertBox("",
                                         engine::Str("Birth grade ", grade, " has no chip slots"));
    return;
  }
  engine::GameObject* page = chipSetPage.Get();
  if (!prefab || !page) {
    engine::Log::Error(engine::Str("manage maids: no chip slot row for birth grade ", grade));
    return;
  }
  engine::GameObject* row = engine::Instantiate(*prefab, page->transform());
  row->SetActive(true);
  // Kept so that the next Show can destroy this row.
  chipSetSlotPanel = row;
  if (auto* rowBehaviour = row->GetComponent<ChipSlotPanelBehaviour>())
    rowBehaviour->Set(maid.upgradeCount);
  engine::Transform* t = row->transform();
  // Child order defines the slot index: the first child with a slot behaviour shows chipSlots[0],
  // the next chipSlots[1]. Children without one are skipped and take no index.
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* slot = t->GetChild(i)->gameObject()->GetComponent<ChipsetSlotBehaviour>())
      chipsetSlots.emplace_back(slot);
  for (size_t i = 0; i < chipsetSlots.size(); ++i) {
    ChipsetSlotBehaviour* slot = chipsetSlots[i].Get();
    // A row may have more slots than the maid has entries; the surplus counts as id 0, which means
    // empty. Empty slots are still set, with null.
    const int64_t id = i < maid.chipSlots.size() ? maid.chipSlots[i] : 0;
    Vestrel::Chip* chip = id != 0 ? FindChip(id) : nullptr;
    slot->SetChip(chip);
  }
}

// Applies the equipped chips to a copy of the level stats and writes the differences line by line.
// The working fields are updated even when there is no text to show them in.
void ManageMaidsPopupBehaviour::SetIncreasedStat(const Stat& levelStat) {
  Client::MaidInstantiationData* maid = maidData();
  if (!maid || !maid->unit) return;
  const Unit& unit = *maid->unit;
  // Reset to the unit's own values first, because ProcessChip writes these fields only for certain
  // chips and the last preview would otherwise show through.
  newSpeed = unit.speed;
  newNormalAttackBaseCooldown = unit.baseNormalAttackCooldown;
  newSplashRadius = unit.splashRadius;

  Stat chipStat = levelStat;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // Slot order matters, since percentages are taken from the running value. With 1000 hp, a +200
  // chip followed by a devil chip leaves 240, while the reverse order leaves 400.
  for (int64_t id : maid->chipSlots) {
    if (id == 0) continue;
    Vestrel::Chip* chip = inventory ? inventory->GetChipFromID(id) : nullptr;
    if (!chip) {
      AlertBoxCreator::CreateErrorAlertBox(
          "", engine::Str("There is no chip of id", id, " in the inventory"));
      // One missing chip is reported and skipped; the remaining chips still count.
      continue;
    }
    ProcessChip(*chip, chipStat, unit);
  }

  std::string text;
  // The colour follows `compare` and the text is passed separately, because for attack speed the
  // two are different quantities. END_COLOR also holds the line break.
  auto line = [&text](double compare, const std::string& difference) {
    text += SetTextColor(compare);
    text += difference;
    text += END_COLOR;
  };
  auto integer = [&line](int64_t chipValue, int64_t levelValue) {
    // 120 against 100 gives a green "20"; 80 against 100 gives a red "-20". Gains carry no plus
    // sign.
    line(static_cast<double>(chipValue - levelValue), std::to_string(chipValue - levelValue));
  };
  integer(chipStat.hp, levelStat.hp);
  integer(chipStat.attackPower, levelStat.attackPower);
  integer(chipStat.magicAttackPower, levelStat.magicAttackPower);
  integer(chipStat.defense, levelStat.defense);
  integer(chipStat.magicDefense, levelStat.magicDefense);
  integer(chipStat.agility, levelStat.agility);
  integer(chipStat.dexterity, levelStat.dexterity);
  line(newSpeed - unit.speed, FloatText(newSpeed - unit.speed));
  const float oldCooldown = NormalAttackCooldown(unit.baseNormalAttackCooldown, levelStat.agility);
  const float newCooldown = NormalAttackCooldown(newNormalAttackBaseCooldown, chipStat.agility);
  // The colour compares cooldowns, old minus new, since a shorter one is the gain; the text is the
  // difference in attacks per second. Example: from 1.5 to 1.0 seconds compares as 0.5, green, and
  // reads 1 - 0.667 = "0.33".
  line(
      static_cast<double>(oldCooldown) - newCooldown,
      TwoDecimals(1.0 / static_cast<double>(newCooldown) - 1.0 / static_cast<double>(oldCooldown)));
  line(chipStat.attackRange - levelStat.attackRange,
       FloatText(chipStat.attackRange - levelStat.attackRange));
  line(newSplashRadius - unit.splashRadius, FloatText(newSplashRadius - unit.splashRadius));
  if (engine::Text* t = statIncreases.Get()) t->SetText(std::move(text));
}

void ManageMaidsPopupBehaviour::ProcessChip(const Vestrel::Chip& chip, Stat& stat,
                                            const Unit& unit) {
  const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
  if (!definition) {
    AlertBoxCreator::CreateErrorAlertBox("", "Unable to find the chip of type" + chip.type);
    return;
  }
  // The chip's strength, widened to 64 bits before multiplying. A constant of 10 and a coefficient
  // of 5 at three upgrades give 25. The cases below use it as a flat amount, a percentage or
  // tenths.
  const int64_t k =
      int64_t{definition->constant} + int64_t{definition->coefficient} * int64_t{chip.upgradeCount};
  switch (definition->affectedStatType) {
    case AffectedStatType::hp: stat.hp += k; break;
    case AffectedStatType::attackRange: stat.attackRange += static_cast<float>(k); break;
    case AffectedStatType::attackPower: stat.attackPower += k; break;
    case AffectedStatType::magicAttackPower: stat.magicAttackPower += k; break;
    case AffectedStatType::defense: stat.defense += k; break;
    case AffectedStatType::magicDefense: stat.magicDefense += k; break;
    case AffectedStatType::dexterity: stat.dexterity += k; break;
    case AffectedStatType::agility: stat.agility += k; break;
    // Covers the seven whole-number stats; attack range, speed, splash radius and base cooldown
    // stay untouched.
    case AffectedStatType::all:
      stat.hp += k;
      stat.attackPower += k;
      stat.magicAttackPower += k;
      stat.defense += k;
      stat.magicDefense += k;
      stat.dexterity += k;
      stat.agility += k;
      break;
    // Cuts hp to a fifth and raises both attacks by k percent: with k 30, hp 1000 becomes 200 and
    // attack 500 becomes 650.
    case AffectedStatType::devil:
      stat.hp = static_cast<int64_t>(static_cast<double>(stat.hp) * 0.2);
      stat.attackPower += Percent(stat.attackPower, k);
      stat.magicAttackPower += Percent(stat.magicAttackPower, k);
      break;
    // Speed is set to a tenth of the unit's own, so a second such chip does not lower it further,
    // while the range bonus builds on the running range.
    case AffectedStatType::tower:
      newSpeed = unit.speed * 0.1f;
      stat.attackRange += stat.attackRange * static_cast<float>(k) * 0.01f;
      break;
    // k counts tenths: a base radius of 1 with k 5 gives 1.5. The sum starts from the unit's
    // radius, not from the running one.
    case AffectedStatType::splashRadius:
      newSplashRadius = unit.splashRadius + static_cast<float>(k) * 0.1f;
      break;
    // The loss is truncated before it is subtracted: dexterity 12 loses 2, not 2.4, and stays at
    // 10.
    case AffectedStatType::hermit:
      stat.dexterity -= static_cast<int64_t>(static_cast<float>(stat.dexterity) * 0.2f);
      stat.agility += Percent(stat.agility, k);
      break;
    // The cooldown is set from the unit's base, 2 seconds to 2.5, and replaces what earlier chips
    // left in the field. The strength case does the same with 30 percent.
    case AffectedStatType::magician:
      newNormalAttackBaseCooldown =
          unit.baseNormalAttackCooldown + unit.baseNormalAttackCooldown * 0.25f;
      stat.magicAttackPower += Percent(stat.magicAttackPower, k);
      break;
    case AffectedStatType::strength:
      newNormalAttackBaseCooldown =
          unit.baseNormalAttackCooldown + unit.baseNormalAttackCooldown * 0.3f;
      stat.attackPower += Percent(stat.attackPower, k);
      break;
    // Listed so that it changes nothing here without reaching the debug log of the default case.
    case AffectedStatType::highpriestess: break;
    // Unlike the two cooldown penalties above, this subtracts from the running cooldown, so
    // several such chips add up. With a base of 2 and k 10, each takes off 0.2 seconds.
    case AffectedStatType::fool:
      newNormalAttackBaseCooldown -= unit.baseNormalAttackCooldown * static_cast<float>(k) * 0.01f;
      stat.dexterity -= static_cast<int64_t>(static_cast<float>(stat.dexterity) * 0.15f);
      break;
    // Agility keeps 70 percent, truncated: 105 becomes 73. The hp bonus is k percent of the
    // running hp.
    case AffectedStatType::lovers:
      stat.agility = static_cast<int64_t>(static_cast<double>(stat.agility) * 0.7);
      stat.hp += Percent(stat.hp, k);
      break;
    default:
      engine::Log::Debug(engine::Str("chip preview: no effect for stat type ",
                                     static_cast<int32_t>(definition->affectedStatType)));
      break;
  }
}

// ---- hearts

void ManageMaidsHeartsBehaviour::OnEnable() {
  // Set before the routine starts, because Pulse tests it before its first step and would end at
  // once.
  visible = true;
  scaleVector = transform()->localScale();
  StartRoutine(Pulse());
}

// Only lowers the flag; the loop ends when Pulse next tests it.
void ManageMaidsHeartsBehaviour::OnDisable() { visible = false; }

engine::Routine ManageMaidsHeartsBehaviour::Pulse() {
  float t = 0;
  while (visible) {
    t += engine::Time::deltaTime();
    const float s = 1.05f + std::sin(3 * t) * 0.05f;
    scaleVector = {s, s, scaleVector.z};
    transform()->SetLocalScale(scaleVector);
    co_await engine::NextFrame{};
  }
}

// ---- shared steps of the panels

namespace ManageMaidsSupport {

engine::Behaviour& CallHost(ManageMaidsManager* manager, engine::Behaviour& panel) {
  // A manager that exists but is inactive or disabled is passed over as well.
  if (manager && manager->isActiveAndEnabled()) return *manager;
  return panel;
}

void ClosePanel(engine::Behaviour& panel, engine::Animator* animator, const std::string& trigger) {
  // An empty trigger counts as having no closing animation. When a trigger is sent, the object is
  // not deactivated here.
  if (animator && animator->controller() && !trigger.empty())
    animator->SetTrigger(trigger);
  else
    panel.gameObject()->SetActive(false);
}

void OpenPanel(engine::GameObject* panel, engine::Animator* animator, const std::string& trigger) {
  // With a controller the panel object itself is not touched, so `panel` may be null in that case.
  if (animator && animator->controller())
    animator->SetTrigger(trigger);
  else if (panel)
    panel->SetActive(true);
}

void ReadsFrom(LocalizeBehaviour* text, engine::Component& component) {
  // An existing reference is never replaced, so calling this again is harmless.
  if (text && !text->reference) text->reference = engine::Ref<engine::Component>(&component);
}

// Without a quest manager the id list stays empty, and RaiseQuests is still called with it.
void ReportQuestEvent(engine::Behaviour& host, const char* eventName) {
  std::vector<std::string> ids;
  if (Client::QuestManager* quests = Client::MyInfo::QuestManager.get())
    for (std::string& id : quests->GetTypesByEventName(eventName))
      if (!id.empty()) ids.push_back(std::move(id));
  Client::QuestEventHandler::RaiseQuests(host, ids);
}

}  // namespace ManageMaidsSupport

// The two portrait lists are not registered; UpdateSlots refills them from the player's maids.
VESTREL_TYPE(ManageMaidsManager) {
  type.Field("maidPanel", &ManageMaidsManager::maidPanel);
  type.Field("maidPortraitButton", &ManageMaidsManager::maidPortraitButton);
  type.Field("popup", &ManageMaidsManager::popup);
  type.Field("manageMaidsPopupBehaviour", &ManageMaidsManager::manageMaidsPopupBehaviour);
  type.Field("portraitsSorter", &ManageMaidsManager::portraitsSorter);
  type.Method("UpdateSlots", &ManageMaidsManager::UpdateSlots);
}

// The strings are the names under which fields are found, so renaming passiveLevel, activeLevel or
// ultimateLevel here would cut off the skill texts that read them. The current slot row and its
// slot list are not registered, as Show makes them anew.
VESTREL_TYPE(ManageMaidsPopupBehaviour) {
  type.Field("maidImage", &ManageMaidsPopupBehaviour::maidImage);
  type.Field("uiSpineViewBehaviour", &ManageMaidsPopupBehaviour::uiSpineViewBehaviour);
  type.Field("statName", &ManageMaidsPopupBehaviour::statName);
  type.Field("jobText", &ManageMaidsPopupBehaviour::jobText);
  type.Field("statValues", &ManageMaidsPopupBehaviour::statValues);
  type.Field("statIncreases", &ManageMaidsPopupBehaviour::statIncreases);
  type.Field("requiredExpText", &ManageMaidsPopupBehaviour::requiredExpText);
  type.Field("intimacyText", &ManageMaidsPopupBehaviour::intimacyText);
  type.Field("skillCooldown", &ManageMaidsPopupBehaviour::skillCooldown);
  type.Field("requiredExpSlider", &ManageMaidsPopupBehaviour::requiredExpSlider);
  type.Field("passiveLevelText", &ManageMaidsPopupBehaviour::passiveLevelText);
  type.Field("activeLevelText", &ManageMaidsPopupBehaviour::activeLevelText);
  type.Field("ultimateLevelText", &ManageMaidsPopupBehaviour::ultimateLevelText);
  type.Field("passiveName", &ManageMaidsPopupBehaviour::passiveName);
  type.Field("passiveDescription", &ManageMaidsPopupBehaviour::passiveDescription);
  type.Field("activeName", &ManageMaidsPopupBehaviour::activeName);
  type.Field("activeDescription", &ManageMaidsPopupBehaviour::activeDescription);
  type.Field("ultimateName", &ManageMaidsPopupBehaviour::ultimateName);
  type.Field("ultimateDescription", &ManageMaidsPopupBehaviour::ultimateDescription);
  type.Field("passiveLevel", &ManageMaidsPopupBehaviour::passiveLevel);
  type.Field("activeLevel", &ManageMaidsPopupBehaviour::activeLevel);
  type.Field("ultimateLevel", &ManageMaidsPopupBehaviour::ultimateLevel);
  type.Field("animator", &ManageMaidsPopupBehaviour::animator);
  type.Field("chipSetPage", &ManageMaidsPopupBehaviour::chipSetPage);
  type.Field("fourStarChipSetSlotPanel", &ManageMaidsPopupBehaviour::fourStarChipSetSlotPanel);
  type.Field("fiveStarChipSetSlotPanel", &ManageMaidsPopupBehaviour::fiveStarChipSetSlotPanel);
  type.Field("sixStarChipSetSlotPanel", &ManageMaidsPopupBehaviour::sixStarChipSetSlotPanel);
  type.Field("selectChipPanelBehaviour", &ManageMaidsPopupBehaviour::selectChipPanelBehaviour);
  type.Field("chipPanelBehaviour", &ManageMaidsPopupBehaviour::chipPanelBehaviour);
  type.Field("starViewBehaviour", &ManageMaidsPopupBehaviour::starViewBehaviour);
  type.Field("newSpeed", &ManageMaidsPopupBehaviour::newSpeed);
  type.Field("newSplashRadius", &ManageMaidsPopupBehaviour::newSplashRadius);
  type.Field("newNormalAttackBaseCooldown",
             &ManageMaidsPopupBehaviour::newNormalAttackBaseCooldown);
  type.Method("Show", &ManageMaidsPopupBehaviour::Show);
  type.Method("BackButton", &ManageMaidsPopupBehaviour::BackButton);
}

VESTREL_TYPE(ManageMaidsHeartsBehaviour) {
  type.Field("visible", &ManageMaidsHeartsBehaviour::visible);
  type.Field("scaleVector", &ManageMaidsHeartsBehaviour::scaleVector);
}

}  // namespace Vestrel
