/*
 * Names the members of the server's table records for reflection. The records are flat: they hold
 * no lists and refer to users, maids, chips and mails by id. The names given here have to stay the
 * same as those the server uses, since sharing them is what the records are declared for.
 */
#include "client/net/models/ServerTables.h"

namespace Vestrel::Client::Models {

VESTREL_TYPE_NAMED(AccessToken, "Models.AccessToken") {
  type.Field("token", &AccessToken::token);
  type.Field("userId", &AccessToken::userId);
  type.Field("generateTime", &AccessToken::generateTime);
}

// Same members as AccessToken under another type name, so the name, not the shape, tells the two
// apart.
VESTREL_TYPE_NAMED(RefreshToken, "Models.RefreshToken") {
  type.Field("token", &RefreshToken::token);
  type.Field("userId", &RefreshToken::userId);
  type.Field("generateTime", &RefreshToken::generateTime);
}

VESTREL_TYPE_NAMED(PushKey, "Models.PushKey") {
  type.Field("id", &PushKey::id);
  type.Field("userId", &PushKey::userId);
}

VESTREL_TYPE_NAMED(BanAdId, "Models.BanAdId") {
  type.Field("id", &BanAdId::id);
  type.Field("adId", &BanAdId::adId);
}

// The id is the sole member, so the description carries nothing about a result itself.
VESTREL_TYPE_NAMED(PVPResult, "Models.PVPResult") { type.Field("id", &PVPResult::id); }

VESTREL_TYPE_NAMED(MaidGachaRecord, "Models.MaidGachaRecord") {
  type.Field("id", &MaidGachaRecord::id);
  type.Field("userId", &MaidGachaRecord::userId);
  type.Field("maidId", &MaidGachaRecord::maidId);
}

VESTREL_TYPE_NAMED(ChipGachaRecord, "Models.ChipGachaRecord") {
  type.Field("id", &ChipGachaRecord::id);
  type.Field("userId", &ChipGachaRecord::userId);
  type.Field("chipId", &ChipGachaRecord::chipId);
}

VESTREL_TYPE_NAMED(MailRewardTaken, "Models.MailRewardTaken") {
  type.Field("id", &MailRewardTaken::id);
  type.Field("mailId", &MailRewardTaken::mailId);
  type.Field("userId", &MailRewardTaken::userId);
}

namespace Friend {

// The type name starts with "Friend." and leaves out "Models.", although the C++ namespace is
// nested inside Models; FriendRequest follows the same pattern.
VESTREL_TYPE_NAMED(FriendData, "Friend.FriendData") {
  type.Field("id", &FriendData::id);
  type.Field("user1Id", &FriendData::user1Id);
  type.Field("uer2Id", &FriendData::uer2Id);
}

VESTREL_TYPE_NAMED(FriendRequest, "Friend.FriendRequest") {
  type.Field("id", &FriendRequest::id);
  type.Field("requestUserId", &FriendRequest::requestUserId);
  type.Field("targetUserId", &FriendRequest::targetUserId);
}

}  // namespace Friend

}  // namespace Vestrel::Client::Models
