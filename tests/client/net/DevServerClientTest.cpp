// The client's request layer and endpoint groups against the stand-in server over real loopback
// HTTP: guest sign-in, refresh, the game-start snapshot, and a story battle's start and end.
#include <gtest/gtest.h>

#include "client/net/AuthConstants.h"
#include "client/net/controllers/BattleController.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/UserController.h"
#include "devserver/DevServer.h"
#include "tests/client/net/NetTestSupport.h"

using namespace Vestrel;

namespace Vestrel::Client::Testing {
namespace {

using namespace Controllers;
using Utils::Request;
using VestrelServer::Common::Constants::GrantTypes;

// gtest builds a new fixture, and so a new server object, for each test; accounts, battles and
// items therefore carry over between calls in one test only. The helpers return replies and leave
// Request::accessToken to the test.
class DevServerClientTest : public NetTest {
 protected:
  // A failed ASSERT here returns before the client is pointed at the server, and gtest then skips
  // the test body.
  void SetUp() override {
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server.Url());
  }

  // Runs one operation to its handler.
  template <typename T>
  struct Call {
    Outcome outcome;
    // Value-initialised, so a number reads 0 and a model keeps its defaults when the success
    // callback did not run.
    T reply{};
  };
  // T cannot be deduced from the lambda, so the caller names it. The lambda gets the typed success
  // callback and the error callback and passes both to one controller operation.
  template <typename T, typename Start>
  Call<T> Run(Start start) {
    Call<T> call;
    // Both callbacks write into the local call object, so the wait below has to come before the
    // return.
    host->StartRoutine(start(call.outcome.template Typed<T>(&call.reply), call.outcome.Error()));
    // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(StepUntil([&] { return call.outcome.done(); }));
    return call;
  }
  // For operations whose success callback takes plain text. The lambda gets the whole Outcome and
  // draws o.Text() and o.Error() from it, so no reply type is needed.
  Outcome RunText(const std::function<engine::Routine(Outcome&)>& start) {
    Outcome outcome;
    host->StartRoutine(start(outcome));
    EXPECT_TRUE(StepUntil([&] { return outcome.done(); }));
    return outcome;
  }

  // Signs in but does not store the token; the caller assigns it to Request::accessToken before
  // any call that needs an account.
  Models::RequestTokenResult SignInAsGuest(const std::string& identity) {
    Models::RequestTokenInfo info;
    info.grantType = GrantTypes::PlatformAuthCode;
    info.platformUserId = identity;
    info.guest = true;
    auto call = Run<Models::RequestTokenResult>(
        [&](auto callback, auto errors) { return UserController::Auth(info, callback, errors); });
    EXPECT_EQ(call.outcome.callbacks, 1) << call.outcome.errorCode << call.outcome.errorMessage;
    return call.reply;
  }

  // Needs Request::accessToken set, or the server answers 401. It also changes the player: the
  // first call of a game day reports the login reward as taken and the next one does not, so count
  // the calls before adding one.
  GameController::Total Snapshot() {
    auto call = Run<GameController::Total>(
        [](auto callback, auto errors) { return GameController::Start(callback, errors); });
    EXPECT_EQ(call.outcome.callbacks, 1) << call.outcome.errorCode << call.outcome.errorMessage;
    return call.reply;
  }

  devserver::DevServer server;
};

TEST_F(DevServerClientTest, AGuestSignsInKeepsOneAccountAndRefreshesItsTokens) {
  Models::RequestTokenResult first = SignInAsGuest("guest-4f1c");
  ASSERT_FALSE(first.accessToken.empty());
  EXPECT_EQ(first.expiresIn, 3600u);
  // The controller calls take no token argument; this static is what tells the server which player
  // is asking.
  Request::accessToken = first.accessToken;
  GameController::Total snapshot = Snapshot();
  EXPECT_TRUE(snapshot.user.guest);
  EXPECT_EQ(snapshot.user.platformUserId, "guest-4f1c");
  // A new player has no name yet (which the title tells from a chosen empty one).
  EXPECT_FALSE(snapshot.user.name.has_value());
  int64_t account = snapshot.user.id;

  // The same guest identity again is the same account.
  Request::accessToken = SignInAsGuest("guest-4f1c").accessToken;
  EXPECT_EQ(Snapshot().user.id, account);

  // The refresh token signs in once; the new pair works, the used token does not.
  Models::RequestTokenInfo refresh;
  refresh.grantType = GrantTypes::RefreshToken;
  refresh.platformUserId = "guest-4f1c";
  // The token comes from the first sign-in, not the second, so the test also shows that signing in
  // again leaves the earlier refresh token usable.
  refresh.refreshToken = first.refreshToken;
  refresh.guest = true;
  auto renewed = Run<Models::RequestTokenResult>(
      [&](auto callback, auto errors) { return UserController::Auth(refresh, callback, errors); });
  ASSERT_EQ(renewed.outcome.callbacks, 1) << renewed.outcome.errorMessage;
  EXPECT_NE(renewed.reply.refreshToken, first.refreshToken);
  Request::accessToken = renewed.reply.accessToken;
  EXPECT_EQ(Snapshot().user.id, account);

  // The same request object goes out a second time unchanged, so the only difference is that its
  // token has been spent.
  auto reused = Run<Models::RequestTokenResult>(
      [&](auto callback, auto errors) { return UserController::Auth(refresh, callback, errors); });
  EXPECT_EQ(reused.outcome.callbacks, 0);
  EXPECT_TRUE(reused.outcome.error.HasStatus(401)) << reused.outcome.errorCode;
  EXPECT_EQ(reused.outcome.errorMessage, "INVALID_REFRESH_TOKEN");
}

// No sign-in and no token assignment come before the call, so the request goes out without an
// account.
TEST_F(DevServerClientTest, WithoutATokenTheServerAnswers401) {
  auto call = Run<GameController::Total>(
      [](auto callback, auto errors) { return GameController::Start(callback, errors); });
  EXPECT_EQ(call.outcome.callbacks, 0);
  EXPECT_TRUE(call.outcome.error.HasStatus(401)) << call.outcome.errorCode;
}

TEST_F(DevServerClientTest, ASnapshotComesFromTheStoredPlayer) {
  Request::accessToken = SignInAsGuest("guest-snapshot").accessToken;
  Outcome named =
      RunText([](Outcome& o) { return UserController::ChangeName("Ha-eun", o.Text(), o.Error()); });
  EXPECT_EQ(named.callbacks, 1) << named.errorMessage;
  // The reply is the id of the maid the player receives for finishing the store tutorial; the
  // snapshot below must list the same id.
  auto maid = Run<int64_t>([](auto callback, auto errors) {
    return UserController::DoneStoreTutorial(callback, errors);
  });
  ASSERT_EQ(maid.outcome.callbacks, 1) << maid.outcome.errorMessage;

  GameController::Total snapshot = Snapshot();
  EXPECT_EQ(snapshot.user.name, "Ha-eun");
  EXPECT_TRUE(snapshot.user.doneStoreTutorial);
  // Fatal on a wrong size, since the lines below index element 0.
  ASSERT_EQ(snapshot.maids.size(), 1u);
  EXPECT_EQ(snapshot.maids[0].id, maid.reply);
  EXPECT_EQ(snapshot.maids[0].type, "MAID_ROVEZOD");
  EXPECT_GT(snapshot.nowServerTime,
            engine::DateTime(2020, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc));
  EXPECT_TRUE(snapshot.takenDailyLoginReward);
  EXPECT_FALSE(Snapshot().takenDailyLoginReward);  // once per game day
}

TEST_F(DevServerClientTest, ABattleStartsEndsAndIsRecordedAsCleared) {
  Request::accessToken = SignInAsGuest("guest-battle").accessToken;
  auto maid = Run<int64_t>([](auto callback, auto errors) {
    return UserController::DoneStoreTutorial(callback, errors);
  });
  BattleLog log;
  log.battleFinishTime = engine::DateTime(2025, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  log.elapsedTime = "61.50";
  log.clearedStageName = "STAGE_1_1";
  log.characterLogs = {{-40, "MyUnitBirth MAID_ROVEZOD_NAME", "0.00"}, {-40, "SetLevel 1", "0.00"}};

  // An end without a start is refused, and records nothing.
  auto early = Run<BattleController::BattleResult>([&](auto callback, auto errors) {
    // Claims 3 stars on purpose. The valid end below claims 2, so if this refused one were
    // recorded, bestStar would read 3 instead of 2.
    return BattleController::End("STAGE_1_1", {maid.reply}, log, 3, callback, errors);
  });
  EXPECT_EQ(early.outcome.errors, 1);
  EXPECT_EQ(early.outcome.errorMessage, "BATTLE_NOT_STARTED");

  Outcome started =
      RunText([](Outcome& o) { return BattleController::Start("STAGE_1_1", o.Text(), o.Error()); });
  EXPECT_EQ(started.callbacks, 1) << started.errorMessage;
  auto ended = Run<BattleController::BattleResult>([&](auto callback, auto errors) {
    return BattleController::End("STAGE_1_1", {maid.reply}, log, 2, callback, errors);
  });
  ASSERT_EQ(ended.outcome.callbacks, 1) << ended.outcome.errorMessage;
  ASSERT_EQ(ended.reply.rewards.size(), 1u);
  EXPECT_EQ(ended.reply.rewards[0].Category, "Item");
  // The reward id is the id of the stored item, which the snapshot's single item must match
  // further down.
  EXPECT_NE(ended.reply.rewards[0].rewardId, 0);

  GameController::Total snapshot = Snapshot();
  ASSERT_EQ(snapshot.battles.size(), 1u);
  EXPECT_EQ(snapshot.battles[0].stageId, "STAGE_1_1");
  EXPECT_TRUE(snapshot.battles[0].cleared);
  EXPECT_EQ(snapshot.battles[0].bestStar, 2u);
  ASSERT_EQ(snapshot.items.size(), 1u);
  EXPECT_EQ(snapshot.items[0].id, ended.reply.rewards[0].rewardId);

  // A better run raises the best stars; a worse one keeps them.
  for (uint32_t star : {3u, 1u}) {
    // Each run starts the stage anew, because an end needs a start before it.
    RunText([](Outcome& o) { return BattleController::Start("STAGE_1_1", o.Text(), o.Error()); });
    auto again = Run<BattleController::BattleResult>([&](auto callback, auto errors) {
      return BattleController::End("STAGE_1_1", {maid.reply}, log, star, callback, errors);
    });
    EXPECT_EQ(again.outcome.callbacks, 1);
  }
  // The runs gave 2, 3 and 1 stars. Keeping the latest would give 1 and keeping the first would
  // give 2, so 3 shows that the maximum is stored.
  EXPECT_EQ(Snapshot().battles[0].bestStar, 3u);
}

}  // namespace
}  // namespace Vestrel::Client::Testing
