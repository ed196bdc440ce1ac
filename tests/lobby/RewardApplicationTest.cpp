// The one rule by which a granted reward reaches the player caches: every receiving screen's set
// against every category, a maid owned or new, and a refused reward that does not stop the ones
// after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/net/controllers/CouponController.h"
#include "engine/core/Log.h"
#include "lobby/RewardApplication.h"
#include "mansion/Mansion.h"
#include "tests/client/state/StateFixture.h"

namespace {

using statetest::MyInfo;
using Vestrel::GrantedReward;
using Vestrel::RewardAcceptance;
using Vestrel::RewardApplication;

// What the caches hold that a reward can change.
struct Holdings {
  // Read() fills this struct by position, so the field order here must match the order of the
  // values there. The designated initializers in the tables below also have to follow it.
  uint32_t tickets = 0;
  size_t chips = 0;
  int32_t silver = 0;
  int32_t freeGarnet = 0;
  int32_t paidGarnet = 0;
  size_t maids = 0;
  size_t furniture = 0;
  // Memberwise comparison lets one EXPECT_EQ check two things: the expected balance moved and the
  // other six fields stayed put. A new field is compared at once, but Read() and Plus() must be
  // extended by hand.
  bool operator==(const Holdings&) const = default;
};

// Dereferences the inventory, wallet, maid and mansion caches without checking them, so a snapshot
// must have been applied first. The last test, which resets MyInfo, therefore does not call it.
Holdings Read() {
  return {MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_GACHATICKET_MAID"),
          MyInfo::Inventory->chips.size(),
          MyInfo::Wallet->Silver,
          MyInfo::Wallet->FreeGarnet,
          MyInfo::Wallet->PaidGarnet,
          MyInfo::MyMaids->totalServerMaids.size(),
          MyInfo::MyMansion->furniturePieces.size()};
}

// One reward of each category, and what it adds to the holdings when applied.
struct CategoryCase {
  // An empty optional is a reward that carries no category at all, which is a different input from
  // an unknown string such as "silver". Both are expected to be refused.
  std::optional<std::string> category;
  std::string type;
  // Written for the count of 3 that the first test grants. Tickets, silver and garnet grow by 3,
  // while a chip, a maid or a piece of furniture adds one entry whatever the count.
  Holdings added;
};

// Garnet and PaidGarnet share the type MONEYITEM_GARNET, so the category and not the type must
// decide which balance grows.
const std::vector<CategoryCase>& Categories() {
  static const std::vector<CategoryCase> cases = {
      {"Item", "MATERIAL_GACHATICKET_MAID", {.tickets = 3}},
      {"Chip", "CHIP_FOOL", {.chips = 1}},
      {"Silver", "MONEYITEM_SILVER", {.silver = 3}},
      {"Garnet", "MONEYITEM_GARNET", {.freeGarnet = 3}},
      {"PaidGarnet", "MONEYITEM_GARNET", {.paidGarnet = 3}},
      {"Maid", "MAID_YIRGACHEFFE", {.maids = 1}},
      {"Furniture", "FURNITURE_PIANO", {.furniture = 1}},
      {"Skin", "SKIN_ROVEZOD_SUMMER", {}},
      {"silver", "MONEYITEM_SILVER", {}},  // categories are compared exactly
      {std::nullopt, "MONEYITEM_SILVER", {}},
  };
  return cases;
}

// Takes h by value, so the caller's earlier reading stays usable as the expected result of a
// refusal or as the base of a later sum.
Holdings Plus(Holdings h, const Holdings& d) {
  h.tickets += d.tickets;
  h.chips += d.chips;
  h.silver += d.silver;
  h.freeGarnet += d.freeGarnet;
  h.paidGarnet += d.paidGarnet;
  h.maids += d.maids;
  h.furniture += d.furniture;
  return h;
}

class RewardApplicationTest : public statetest::StateTest {
 protected:
  // The boxes are cleared last, so nothing shown while the snapshot was being applied counts
  // towards the totals the tests check.
  void SetUp() override {
    StateTest::SetUp();
    AddUnit("MAID_YIRGACHEFFE_NAME", 3);  // the maid the rewards grant
    Apply(statetest::GoldenSnapshot());
    boxes.boxes.clear();
  }
};

// Runs four screens against ten categories, 40 grants in all, on caches that are not reset in
// between. Maid is accepted by mail alone, so the maid is still new when that case comes. A second
// screen accepting maids would find her owned, add nothing and fail the expected sum.
TEST_F(RewardApplicationTest, EachScreenAppliesExactlyItsCategoriesAndRefusesTheRestItsWay) {
  struct Screen {
    const char* name;
    const RewardAcceptance& set;
    std::vector<std::string> accepted;
    // Selects the sign of a refusal: true expects one message box and no log line, false expects
    // the log line and no box.
    bool refusesWithBox;
  };
  const std::vector<Screen> screens = {
      {"quest row",
       RewardApplication::QuestRow(),
       {"Item", "Chip", "Silver", "Garnet", "Furniture"},
       true},
      {"guide row", RewardApplication::GuideQuestRow(), {"Item", "Chip", "Silver", "Garnet"}, true},
      {"mail",
       RewardApplication::MailSlot(),
       {"Item", "Chip", "Silver", "Garnet", "PaidGarnet", "Maid"},
       true},
      {"coupon",
       RewardApplication::Coupon(),
       {"Item", "Chip", "Silver", "Garnet", "PaidGarnet"},
       false},
  };
  // Incremented before use, so the grants carry ids 9001 to 9040 and no two share one.
  int64_t id = 9000;
  for (const Screen& screen : screens) {
    for (const CategoryCase& c : Categories()) {
      SCOPED_TRACE(std::string(screen.name) + " / " + c.category.value_or("(none)"));
      // The category is tested for presence first, so the dereference inside the find is not
      // reached for the case without one.
      const bool accepted = c.category && std::find(screen.accepted.begin(), screen.accepted.end(),
                                                    *c.category) != screen.accepted.end();
      boxes.boxes.clear();
      engine::LogCapture log;
      // Read again for each grant, because earlier accepted grants have already changed the
      // balances.
      const Holdings before = Read();
      const bool applied = RewardApplication::Apply({c.category, c.type, 3, ++id}, screen.set);
      EXPECT_EQ(applied, accepted);
      // For example, PaidGarnet through the coupon set must raise paidGarnet by 3 and nothing
      // else, while through the quest row set all seven fields must stay as they were.
      EXPECT_EQ(Read(), accepted ? Plus(before, c.added) : before);
      const bool box = !accepted && screen.refusesWithBox;
      // An ASSERT, because the lines below index the first box.
      ASSERT_EQ(boxes.boxes.size(), box ? 1u : 0u);
      if (box) {
        EXPECT_EQ(boxes.boxes[0].errorCode, "");
        EXPECT_EQ(boxes.boxes[0].message, "Reward category doesn't exist");
      }
      EXPECT_EQ(log.Contains("아직 구현되지 않은 기능입니다."),
                !accepted && !screen.refusesWithBox);
    }
  }
}

TEST_F(RewardApplicationTest, AGrantKeepsTheServerIdsAndAnOwnedMaidIsNotAddedTwice) {
  MyInfo::Wallet->Silver = 0;
  // The fourth value is the server's id. It must end up on the inventory entry, where GetItemId
  // finds it by type.
  RewardApplication::Apply({"Item", "MATERIAL_GACHATICKET_MAID", 4, 555},
                           RewardApplication::MailSlot());
  EXPECT_EQ(MyInfo::Inventory->GetItemId("MATERIAL_GACHATICKET_MAID"), 555);
  // A chip is looked up by its server id, so a lost or replaced id would make the lookup return
  // null. The count of 9 has no bearing on it.
  RewardApplication::Apply({"Chip", "CHIP_CUPS_7", 9, 556}, RewardApplication::MailSlot());
  ASSERT_NE(MyInfo::Inventory->GetChipFromID(556), nullptr);
  EXPECT_EQ(MyInfo::Inventory->GetChipFromID(556)->type, "CHIP_CUPS_7");

  // A new maid: level-1 skills, no EXP, made now, owned by the player.
  ASSERT_FALSE(MyInfo::MyMaids->HasServerMaidData("MAID_YIRGACHEFFE"));
  RewardApplication::Apply({"Maid", "MAID_YIRGACHEFFE", 1, 557}, RewardApplication::MailSlot());
  // The new record is appended, so back() is the maid just granted. The reference is read before
  // the next grant, as growing the vector could move its elements.
  const auto& maid = MyInfo::MyMaids->totalServerMaids.back();
  EXPECT_EQ(maid.id, 557);
  EXPECT_EQ(maid.userId, MyInfo::Player->ID);
  EXPECT_EQ(maid.type, "MAID_YIRGACHEFFE");
  EXPECT_EQ(maid.exp, 0);
  EXPECT_EQ(maid.passiveLevel, 1);
  EXPECT_EQ(maid.activeLevel, 1);
  EXPECT_EQ(maid.ultimateLevel, 1);
  EXPECT_EQ(maid.createTime, MyInfo::NowTime());
  // Owned already (from the snapshot, or just now): nothing changes, and no box.
  const size_t maids = MyInfo::MyMaids->totalServerMaids.size();
  EXPECT_TRUE(
      RewardApplication::Apply({"Maid", "MAID_ROVEZOD", 1, 558}, RewardApplication::MailSlot()));
  // An owned maid still counts as applied and returns true, so the caller does not take the
  // duplicate for a refusal.
  EXPECT_TRUE(RewardApplication::Apply({"Maid", "MAID_YIRGACHEFFE", 1, 559},
                                       RewardApplication::MailSlot()));
  EXPECT_EQ(MyInfo::MyMaids->totalServerMaids.size(), maids);

  // Goes through the quest row set because the mail set does not accept furniture.
  RewardApplication::Apply({"Furniture", "FURNITURE_CLOCK", 1, 560}, RewardApplication::QuestRow());
  const auto& piece = MyInfo::MyMansion->furniturePieces.back();
  EXPECT_EQ(piece.id, 560);
  EXPECT_EQ(piece.userId, MyInfo::Player->ID);
  EXPECT_EQ(piece.type, "FURNITURE_CLOCK");
  EXPECT_FALSE(piece.useTime.has_value());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RewardApplicationTest, ARefusedRewardDoesNotStopTheOnesAfterIt) {
  const Holdings before = Read();
  // Accepted and refused rewards alternate. Furniture is outside the mail set and the third entry
  // has no category, so entries two and four show that the loop carries on after each refusal.
  const std::vector<GrantedReward> mail = {{"Furniture", "FURNITURE_CLOCK", 1, 1},
                                           {"Silver", "MONEYITEM_SILVER", 200, 0},
                                           {std::nullopt, "MONEYITEM_GARNET", 5, 0},
                                           {"PaidGarnet", "MONEYITEM_GARNET", 300, 0}};
  // The result counts the rewards applied, not those given: 2 of 4 here, with one box for each of
  // the other two.
  EXPECT_EQ(RewardApplication::ApplyAll(mail, RewardApplication::MailSlot()), 2);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(Read(), Plus(before, {.silver = 200, .paidGarnet = 300}));

  // A coupon's reply record goes through the same rule.
  Vestrel::Client::Controllers::CouponController::TakenCouponReward maid;
  maid.Category = "Maid";
  maid.Type = "MAID_YIRGACHEFFE";
  maid.Count = 1;
  Vestrel::Client::Controllers::CouponController::TakenCouponReward garnet;
  garnet.Category = "Garnet";
  garnet.Type = "MONEYITEM_GARNET";
  garnet.Count = 7;
  engine::LogCapture log;
  // The coupon set refuses the maid, yet the garnet behind her still goes in, so the result is 1.
  EXPECT_EQ(RewardApplication::ApplyAll({GrantedReward::From(maid), GrantedReward::From(garnet)},
                                        RewardApplication::Coupon()),
            1);
  EXPECT_EQ(log.Count("아직 구현되지 않은 기능입니다."), 1u);
  EXPECT_EQ(boxes.boxes.size(), 2u);  // no new box
  // The base is still the reading from the start of the test, so the sum holds both batches: 200
  // silver and 300 paid garnet from the mail, then 7 free garnet from the coupon.
  EXPECT_EQ(Read(), Plus(before, {.silver = 200, .freeGarnet = 7, .paidGarnet = 300}));
}

TEST_F(RewardApplicationTest, WithoutASnapshotNothingChangesAndNothingBreaks) {
  // Drops the player caches that SetUp filled, so the grants below find nothing to write to.
  MyInfo::Reset();
  engine::LogCapture log;
  for (const CategoryCase& c : Categories())
    RewardApplication::Apply({c.category, c.type, 1, 1}, RewardApplication::MailSlot());
  // Granted apart from the loop, since the mail set refuses furniture before the mansion cache
  // would matter.
  RewardApplication::Apply({"Furniture", "FURNITURE_CLOCK", 1, 1}, RewardApplication::QuestRow());
  EXPECT_TRUE(log.Contains("no "));
}

}  // namespace
