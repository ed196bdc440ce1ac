// The mansion's rules on their own: footprints, the model's lookups, surface names, reward
// readiness and its countdown text, depth order, floor locks, the quest order, the shop's wallet
// test, room names and the pinch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/state/MyInfo.h"
#include "client/state/MyWallet.h"
#include "client/state/QuestManager.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "mansion/Mansion.h"
#include "mansion/MansionCameraBehaviour.h"
#include "mansion/MansionFloors.h"
#include "mansion/MansionShop.h"
#include "mansion/MansionUtility.h"
#include "mansion/RoomFurnitureBehaviour.h"

namespace {

using namespace Vestrel;
using Client::MyInfo;
using Client::Models::Mansion::Furniture;
using Client::Models::Mansion::Room;
using Client::Models::Mansion::RoomFurniture;
using Cells = std::vector<std::pair<int, int>>;

// Calls the mansion's rule functions directly with hand-made values and compares the answers,
// often row by row from a table of cases. The footprint and depth tests build their furniture
// through the small helpers here, while the reward test shares a fixture that fixes the clock at
// one moment. The depth test also needs a test engine, because it works on real game objects. The
// quest and wallet rules read shared MyInfo state, so those tests fill it before the first call
// and reset it at the end.
Cells Plain(const std::vector<engine::Vector3Int>& cells) {
  Cells out;
  for (const auto& c : cells) {
    // The pairs drop z, so it is checked here; otherwise a cell on the wrong layer would go
    // unnoticed by the comparisons.
    EXPECT_EQ(c.z, 0);
    out.emplace_back(c.x, c.y);
  }
  return out;
}

// Sets just the two sizes and the category. The caller owns the result and must keep it alive
// while a piece or a rule uses the raw pointer or reference.
std::unique_ptr<FurnitureDataModel> Definition(uint32_t x, uint32_t y,
                                               std::string category = "FLOOR_DECO") {
  auto d = std::make_unique<FurnitureDataModel>();
  d->occupyingGridsX = x;
  d->occupyingGridsY = y;
  d->category = std::move(category);
  return d;
}

TEST(MansionFootprint, MirroringSwapsTheAxesAndAZeroSizeCoversNothing) {
  struct Case {
    uint32_t x, y;
    bool flipped;
    Cells cells;
  };
  // The anchor (3, 4) is the lowest cell on both axes. A 2x1 piece covers x 3 to 4, and mirrored
  // it covers y 4 to 5 instead. The lists are compared as vectors, so the order of the cells
  // counts too.
  const std::vector<Case> cases = {
      {2, 1, false, {{3, 4}, {4, 4}}},
      {2, 1, true, {{3, 4}, {3, 5}}},
      {2, 3, false, {{3, 4}, {3, 5}, {3, 6}, {4, 4}, {4, 5}, {4, 6}}},  // i outer, j inner
      {2, 3, true, {{3, 4}, {3, 5}, {4, 4}, {4, 5}, {5, 4}, {5, 5}}},
      {0, 3, false, {}},
      {2, 0, true, {}},
  };
  for (const Case& c : cases) {
    const auto d = Definition(c.x, c.y);
    EXPECT_EQ(Plain(MansionUtility::GetOccupyingPositions(*d, {3, 4, 0}, c.flipped)), c.cells)
        << c.x << "x" << c.y << (c.flipped ? " mirrored" : "");
  }
  // The relative form takes no anchor and starts at (0, 0). The temporary definition lives until
  // the end of the whole statement.
  EXPECT_EQ(Plain(MansionUtility::GetRelativeOccupyingPositions(*Definition(2, 1))),
            (Cells{{0, 0}, {1, 0}}));
}

TEST(MansionFootprint, OverlapComparesXAndYOnly) {
  const std::vector<OccupyingPosition> entries = {{1, {3, 4, 0}}, {2, {5, 5, 0}}};
  // The query has z 7 and the entry z 0, yet they overlap. The next check swaps x and y, so a rule
  // that mixed up the axes would fail.
  EXPECT_TRUE(MansionUtility::OverlapVectorExists(engine::Vector3Int{3, 4, 7}, entries));
  EXPECT_FALSE(MansionUtility::OverlapVectorExists(engine::Vector3Int{4, 3, 0}, entries));
  // One hit in the list is enough: (0, 0) matches nothing, but (5, 5) matches the second entry. An
  // empty list overlaps nothing.
  EXPECT_TRUE(MansionUtility::OverlapVectorExists(
      std::vector<engine::Vector3Int>{{0, 0, 0}, {5, 5, 1}}, entries));
  EXPECT_FALSE(MansionUtility::OverlapVectorExists(std::vector<engine::Vector3Int>{}, entries));
}

TEST(MansionSurfaces, KindWordAndTemplateName) {
  EXPECT_STREQ(MansionUtility::SurfaceKind("FURNITURE_CARPETFLOOR_FLOORING"), "FLOORING");
  EXPECT_STREQ(MansionUtility::SurfaceKind("FURNITURE_WALLPAPER"), "WALLPAPER");
  // A name without a kind word gives an empty string, not null: EXPECT_STREQ treats the two as
  // different.
  EXPECT_STREQ(MansionUtility::SurfaceKind("FURNITURE_CARPET"), "");
  // The template is the second part between underscores. In a two-part name that is also the kind
  // word, as with WALLPAPER below.
  EXPECT_EQ(MansionUtility::SurfaceTemplateName("FURNITURE_CARPETFLOOR_FLOORING"), "CARPETFLOOR");
  EXPECT_EQ(MansionUtility::SurfaceTemplateName("FURNITURE_WALLPAPER"), "WALLPAPER");
  EXPECT_EQ(MansionUtility::SurfaceTemplateName("FLOORING"), "");  // one part: no template
}

TEST(MansionModel, LookupsAcrossRoomsAndPieces) {
  Room a{1, 7, "A", {{10, 1, 100, 0, 0, false}}, {}};
  Room b{2, 7, "B", {{11, 2, 101, 1, 1, true}}, {}};
  // Pieces 100 and 102 share a type, and 102 stands in no room, so the lookups below can tell type
  // from id and owned from placed.
  Mansion mansion({a, b}, {{100, 7, "FURNITURE_SOFA", {}},
                           {101, 7, "FURNITURE_BED", {}},
                           {102, 7, "FURNITURE_SOFA", {}}});
  // Two sofas match by type, and the first in the list answers.
  EXPECT_EQ(mansion.GetFurniturePiece("FURNITURE_SOFA")->id, 100);
  // The explicit int64_t asks for the lookup by id, which reaches the second sofa that the lookup
  // by type passes over.
  EXPECT_EQ(mansion.GetFurniturePiece(int64_t{102})->type, "FURNITURE_SOFA");
  EXPECT_EQ(mansion.GetFurniturePiece(int64_t{999}), nullptr);
  EXPECT_TRUE(mansion.IsPlaced(101));
  EXPECT_FALSE(mansion.IsPlaced(102));
  EXPECT_EQ(mansion.GetRoomFurniture(101)->roomId, 2);
  EXPECT_EQ(mansion.GetRoomFurniture(102), nullptr);
  EXPECT_TRUE(mansion.DestroyFurniture(mansion.furniturePieces[2]));
  // Piece 555 is not owned, though a bed is, so a match by type alone would wrongly destroy 101.
  EXPECT_FALSE(mansion.DestroyFurniture(Furniture{555, 7, "FURNITURE_BED", {}}));
  EXPECT_EQ(mansion.furniturePieces.size(), 2u);
}

// Gives each test one definition with a reward item and a fixed time, so the results don't depend
// on the real clock. The definition refers to the reward by raw pointer, so the fixture keeps the
// item alive.
class MansionTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reward = std::make_unique<ItemDataModel>();
    definition.reward.item = engine::Ref<ItemDataModel>(reward.get());
    definition.rewardTimeLength = 3600;
  }
  std::unique_ptr<ItemDataModel> reward;
  std::unique_ptr<FurnitureDataModel> owned = std::make_unique<FurnitureDataModel>();
  // Members are initialised in the order they are declared, so owned must stay above this
  // reference that binds to it.
  FurnitureDataModel& definition = *owned;
  const engine::DateTime now{2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc};
};

TEST_F(MansionTimeTest, ReadyOnlyStrictlyAfterTheWaitingTime) {
  struct Case {
    std::optional<double> usedSecondsAgo;  // none: never used
    float length;
    bool ready;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 3600, true},
      {3600, 3600, false},  // exactly at the end: not yet
      {3600.001, 3600, true},
      {10, 3600, false},
      {-60, 3600, false},  // a use in the future
      {0, 0, false},       // no waiting, used just now
      {1, 0, true},
  };
  for (const Case& c : cases) {
    definition.rewardTimeLength = c.length;
    Furniture piece{1, 7, "FURNITURE_SOFA", std::nullopt};
    // The sign turns an age into a time: 3600 gives 11:00:00, and -60 gives 12:01:00, a minute
    // after now. Without a value the piece keeps no use time and counts as ready.
    if (c.usedSecondsAgo) piece.useTime = now.AddSeconds(-*c.usedSecondsAgo);
    EXPECT_EQ(RoomFurnitureBehaviour::IsReady(definition, piece, now), c.ready)
        << (c.usedSecondsAgo ? *c.usedSecondsAgo : -1) << " s ago, length " << c.length;
  }
  // With no reward item there is nothing to collect, so even a piece that was never used is not
  // ready.
  definition.reward.item = {};
  EXPECT_FALSE(RoomFurnitureBehaviour::IsReady(definition, Furniture{}, now));
}

TEST(MansionInfoBar, RemainingTimeText) {
  // The text starts at the largest unit that isn't zero, but never below minutes, and smaller
  // units stay even at 00. So 93784 seconds read 01d:02h:03m:04s, and 0.5 loses its fraction.
  // Below zero the form changes to 0:00.
  const std::vector<std::pair<double, std::string>> cases = {
      {86400 + 2 * 3600 + 3 * 60 + 4, "01d:02h:03m:04s"},
      {3600, "01h:00m:00s"},
      {59 * 60 + 59, "59m:59s"},
      {0.5, "00m:00s"},
      {-0.001, "0:00"},
      {12 * 86400, "12d:00h:00m:00s"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(RoomFurnitureInfoBarBehaviour::RemainingTimeText(seconds), text) << seconds;
}

TEST(MansionDepth, PiecesSortByHeightAndWallDecorationsFaceTheirWall) {
  engine::testing::TestEngine engine;
  auto make = [](float x, float y, const FurnitureDataModel* d) {
    engine::GameObject* go = engine::GameObject::Create("Piece");
    go->transform()->SetPosition({x, y, 0});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* piece = go->AddComponent<RoomFurnitureBehaviour>();
    // The piece is built by hand, so its renderer has to be linked before SetSortingOrder writes
    // the order to it.
    piece->spriteRenderer = engine::Ref<engine::SpriteRenderer>(sprite);
    piece->Set(const_cast<FurnitureDataModel*>(d), RoomFurniture{});
    piece->SetSortingOrder();
    return std::make_pair(go, sprite);
  };
  const auto plain = Definition(1, 1);
  const auto wall = Definition(1, 1, "WALL_DECO");
  // The order is 10 minus y times 100 without the fraction: 1.234 gives 10 - 123 = -113. A higher
  // piece therefore sorts lower, and a null definition sorts like a plain one.
  EXPECT_EQ(make(0, 1.234f, plain.get()).second->sortingOrder(), 10 - 123);
  EXPECT_EQ(make(0, -0.5f, plain.get()).second->sortingOrder(), 10 + 50);
  EXPECT_EQ(make(0, 1.234f, nullptr).second->sortingOrder(), 10 - 123);
  auto [hung, hungSprite] = make(2, 1.5f, wall.get());
  // Wall decorations start from -1000 instead of 10, so this one gets -1150, far below the floor
  // pieces above.
  EXPECT_EQ(hungSprite->sortingOrder(), -1000 - 150);
  EXPECT_EQ(hung->transform()->localScale().x, 1);
  hung->transform()->SetPosition({-2, 1.5f, 0});
  // SetSortingOrder also sets the facing from the sign of x, so it is called again after each
  // move.
  hung->GetComponent<RoomFurnitureBehaviour>()->SetSortingOrder();
  EXPECT_EQ(hung->transform()->localScale().x, -1);
  hung->transform()->SetPosition({0, 1.5f, 0});
  hung->GetComponent<RoomFurnitureBehaviour>()->SetSortingOrder();
  EXPECT_EQ(hung->transform()->localScale().x, -1);  // at x = 0 it keeps its facing
}

TEST(MansionFloors, LocksWithThreeRooms) {
  struct Case {
    int32_t limit, number;
    int64_t level;
    bool locked;
  };
  // Floor numbers start at 0, so with three rooms 0 to 2 are built and 3 is the next to add. Only
  // there does the level decide: 5 meets a limit of 5, 4 does not.
  const std::vector<Case> cases = {
      {0, 0, 1, false},  {0, 2, 1, false},  // built floors
      {5, 3, 5, false},                     // the floor right above them
      {5, 3, 4, true},                      // its level not reached
      {5, 4, 99, true},                     // two above: locked whatever the level
      {-1, 1, 0, false},                    // a negative limit never locks
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoomButtonBehaviour::Locked(c.limit, c.number, c.level, 3), c.locked)
        << "floor " << c.number << " limit " << c.limit << " level " << c.level;
}

TEST(MansionFloors, NamesUpToTwelveTextUnits) {
  EXPECT_TRUE(RoomNameFits("Twelve chars"));
  EXPECT_FALSE(RoomNameFits("Thirteen char"));
  // Twelve Hangul syllables take 36 bytes in UTF-8, so a limit counted in bytes would refuse this
  // name.
  EXPECT_TRUE(RoomNameFits("열두글자로된방이름이에요"));
  EXPECT_FALSE(RoomNameFits("열세글자로된방이름이에요!"));
  EXPECT_TRUE(RoomNameFits(""));
}

TEST(MansionQuests, FourRoomsBeforeTwoRoomsThenFurniture) {
  Client::QuestProgress progress;
  for (const char* id :
       {"OPEN_2_ROOMS_ACHIEVEMENT", "OPEN_4_ROOMS_ACHIEVEMENT", "OWN_TEN_FURNITURE_ACHIEVEMENT"})
    progress.normalQuestProgress[id] = 0;
  // QuestIds takes only the room and furniture counts and reads the progress from this shared
  // manager, so it must be set first.
  MyInfo::QuestManager =
      std::make_shared<Client::QuestManager>(progress, Client::QuestManager::StaticDatas{});
  using Ids = std::vector<std::string>;
  // Four rooms also meet the two-room goal, so both ids come back, the larger goal first. Below, 3
  // rooms and 9 pieces each fall one short of a goal.
  EXPECT_EQ(MansionQuestChecker::QuestIds(4, 10),
            (Ids{"OPEN_4_ROOMS_ACHIEVEMENT", "OPEN_2_ROOMS_ACHIEVEMENT",
                 "OWN_TEN_FURNITURE_ACHIEVEMENT"}));
  EXPECT_EQ(MansionQuestChecker::QuestIds(3, 9), (Ids{"OPEN_2_ROOMS_ACHIEVEMENT"}));
  EXPECT_EQ(MansionQuestChecker::QuestIds(1, 10), (Ids{"OWN_TEN_FURNITURE_ACHIEVEMENT"}));
  EXPECT_EQ(MansionQuestChecker::QuestIds(1, 9), Ids{});
  MyInfo::QuestManager->questProgress.normalQuestProgress["OPEN_2_ROOMS_ACHIEVEMENT"] = -1;  // done
  EXPECT_EQ(MansionQuestChecker::QuestIds(4, 0), Ids{"OPEN_4_ROOMS_ACHIEVEMENT"});
  MyInfo::Reset();
}

TEST(MansionShop, TheWalletCoversThePrice) {
  Client::Models::User user;
  user.silver = 8000;
  user.freeGarnet = 100;
  user.paidGarnet = 20;
  MyInfo::Wallet = std::make_shared<Client::MyWallet>(user);
  EXPECT_TRUE(ShopFurnitureDetailsPopupBehaviour::CanPay("Silver", 8000));
  EXPECT_FALSE(ShopFurnitureDetailsPopupBehaviour::CanPay("Silver", 8001));
  EXPECT_TRUE(ShopFurnitureDetailsPopupBehaviour::CanPay("Garnet", 120));  // free and paid
  EXPECT_FALSE(ShopFurnitureDetailsPopupBehaviour::CanPay("Garnet", 121));
  EXPECT_FALSE(ShopFurnitureDetailsPopupBehaviour::CanPay("Gold", 0));  // an unknown currency
  // A price of 0 is still refused here, because the balance of -5 is below it.
  MyInfo::Wallet->Silver = -5;
  EXPECT_FALSE(ShopFurnitureDetailsPopupBehaviour::CanPay("Silver", 0));
  MyInfo::Reset();
}

TEST(MansionCamera, PinchTenPixelsChangesTheSizeByOne) {
  // The size changes by a tenth of the pixel change: 10 + (-10) / 10 = 9.
  EXPECT_FLOAT_EQ(MansionCameraBehaviour::Zoomed(10, -10), 9);  // fingers spread by 10 px
  EXPECT_FLOAT_EQ(MansionCameraBehaviour::Zoomed(10, 10), 11);  // pinched closer
  // The size is held between 7 and 20: 7.5 - 1 would be 6.5 and gives 7, and 19.5 + 1 would be
  // 20.5 and gives 20.
  EXPECT_FLOAT_EQ(MansionCameraBehaviour::Zoomed(7.5f, -10), 7);
  EXPECT_FLOAT_EQ(MansionCameraBehaviour::Zoomed(19.5f, 10), 20);
}

}  // namespace
