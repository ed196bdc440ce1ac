// Every cache filled from the golden snapshot, as the title applies it.

#include <gtest/gtest.h>

#include "client/state/MyInfo.h"
#include "tests/client/state/StateFixture.h"

namespace {

using statetest::GoldenSnapshot;
using Vestrel::Client::MyInfo;
using Vestrel::Client::StageClearRecordElement;
using Vestrel::Client::StateStores;

// A time on 1 March 2026, the day of the golden snapshot, whose server time is 12:00:00.
engine::DateTime Utc(int hour, int minute, int second) {
  return engine::DateTime(2026, 3, 1, hour, minute, second, engine::DateTimeKind::Utc);
}

// Needs nothing beyond the base fixture. Each test applies the snapshot itself, because some must
// install a reader or start capturing the log before that.
class SnapshotCachesTest : public statetest::StateTest {};

TEST_F(SnapshotCachesTest, TheLooseValuesAndTheClocksComeFromTheSnapshot) {
  // Set before Apply, which reads the guest entry itself; no separate refresh is called here.
  StateStores::SetSecureReader(
      [](std::string_view key) { return key == "guest" ? std::string("true") : std::string(); });
  Apply(GoldenSnapshot());
  EXPECT_TRUE(MyInfo::takenDailyLoginReward);
  EXPECT_EQ(MyInfo::newestNoticeID, 17);
  EXPECT_EQ(MyInfo::obeliskSeed, 2901u);
  // Fatal, as the next line indexes the list; the checks on the mansion and its rooms below are
  // fatal for the same reason.
  ASSERT_EQ(MyInfo::obeliskKeeperMaids.size(), 1u);
  EXPECT_EQ(MyInfo::obeliskKeeperMaids[0].floor, 4u);
  EXPECT_TRUE(MyInfo::IAmGuest);
  EXPECT_EQ(MyInfo::NowTime(), Utc(12, 0, 0));
  EXPECT_EQ(MyInfo::lastTokenCheckTime, Utc(12, 0, 0));
  // No engine time has passed since the snapshot, so the local clock still stands at its starting
  // value.
  EXPECT_EQ(MyInfo::NowLocalTime() - MyInfo::StartUpLocalTime, engine::TimeSpan::Zero());
  ASSERT_TRUE(MyInfo::MyMansion);
  ASSERT_EQ(MyInfo::MyMansion->rooms.size(), 1u);
  EXPECT_EQ(MyInfo::MyMansion->rooms[0].roomFurnitures[0].furnitureId, 71);
  EXPECT_EQ(MyInfo::MyMansion->furniturePieces.size(), 2u);
}

TEST_F(SnapshotCachesTest, PlayerAndWallet) {
  Apply(GoldenSnapshot());
  const auto& player = *MyInfo::Player;
  EXPECT_EQ(player.ID, 41);
  EXPECT_EQ(player.MasterName, std::optional<std::string>("Ha-eun"));
  EXPECT_EQ(player.ArenaPoint, 1250u);
  EXPECT_TRUE(player.FinishedTutorial);
  EXPECT_EQ(player.PlayerLevel(), 1u);
  // The tier is worked out from the arena points, here 1250.
  EXPECT_EQ(player.Tier(), VestrelServer::Common::Logics::Rating::Tier::platinum);

  const auto& wallet = *MyInfo::Wallet;
  EXPECT_EQ(wallet.Silver, 12000);
  EXPECT_EQ(wallet.FreeGarnet, 300);
  EXPECT_EQ(wallet.PaidGarnet, 50);
  // The total is the free and the paid garnet together, 300 + 50.
  EXPECT_EQ(wallet.TotalGarnet(), 350);
  // 1000 s since the last use: two points, and the grid of 6 minutes put 280 s back.
  EXPECT_EQ(wallet.CommandPower, 42);
  EXPECT_EQ(wallet.MaxCommandPower(), 100u);
  // 1000 s is twice 360 s with 280 s over. The time of the last increase is therefore set to
  // 12:00:00 less 280 s, not to now, so the part of the interval already waited still counts
  // towards the next point.
  EXPECT_EQ(wallet.LastCommandPowerIncreaseTime, Utc(11, 55, 20));
  // Granting points moves only the time of the last increase; the time of the last use stays as
  // the server sent it.
  EXPECT_EQ(wallet.LastUseCommandPowerTime, Utc(11, 43, 20));
  // 2.5 hours since the last ticket: two more, the next in half an hour.
  EXPECT_EQ(wallet.ArenaTicket, 5);
  // Tickets come one an hour and follow the same rule: the half hour already waited is kept, so
  // the time is 11:30 and not 12:00.
  EXPECT_EQ(wallet.LastArenaTicketIncreaseTime, Utc(11, 30, 0));
}

TEST_F(SnapshotCachesTest, MaidsWithoutADefinitionAreLeftOutAndForeignSlotsSkipped) {
  // Must exist before Apply, since the errors checked at the end are logged while the snapshot is
  // applied.
  engine::LogCapture log;
  Apply(GoldenSnapshot());
  auto& maids = *MyInfo::MyMaids;
  // The raw list keeps all three maids the server sent; only the two with a definition become
  // player maids.
  EXPECT_EQ(maids.totalServerMaids.size(), 3u);
  ASSERT_EQ(maids.TotalPlayerMaids.size(), 2u);
  // The two lookups take different names: HasUnit wants the full unit key, HasServerMaidData a
  // short one in lower case. The ghost is known to the second only.
  EXPECT_FALSE(maids.HasUnit("MAID_GHOST_NAME"));
  EXPECT_TRUE(maids.HasServerMaidData("ghost"));

  const auto& rovezod = maids.TotalPlayerMaids[0];
  EXPECT_EQ(rovezod.unit->unitKey, "MAID_ROVEZOD_NAME");
  EXPECT_EQ(rovezod.id, 7);
  EXPECT_EQ(rovezod.exp, 1000);
  EXPECT_EQ(rovezod.skinName, "SKIN_ROVEZOD_SUMMER");
  EXPECT_EQ(rovezod.passiveLevel(), 3u);
  EXPECT_EQ(rovezod.activeLevel(), 2u);
  EXPECT_EQ(rovezod.upgradeCount, 2u);
  EXPECT_EQ(rovezod.intimacy, 40u);
  EXPECT_EQ(rovezod.MaxUpgradeCount(), 5u);
  EXPECT_EQ(rovezod.acquisitionTime,
            engine::DateTime(2026, 1, 5, 8, 0, 0, engine::DateTimeKind::Utc));
  // A zero means an empty slot. Comparing the whole array also shows that the chip for slot 12 was
  // not moved to another one.
  std::array<int64_t, 10> slots{};
  slots[0] = 501;
  slots[4] = 502;
  EXPECT_EQ(rovezod.chipSlots, slots);  // slot 12 does not exist

  // Akina's passive level 11 is out of range: it stays at 1.
  const auto& akina = maids.TotalPlayerMaids[1];
  EXPECT_EQ(akina.passiveLevel(), 1u);
  // Ten is the highest level accepted, one below the 11 refused for her passive skill.
  EXPECT_EQ(akina.ultimateLevel(), 10u);

  EXPECT_EQ(maids.GetMaidId("MAID_AKINA_NAME"), 9);
  EXPECT_EQ(maids.GetMaidType(7), std::optional<std::string>("MAID_ROVEZOD_NAME"));
  // No player maid has the id 8, and that gives nullopt, not an empty name.
  EXPECT_EQ(maids.GetMaidType(8), std::nullopt);

  // Looks for a fragment in the captured lines and accepts only errors, so a warning with the same
  // words would not do.
  auto logged = [&](std::string_view part) {
    for (const auto& line : log.lines()) {
      if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(logged("MAID_GHOST"));
  EXPECT_TRUE(logged("slot 12"));
  EXPECT_TRUE(logged("11은 스킬레벨 범위 내에 있지 않음"));
}

TEST_F(SnapshotCachesTest, SkinsInventoryAndHistory) {
  Apply(GoldenSnapshot());
  const auto& skins = *MyInfo::MySkins;
  EXPECT_TRUE(skins.MaidWearsSkin("MAID_ROVEZOD_NAME"));
  EXPECT_EQ(skins.GetSkinTypeMaidIsWearing("MAID_ROVEZOD_NAME"),
            std::optional<std::string>("SKIN_ROVEZOD_SUMMER"));
  EXPECT_EQ(skins.GetSkinId("SKIN_ROVEZOD_SUMMER"), 90);
  EXPECT_EQ(skins.GetOwnedSkinTypes("MAID_ROVEZOD_NAME"),
            std::optional<std::vector<std::string>>({"SKIN_ROVEZOD_SUMMER"}));
  // The catalogue has no skin for Akina, which is told apart from a maid who has skins to own but
  // owns none: that one gets an empty list.
  EXPECT_EQ(skins.GetOwnedSkinTypes("MAID_AKINA_NAME"), std::nullopt);

  const auto& inventory = *MyInfo::Inventory;
  EXPECT_EQ(inventory.GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT"), 5u);
  EXPECT_EQ(inventory.GetItemId("CONSUMABLE_CP_CHOCOLATEBAR"), 302);
  // Fatal, because the next line indexes the second chip.
  ASSERT_EQ(inventory.chips.size(), 3u);
  EXPECT_TRUE(inventory.chips[1].isLocked);
  EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory("SILVER_OFFER_A"), 2u);
  EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory("GARNET_OFFER_B"), 1u);
  // An offer never bought has no entry and reads as zero.
  EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory("OTHER"), 0u);
  // A maid's ten slots give her equipped chips in slot order.
  const auto equipped = inventory.GetChipsFromIDs(MyInfo::MyMaids->TotalPlayerMaids[0].chipSlots);
  // Eight of the ten slots hold zero and are passed over, so the result has two chips and no gaps.
  ASSERT_EQ(equipped.size(), 2u);
  EXPECT_EQ(equipped[0].id, 501);
  EXPECT_EQ(equipped[1].id, 502);
}

TEST_F(SnapshotCachesTest, StageClearsChaptersDispatchesAndQuests) {
  Apply(GoldenSnapshot());
  const auto& stages = *MyInfo::StageClearManager;
  EXPECT_EQ(stages.StageClearRecords,
            (std::vector<StageClearRecordElement>{{"1-1", 3}, {"1-2", 2}, {"1-3", 0}}));
  // A stage is clear when it has a record, even one of zero stars, as 1-3 has here.
  EXPECT_TRUE(stages.IsClear("1-3"));
  EXPECT_FALSE(stages.IsClear("1-4"));
  // A chapter is clear when all its stages are: Chapter1 has records for its three, Chapter2 lacks
  // one for 2-1. A name without a chapter record reads as not clear.
  EXPECT_TRUE(stages.ChapterIsClear("Chapter1"));
  EXPECT_FALSE(stages.ChapterIsClear("Chapter2"));
  EXPECT_FALSE(stages.ChapterIsClear("Chapter9"));
  EXPECT_EQ(stages.GetChapterName("2-1"), std::optional<std::string>("Chapter2"));

  const auto& dispatches = *MyInfo::MyDispatches;
  bool exists = false;
  // The mission has run for exactly one hour, which is its full length of 3600 seconds. Completion
  // needs more than the length, so one further second turns the answer below.
  EXPECT_EQ(dispatches.ElapsedTimeLength("DISPATCH_GARDEN", exists), engine::TimeSpan(1, 0, 0));
  EXPECT_TRUE(exists);
  EXPECT_FALSE(dispatches.ThereIsACompletedDispatch());  // exactly its length: not yet
  engine.RunFor(1.0f);
  EXPECT_TRUE(dispatches.ThereIsACompletedDispatch());
  // Without an argument the maids of all running dispatches are listed; with a name only those of
  // that one, and none if it isn't running.
  EXPECT_EQ(dispatches.GetOccupiedMaids(),
            (std::vector<std::optional<std::string>>{"MAID_AKINA_NAME"}));
  EXPECT_TRUE(dispatches.GetOccupiedMaids("DISPATCH_FOREST").empty());
  EXPECT_EQ(dispatches.GetDispatchID("DISPATCH_GARDEN"), 61);

  const auto& quests = *MyInfo::QuestManager;
  EXPECT_EQ(quests.GetProgress("ClearFiveStages"), 4);
  // A received quest reads as -1, which keeps it apart from one not yet begun at 0.
  EXPECT_EQ(quests.GetProgress("WIN_10_STAGE_ACHIEVEMENT"), -1);
  EXPECT_EQ(quests.GetProgress("BuyFreeItemInSupply"), 0);
  EXPECT_TRUE(quests.IsReceived("WIN_10_STAGE_ACHIEVEMENT"));
  EXPECT_FALSE(quests.IsDone("ClearFiveStages"));
  // One static record was loaded for each quest of the fixture's table.
  EXPECT_EQ(quests.questStaticDatas.size(), statetest::Quests().size());
}

TEST_F(SnapshotCachesTest, ASecondSnapshotReplacesEveryCache) {
  Apply(GoldenSnapshot());
  // These keep the old caches alive, so that the test can compare them with the new ones after the
  // second snapshot.
  auto oldWallet = MyInfo::Wallet;
  auto oldMaids = MyInfo::MyMaids;
  statetest::Total next = GoldenSnapshot();
  next.user.silver = 5;
  // Keeps only the first maid, Rovezod, who has a definition, so one player maid is expected.
  next.maids.resize(1);
  next.quests.clear();
  Apply(next);
  // Compares the pointers: the cache must be a new object, not the old one filled again.
  EXPECT_NE(MyInfo::Wallet, oldWallet);
  EXPECT_EQ(MyInfo::Wallet->Silver, 5);
  EXPECT_EQ(oldWallet->Silver, 12000);  // a screen holding the old cache keeps the old object
  EXPECT_EQ(MyInfo::MyMaids->TotalPlayerMaids.size(), 1u);
  EXPECT_EQ(oldMaids->TotalPlayerMaids.size(), 2u);
  // The second snapshot has no quests, so the 4 from the first must not survive; a quest it
  // doesn't mention starts at 0.
  EXPECT_EQ(MyInfo::QuestManager->GetProgress("ClearFiveStages"), 0);
}

}  // namespace
