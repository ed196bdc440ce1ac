/*
 * Holds the reason texts as compile-time constants, one per cause of a garnet change, so code that
 * writes or compares a reason shares one spelling.
 */
#pragma once
// The reasons under which the server records a change of a player's garnets.

#include <string_view>

namespace VestrelServer::Common::Constants {

// Every member is a static view of a string literal, so no instance is needed and the views stay
// valid for the whole run.
struct ChangeGarnetTypes {
  static constexpr std::string_view BattleReward = "BATTLE_REWARD";
  static constexpr std::string_view BattleStarReward = "BATTLE_STAR_REWARD";
  static constexpr std::string_view ItemGarnet = "ITEM_GARNET";
  static constexpr std::string_view BuyGarnet = "BUY_GARNET";
  static constexpr std::string_view WeeklyReward = "WEEKLY_REWARD";
  static constexpr std::string_view DispatchReward = "DISPATCH_REWARD";
  static constexpr std::string_view CouponReward = "COUPON_REWARD";
  static constexpr std::string_view MailReward = "MAIL_REWARD";
  static constexpr std::string_view DailyReward = "DAILY_REWARD";
  static constexpr std::string_view QuestReward = "QUEST_REWARD";
  // Compare these texts whole: a prefix test for "GACHA_MAID" would also match "GACHA_MAID_10",
  // and the chip pair overlaps the same way.
  static constexpr std::string_view GachaMaid = "GACHA_MAID";
  static constexpr std::string_view GachaMaid10 = "GACHA_MAID_10";
  static constexpr std::string_view GachaChip = "GACHA_CHIP";
  static constexpr std::string_view GachaChip10 = "GACHA_CHIP_10";
  static constexpr std::string_view VoidedPurchase = "VOIDED_PURCHASE";
};

}  // namespace VestrelServer::Common::Constants
