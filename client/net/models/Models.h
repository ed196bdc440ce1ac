#pragma once
// The server's records that several endpoint groups carry: tokens, the user, the game settings,
// the snapshot members other than possessions, notices, arena teams and records, rewards, mail.
// Plain records: JSON members are the field names; times are ISO 8601 texts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Reward.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Client::Models {

// The sign-in request (UserController::Auth). It carries platform tokens: never logged.
struct RequestTokenInfo {
  VESTREL_RECORD(RequestTokenInfo)

  // Every text but the grant type may be absent (null on the wire): a sign-in fills only the
  // members of its kind, and the developer sign-in none.
  std::string grantType;                // GrantTypes::PlatformAuthCode or GrantTypes::RefreshToken
  std::optional<std::string> platform;  // "Android" or "iOS", or absent
  std::optional<std::string> platformUserId;
  std::optional<std::string> platformIdToken;
  std::optional<std::string> platformAuthCode;
  std::optional<std::string> email;
  std::optional<std::string> refreshToken;
  bool guest = false;

  bool operator==(const RequestTokenInfo&) const = default;
};

// The token reply of a sign-in or account link. Never logged.
struct RequestTokenResult {
  VESTREL_RECORD(RequestTokenResult)

  std::string accessToken;
  std::string refreshToken;
  uint32_t expiresIn = 0;  // seconds, not read by the client

  bool operator==(const RequestTokenResult&) const = default;
};

// The master's account as the server keeps it (the snapshot, the ranking lists, the arena
// opponent). Members the server sends beyond these are ignored.
struct User {
  VESTREL_RECORD(User)

  int64_t id = 0;
  std::string platform;        // sign-in platform
  std::string platformUserId;  // identity at the platform, or the guest identity
  std::string uniqueKey;
  std::string platformAuthCode;
  std::string email;
  // The master name: absent until the player has chosen one (an empty name is a chosen one).
  std::optional<std::string> name;
  uint32_t profileImageIndex = 0;
  int32_t silver = 0;
  int32_t freeGarnet = 0;  // garnets not bought with money
  int32_t paidGarnet = 0;
  uint32_t lastClearStage = 0;
  int64_t exp = 0;  // the master's EXP
  uint32_t arenaPoint = 0;
  uint32_t lastArenaPoint = 0;
  uint32_t rank = 0;  // 4294967295: no rank
  uint32_t bestRank = 0;
  bool unranked = false;
  uint32_t commandPower = 0;                 // stored at the last use
  engine::DateTime lastUseCommandPowerTime;  // start of regeneration
  uint32_t arenaTicketCount = 0;             // stored at the last use
  engine::DateTime lastUseArenaTicketTime;
  engine::DateTime joinTime;
  engine::DateTime lastPlayTime;
  engine::DateTime lastGenerateTokenTime;
  bool banned = false;
  int32_t banDays = 0;
  std::string banReason;
  bool doneStoreTutorial = false;
  bool doneTutorial = false;
  uint32_t dailyRewardCount = 0;  // daily login rewards taken
  uint32_t obeliskFloor = 0;      // the floors below this one are cleared
  engine::DateTime lastDailyRewardTime;
  uint32_t pickupCount = 0;
  bool guest = false;

  bool operator==(const User&) const = default;
};

// Server-wide settings of the moment.
struct Game {
  VESTREL_RECORD(Game)

  int64_t id = 0;
  double discountPercent = 0;
  int64_t androidVersion = 0;
  int64_t iosVersion = 0;
  uint32_t obeliskSeed = 0;
  std::string gachaNotiUserName;
  std::string gachaNotiItemKey;
  std::string pickupMaidKey;
  std::string pickupMaidImage;

  bool operator==(const Game&) const = default;
};

// The player's record of one story stage.
struct Battle {
  VESTREL_RECORD(Battle)

  int64_t id = 0;
  std::string stageId;
  int64_t userId = 0;
  uint32_t bestStar = 0;
  engine::DateTime firstBattleTime;
  engine::DateTime startTime;
  engine::DateTime lastBattleTime;
  bool cleared = false;

  bool operator==(const Battle&) const = default;
};

struct ObeliskKeeperMaid {
  VESTREL_RECORD(ObeliskKeeperMaid)

  int64_t id = 0;
  int64_t userId = 0;
  uint32_t floor = 0;
  int64_t maidId = 0;

  bool operator==(const ObeliskKeeperMaid&) const = default;
};

struct DispatchMaid {
  VESTREL_RECORD(DispatchMaid)

  int64_t id = 0;
  int64_t maidId = 0;

  bool operator==(const DispatchMaid&) const = default;
};

// A running dispatch mission.
struct Dispatch {
  VESTREL_RECORD(Dispatch)

  int64_t id = 0;
  std::string type;  // mission key
  int64_t userId = 0;
  std::vector<DispatchMaid> dispatchMaids;
  engine::DateTime startTime;

  bool operator==(const Dispatch&) const = default;
};

struct Quest {
  VESTREL_RECORD(Quest)

  int64_t id = 0;
  int64_t userId = 0;
  std::string type;  // quest key
  uint32_t doneCount = 0;
  bool rewardTaken = false;

  bool operator==(const Quest&) const = default;
};

struct Notice {
  VESTREL_RECORD(Notice)

  int64_t id = 0;
  std::string title;
  std::string image;  // address of the notice picture
  std::string content;
  std::string type;
  std::optional<engine::DateTime> writeTime;

  bool operator==(const Notice&) const = default;
};

// One deployed maid of an arena team and her position.
struct ArenaMaid {
  VESTREL_RECORD(ArenaMaid)

  int64_t id = 0;
  int64_t maidId = 0;
  float x = 0;
  float y = 0;

  bool operator==(const ArenaMaid&) const = default;
};

struct Arena {
  VESTREL_RECORD(Arena)

  int64_t userId = 0;
  std::vector<ArenaMaid> arenaMaids;  // the stored defence team
  engine::DateTime startTime;
  engine::DateTime lastArenaTime;

  bool operator==(const Arena&) const = default;
};

struct ArenaRecord {
  VESTREL_RECORD(ArenaRecord)

  int64_t id = 0;
  int64_t attackerId = 0;
  std::string name;
  uint32_t arenaPoint = 0;
  uint32_t rank = 0;
  uint32_t arenaPointDiff = 0;
  int64_t opponentId = 0;
  std::string opponentName;
  uint32_t opponentArenaPoint = 0;
  uint32_t opponentRank = 0;
  uint32_t opponentArenaPointDiff = 0;
  engine::DateTime recordTime;

  bool operator==(const ArenaRecord&) const = default;
};

// A reward of a story or obelisk battle: the Reward members, then id and rewardId.
struct BattleReward : Vestrel::Common::Reward {
  VESTREL_RECORD_BASE(BattleReward, Vestrel::Common::Reward)

  int64_t id = 0;
  int64_t rewardId = 0;  // the item or chip record the reward created

  bool operator==(const BattleReward&) const = default;
};

struct MailReward : Vestrel::Common::Reward {
  VESTREL_RECORD_BASE(MailReward, Vestrel::Common::Reward)

  int64_t id = 0;

  bool operator==(const MailReward&) const = default;
};

struct Mail {
  VESTREL_RECORD(Mail)

  int64_t id = 0;
  std::string title;
  std::string content;
  bool toAll = false;             // sent to every player
  std::optional<int64_t> userId;  // the addressee, absent when sent to all
  std::vector<MailReward> rewards;
  engine::DateTime sendTime;
  std::optional<uint32_t> duration;  // days of validity after sendTime, absent: no expiry

  bool operator==(const Mail&) const = default;
};

}  // namespace Vestrel::Client::Models
