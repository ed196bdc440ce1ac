#pragma once
// The reply records of the stand-in server, built from its tables with the member names the
// client's wire records declare. `where` arguments are constant SQL of our own (never outside
// text); the values go in as bound parameters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Service.h"

namespace devserver {

// The user record. Another player's record (`self` false) carries no sign-in identity, e-mail
// or codes: a guest identity is the key to its account.
json UserJson(Context& c, int64_t userId, bool self);
json MaidList(Context& c, std::string_view where, std::vector<Value> values);
json SkinJson(Context& c, int64_t skinId);
json ItemJson(Context& c, int64_t itemId);
// The client's chip record (id, upgradeCount, isLocked, isEquipped, type, exp).
json ChipList(Context& c, std::string_view where, std::vector<Value> values);
// The server's chip record (id, userId, type, exp, isLocked, upgradeCount, createTime).
json PossessionChipList(Context& c, std::string_view where, std::vector<Value> values);
json RoomJson(Context& c, int64_t roomId);
json RoomMaidList(Context& c, int64_t roomId);
json FurnitureJson(Context& c, int64_t furnitureId);
json ArenaJson(Context& c, int64_t userId);
// Reward members, then the extra members (rewardId, id) the record adds.
json RewardJson(const std::string& category, const std::string& type, int64_t count,
                json extra = json::object());

}  // namespace devserver
