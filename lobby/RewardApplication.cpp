/*
 * Checks a granted reward's category against a screen's set and, when it is accepted, changes the
 * matching cache in MyInfo. Apply is the gate and ApplyAccepted holds the effects, so single
 * rewards and ApplyAll share the same refusal handling. The result is true when the reward took
 * effect or the maid was already owned, and false when it was refused or a cache was absent.
 */
#include "lobby/RewardApplication.h"

#include <algorithm>

#include "client/net/models/Possessions.h"
#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/Log.h"
#include "mansion/Mansion.h"

namespace Vestrel {

namespace {
using Client::MyInfo;

// Returns false so that ApplyAccepted can log and fail in one return statement.
bool Missing(std::string_view cache, const GrantedReward& reward) {
  engine::Log::Error(engine::Str("reward ", reward.Type, ": no ", cache, " to add it to"));
  return false;
}

}  // namespace

// The test for a value comes first, since dereferencing an empty optional is undefined. An empty
// list accepts nothing.
bool RewardAcceptance::Accepts(const std::optional<std::string>& category) const {
  return category && std::find(categories.begin(), categories.end(), std::string_view(*category)) !=
                         categories.end();
}

// Built on the first call and shared afterwards. The views point at string literals, which live as
// long as the program, so the set can hold them without owning the text.
const RewardAcceptance& RewardApplication::QuestRow() {
  static const RewardAcceptance set{{"Item", "Chip", "Silver", "Garnet", "Furniture"},
                                    RewardAcceptance::Refusal::ErrorBox};
  return set;
}

// Furniture is not in this set, so a guide quest row granting a piece gets the error box and the
// mansion stays unchanged.
const RewardAcceptance& RewardApplication::GuideQuestRow() {
  static const RewardAcceptance set{{"Item", "Chip", "Silver", "Garnet"},
                                    RewardAcceptance::Refusal::ErrorBox};
  return set;
}

const RewardAcceptance& RewardApplication::MailSlot() {
  static const RewardAcceptance set{{"Item", "Chip", "Silver", "Garnet", "PaidGarnet", "Maid"},
                                    RewardAcceptance::Refusal::ErrorBox};
  return set;
}

const RewardAcceptance& RewardApplication::Coupon() {
  static const RewardAcceptance set{{"Item", "Chip", "Silver", "Garnet", "PaidGarnet"},
                                    RewardAcceptance::Refusal::LogLine};
  return set;
}

bool RewardApplication::Apply(const GrantedReward& reward, const RewardAcceptance& accepted) {
  if (!accepted.Accepts(reward.Category)) {
    if (accepted.refusal == RewardAcceptance::Refusal::ErrorBox) {
      AlertBoxCreator::CreateErrorAlertBox("", UNKNOWN_CATEGORY_MESSAGE);
    } else {
      engine::Log::Error(NOT_IMPLEMENTED_LOG);
    }
    return false;
  }
  return ApplyAccepted(reward);
}

int RewardApplication::ApplyAll(const std::vector<GrantedReward>& rewards,
                                const RewardAcceptance& accepted) {
  int applied = 0;
  // Three rewards with the second refused give 2, and the refusal still shows its box or log line.
  for (const GrantedReward& reward : rewards) applied += Apply(reward, accepted) ? 1 : 0;
  return applied;
}

// Dereferences Category unchecked, so it must be reached through Apply, whose Accepts call proves
// there is a value. A category added to a set also needs a branch here, or it falls through to the
// error at the end.
bool RewardApplication::ApplyAccepted(const GrantedReward& reward) {
  const std::string& category = *reward.Category;
  if (category == "Item" || category == "Chip") {
    if (!MyInfo::Inventory) return Missing("inventory", reward);
    if (category == "Item") {
      MyInfo::Inventory->AddNonProperItem(reward.Type, reward.rewardId, reward.Count);
    } else {
      MyInfo::Inventory->AddChip(reward.Type, reward.rewardId);
    }
    return true;
  }
  if (category == "Silver" || category == "Garnet" || category == "PaidGarnet") {
    if (!MyInfo::Wallet) return Missing("wallet", reward);
    if (category == "Silver") {
      MyInfo::Wallet->EarnSilver(reward.Count);
    } else if (category == "Garnet") {
      MyInfo::Wallet->EarnGarnet(reward.Count);
    } else {
      MyInfo::Wallet->GarnetPurchased(reward.Count);
    }
    return true;
  }
  if (category == "Maid") {
    // Both are checked before the record is built, because userId is read from Player.
    if (!MyInfo::MyMaids || !MyInfo::Player) return Missing("maid list", reward);
    if (MyInfo::MyMaids->HasServerMaidData(reward.Type)) return true;  // owned: nothing to add
    Client::Models::Possessions::Maid maid;
    maid.id = reward.rewardId;
    maid.userId = MyInfo::Player->ID;
    maid.type = reward.Type;
    maid.exp = 0;
    maid.passiveLevel = 1;
    maid.activeLevel = 1;
    maid.ultimateLevel = 1;
    maid.upgradeCount = 0;
    maid.intimacy = 0;
    maid.createTime = MyInfo::NowTime();
    MyInfo::MyMaids->AddServerMaid(maid);
    return true;
  }
  if (category == "Furniture") {
    if (!MyInfo::MyMansion || !MyInfo::Player) return Missing("mansion", reward);
    Client::Models::Mansion::Furniture piece;
    piece.id = reward.rewardId;
    piece.userId = MyInfo::Player->ID;
    piece.type = reward.Type;
    MyInfo::MyMansion->AddFurniturePiece(std::move(piece));
    return true;
  }
  // A set naming a category this rule has no effect for.
  engine::Log::Error(engine::Str("reward ", reward.Type, ": no effect for category ", category));
  return false;
}

}  // namespace Vestrel
