// The wallet's regeneration on the server clock, spending and currencies, and the player's EXP.

#include <gtest/gtest.h>

#include "client/state/MyInfo.h"
#include "data/definitions/ConsumableItem.h"
#include "tests/client/state/StateFixture.h"

namespace {

using Vestrel::ConsumableItem;
using Vestrel::Client::MyInfo;
using Vestrel::Client::MyWallet;
using Vestrel::Client::Player;

// Checks the wallet and the player's EXP through the shared MyInfo state. Start applies a snapshot
// whose last-use times lie a chosen number of seconds before NOW, Wait moves the clock, and a test
// then calls the update or spending methods itself and reads the counts back. A second Start in
// one test replaces the wallet, so each access goes through wallet() and no reference is kept. The
// change and level-up events are static and outlive a wallet, so listeners that capture a test's
// locals are removed before it ends.
const engine::DateTime NOW(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);

class WalletTest : public statetest::StateTest {
 protected:
  // A snapshot at NOW of a player with `exp`, `power` stored `powerAgo` seconds before and
  // `tickets` stored `ticketsAgo` seconds before.
  void Start(int64_t exp, uint32_t power, double powerAgo, uint32_t tickets = 10,
             double ticketsAgo = 0) {
    statetest::Total snapshot;
    snapshot.nowServerTime = NOW;
    snapshot.nowLocalTime = NOW;
    snapshot.user.exp = exp;
    snapshot.user.commandPower = power;
    snapshot.user.lastUseCommandPowerTime = NOW.AddSeconds(-powerAgo);
    snapshot.user.arenaTicketCount = tickets;
    snapshot.user.lastUseArenaTicketTime = NOW.AddSeconds(-ticketsAgo);
    snapshot.user.silver = 1000;
    Apply(snapshot);
  }
  MyWallet& wallet() { return *MyInfo::Wallet; }
  // Lets `seconds` of real time pass (the server clock follows).
  void Wait(float seconds) { engine.Step(seconds); }
};

TEST_F(WalletTest, CommandPowerRegeneratesFromAnyCountOnTheSixMinuteGrid) {
  Start(0, 0, 0);
  EXPECT_EQ(wallet().CommandPower, 0);
  wallet().UpdateCommandPower();
  EXPECT_EQ(wallet().CommandPower, 0);
  Wait(359.5f);
  wallet().UpdateCommandPower();
  EXPECT_EQ(wallet().CommandPower, 0);
  Wait(1.0f);
  wallet().UpdateCommandPower();  // from 0: one point after a full six minutes
  EXPECT_EQ(wallet().CommandPower, 1);
  // The stored time equals the present moment after the increase, so the 720 s that follow hold
  // two whole periods: 1 + 2 = 3.
  EXPECT_EQ(wallet().LastCommandPowerIncreaseTime, MyInfo::NowTime());
  Wait(720.0f);
  wallet().UpdateCommandPower();
  EXPECT_EQ(wallet().CommandPower, 3);
}

TEST_F(WalletTest, SpendingAtTheCapMovesTheGridButBelowItDoesNot) {
  Start(0, 100, 50);  // full at level 1
  // At the cap the 50 s already passed do not count: the first spend restarts the period at the
  // present time.
  wallet().DeductCommandPower(5);
  EXPECT_EQ(wallet().CommandPower, 95);
  EXPECT_EQ(wallet().LastCommandPowerIncreaseTime, NOW);
  EXPECT_EQ(wallet().LastUseCommandPowerTime, NOW);

  Start(0, 50, 1000);  // 52 after two periods; the grid lies 280 s back
  const engine::DateTime grid = wallet().LastCommandPowerIncreaseTime;
  EXPECT_EQ(grid, NOW.AddSeconds(-280));
  // 52 - 2 = 50 stays below the cap, so the 280 s already gathered are kept and the next point is
  // due in 80 s, not 360.
  wallet().DeductCommandPower(2);
  EXPECT_EQ(wallet().CommandPower, 50);
  EXPECT_EQ(wallet().LastCommandPowerIncreaseTime, grid);

  int changes = 0;
  engine::ListenerId id = MyWallet::propertyChanged().Add([&] { ++changes; });
  // 51 against 50: the whole request is turned down, with neither a partial deduction nor a change
  // event.
  wallet().DeductCommandPower(51);  // refused
  EXPECT_EQ(wallet().CommandPower, 50);
  EXPECT_EQ(changes, 0);
  MyWallet::propertyChanged().Remove(id);
}

TEST_F(WalletTest, TicketsRegenerateFromZeroAndAboveTenComeBackToTen) {
  Start(0, 100, 0, 1, 0);
  wallet().DeductArenaTicket();
  EXPECT_EQ(wallet().ArenaTicket, 0);
  wallet().DeductArenaTicket();  // refused
  EXPECT_EQ(wallet().ArenaTicket, 0);
  Wait(3600.5f);
  wallet().UpdateArenaTicket();
  EXPECT_EQ(wallet().ArenaTicket, 1);

  Start(0, 100, 0, 10, 0);
  wallet().DeductArenaTicket();  // 10 -> 9 restarts the hour
  EXPECT_EQ(wallet().LastArenaTicketIncreaseTime, MyInfo::NowTime());

  ConsumableItem ticketItem;
  // The ticket item carries its amount in this same field: 9 + 3 = 12 tickets, which the next
  // update cuts back to 10, unlike command power above its cap.
  ticketItem.increasedCommandPower = 3;
  EXPECT_EQ(wallet().ConsumeATItem(&ticketItem), 3);
  EXPECT_EQ(wallet().ArenaTicket, 12);
  wallet().UpdateArenaTicket();
  EXPECT_EQ(wallet().ArenaTicket, 10);

  ConsumableItem cpItem;
  cpItem.increasedCommandPower = 30;
  EXPECT_EQ(wallet().ConsumeCPItem(&cpItem), 30);
  EXPECT_EQ(wallet().CommandPower, 130);
  wallet().UpdateCommandPower();  // above the cap: left as it is
  EXPECT_EQ(wallet().CommandPower, 130);
  EXPECT_EQ(wallet().ConsumeCPItem(nullptr), 0);
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX"});
}

TEST_F(WalletTest, Garnets) {
  struct Case {
    int32_t free, paid;
    uint32_t amount;
    bool applied;
    int32_t freeAfter, paidAfter;
  };
  // Free garnets go first and paid ones cover the rest: 50 from 30 free and 100 paid takes 30 + 20
  // and leaves 0 and 80. In the last case 31 exceeds 10 + 20, so both stay untouched.
  const Case cases[] = {
      {30, 100, 50, true, 0, 80},
      {60, 100, 50, true, 10, 100},
      {50, 0, 50, true, 0, 0},
      {10, 20, 31, false, 10, 20},
  };
  for (const Case& c : cases) {
    Start(0, 0, 0);
    wallet().FreeGarnet = c.free;
    wallet().PaidGarnet = c.paid;
    EXPECT_EQ(wallet().DeductGarnet(c.amount), c.applied) << c.free << "/" << c.paid;
    EXPECT_EQ(wallet().FreeGarnet, c.freeAfter);
    EXPECT_EQ(wallet().PaidGarnet, c.paidAfter);
  }
}

TEST_F(WalletTest, SilverChangesRaiseTheEventOnlyWhenApplied) {
  Start(0, 0, 0);
  int changes = 0;
  engine::ListenerId id = MyWallet::propertyChanged().Add([&] { ++changes; });
  wallet().DeductSilver(1001);
  EXPECT_EQ(wallet().Silver, 1000);
  EXPECT_EQ(changes, 0);
  wallet().DeductSilver(400);
  EXPECT_EQ(wallet().EarnSilver(50), 50u);
  EXPECT_EQ(wallet().Silver, 650);
  wallet().GarnetPurchased(10);  // raises nothing
  EXPECT_EQ(changes, 2);
  MyWallet::propertyChanged().Remove(id);
}

TEST_F(WalletTest, ALevelUpFillsCommandPowerAndOnlyTheCurrentWalletListens) {
  Start(0, 20, 0);
  int levelUps = 0;
  engine::ListenerId id = Player::playerLevelUp().Add([&] { ++levelUps; });
  MyInfo::Player->IncreasePlayerEXP(10);  // still level 1
  EXPECT_EQ(levelUps, 0);
  Start(0, 20, 0);  // a second snapshot: the first wallet is gone with its listener
  const uint32_t level = MyInfo::Player->PlayerLevel();
  MyInfo::Player->IncreasePlayerEXP(100000);
  EXPECT_EQ(levelUps, 1);
  EXPECT_GT(MyInfo::Player->PlayerLevel(), level);
  // The cap is the level plus 99, so 100 at level 1; the level-up fills the 20 stored points to
  // the new level's cap.
  EXPECT_EQ(wallet().CommandPower, static_cast<int32_t>(MyInfo::Player->PlayerLevel() + 99));
  Player::playerLevelUp().Remove(id);
}

TEST_F(WalletTest, PlayerEXPStopsAtTheCap) {
  // 529 below the cap, so a gain of 1000 would pass it by 471 and has to be cut.
  Start(Player::MAX_PLAYER_EXP - 529, 0, 0);
  int levelUps = 0;
  engine::ListenerId id = Player::playerLevelUp().Add([&] { ++levelUps; });
  MyInfo::Player->IncreasePlayerEXP(1000);
  EXPECT_EQ(MyInfo::Player->PlayerEXP, Player::MAX_PLAYER_EXP);
  // PlayerEXP holds the running value, while the snapshot's own user.exp keeps the one it arrived
  // with.
  EXPECT_EQ(MyInfo::Player->user.exp, Player::MAX_PLAYER_EXP - 529);
  EXPECT_LE(levelUps, 1);
  Player::playerLevelUp().Remove(id);

  MyInfo::Player->user.bestRank = 5;
  // A lower rank is better: 3 replaces 5, and the later 9 does not replace 3.
  MyInfo::Player->SetArenaEndResult(1600, 3);
  EXPECT_EQ(MyInfo::Player->ArenaPoint, 1600u);
  EXPECT_EQ(MyInfo::Player->user.bestRank, 3u);
  MyInfo::Player->SetArenaEndResult(1500, 9);
  EXPECT_EQ(MyInfo::Player->user.bestRank, 3u);
}

}  // namespace
