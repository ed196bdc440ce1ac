/*
 * Changes one maid, or the skins owned, through PUT requests that each have their own parameter
 * record. The operations share one path: the arguments fill the record, URL adds the group, and
 * Request::Put gets both along with the two callbacks. BuySkin is the one operation with a typed
 * reply; the others return text, so a caller that shows maid data must update or reload it itself.
 */
#include "client/net/controllers/MaidController.h"

namespace Vestrel::Client::Controllers {

// The quoted names are registered apart from the C++ members. Renaming a member leaves the field
// name as it was, whereas editing the string changes what the field is called in the request.
VESTREL_NESTED_TYPE(MaidController, LevelUpParams) {
  type.Field("maidId", &MaidController::LevelUpParams::maidId);
  type.Field("battleReportType", &MaidController::LevelUpParams::battleReportType);
  type.Field("count", &MaidController::LevelUpParams::count);
}

VESTREL_NESTED_TYPE(MaidController, UpgradeStarParams) {
  type.Field("maidId", &MaidController::UpgradeStarParams::maidId);
}

VESTREL_NESTED_TYPE(MaidController, SkillLevelUpParams) {
  type.Field("maidId", &MaidController::SkillLevelUpParams::maidId);
  type.Field("skillType", &MaidController::SkillLevelUpParams::skillType);
}

VESTREL_NESTED_TYPE(MaidController, EquipChipParams) {
  type.Field("maidId", &MaidController::EquipChipParams::maidId);
  type.Field("slot", &MaidController::EquipChipParams::slot);
  type.Field("chipId", &MaidController::EquipChipParams::chipId);
}

// The slot is signed, so -1 can be held as -1, while the unsigned slot of EquipChipParams would
// turn it into 4294967295. No chip id is listed: the maid and slot alone identify what to remove.
VESTREL_NESTED_TYPE(MaidController, UnequipChipParams) {
  type.Field("maidId", &MaidController::UnequipChipParams::maidId);
  type.Field("slot", &MaidController::UnequipChipParams::slot);
}

// No maid is named, because buying does not put the skin on anyone; that takes a separate
// EquipSkin call, which works with a skin id instead of this key.
VESTREL_NESTED_TYPE(MaidController, BuySkinParams) {
  type.Field("type", &MaidController::BuySkinParams::type);
}

VESTREL_NESTED_TYPE(MaidController, EquipSkinParams) {
  type.Field("maidId", &MaidController::EquipSkinParams::maidId);
  type.Field("skinId", &MaidController::EquipSkinParams::skinId);
}

// The maid id is enough here, unlike chips, which also need a slot.
VESTREL_NESTED_TYPE(MaidController, UnequipSkinParams) {
  type.Field("maidId", &MaidController::UnequipSkinParams::maidId);
}

std::string MaidController::URL(std::string_view path) { return GroupUrl("Maid", path); }

engine::Routine MaidController::LevelUp(int64_t maidId, std::string battleReportType,
                                        uint32_t count, TextCallback callback,
                                        ErrorCallback errorHandler) {
  // Designated initialisers must follow the declaration order of the struct, so reordering the
  // members of LevelUpParams means reordering this list too.
  return Request::Put(
      URL("LevelUp"),
      LevelUpParams{
          .maidId = maidId, .battleReportType = std::move(battleReportType), .count = count},
      std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::UpgradeStar(int64_t maidId, TextCallback callback,
                                            ErrorCallback errorHandler) {
  return Request::Put(URL("UpgradeStar"), UpgradeStarParams{.maidId = maidId}, std::move(callback),
                      std::move(errorHandler));
}

engine::Routine MaidController::SkillLevelUp(int64_t maidId, std::string skillType,
                                             TextCallback callback, ErrorCallback errorHandler) {
  // The skill type is passed on as text without being compared with the known names.
  return Request::Put(URL("SkillLevelUp"),
                      SkillLevelUpParams{.maidId = maidId, .skillType = std::move(skillType)},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::EquipChip(int64_t maidId, uint32_t slot, int64_t chipId,
                                          TextCallback callback, ErrorCallback errorHandler) {
  // Naming each member matters because maidId and chipId have the same type, and a swap in a
  // positional list would still compile.
  return Request::Put(URL("EquipChip"),
                      EquipChipParams{.maidId = maidId, .slot = slot, .chipId = chipId},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::UnequipChip(int64_t maidId, int32_t slot, TextCallback callback,
                                            ErrorCallback errorHandler) {
  // Brace initialisation rejects narrowing, so the parameter and the record must change together
  // if the slot's signedness is ever altered.
  return Request::Put(URL("UnequipChip"), UnequipChipParams{.maidId = maidId, .slot = slot},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::BuySkin(std::string type,
                                        Callback<Models::Possessions::Skin> callback,
                                        ErrorCallback errorHandler) {
  // The explicit template argument sets the reply type and has to agree with the callback's type.
  return Request::Put<Models::Possessions::Skin>(URL("BuySkin"),
                                                 BuySkinParams{.type = std::move(type)},
                                                 std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::EquipSkin(int64_t maidId, int64_t skinId, TextCallback callback,
                                          ErrorCallback errorHandler) {
  return Request::Put(URL("EquipSkin"), EquipSkinParams{.maidId = maidId, .skinId = skinId},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine MaidController::UnequipSkin(int64_t maidId, TextCallback callback,
                                            ErrorCallback errorHandler) {
  return Request::Put(URL("UnequipSkin"), UnequipSkinParams{.maidId = maidId}, std::move(callback),
                      std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
