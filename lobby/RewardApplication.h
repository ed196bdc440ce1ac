#pragma once
// RewardApplication: how a reward the server has just granted is mirrored in the player-state
// caches. Every screen that receives grants (quest rows, guide quest rows, mail slots, coupons,
// furniture use) applies them through Apply with the set of categories it accepts; the effect of
// a category is the same for all of them:
//
//   "Item"        MyInventory::AddNonProperItem(Type, rewardId, Count)
//   "Chip"        MyInventory::AddChip(Type, rewardId) (Count is not used)
//   "Silver"      MyWallet::EarnSilver(Count)
//   "Garnet"      MyWallet::EarnGarnet(Count) (free garnets)
//   "PaidGarnet"  MyWallet::GarnetPurchased(Count)
//   "Maid"        a new maid record (id rewardId, level-1 skills, created now in server time)
//                 unless the player already has that maid
//   "Furniture"   a new, unplaced piece (id rewardId) in the player's mansion
//
// A reward whose category is missing or not in the screen's set changes no cache; the screen's
// refusal says what the player sees (the error box "Reward category doesn't exist", or only a log
// line). Categories are compared exactly. Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Reward.h"

namespace Vestrel {

// One granted reward: the reward record and the server id of the possession the grant made.
struct GrantedReward {
  std::optional<std::string> Category;
  std::string Type;
  uint32_t Count = 0;
  int64_t rewardId = 0;

  // From any wire record that extends Reward with a rewardId (quest, mail, coupon rewards).
  template <typename Record>
  static GrantedReward From(const Record& record) {
    return GrantedReward{record.Category, record.Type, record.Count, record.rewardId};
  }
};

// What a receiving screen accepts, and what it does with the rest.
struct RewardAcceptance {
  enum class Refusal {
    ErrorBox,  // the error box with an empty code and UNKNOWN_CATEGORY_MESSAGE
    LogLine,   // an error line NOT_IMPLEMENTED_LOG only
  };
  std::vector<std::string_view> categories;
  Refusal refusal = Refusal::ErrorBox;

  bool Accepts(const std::optional<std::string>& category) const;
};

class RewardApplication {
 public:
  static constexpr const char* UNKNOWN_CATEGORY_MESSAGE = "Reward category doesn't exist";
  static constexpr const char* NOT_IMPLEMENTED_LOG = "아직 구현되지 않은 기능입니다.";

  // The receiving screens' sets.
  static const RewardAcceptance& QuestRow();
  static const RewardAcceptance& GuideQuestRow();
  static const RewardAcceptance& MailSlot();
  static const RewardAcceptance& Coupon();

  // Applies `reward` when `accepted` takes its category (true), else refuses it as `accepted`
  // says (false). Without the caches of a snapshot nothing changes and an error line is written.
  static bool Apply(const GrantedReward& reward, const RewardAcceptance& accepted);
  // Each reward in order; a refused one does not stop the ones after it. The number applied.
  static int ApplyAll(const std::vector<GrantedReward>& rewards, const RewardAcceptance& accepted);

 private:
  static bool ApplyAccepted(const GrantedReward& reward);
};

}  // namespace Vestrel
