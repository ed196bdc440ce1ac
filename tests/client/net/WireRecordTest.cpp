// Every reply record decoded from a golden reply and encoded back. The goldens use the exact
// member names and values that only fit the declared types (ids above 32 bits, unsigned counts
// above the signed range, negative signed numbers, nulls where a member may be absent), so a
// wrong name, a wrong type or a dropped member fails the round trip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "client/net/controllers/ArenaController.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/CouponController.h"
#include "client/net/controllers/DispatchController.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/ItemController.h"
#include "client/net/controllers/MailController.h"
#include "client/net/controllers/MansionController.h"
#include "client/net/controllers/ObeliskController.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/StoreController.h"
#include "client/net/controllers/UserController.h"

using namespace Vestrel;

namespace Vestrel::Client::Testing {
namespace {

using namespace Controllers;
using nlohmann::json;
using Utils::Request;

// The path hangs on a directory fixed at build time, so the test does not depend on the working
// directory. A file that cannot be opened gives empty text, which then fails to parse like a
// malformed one.
json Goldens() {
  std::ifstream in(std::string(VESTREL_FIXTURES_DIR) + "/net/replies.json");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a parse failure returns a discarded value instead of throwing. The
  // caller must test for an object before it looks anything up.
  return json::parse(text.str(), nullptr, false);
}

// Decodes the golden as T (as a typed verb does), checks a few values, and encodes it back.
struct Golden {
  // Member name in the goldens' top-level object, also used as the trace label when a check fails.
  std::string key;
  // Holds a check for any record type behind one signature, so that cases of different types fit
  // in one vector.
  std::function<void(const std::string& reply, const json& golden)> run;
};

// The record type lives only inside the returned lambda, which captures the check by value and so
// may outlive the call that built it.
template <typename T>
Golden Case(std::string key, std::function<void(const T&)> check) {
  return {key, [check](const std::string& reply, const json& golden) {
            // Decoding starts from text rather than from the parsed golden, because the text path
            // is the one a real reply takes.
            engine::Result<T> decoded = Request::Decode<T>(reply);
            // A failed ASSERT leaves only this lambda, so the value is not touched after a failed
            // decode, and the caller's loop still goes on to the next record.
            ASSERT_TRUE(decoded.ok()) << decoded.errorMessage();
            check(decoded.value());
            // Both sides are compared as parsed JSON, so member order and spacing do not matter. A
            // null member and a missing one do differ: a golden holding null needs that null
            // written out again.
            EXPECT_EQ(json::parse(engine::ToJson(decoded.value())), golden);
          }};
}

// Pins the process time zone for each test and puts the former one back, since TZ is shared with
// every other test in the same process.
class WireRecordTest : public ::testing::Test {
 protected:
  // nowLocalTime carries the +09:00 offset: read and written in a zone of that offset.
  void SetUp() override {
    // The text behind getenv's pointer may change with the next setenv, so it is copied before TZ
    // is overwritten. A null pointer means TZ was unset, which is kept apart from an empty TZ.
    const char* tz = std::getenv("TZ");
    if (tz) savedTz_ = tz;
    // POSIX counts the offset westward, so the sign is reversed: KST-9 is nine hours ahead of UTC.
    // Writing KST+9 would give -09:00.
    setenv("TZ", "KST-9", 1);
    // Makes the C library take over the new TZ now; some conversions, such as localtime_r, need
    // not reread it themselves.
    tzset();
  }
  void TearDown() override {
    // An earlier value is restored, while a variable that was not there is removed rather than
    // left empty, as an empty TZ has a meaning of its own.
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> savedTz_;
};

// Coverage is checked both ways: a case without a golden fails in the loop, and a golden without a
// case fails at the size comparison after it.
TEST_F(WireRecordTest, EveryReplyRecordRoundTripsItsGolden) {
  using Models::User;
  const std::vector<Golden> cases = {
      Case<Models::RequestTokenResult>("RequestTokenResult",
                                       [](const auto& r) { EXPECT_EQ(r.expiresIn, 3600u); }),
      Case<UserController::BanInfo>("BanInfo",
                                    [](const auto& r) { EXPECT_EQ(r.banDays, 4000000011u); }),
      Case<UserController::ArenaInfo>("ArenaInfo",
                                      [](const auto& r) { EXPECT_EQ(r.rank, 4294967295u); }),
      Case<std::vector<User>>("UserList",
                              [](const auto& r) {
                                ASSERT_EQ(r.size(), 1u);
                                // Does not fit 32 bits: cut down to them it would read 410065418.
                                EXPECT_EQ(r[0].id, 9000000010);
                                EXPECT_EQ(r[0].silver, -5);
                                // Lowest 32-bit signed value, written as a subtraction because
                                // 2147483648 is itself too large for an int literal.
                                EXPECT_EQ(r[0].paidGarnet, -2147483647 - 1);
                                EXPECT_EQ(r[0].exp, 9000000000);
                                // Above 2147483647: held in a signed 32-bit member it would turn
                                // into -294967295.
                                EXPECT_EQ(r[0].commandPower, 4000000001u);
                                EXPECT_EQ(r[0].banDays, -1);
                                // The name is optional, so this also fails when it is absent. The
                                // Hangul text checks that multi-byte characters survive decoding.
                                EXPECT_EQ(r[0].name, "주인님");
                                // The last argument before the kind is milliseconds, so a decoder
                                // that drops the fraction fails here.
                                EXPECT_EQ(r[0].lastUseArenaTicketTime,
                                          engine::DateTime(2025, 3, 2, 5, 30, 15, 250,
                                                           engine::DateTimeKind::Utc));
                              }),
      Case<GameController::Total>("Total",
                                  [](const auto& r) {
                                    EXPECT_EQ(r.game.androidVersion, 9000000128);
                                    EXPECT_DOUBLE_EQ(r.game.discountPercent, 12.5);
                                    EXPECT_EQ(r.game.obeliskSeed, 4000000013u);
                                    ASSERT_EQ(r.maids.size(), 1u);
                                    // Negative here, while a chip's upgradeCount goes up to
                                    // 4000000007 in the chip list: the two members share a name
                                    // but not a range.
                                    EXPECT_EQ(r.maids[0].upgradeCount, -3);
                                    ASSERT_EQ(r.maids[0].maidChips.size(), 1u);
                                    EXPECT_EQ(r.maids[0].maidChips[0].slot, 4000000003u);
                                    ASSERT_EQ(r.chips.size(), 1u);
                                    EXPECT_TRUE(r.chips[0].isEquipped);
                                    EXPECT_EQ(r.chips[0].exp, 4000000008u);
                                    // Two pieces, to cover a useTime that is present and one that
                                    // is absent within the same list.
                                    ASSERT_EQ(r.furnitures.size(), 2u);
                                    EXPECT_TRUE(r.furnitures[0].useTime.has_value());
                                    EXPECT_FALSE(r.furnitures[1].useTime.has_value());
                                    EXPECT_EQ(r.rooms[0].roomFurnitures[0].y, 2147483647);
                                    EXPECT_EQ(r.dispatches[0].dispatchMaids[0].maidId, 9000000012);
                                    // The two members carry different offsets, so both are brought
                                    // to UTC first. For example, 14:30 at +09:00 and 05:30 UTC are
                                    // equal.
                                    EXPECT_EQ(r.nowLocalTime.ToUniversalTime(),
                                              r.nowServerTime);  // one instant
                                    EXPECT_TRUE(r.takenDailyLoginReward);
                                  }),
      Case<std::vector<Models::Notice>>("NoticeList",
                                        [](const auto& r) {
                                          ASSERT_EQ(r.size(), 2u);
                                          EXPECT_TRUE(r[0].writeTime.has_value());
                                          EXPECT_FALSE(r[1].writeTime.has_value());
                                        }),
      Case<GameController::GachaNotiResult>(
          "GachaNotiResult", [](const auto& r) { EXPECT_EQ(r.gachaNotiItemKey, "CHIP_FOOL"); }),
      Case<BattleController::BattleResult>("BattleResult",
                                           [](const auto& r) {
                                             ASSERT_EQ(r.rewards.size(), 1u);
                                             EXPECT_EQ(r.rewards[0].Count, 4000000010u);
                                             EXPECT_EQ(r.rewards[0].id, 9000000042);
                                             EXPECT_EQ(r.rewards[0].rewardId, 9000000043);
                                           }),
      Case<ArenaController::StartResult>("ArenaStartResult",
                                         [](const auto& r) {
                                           EXPECT_EQ(r.opponent.id, 9000000010);
                                           // -2.25 is exact in binary, so neither float storage
                                           // nor the way back to text changes it.
                                           EXPECT_FLOAT_EQ(r.opponentArena.arenaMaids[0].y, -2.25f);
                                           EXPECT_EQ(r.opponentChips[0].exp, 4000000005u);
                                         }),
      Case<ArenaController::EndResult>("ArenaEndResult",
                                       [](const auto& r) { EXPECT_EQ(r.arenaPointDiff, -10); }),
      Case<ArenaController::ArenaUserResult>(
          "ArenaUserResult",
          [](const auto& r) { EXPECT_EQ(r.chips[0].upgradeCount, 4000000006u); }),
      Case<std::vector<Models::ArenaRecord>>(
          "ArenaRecordList", [](const auto& r) { EXPECT_EQ(r[0].arenaPointDiff, 4000000019u); }),
      Case<ObeliskController::ObeliskResult>(
          "ObeliskResult", [](const auto& r) { EXPECT_EQ(r.rewards[0].rewardId, 9000000047); }),
      Case<Models::Possessions::Skin>("Skin", [](const auto& r) { EXPECT_EQ(r.id, 9000000016); }),
      Case<ItemController::OpenPackageResult>(
          "OpenPackageResult", [](const auto& r) { EXPECT_EQ(r.rewards[0].Category, "Silver"); }),
      Case<StoreController::GachaMaidResult>("GachaMaidResult",
                                             [](const auto& r) {
                                               // The extra parentheses keep the comma inside the
                                               // braces from splitting the macro's arguments.
                                               EXPECT_EQ(r.types, (std::vector<bool>{true, false}));
                                               EXPECT_EQ(r.items[0].count, 4000000009u);
                                             }),
      Case<StoreController::PickupMaidResult>("PickupMaidResult",
                                              [](const auto& r) { EXPECT_EQ(r.maids.size(), 1u); }),
      Case<std::vector<Vestrel::Chip>>(
          "ChipList", [](const auto& r) { EXPECT_EQ(r[0].upgradeCount, 4000000007u); }),
      Case<Models::Possessions::Item>("Item", [](const auto& r) { EXPECT_EQ(r.id, 9000000015); }),
      Case<QuestController::QuestReward>("QuestReward",
                                         [](const auto& r) { EXPECT_EQ(r.Category, "Maid"); }),
      Case<std::vector<DispatchController::DispatchReward>>(
          "DispatchRewardList", [](const auto& r) { EXPECT_EQ(r[1].Count, 50u); }),
      Case<std::vector<Models::Mail>>("MailList",
                                      [](const auto& r) {
                                        ASSERT_EQ(r.size(), 2u);
                                        // Addressed by toAll, and never expiring.
                                        EXPECT_FALSE(r[0].userId.has_value());
                                        EXPECT_FALSE(r[0].duration.has_value());
                                        EXPECT_EQ(r[0].rewards[0].id, 9000000051);
                                        // An empty optional never equals a value, so this line and
                                        // the next check presence as well as the number.
                                        EXPECT_EQ(r[1].userId, 9000000010);
                                        EXPECT_EQ(r[1].duration, 4000000021u);
                                      }),
      Case<MailController::RewardMailResult>(
          "RewardMailResult", [](const auto& r) { EXPECT_EQ(r.rewards[0].rewardId, 9000000053); }),
      Case<CouponController::RewardCouponResult>(
          "RewardCouponResult",
          [](const auto& r) { EXPECT_EQ(r.rewards[0].Type, "FURNITURE_LAMP"); }),
      Case<Models::Mansion::Room>("Room",
                                  [](const auto& r) { EXPECT_TRUE(r.roomFurnitures[0].flipped); }),
      Case<Models::Mansion::Furniture>("Furniture",
                                       [](const auto& r) { EXPECT_FALSE(r.useTime.has_value()); }),
      Case<MansionController::PlaceFurnitureResult>(
          "PlaceFurnitureResult", [](const auto& r) { EXPECT_EQ(r.roomFurnitureId, 9000000056); }),
      Case<MansionController::FurnitureReward>("FurnitureReward",
                                               [](const auto& r) { EXPECT_EQ(r.rewardId, 0); }),
      Case<MansionController::PlaceMaidResult>(
          "PlaceMaidResult", [](const auto& r) { EXPECT_EQ(r.roomMaids[0].roomId, 9000000017); }),
      Case<BattleLog>("BattleLog",
                      [](const auto& r) {
                        ASSERT_EQ(r.characterLogs.size(), 2u);
                        EXPECT_EQ(r.characterLogs[0].who, -2147483647 - 1);
                        EXPECT_EQ(r.characterLogs[1].who, 77777);
                        EXPECT_EQ(r.clearedStageName, "PVP");
                      }),
  };
  json goldens = Goldens();
  ASSERT_TRUE(goldens.is_object()) << "tests/fixtures/net/replies.json";
  for (const Golden& c : cases) {
    // Adds the key to failures raised inside the case's lambdas, whose own line numbers do not
    // tell which record was running.
    SCOPED_TRACE(c.key);
    // Must come before the lookup: operator[] on a non-const object inserts a null for an unknown
    // key, which would also raise the size compared at the end.
    ASSERT_TRUE(goldens.contains(c.key));
    c.run(goldens[c.key].dump(), goldens[c.key]);
  }
  // Every case key has been found by now, so equal sizes mean no golden is left over, as long as
  // no key is listed twice.
  EXPECT_EQ(cases.size(), goldens.size()) << "a golden without a case";
}

TEST_F(WireRecordTest, MembersMayBeMissingNullOrUnknown) {
  // A piece never used: useTime missing or null reads as absent.
  for (const char* text : {R"({"id": 1, "type": "FURNITURE_LAMP"})",
                           R"({"id": 1, "type": "FURNITURE_LAMP", "useTime": null})"}) {
    engine::Result<Models::Mansion::Furniture> piece =
        Request::Decode<Models::Mansion::Furniture>(text);
    ASSERT_TRUE(piece.ok()) << piece.errorMessage();
    EXPECT_FALSE(piece->useTime.has_value()) << text;
  }
  engine::Result<Models::Notice> notice = Request::Decode<Models::Notice>(R"({"id": 5})");
  ASSERT_TRUE(notice.ok());
  EXPECT_FALSE(notice->writeTime.has_value());

  // The server sends more of User than the record declares; a null name reads as absent.
  engine::Result<Models::User> user = Request::Decode<Models::User>(
      R"({"id": 3, "name": null, "guest": true, "deviceModel": "X", "friends": [1, {"a": 2}]})");
  // Undeclared members are skipped whatever their shape, including an array that mixes a number
  // and an object.
  ASSERT_TRUE(user.ok()) << user.errorMessage();
  EXPECT_EQ(user->id, 3);
  EXPECT_EQ(user->name, std::nullopt);
  EXPECT_TRUE(user->guest);
  // A number missing from the reply keeps its default of zero.
  EXPECT_EQ(user->arenaPoint, 0u);
  // ...which is not the empty name a player may have chosen; other null texts read as empty.
  engine::Result<Models::User> named =
      Request::Decode<Models::User>(R"({"name": "", "email": null})");
  ASSERT_TRUE(named.ok());
  // Compared as an optional, so that an absent name cannot pass for an empty one.
  EXPECT_EQ(named->name, std::optional<std::string>(""));
  // Unlike the name, this member is plain text with no absent state, so null becomes the empty
  // string.
  EXPECT_EQ(named->email, "");
  engine::Result<Models::Possessions::Maid> plain =
      Request::Decode<Models::Possessions::Maid>(R"({"id": 4, "skinType": null})");
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain->skinType.has_value());

  // A snapshot with lists missing keeps them empty.
  engine::Result<GameController::Total> total =
      Request::Decode<GameController::Total>(R"({"user": {"id": 8}})");
  ASSERT_TRUE(total.ok());
  // The nested record is filled although the rest of the snapshot is missing.
  EXPECT_EQ(total->user.id, 8);
  EXPECT_TRUE(total->maids.empty());
}

TEST_F(WireRecordTest, AbsentTextsOfARequestAreWrittenAsNull) {
  // The developer sign-in sends only the grant type; a guest without a stored identity sends no
  // ids. Absent is null on the wire, never "".
  Models::RequestTokenInfo info;
  info.grantType = "PLATFORM_AUTH_CODE";
  // Set but empty, as the counterpart to the unset texts: it has to come out as "" while they come
  // out as null.
  info.platformAuthCode = "";
  json written = json::parse(engine::ToJson(info));
  // Whole objects are compared, so leaving an unset member out fails just as writing "" for it
  // would. The guest flag is written even when false.
  EXPECT_EQ(written, json::parse(R"({"grantType": "PLATFORM_AUTH_CODE", "platform": null,
      "platformUserId": null, "platformIdToken": null, "platformAuthCode": "", "email": null,
      "refreshToken": null, "guest": false})"));
}

// A reply that does not fit is an error as a whole, not a record with defaults in the bad places,
// and the message has to say where it went wrong.
TEST_F(WireRecordTest, RecordsOfAMismatchedShapeAreRefusedWithTheMember) {
  // Inside this test the name hides the Case template above.
  struct Case {
    std::string text;
    std::string member;  // named in the error
  };
  // One kind of mismatch each: text for a number inside a list, a negative for an unsigned member,
  // 3000000000 above the signed 32-bit limit of 2147483647, text that is no date, and text for a
  // boolean. The first expects the list's name, not that of the inner id.
  const std::vector<Case> cases = {
      {R"({"maids": [{"id": "seven"}]})", "maids"},
      {R"({"user": {"rank": -1}})", "rank"},
      {R"({"user": {"silver": 3000000000}})", "silver"},
      {R"({"nowServerTime": "yesterday"})", "nowServerTime"},
      {R"({"takenDailyLoginReward": "yes"})", "takenDailyLoginReward"},
  };
  for (const Case& c : cases) {
    engine::Result<GameController::Total> total = Request::Decode<GameController::Total>(c.text);
    // Stops here on an unexpected success, since the next line needs an error message to search.
    ASSERT_FALSE(total.ok()) << c.text;
    // Looks for the name anywhere in the message, so the wording around it may change freely.
    EXPECT_NE(total.errorMessage().find(c.member), std::string::npos) << total.errorMessage();
  }
}

}  // namespace
}  // namespace Vestrel::Client::Testing
