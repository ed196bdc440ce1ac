// The operations the screens call on the maid, skin, inventory, dispatch and stage caches.

#include <gtest/gtest.h>

#include "client/state/MyInfo.h"
#include "client/state/StateStores.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "tests/client/state/StateFixture.h"

namespace {

using RecordedBox = RecordingAlertBoxCreator::Box;
using Vestrel::Client::LastDeploymentPositions;
using Vestrel::Client::MyInfo;
using Vestrel::Client::MyMaids;

// Calls the cache operations on a filled player state and checks the value returned, the cache
// afterwards and the alert boxes raised. Each test starts from the golden snapshot with an empty
// box list, so any box it finds comes from its own calls. A refused operation is checked twice
// where it matters: the box or return code reports it, and the cache still holds its former value.
class CacheOperationsTest : public statetest::StateTest {
 protected:
  // The base must run first: applying a snapshot matches the server's maids against the catalogue,
  // and those without a definition are left out. The boxes are cleared last, so that nothing
  // raised while applying counts against a test.
  void SetUp() override {
    StateTest::SetUp();
    Apply(statetest::GoldenSnapshot());
    boxes.boxes.clear();
  }
  // Reads the static pointer on every call, because applying another snapshot puts a new object
  // there.
  MyMaids& maids() { return *MyInfo::MyMaids; }
};

TEST_F(CacheOperationsTest, ChipSlotsExistUpToBirthGradePlusFiveAndNeverBeyondTen) {
  // The unit must be in the catalogue before the server maid is added, or the maid would find no
  // definition. The server's type is MAID_SIXSTAR, while the unit key and the lookups carry the
  // _NAME ending.
  AddUnit("MAID_SIXSTAR_NAME", 6);
  Vestrel::Client::Models::Possessions::Maid sixStar;
  sixStar.id = 20;
  sixStar.type = "MAID_SIXSTAR";
  maids().AddServerMaid(sixStar);

  struct Case {
    const char* maid;
    int32_t slot;
    bool accepted;
  };
  // Akina has birth grade 2, so 2 + 5 = 7 slots, numbered 0 to 6. Rovezod has 5 + 5 = 10, numbered
  // 0 to 9. The six-star maid would reach 6 + 5 = 11, but the limit of ten makes 9 her last slot
  // too; her slot 10 is the case that tells the cap from the sum.
  const Case cases[] = {
      {"MAID_AKINA_NAME", 0, true},     {"MAID_AKINA_NAME", 6, true},
      {"MAID_AKINA_NAME", 7, false},    {"MAID_AKINA_NAME", -1, false},
      {"MAID_ROVEZOD_NAME", 9, true},   {"MAID_ROVEZOD_NAME", 10, false},
      {"MAID_SIXSTAR_NAME", 9, true},   {"MAID_SIXSTAR_NAME", 10, false},
      {"MAID_SIXSTAR_NAME", 11, false},
  };
  for (const Case& c : cases) {
    // A box left by a refused case would fail the next accepted one, which expects none.
    boxes.boxes.clear();
    auto* maid = maids().GetMaidInstantiationData(c.maid);
    ASSERT_NE(maid, nullptr);
    // A copy, not a reference, so that a refused call can be shown to have changed none of the
    // slots.
    const auto before = maid->chipSlots;
    maids().EquipChip(c.maid, c.slot, 777);
    if (c.accepted) {
      EXPECT_EQ(maid->chipSlots[static_cast<size_t>(c.slot)], 777) << c.maid << " " << c.slot;
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      EXPECT_EQ(maid->chipSlots, before) << c.maid << " " << c.slot;
      EXPECT_EQ(boxes.boxes,
                (std::vector<RecordedBox>{
                    {engine::Str(c.maid, " doesn't have the slot number ", c.slot), ""}}));
    }
  }
}

TEST_F(CacheOperationsTest, MaidChangesAndUnknownMaids) {
  maids().IncreaseMaidEXP("MAID_AKINA_NAME", 250);
  maids().MaidOverclock("MAID_AKINA_NAME");
  maids().MaidSkillLevelUp("MAID_AKINA_NAME", "Active");
  maids().MaidSkillLevelUp("MAID_AKINA_NAME", "Ultimate");  // 10 stays 10
  auto* akina = maids().GetMaidInstantiationData("MAID_AKINA_NAME");
  EXPECT_EQ(akina->exp, 250);
  EXPECT_EQ(akina->upgradeCount, 1u);
  EXPECT_EQ(akina->activeLevel(), 2u);
  EXPECT_EQ(akina->ultimateLevel(), 10u);
  // Raising a skill already at 10 is silent; only an unknown skill type or an unknown maid raises
  // a box.
  EXPECT_TRUE(boxes.boxes.empty());

  maids().MaidSkillLevelUp("MAID_AKINA_NAME", "Hidden");
  maids().IncreaseMaidEXP("MAID_GHOST_NAME", 5);
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordedBox>{{"", "The skill type Hidden doesn't exist"},
                                      {"", "You don't have the maid named MAID_GHOST_NAME"}}));
}

TEST_F(CacheOperationsTest, SquadsAreFilteredAgainstTheOwnedMaidsAndPositionsKept) {
  // The stored squad is one string joined with "|". The ghost is dropped because she has no
  // definition, although the server lists her. The name with trailing spaces still matches its
  // maid and keeps the spaces, and the repeated name stays, so the filter neither trims nor
  // removes duplicates.
  engine::Preferences::Shared().SetString(
      "LastSquad", "MAID_AKINA_NAME|MAID_GHOST_NAME|MAID_ROVEZOD_NAME  |MAID_AKINA_NAME");
  // The flag picks the record: false for the ordinary squad, true for the arena's. Each has its
  // own preference key and its own list.
  maids().GetLastSquad(false);
  EXPECT_EQ(maids().LastSquad, (std::vector<std::string>{"MAID_AKINA_NAME", "MAID_ROVEZOD_NAME  ",
                                                         "MAID_AKINA_NAME"}));
  // The preference gets the squad as passed, unknown names included; the filter applies only to
  // the list in memory.
  maids().SetLastSquad(true, {"MAID_ROVEZOD_NAME", "MAID_NOBODY_NAME"});
  EXPECT_EQ(engine::Preferences::Shared().GetString("LastArenaSquad"),
            "MAID_ROVEZOD_NAME|MAID_NOBODY_NAME");
  EXPECT_EQ(maids().LastArenaSquad, std::vector<std::string>{"MAID_ROVEZOD_NAME"});

  // A new device stored a zero record at once; a stored record comes back as it was.
  EXPECT_EQ(Vestrel::Client::StateStores::LoadPositions("LastDeploymentPositions"),
            LastDeploymentPositions{});
  LastDeploymentPositions positions;
  positions.positions[2] = {-3.5f, 1.25f};
  maids().SetLastDeploymentPositions(true, positions);
  // Building a second cache from the same server maids reads the positions back from the
  // preferences, so this checks the stored record and not the copy in memory. Only the arena
  // record was written, so the ordinary one is still all zero.
  MyMaids reloaded(maids().totalServerMaids);
  EXPECT_EQ(reloaded.LastArenaDeploymentPositions, positions);
  EXPECT_EQ(reloaded.LastDeploymentPositions, LastDeploymentPositions{});

  // They are records of the plain record store: Base64 of a document naming the record's type.
  auto decoded = engine::crypto::Base64Decode(
      engine::Preferences::Shared().GetString("LastArenaDeploymentPositions"));
  // Fatal, because the next line reads the decoded value.
  ASSERT_TRUE(decoded.ok());
  const std::string document(decoded.value().begin(), decoded.value().end());
  EXPECT_NE(document.find(R"("type":"LastDeploymentPositions")"), std::string::npos) << document;
  // A damaged record, or one of another length, reads as none; the cache starts afresh.
  const std::string fourSlots =
      R"({"type":"LastDeploymentPositions","value":{"x":[1,2,3,4],"y":[1,2,3,4]}})";
  // The two entries fail at different steps: the first is no Base64 text, while the second decodes
  // to a well-formed document of the right type whose coordinate lists have four entries, which is
  // not the length of the record.
  for (const std::string& stored :
       {std::string("not base64 at all"),
        engine::crypto::Base64Encode(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(fourSlots.data()), fourSlots.size()))}) {
    engine::Preferences::Shared().SetString("LastArenaDeploymentPositions", stored);
    EXPECT_EQ(Vestrel::Client::StateStores::LoadPositions("LastArenaDeploymentPositions"),
              std::nullopt);
    MyMaids fresh(maids().totalServerMaids);
    EXPECT_EQ(fresh.LastArenaDeploymentPositions, LastDeploymentPositions{});
  }
}

TEST_F(CacheOperationsTest, SkinsPutOnAndTakenOff) {
  auto& skins = *MyInfo::MySkins;
  // An empty skin type takes the skin off. It has to come first: the snapshot has Rovezod wearing
  // her skin, and only a bare maid can show that the skin she doesn't own is not put on.
  skins.SetUsingSkin("MAID_ROVEZOD_NAME", "");
  EXPECT_FALSE(skins.MaidWearsSkin("MAID_ROVEZOD_NAME"));
  skins.SetUsingSkin("MAID_ROVEZOD_NAME", "SKIN_NOT_OWNED");
  EXPECT_FALSE(skins.MaidWearsSkin("MAID_ROVEZOD_NAME"));
  skins.SetUsingSkin("MAID_ROVEZOD_NAME", "SKIN_ROVEZOD_SUMMER");
  EXPECT_TRUE(skins.MaidWearsSkin("MAID_ROVEZOD_NAME"));
  EXPECT_EQ(skins.GetMaidType("SKIN_ROVEZOD_SUMMER"),
            std::optional<std::string>("MAID_ROVEZOD_NAME"));
  // With nothing owned the answer is an empty list and not nullopt, since the catalogue still has
  // a skin for Rovezod. Akina, for whom it has none, gets nullopt.
  skins.skins.clear();
  EXPECT_EQ(skins.GetOwnedSkinTypes("MAID_ROVEZOD_NAME"),
            std::optional<std::vector<std::string>>(std::vector<std::string>{}));
  EXPECT_FALSE(skins.MaidHasSkin("MAID_ROVEZOD_NAME"));
}

TEST_F(CacheOperationsTest, ItemsAreCountedAndRemoved) {
  auto& inventory = *MyInfo::Inventory;
  struct Case {
    uint32_t remove;
    int32_t result;
    uint32_t left;
  };
  // The result is the quantity left, or -1 when there are too few. From 5, removing 3 gives 2 and
  // removing 5 gives 0, which is still a success; removing 6 gives -1 and leaves all 5, so nothing
  // is removed in part.
  for (const Case& c : {Case{3, 2, 2}, Case{5, 0, 0}, Case{6, -1, 5}}) {
    // Puts the count back to 5 for each case; otherwise the second would start from the 2 left by
    // the first.
    inventory.SetItem("MATERIAL_ELEMENTARYBATTLEREPORT", 301, 5);
    EXPECT_EQ(inventory.RemoveItem("MATERIAL_ELEMENTARYBATTLEREPORT", c.remove), c.result);
    EXPECT_EQ(inventory.GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT"), c.left);
  }
  EXPECT_EQ(inventory.RemoveItem("NOT_OWNED", 1), -1);
  // The item is already owned, so only its count grows, from 2 to 5; it keeps id 302 and the
  // passed 999 is ignored.
  inventory.AddNonProperItem("CONSUMABLE_CP_CHOCOLATEBAR", 999, 3);
  EXPECT_EQ(inventory.GetItem("CONSUMABLE_CP_CHOCOLATEBAR")->count, 5u);
  EXPECT_EQ(inventory.GetItem("CONSUMABLE_CP_CHOCOLATEBAR")->id, 302);
  // An item not owned before becomes a new entry, which takes the current player's ID as its
  // userId.
  inventory.AddNonProperItem("MATERIAL_MAIDCORE", 310, 2);
  EXPECT_EQ(inventory.GetItem("MATERIAL_MAIDCORE")->userId, 41);
  inventory.RecordQuantityLimitedItemsPurchaseHistory("SILVER_OFFER_A");
  inventory.RecordQuantityLimitedItemsPurchaseHistory("NEW_OFFER");
  EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory("SILVER_OFFER_A"), 3u);
  EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory("NEW_OFFER"), 1u);
}

TEST_F(CacheOperationsTest, AChipUpgradePaysEachMaterialByItsOwnStars) {
  auto& inventory = *MyInfo::Inventory;
  inventory.AddChip("CHIP_WANDS_3", 600);
  inventory.AddChip("CHIP_UNKNOWN", 601);  // not in the catalogue: nothing added
  EXPECT_EQ(inventory.GetChipFromID(601), nullptr);
  // These are copies of the chips, so the list stays valid while the upgrade removes the originals
  // from the inventory.
  const std::vector<Vestrel::Chip> materials = inventory.GetChipsFromIDs({504, 600});
  ASSERT_EQ(materials.size(), 2u);
  // Upgrading the 6-star CHIP_FOOL with a 2-star and a 3-star material: 300 + 1000 silver.
  inventory.UpgradeChip(501, 130, 2, materials);
  EXPECT_EQ(MyInfo::Wallet->Silver, 12000 - 300 - 1000);
  EXPECT_EQ(inventory.GetChipFromID(501)->exp, 5130u);
  EXPECT_EQ(inventory.GetChipFromID(501)->upgradeCount, 2u);
  EXPECT_EQ(inventory.GetChipFromID(504), nullptr);
  EXPECT_EQ(inventory.GetChipFromID(600), nullptr);

  inventory.UpgradeChip(12345, 10, 1, {});  // not owned: nothing changes
  EXPECT_EQ(MyInfo::Wallet->Silver, 12000 - 1300);
}

TEST_F(CacheOperationsTest, DispatchesStartAndFinish) {
  auto& dispatches = *MyInfo::MyDispatches;
  // 7 is Rovezod's id. A dispatch started here has id 0, and the occupied maids are given by name,
  // looked up from their ids.
  dispatches.DispatchStarted("DISPATCH_FOREST", {7});
  EXPECT_EQ(dispatches.dispatches.back().id, 0);
  EXPECT_EQ(dispatches.dispatches.back().userId, 41);
  EXPECT_EQ(dispatches.dispatches.back().startTime, MyInfo::NowTime());
  EXPECT_EQ(dispatches.GetOccupiedMaids("DISPATCH_FOREST"),
            (std::vector<std::optional<std::string>>{"MAID_ROVEZOD_NAME"}));
  // A mission without a static record is logged and never counts as complete.
  engine.Step(100000.0f);
  {
    engine::LogCapture log;
    // Removes the garden dispatch of the snapshot, which lasts an hour and would count as complete
    // after 100000 seconds. What remains is the forest one, for which the fixture has no record.
    dispatches.dispatches.erase(dispatches.dispatches.begin());
    EXPECT_FALSE(dispatches.ThereIsACompletedDispatch());
    EXPECT_FALSE(log.lines().empty());
  }
  dispatches.DispatchFinished("DISPATCH_FOREST");
  EXPECT_TRUE(dispatches.dispatches.empty());
  // The dispatch is already gone, so the second call changes nothing and raises the box checked
  // below.
  dispatches.DispatchFinished("DISPATCH_FOREST");
  EXPECT_EQ(boxes.boxes,
            (std::vector<RecordedBox>{{"", "DISPATCH_FORESTis not a running dispatch name."}}));
  EXPECT_EQ(dispatches.GetDispatchID("DISPATCH_FOREST"), -1);
}

TEST_F(CacheOperationsTest, StarsNeverGoDown) {
  auto& stages = *MyInfo::StageClearManager;
  // The snapshot gives 1-1 three stars, so a clear with two leaves it at three, while 1-3 rises
  // from zero to three.
  stages.RecordStageClear("1-1", 2);
  EXPECT_EQ(stages.GetStageStar("1-1"), 3u);
  stages.RecordStageClear("1-3", 3);
  EXPECT_EQ(stages.GetStageStar("1-3"), 3u);
  // Chapter2 has the single stage 2-1, so its first clear completes the chapter.
  stages.RecordStageClear("2-1", 1);
  EXPECT_TRUE(stages.ChapterIsClear("Chapter2"));
  // A stage without a record also reads as zero stars; IsClear is what tells it from one cleared
  // with none.
  EXPECT_EQ(stages.GetStageStar("9-9"), 0u);
}

}  // namespace
