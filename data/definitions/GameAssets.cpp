// Field declarations and operations of the unit, stage, chapter, floor, dispatch, furniture, quest
// and offer definitions.

#include "data/definitions/Chapter.h"
#include "data/definitions/DailyLoginRewardDataModel.h"
#include "data/definitions/DispatchDataModel.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/definitions/PurchaseDataModels.h"
#include "data/definitions/QuestDataModel.h"
#include "data/definitions/StageDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/core/Log.h"

namespace Vestrel {

namespace {

// The authoring limit of reward slots: a longer list is cut to its first `limit` entries.
template <typename List>
void CutToLimit(List& list, size_t limit, const char* message) {
  // A list exactly at the limit passes silently, and so does a shorter or empty one, which is
  // never padded. The early return also guarantees that the resize below can only shrink.
  if (list.size() <= limit) return;
  // The order of the entries decides what survives: with 7 entries and a limit of 5, entries 0 to
  // 4 stay and entries 5 and 6 are lost. It needs only size() and resize(), which is why
  // SharedList and std::vector members can both be passed in.
  list.resize(limit);
  engine::Log::Error(message);
}

}  // namespace

// Each line ties a field name to a member. MemberwiseCopy goes through these declarations, so a
// Unit member missing here would keep its default value in a battle's copy instead of taking the
// source's value.
VESTREL_TYPE(Unit) {
  type.Field("unitKey", &Unit::unitKey);
  type.Field("voicePack", &Unit::voicePack);
  type.Field("birthGrade", &Unit::birthGrade);
  type.Field("species", &Unit::species);
  type.Field("dogamNumber", &Unit::dogamNumber);
  type.Field("initialStat", &Unit::initialStat);
  type.Field("speed", &Unit::speed);
  type.Field("baseNormalAttackCooldown", &Unit::baseNormalAttackCooldown);
  type.Field("attackType", &Unit::attackType);
  type.Field("splashRadius", &Unit::splashRadius);
  type.Field("useUltimate", &Unit::useUltimate);
  type.Field("activeSkillType", &Unit::activeSkillType);
  type.Field("hitAudios", &Unit::hitAudios);
  type.Field("deathAudios", &Unit::deathAudios);
  type.Field("normalFireEffect", &Unit::normalFireEffect);
  type.Field("normalMissile", &Unit::normalMissile);
  type.Field("normalHitEffect", &Unit::normalHitEffect);
  // attackAudio and attackAudios are two separate fields with nearly the same name; take care to
  // pair each name with its own member.
  type.Field("attackAudio", &Unit::attackAudio);
  type.Field("attackAudios", &Unit::attackAudios);
  type.Field("skillFireEffect", &Unit::skillFireEffect);
  type.Field("skillMissile", &Unit::skillMissile);
  type.Field("skillHitEffect", &Unit::skillHitEffect);
  type.Field("skillAudio", &Unit::skillAudio);
  type.Field("ultimateFireEffect", &Unit::ultimateFireEffect);
  type.Field("ultimateMissile", &Unit::ultimateMissile);
  type.Field("ultimateHitEffect", &Unit::ultimateHitEffect);
  type.Field("ultimateAudio", &Unit::ultimateAudio);
  type.Field("missileOffset", &Unit::missileOffset);
  type.Field("fireEffectOffset", &Unit::fireEffectOffset);
  type.Field("activeSkillStartCooldownTime", &Unit::activeSkillStartCooldownTime);
  type.Field("activeSkillCooldownTime", &Unit::activeSkillCooldownTime);
  type.Field("mpGainOnAttack", &Unit::mpGainOnAttack);
  type.Field("mpGainOnDamaged", &Unit::mpGainOnDamaged);
  type.Field("mpGainOnSkill", &Unit::mpGainOnSkill);
  type.Field("job", &Unit::job);
}

VESTREL_TYPE(UnitTypeAndQuantity) {
  type.Field("enemyUnitType", &UnitTypeAndQuantity::enemyUnitType);
  type.Field("quantity", &UnitTypeAndQuantity::quantity);
  type.Field("spawnBeaconNumber", &UnitTypeAndQuantity::spawnBeaconNumber);
}

VESTREL_TYPE(Phase) {
  type.Field("startTime", &Phase::startTime);
  // unitLevel belongs to the phase as a whole, not to its unit entries, and it is the value
  // EqualizeLevels overwrites.
  type.Field("unitLevel", &Phase::unitLevel);
  type.Field("unitTypesAndQuantities", &Phase::unitTypesAndQuantities);
  type.Field("dialogue", &Phase::dialogue);
}

VESTREL_TYPE(StageDataModel) {
  type.Field("map", &StageDataModel::map);
  type.Field("missionBriefing", &StageDataModel::missionBriefing);
  type.Field("isBossStage", &StageDataModel::isBossStage);
  type.Field("requiredCommandPower", &StageDataModel::requiredCommandPower);
  type.Field("playerExpEarned", &StageDataModel::playerExpEarned);
  type.Field("silverEarned", &StageDataModel::silverEarned);
  type.Field("timeLimit", &StageDataModel::timeLimit);
  type.Field("recommendedLevel", &StageDataModel::recommendedLevel);
  // Dialogue is attached at two levels: the stage has a start and a clear dialogue, while each
  // Phase declares one of its own.
  type.Field("startDialogue", &StageDataModel::startDialogue);
  type.Field("clearDialogue", &StageDataModel::clearDialogue);
  type.Field("phases", &StageDataModel::phases);
  type.Field("stageItems", &StageDataModel::stageItems);
}

void StageDataModel::EqualizeLevels() {
  // Without this return, reading phases[0] on a stage that has no phases would be out of range.
  if (phases.empty()) return;
  // The first phase sets the level for the whole stage, whether it is the highest or not: levels
  // 12, 15 and 20 become 12, 12 and 12. The previous levels of the later phases are not kept
  // anywhere.
  const uint32_t level = phases[0].unitLevel;
  for (Phase& phase : phases) phase.unitLevel = level;
}

void StageDataModel::OnValidate() {
  // The message text spells out the number 5 and is not built from the constant, so a change of
  // MAX_STAGE_ITEMS must be made in the text too.
  CutToLimit(stageItems, MAX_STAGE_ITEMS, "스테이지 아이템의 크기는 5를 넘길 수 없습니다.");
}

VESTREL_TYPE(Chapter) {
  type.Field("precedingChapter", &Chapter::precedingChapter);
  type.Field("backgroundBoard", &Chapter::backgroundBoard);
  type.Field("chapterName", &Chapter::chapterName);
  type.Field("stages", &Chapter::stages);
}

Chapter* Chapter::PrecedingChapter() const {
  // The cast checks the class at run time: the result is null both when the reference yields null
  // and when the asset it yields is not a Chapter, so callers must test it before use.
  return dynamic_cast<Chapter*>(precedingChapter.Get());
}

engine::Ref<StageDataModel> Chapter::GetStage(std::string_view stageName) const {
  // Searches in list order and returns the first stage whose asset name equals the given one
  // exactly, including case. Empty references are skipped by the null test before the name is
  // read. If nothing matches, or the chapter has no stages, the caller gets an empty reference and
  // not an error.
  for (const engine::Ref<StageDataModel>& stage : stages)
    if (StageDataModel* s = stage.Get(); s && s->name() == stageName) return stage;
  return {};
}

VESTREL_TYPE(ObeliskSpawnStruct) {
  type.Field("enemyObject", &ObeliskSpawnStruct::enemyObject);
  type.Field("ghostSprite", &ObeliskSpawnStruct::ghostSprite);
  type.Field("level", &ObeliskSpawnStruct::level);
  type.Field("x", &ObeliskSpawnStruct::x);
  type.Field("y", &ObeliskSpawnStruct::y);
}

// CreateObeliskFloorInstance relies on this list being complete: if timeLimit were not declared, a
// battle's copy of a 90-second floor would start with the default of 0.
VESTREL_TYPE(ObeliskFloorDataModel) {
  type.Field("map", &ObeliskFloorDataModel::map);
  type.Field("timeLimit", &ObeliskFloorDataModel::timeLimit);
  type.Field("recommendedLevel", &ObeliskFloorDataModel::recommendedLevel);
  type.Field("mapEffectText", &ObeliskFloorDataModel::mapEffectText);
  type.Field("obeliskSpawnStructs", &ObeliskFloorDataModel::obeliskSpawnStructs);
  type.Field("stageItems", &ObeliskFloorDataModel::stageItems);
}

void ObeliskFloorDataModel::OnValidate() {
  // A newly made floor already has 5 slots, exactly the limit, so it passes unchanged; adding a
  // sixth slot triggers the cut.
  CutToLimit(stageItems, MAX_STAGE_ITEMS, "스테이지 아이템의 크기는 5를 넘길 수 없습니다.");
}

VESTREL_TYPE(DispatchDataModel) {
  type.Field("titleKey", &DispatchDataModel::titleKey);
  type.Field("descriptionKey", &DispatchDataModel::descriptionKey);
  type.Field("thumbnail", &DispatchDataModel::thumbnail);
  // The numeric requirements default to 0, but requiredJob defaults to defender, so a definition
  // that leaves the job unset still names one.
  type.Field("requiredLevel", &DispatchDataModel::requiredLevel);
  type.Field("requiredBirthGrade", &DispatchDataModel::requiredBirthGrade);
  type.Field("requiredJob", &DispatchDataModel::requiredJob);
  type.Field("requiredMaidCount", &DispatchDataModel::requiredMaidCount);
  type.Field("timeLength", &DispatchDataModel::timeLength);
  type.Field("rewards", &DispatchDataModel::rewards);
}

void DispatchDataModel::OnValidate() {
  // Unlike the drop slots of a floor, rewards starts empty and lives in a plain vector, so a
  // member-wise copy of a dispatch has its own list.
  CutToLimit(rewards, rewardMaxSize, "보상 아이템의 크기는 5를 넘길 수 없습니다.");
}

VESTREL_TYPE(FurnitureDataModel) {
  // The first `type` is the object that receives the declarations; the string and the member
  // pointer refer to the furniture key, which happens to have the same name.
  type.Field("type", &FurnitureDataModel::type);
  type.Field("sprite", &FurnitureDataModel::sprite);
  type.Field("currency", &FurnitureDataModel::currency);
  type.Field("price", &FurnitureDataModel::price);
  type.Field("interactivities", &FurnitureDataModel::interactivities);
  type.Field("properties", &FurnitureDataModel::properties);
  type.Field("category", &FurnitureDataModel::category);
  type.Field("occupyingGridsX", &FurnitureDataModel::occupyingGridsX);
  type.Field("occupyingGridsY", &FurnitureDataModel::occupyingGridsY);
  type.Field("reward", &FurnitureDataModel::reward);
  type.Field("rewardTimeLength", &FurnitureDataModel::rewardTimeLength);
}

VESTREL_TYPE(QuestDataModel) {
  type.Field("questId", &QuestDataModel::questId);
  type.Field("category", &QuestDataModel::category);
  type.Field("maxProgress", &QuestDataModel::maxProgress);
  type.Field("rewardType", &QuestDataModel::rewardType);
  type.Field("rewardCategory", &QuestDataModel::rewardCategory);
  type.Field("rewardCount", &QuestDataModel::rewardCount);
  type.Field("rewardFurnitureThumbnail", &QuestDataModel::rewardFurnitureThumbnail);
}

// Only priority is declared here; the quest id, progress and reward fields are declared for
// QuestDataModel above.
VESTREL_TYPE(GuideQuestDataModel) { type.Field("priority", &GuideQuestDataModel::priority); }

VESTREL_TYPE(DailyLoginRewardDataModel) {
  type.Field("day", &DailyLoginRewardDataModel::day);
  // The day's gift is an item reference with a separate count, not a StageItem, so it carries no
  // probability.
  type.Field("reward", &DailyLoginRewardDataModel::reward);
  type.Field("rewardCount", &DailyLoginRewardDataModel::rewardCount);
}

// The five field names match those of PurchasePaidGarnetItemDataModel, but the two lists are
// independent: a field added to one has to be declared in the other as well if both offers need
// it.
VESTREL_TYPE(PurchaseSilverItemDataModel) {
  type.Field("purchaseType", &PurchaseSilverItemDataModel::purchaseType);
  type.Field("itemDataModel", &PurchaseSilverItemDataModel::itemDataModel);
  type.Field("itemCount", &PurchaseSilverItemDataModel::itemCount);
  type.Field("price", &PurchaseSilverItemDataModel::price);
  type.Field("maxPurchaseCount", &PurchaseSilverItemDataModel::maxPurchaseCount);
}

VESTREL_TYPE(PurchasePaidGarnetItemDataModel) {
  type.Field("purchaseType", &PurchasePaidGarnetItemDataModel::purchaseType);
  type.Field("itemDataModel", &PurchasePaidGarnetItemDataModel::itemDataModel);
  type.Field("itemCount", &PurchasePaidGarnetItemDataModel::itemCount);
  type.Field("price", &PurchasePaidGarnetItemDataModel::price);
  type.Field("maxPurchaseCount", &PurchasePaidGarnetItemDataModel::maxPurchaseCount);
}

// A skin offer has neither an item reference nor a count; the skinType and maidType fields say
// what is sold.
VESTREL_TYPE(PurchaseSkinDataModel) {
  type.Field("skinType", &PurchaseSkinDataModel::skinType);
  type.Field("maidType", &PurchaseSkinDataModel::maidType);
  type.Field("price", &PurchaseSkinDataModel::price);
}

}  // namespace Vestrel
