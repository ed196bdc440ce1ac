/*
 * Declares flat value records that hold no pointers or lists and link to one another through
 * integer ids. Nothing here checks that a linked id exists. Integer members start at 0, and the
 * matching .cpp file gives the members their reflected names.
 */
#pragma once
// Records of the server's own tables. No client operation sends or receives them; they are
// declared so the client and the server share one set of names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DateTime.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Client::Models {

struct AccessToken {
  VESTREL_RECORD(AccessToken)

  std::string token;
  int64_t userId = 0;
  engine::DateTime generateTime;

  // Compares all members, so the same token text with another generateTime is not equal.
  bool operator==(const AccessToken&) const = default;
};

struct RefreshToken {
  VESTREL_RECORD(RefreshToken)

  std::string token;
  int64_t userId = 0;
  engine::DateTime generateTime;

  bool operator==(const RefreshToken&) const = default;
};

struct PushKey {
  VESTREL_RECORD(PushKey)

  int64_t id = 0;
  int64_t userId = 0;

  bool operator==(const PushKey&) const = default;
};

struct BanAdId {
  VESTREL_RECORD(BanAdId)

  int64_t id = 0;
  std::string adId;

  bool operator==(const BanAdId&) const = default;
};

// With the id as its sole member, two results are equal as soon as their ids are.
struct PVPResult {
  VESTREL_RECORD(PVPResult)

  int64_t id = 0;

  bool operator==(const PVPResult&) const = default;
};

struct MaidGachaRecord {
  VESTREL_RECORD(MaidGachaRecord)

  int64_t id = 0;
  int64_t userId = 0;
  int64_t maidId = 0;

  bool operator==(const MaidGachaRecord&) const = default;
};

struct ChipGachaRecord {
  VESTREL_RECORD(ChipGachaRecord)

  int64_t id = 0;
  int64_t userId = 0;
  int64_t chipId = 0;

  bool operator==(const ChipGachaRecord&) const = default;
};

// Both ids are needed to tell who took what: a mail sent to all players names no addressee, so one
// mailId can occur with several users.
struct MailRewardTaken {
  VESTREL_RECORD(MailRewardTaken)

  int64_t id = 0;
  int64_t mailId = 0;
  int64_t userId = 0;

  bool operator==(const MailRewardTaken&) const = default;
};

namespace Friend {

// The two users sit in separate members and == respects their places: with the same id, users 7
// and 9 do not equal users 9 and 7. A search for one user's friends has to look at both members.
struct FriendData {
  VESTREL_RECORD(FriendData)

  int64_t id = 0;
  int64_t user1Id = 0;
  int64_t uer2Id = 0;

  bool operator==(const FriendData&) const = default;
};

// The request has a direction, from requestUserId to targetUserId, so swapping the two makes a
// different request.
struct FriendRequest {
  VESTREL_RECORD(FriendRequest)

  int64_t id = 0;
  int64_t requestUserId = 0;
  int64_t targetUserId = 0;

  bool operator==(const FriendRequest&) const = default;
};

}  // namespace Friend

}  // namespace Vestrel::Client::Models
