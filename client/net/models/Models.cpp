/*
 * Describes the shared server records to the reflection layer, giving their members the names they
 * have in JSON. Lists are bound as whole members, so a Mail reaches its MailReward entries, a
 * Dispatch its DispatchMaid entries and an Arena its ArenaMaid entries through those types' own
 * descriptions. A member added to a header alone would count in == but have no name here, so both
 * places must change together.
 */
#include "client/net/models/Models.h"

namespace Vestrel::Client::Models {

// The six optional texts keep absent apart from empty: an unfilled one is null in JSON, a filled
// but empty one is an empty text.
VESTREL_TYPE_NAMED(RequestTokenInfo, "Models.RequestTokenInfo") {
  type.Field("grantType", &RequestTokenInfo::grantType);
  type.Field("platform", &RequestTokenInfo::platform);
  type.Field("platformUserId", &RequestTokenInfo::platformUserId);
  type.Field("platformIdToken", &RequestTokenInfo::platformIdToken);
  type.Field("platformAuthCode", &RequestTokenInfo::platformAuthCode);
  type.Field("email", &RequestTokenInfo::email);
  type.Field("refreshToken", &RequestTokenInfo::refreshToken);
  type.Field("guest", &RequestTokenInfo::guest);
}

VESTREL_TYPE_NAMED(RequestTokenResult, "Models.RequestTokenResult") {
  type.Field("accessToken", &RequestTokenResult::accessToken);
  type.Field("refreshToken", &RequestTokenResult::refreshToken);
  type.Field("expiresIn", &RequestTokenResult::expiresIn);
}

VESTREL_TYPE_NAMED(User, "Models.User") {
  type.Field("id", &User::id);
  type.Field("platform", &User::platform);
  type.Field("platformUserId", &User::platformUserId);
  type.Field("uniqueKey", &User::uniqueKey);
  type.Field("platformAuthCode", &User::platformAuthCode);
  type.Field("email", &User::email);
  type.Field("name", &User::name);
  type.Field("profileImageIndex", &User::profileImageIndex);
  type.Field("silver", &User::silver);
  // Free and paid garnets are separate balances, so the player's whole holding is their sum: 300
  // free and 120 paid make 420.
  type.Field("freeGarnet", &User::freeGarnet);
  type.Field("paidGarnet", &User::paidGarnet);
  type.Field("lastClearStage", &User::lastClearStage);
  type.Field("exp", &User::exp);
  type.Field("arenaPoint", &User::arenaPoint);
  type.Field("lastArenaPoint", &User::lastArenaPoint);
  // The no-rank mark 4294967295 is the largest uint32_t, so it compares greater than any real
  // rank, and adding 1 to it wraps to 0.
  type.Field("rank", &User::rank);
  type.Field("bestRank", &User::bestRank);
  type.Field("unranked", &User::unranked);
  // This is the amount at lastUseCommandPowerTime, not the present one: what has regenerated since
  // must be worked out from both members together. arenaTicketCount and lastUseArenaTicketTime
  // pair up in the same way.
  type.Field("commandPower", &User::commandPower);
  type.Field("lastUseCommandPowerTime", &User::lastUseCommandPowerTime);
  type.Field("arenaTicketCount", &User::arenaTicketCount);
  type.Field("lastUseArenaTicketTime", &User::lastUseArenaTicketTime);
  type.Field("joinTime", &User::joinTime);
  type.Field("lastPlayTime", &User::lastPlayTime);
  type.Field("lastGenerateTokenTime", &User::lastGenerateTokenTime);
  type.Field("banned", &User::banned);
  type.Field("banDays", &User::banDays);
  type.Field("banReason", &User::banReason);
  type.Field("doneStoreTutorial", &User::doneStoreTutorial);
  type.Field("doneTutorial", &User::doneTutorial);
  type.Field("dailyRewardCount", &User::dailyRewardCount);
  type.Field("obeliskFloor", &User::obeliskFloor);
  type.Field("lastDailyRewardTime", &User::lastDailyRewardTime);
  type.Field("pickupCount", &User::pickupCount);
  type.Field("guest", &User::guest);
}

VESTREL_TYPE_NAMED(Game, "Models.Game") {
  type.Field("id", &Game::id);
  type.Field("discountPercent", &Game::discountPercent);
  type.Field("androidVersion", &Game::androidVersion);
  type.Field("iosVersion", &Game::iosVersion);
  type.Field("obeliskSeed", &Game::obeliskSeed);
  type.Field("gachaNotiUserName", &Game::gachaNotiUserName);
  type.Field("gachaNotiItemKey", &Game::gachaNotiItemKey);
  type.Field("pickupMaidKey", &Game::pickupMaidKey);
  type.Field("pickupMaidImage", &Game::pickupMaidImage);
}

VESTREL_TYPE_NAMED(Battle, "Models.Battle") {
  type.Field("id", &Battle::id);
  // A text, while User::lastClearStage is a number, so the two cannot be compared without a
  // conversion.
  type.Field("stageId", &Battle::stageId);
  type.Field("userId", &Battle::userId);
  type.Field("bestStar", &Battle::bestStar);
  type.Field("firstBattleTime", &Battle::firstBattleTime);
  type.Field("startTime", &Battle::startTime);
  type.Field("lastBattleTime", &Battle::lastBattleTime);
  type.Field("cleared", &Battle::cleared);
}

VESTREL_TYPE_NAMED(ObeliskKeeperMaid, "Models.ObeliskKeeperMaid") {
  type.Field("id", &ObeliskKeeperMaid::id);
  type.Field("userId", &ObeliskKeeperMaid::userId);
  type.Field("floor", &ObeliskKeeperMaid::floor);
  type.Field("maidId", &ObeliskKeeperMaid::maidId);
}

// Holds no reference to its mission: an entry belongs to the Dispatch whose dispatchMaids list
// contains it.
VESTREL_TYPE_NAMED(DispatchMaid, "Models.DispatchMaid") {
  type.Field("id", &DispatchMaid::id);
  type.Field("maidId", &DispatchMaid::maidId);
}

VESTREL_TYPE_NAMED(Dispatch, "Models.Dispatch") {
  type.Field("id", &Dispatch::id);
  type.Field("type", &Dispatch::type);
  type.Field("userId", &Dispatch::userId);
  type.Field("dispatchMaids", &Dispatch::dispatchMaids);
  // The record carries the start but no end or length, so the time left cannot be told from it
  // alone.
  type.Field("startTime", &Dispatch::startTime);
}

VESTREL_TYPE_NAMED(Quest, "Models.Quest") {
  type.Field("id", &Quest::id);
  type.Field("userId", &Quest::userId);
  type.Field("type", &Quest::type);
  // The count comes without its target, so this record alone does not tell whether the quest is
  // complete; rewardTaken is a separate state.
  type.Field("doneCount", &Quest::doneCount);
  type.Field("rewardTaken", &Quest::rewardTaken);
}

VESTREL_TYPE_NAMED(Notice, "Models.Notice") {
  type.Field("id", &Notice::id);
  type.Field("title", &Notice::title);
  type.Field("image", &Notice::image);
  type.Field("content", &Notice::content);
  type.Field("type", &Notice::type);
  // Optional, so it must be tested before use, unlike the plain DateTime members of the other
  // types here.
  type.Field("writeTime", &Notice::writeTime);
}

VESTREL_TYPE_NAMED(ArenaMaid, "Models.ArenaMaid") {
  type.Field("id", &ArenaMaid::id);
  type.Field("maidId", &ArenaMaid::maidId);
  type.Field("x", &ArenaMaid::x);
  type.Field("y", &ArenaMaid::y);
}

VESTREL_TYPE_NAMED(Arena, "Models.Arena") {
  type.Field("userId", &Arena::userId);
  type.Field("arenaMaids", &Arena::arenaMaids);
  type.Field("startTime", &Arena::startTime);
  type.Field("lastArenaTime", &Arena::lastArenaTime);
}

// The members come in two matching sets: id, name, points, rank and point difference for the
// attacker, then the same five for the opponent.
VESTREL_TYPE_NAMED(ArenaRecord, "Models.ArenaRecord") {
  type.Field("id", &ArenaRecord::id);
  type.Field("attackerId", &ArenaRecord::attackerId);
  type.Field("name", &ArenaRecord::name);
  type.Field("arenaPoint", &ArenaRecord::arenaPoint);
  type.Field("rank", &ArenaRecord::rank);
  // Unsigned, as is opponentArenaPointDiff, so neither can be negative and the value itself gives
  // no direction.
  type.Field("arenaPointDiff", &ArenaRecord::arenaPointDiff);
  type.Field("opponentId", &ArenaRecord::opponentId);
  type.Field("opponentName", &ArenaRecord::opponentName);
  type.Field("opponentArenaPoint", &ArenaRecord::opponentArenaPoint);
  type.Field("opponentRank", &ArenaRecord::opponentRank);
  type.Field("opponentArenaPointDiff", &ArenaRecord::opponentArenaPointDiff);
  type.Field("recordTime", &ArenaRecord::recordTime);
}

// Lists just the two added members, because the header names Vestrel::Common::Reward as the base.
// The record's == compares the Reward part too.
VESTREL_TYPE_NAMED(BattleReward, "Models.BattleReward") {
  type.Field("id", &BattleReward::id);
  type.Field("rewardId", &BattleReward::rewardId);
}

// Adds an id to the same Reward base, so two rewards with equal contents but different ids compare
// unequal.
VESTREL_TYPE_NAMED(MailReward, "Models.MailReward") { type.Field("id", &MailReward::id); }

VESTREL_TYPE_NAMED(Mail, "Models.Mail") {
  type.Field("id", &Mail::id);
  type.Field("title", &Mail::title);
  type.Field("content", &Mail::content);
  type.Field("toAll", &Mail::toAll);
  // Absent for a mail to everybody, so test it before reading; 0 would be a present id, not the
  // mark for all players.
  type.Field("userId", &Mail::userId);
  type.Field("rewards", &Mail::rewards);
  type.Field("sendTime", &Mail::sendTime);
  // Counts days from sendTime: 7 keeps the mail valid for seven days. No expiry is the absent
  // value, so 0 is a real duration and does not mean forever.
  type.Field("duration", &Mail::duration);
}

}  // namespace Vestrel::Client::Models
