#pragma once
// MaidController: growing a maid, her chips and skins (all PUT).
// Paths below /api/Maid/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"
#include "client/net/models/Possessions.h"

namespace Vestrel::Client::Controllers {

class MaidController {
 public:
  struct LevelUpParams {
    VESTREL_RECORD(LevelUpParams)

    int64_t maidId = 0;
    std::string battleReportType;  // item key of the experience item spent
    uint32_t count = 0;

    bool operator==(const LevelUpParams&) const = default;
  };

  struct UpgradeStarParams {
    VESTREL_RECORD(UpgradeStarParams)

    int64_t maidId = 0;

    bool operator==(const UpgradeStarParams&) const = default;
  };

  struct SkillLevelUpParams {
    VESTREL_RECORD(SkillLevelUpParams)

    int64_t maidId = 0;
    std::string skillType;  // "Passive", "Active" or "Ultimate"

    bool operator==(const SkillLevelUpParams&) const = default;
  };

  struct EquipChipParams {
    VESTREL_RECORD(EquipChipParams)

    int64_t maidId = 0;
    uint32_t slot = 0;
    int64_t chipId = 0;

    bool operator==(const EquipChipParams&) const = default;
  };

  struct UnequipChipParams {
    VESTREL_RECORD(UnequipChipParams)

    int64_t maidId = 0;
    int32_t slot = 0;  // signed here, unsigned in EquipChipParams

    bool operator==(const UnequipChipParams&) const = default;
  };

  struct BuySkinParams {
    VESTREL_RECORD(BuySkinParams)

    std::string type;  // skin key

    bool operator==(const BuySkinParams&) const = default;
  };

  struct EquipSkinParams {
    VESTREL_RECORD(EquipSkinParams)

    int64_t maidId = 0;
    int64_t skinId = 0;

    bool operator==(const EquipSkinParams&) const = default;
  };

  struct UnequipSkinParams {
    VESTREL_RECORD(UnequipSkinParams)

    int64_t maidId = 0;

    bool operator==(const UnequipSkinParams&) const = default;
  };

  // Config::ServerUrl() + "/api/Maid/" + path.
  static std::string URL(std::string_view path);

  // PUT "LevelUp" LevelUpParams -> text.
  static engine::Routine LevelUp(int64_t maidId, std::string battleReportType, uint32_t count,
                                 TextCallback callback, ErrorCallback errorHandler);
  // PUT "UpgradeStar" UpgradeStarParams -> text.
  static engine::Routine UpgradeStar(int64_t maidId, TextCallback callback,
                                     ErrorCallback errorHandler);
  // PUT "SkillLevelUp" SkillLevelUpParams -> text.
  static engine::Routine SkillLevelUp(int64_t maidId, std::string skillType, TextCallback callback,
                                      ErrorCallback errorHandler);
  // PUT "EquipChip" EquipChipParams -> text.
  static engine::Routine EquipChip(int64_t maidId, uint32_t slot, int64_t chipId,
                                   TextCallback callback, ErrorCallback errorHandler);
  // PUT "UnequipChip" UnequipChipParams -> text.
  static engine::Routine UnequipChip(int64_t maidId, int32_t slot, TextCallback callback,
                                     ErrorCallback errorHandler);
  // PUT "BuySkin" BuySkinParams -> Possessions::Skin. Replies with the new skin.
  static engine::Routine BuySkin(std::string type, Callback<Models::Possessions::Skin> callback,
                                 ErrorCallback errorHandler);
  // PUT "EquipSkin" EquipSkinParams -> text.
  static engine::Routine EquipSkin(int64_t maidId, int64_t skinId, TextCallback callback,
                                   ErrorCallback errorHandler);
  // PUT "UnequipSkin" UnequipSkinParams -> text.
  static engine::Routine UnequipSkin(int64_t maidId, TextCallback callback,
                                     ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Controllers
