// The obelisk lobby: the week's floor variants from the seed, the rows against the player's floor,
// the reset countdown and the morning window, the scroll to the player's floor, and floors whose
// assets are missing.

#include <gtest/gtest.h>

#include <cmath>

#include "client/scene/LoadingCanvasBehaviour.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "lobby/ObeliskLobbyCanvasBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using Vestrel::LoadedData;
using Vestrel::ObeliskFloorDataModel;
using Vestrel::ObeliskFloorSlotBehaviour;
using Vestrel::ObeliskLobbyCanvasBehaviour;
using Vestrel::ObeliskResetViewBehaviour;
using Vestrel::ScrollRectToClearedObeliskFloorBehaviour;

// The variant is the digit sum of seed x (floor + 1), modulo the number of variants. Floors count
// from 0, so without the + 1 floor 0 would give product 0 for every seed. Seed 7 on floor 4: 7 x 5
// = 35, digit sum 8, and 8 mod 4 = 0.
TEST(ObeliskFloors, TheSeedPicksEachFloorsVariant) {
  struct Case {
    uint32_t seed, floor, count;
    // Empty means that the floor has no variant to pick, which must stay distinct from 0, a real
    // variant.
    std::optional<uint32_t> variant;
  };
  const Case cases[] = {
      // Seed 0: every product is 0.
      {0, 0, 4, 0},
      {0, 21, 3, 0},
      // Seed 7, four variants: digit sums 7, 5, 3, 10, 8.
      {7, 0, 4, 3},
      {7, 1, 4, 1},
      {7, 2, 4, 3},
      {7, 3, 4, 2},
      {7, 4, 4, 0},
      // A single variant is always variant 0.
      {123456789, 9, 1, 0},
      // The product exceeds 32 bits: 4294967295 x 22 = 94489280490, digit sum 57.
      {4294967295u, 21, 4, 1},
      {4294967295u, 21, 10, 7},
      // No variant at all: nothing to pick (and no division by zero).
      {7, 5, 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObeliskLobbyCanvasBehaviour::ChooseVariant(c.seed, c.floor, c.count), c.variant)
        << c.seed << " floor " << c.floor << " of " << c.count;

  // The floor is the number after the first underscore and may have several digits. The variant
  // part may be absent, as in "OF_4", but an absent, empty or non-numeric floor yields no value
  // rather than floor 0.
  const std::pair<const char*, std::optional<uint32_t>> names[] = {
      {"OF_3_1", 3u},       {"OF_21_0", 21u},        {"OF_x_0", std::nullopt},
      {"OF", std::nullopt}, {"OF__0", std::nullopt}, {"OF_4", 4u}};
  for (const auto& [name, floor] : names)
    EXPECT_EQ(ObeliskLobbyCanvasBehaviour::FloorOfName(name), floor) << name;
}

// The time left runs to the next Thursday 04:30 and drops the seconds, so 04:29:30 already reads 0
// days, 0 hours, 0 minutes. At 04:30:00 sharp the count has moved on to the following week and
// shows 7 full days.
TEST(ObeliskFloors, TheResetComesOnThursdayAt0430AndTheMorningWindowRefusesChallenges) {
  struct Case {
    engine::DateTime now;
    ObeliskResetViewBehaviour::Left left;
    // True within the hour after the Thursday reset; the cases put both 04:30:00 and 05:30:00
    // outside it. 04:31 on a Wednesday is outside too, so the weekday matters as well as the
    // clock.
    bool morning;
  };
  // 2026-12-30 is a Wednesday, 2026-12-31 a Thursday.
  const Case cases[] = {
      {engine::DateTime(2026, 12, 30, 4, 30, 0), {1, 0, 0}, false},
      {engine::DateTime(2026, 12, 31, 4, 29, 30), {0, 0, 0}, false},
      {engine::DateTime(2026, 12, 31, 4, 30, 0), {7, 0, 0}, false},
      {engine::DateTime(2026, 12, 31, 4, 31, 0), {6, 23, 59}, true},
      {engine::DateTime(2026, 12, 31, 5, 29, 0), {6, 23, 1}, true},
      {engine::DateTime(2026, 12, 31, 5, 30, 0), {6, 23, 0}, false},
      {engine::DateTime(2026, 12, 27, 12, 0, 0), {3, 16, 30}, false},  // a Sunday
      {engine::DateTime(2026, 12, 30, 4, 31, 0), {0, 23, 59}, false},  // Wednesday, not the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObeliskResetViewBehaviour::TimeLeft(c.now), c.left)
        << c.now.Day() << " " << c.now.Hour() << ":" << c.now.Minute();
    EXPECT_EQ(ObeliskFloorSlotBehaviour::InMorningReset(c.now), c.morning)
        << c.now.Day() << " " << c.now.Hour() << ":" << c.now.Minute();
  }
}

// Each test starts with the stage bundle open, then calls Apply to set the player's state before
// it builds any rows or buttons, since these are checked against that state.
class ObeliskLobbyTest : public LobbyTest {
 protected:
  void SetUp() override {
    // A fatal assertion inside a helper only leaves the helper. The wrapper makes SetUp stop as
    // well, before it uses the loading canvas below.
    ASSERT_NO_FATAL_FAILURE(StartWithCatalogue());
    // The load is a coroutine and needs a live behaviour to run on; stepping the engine then
    // carries it forward until the bundle pointer is set.
    Vestrel::LoadingCanvasBehaviour::Find()->StartRoutine(LoadedData::LoadStageBundle());
    ASSERT_TRUE(StepUntil([] { return LoadedData::stageBundle != nullptr; }, 60));
  }
  // The player on floor `floor`, Akina keeping floor 1, the given seed and local time, the
  // stages `cleared` cleared.
  void Apply(uint32_t floor, uint32_t seed, engine::DateTime local,
             const std::vector<std::string>& cleared = {}) {
    // Every call begins from a new snapshot, so stages cleared by an earlier Apply in the same
    // test do not carry over.
    Total snapshot = Snapshot();
    for (const std::string& stage : cleared) {
      Vestrel::Client::Models::Battle battle;
      battle.stageId = stage;
      battle.bestStar = 1;
      battle.cleared = true;
      snapshot.battles.push_back(battle);
    }
    // This is the zero-based floor the player faces next: lower floors count as beaten, and 22
    // stands for all of floors 0 to 21 beaten.
    snapshot.user.obeliskFloor = floor;
    snapshot.game.obeliskSeed = seed;
    Vestrel::Client::Models::Possessions::Maid akina;
    // The keeper entry below refers to this maid by the same id, 11; the two must match for floor
    // 1 to find its keeper's name.
    akina.id = 11;
    akina.type = "MAID_AKINA";
    snapshot.maids.push_back(akina);
    Vestrel::Client::Models::ObeliskKeeperMaid keeper;
    keeper.userId = 7;
    keeper.floor = 1;
    keeper.maidId = 11;
    snapshot.obeliskKeeperMaids.push_back(keeper);
    snapshot.nowLocalTime = local;
    MyInfo::ApplySnapshot(snapshot);
  }
  // Gives the rows in child order, which the tests rely on as floor order. The result is empty
  // without a lobby or a row parent, and a child lacking the slot component gives a null entry, so
  // check the size and the pointers before use.
  std::vector<ObeliskFloorSlotBehaviour*> Rows() {
    std::vector<ObeliskFloorSlotBehaviour*> rows;
    auto* lobby = engine::FindObjectOfType<ObeliskLobbyCanvasBehaviour>();
    if (!lobby || !lobby->obeliskFloorParentTransform) return rows;
    engine::Transform* parent = lobby->obeliskFloorParentTransform->transform();
    for (int i = 0; i < parent->childCount(); ++i)
      rows.push_back(parent->GetChild(i)->GetComponent<ObeliskFloorSlotBehaviour>());
    return rows;
  }
  ScrollRectToClearedObeliskFloorBehaviour* Scroll() {
    return engine::FindObjectOfType<ScrollRectToClearedObeliskFloorBehaviour>();
  }
};

TEST_F(ObeliskLobbyTest, RowsShowKeepersBelowThePlayersFloorAndLockTheFloorsAbove) {
  Apply(3, 7, engine::DateTime(2026, 12, 31, 4, 31, 0));
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ObeliskLobby").ok());
  engine.StepFrames(4);
  std::vector<ObeliskFloorSlotBehaviour*> rows = Rows();
  ASSERT_EQ(rows.size(), 22u);
  for (uint32_t f = 0; f < 22; ++f) {
    ObeliskFloorSlotBehaviour* row = rows[f];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->floorNum, f);
    EXPECT_EQ(row->floorText->text(), std::to_string(f + 1));
    engine::Button* challenge = row->challengeButton.Get();
    // With the player on floor 3, row 2 hides the button, row 3 shows it enabled and row 4 shows
    // it disabled. Visibility marks what is beaten and interactability marks what is locked, so
    // only row 3 passes both conditions.
    EXPECT_EQ(challenge->gameObject()->activeSelf(), f >= 3) << f;
    EXPECT_EQ(challenge->interactable(), f <= 3) << f;
  }
  // Seed 7: floor 1 (two variants, digit sum 5) meets its second variant, floor 3 (sum 10) its
  // first.
  EXPECT_EQ(rows[1]->obeliskFloor->name(), "OF_1_1");
  EXPECT_EQ(rows[3]->obeliskFloor->name(), "OF_3_0");
  // Only floor 1 was given a keeper. GetKeeper returns the name's localization key, not the
  // translated name, and the effect text is filled on the kept floor but empty on floor 0.
  EXPECT_EQ(rows[1]->GetKeeper(), std::optional<std::string>("MAID_AKINA_NAME"));
  EXPECT_EQ(rows[0]->GetKeeper(), std::nullopt);
  EXPECT_FALSE(rows[1]->floorEffectText->text().empty());
  EXPECT_TRUE(rows[0]->floorEffectText->text().empty());
  EXPECT_EQ(rows[1]->recommendedLevelText->text(), rows[1]->obeliskFloor->recommendedLevel);

  // The list (laid out downwards, floor 1 at the top) stands at floor 3 of 0 to 21.
  ASSERT_NE(Scroll(), nullptr);
  // Position 1 is the top and 0 the bottom. 22 rows make 21 steps, so floor 3 stands at 1 - 3/21,
  // about 0.857.
  EXPECT_NEAR(Scroll()->scrollRect->verticalNormalizedPosition(), 1.0f - 3.0f / 21.0f, 1e-3f);

  // Thursday 04:31: refused with the alert; 05:30: the picker opens on the row's floor.
  auto* lobby = engine::FindObjectOfType<ObeliskLobbyCanvasBehaviour>();
  Vestrel::ObeliskLobbyMaidSelectBehaviour* picker = lobby->obeliskLobbyMaidSelectBehaviour.Get();
  ASSERT_NE(picker, nullptr);
  rows[3]->OpenSelectMaidCanvas();
  ASSERT_EQ(boxes.alerts.size(), 1u);
  EXPECT_EQ(boxes.alerts[0], "OBELISK_MORNING_INITIALIZATION_ALERT_BOX");
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  // Only the local time changes and the rows are not rebuilt, so the second tap passes only if the
  // window is checked at the moment of the tap.
  MyInfo::SetTimes(MyInfo::NowTime(), engine::DateTime(2026, 12, 31, 5, 30, 0));
  rows[3]->OpenSelectMaidCanvas();
  EXPECT_EQ(boxes.alerts.size(), 1u);
  EXPECT_TRUE(picker->gameObject()->activeSelf());
  // The picker must hold the very model of the tapped row, variant included, not just an equal
  // floor number.
  EXPECT_EQ(picker->obeliskFloorDataModel.Get(), rows[3]->obeliskFloor.Get());
}

TEST_F(ObeliskLobbyTest, AfterTheLastFloorEveryRowIsClearedAndTheListStaysPut) {
  // Floor 22 is one past the last row, so no row matches the player's floor and there is nothing
  // to scroll to.
  Apply(22, 0, engine::DateTime(2026, 12, 28, 12, 0, 0));
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("ObeliskLobby").ok());
  engine.StepFrames(4);
  std::vector<ObeliskFloorSlotBehaviour*> rows = Rows();
  ASSERT_EQ(rows.size(), 22u);
  for (ObeliskFloorSlotBehaviour* row : rows) {
    EXPECT_FALSE(row->challengeButton->gameObject()->activeSelf());
    // Seed 0: variant 0 everywhere.
    EXPECT_EQ(row->obeliskFloor->name(), "OF_" + std::to_string(row->floorNum) + "_0");
  }
  ASSERT_NE(Scroll(), nullptr);
  const float before = Scroll()->scrollRect->verticalNormalizedPosition();
  // A target outside the list is refused with false before the position is touched, which is why
  // the floats can be compared exactly.
  EXPECT_FALSE(Scroll()->MoveToTargetFloor(22));
  EXPECT_EQ(Scroll()->scrollRect->verticalNormalizedPosition(), before);
}

// For floor 2, seed 7 gives 7 x 3 = 21, digit sum 3, and 3 mod 2 = 1. The pick is "OF_2_1", which
// is not among the assets, so the floor is skipped rather than given another variant.
TEST_F(ObeliskLobbyTest, FloorsWithoutTheirAssetGetNoRow) {
  Apply(0, 7, engine::DateTime(2026, 12, 28, 12, 0, 0));
  // Floor 0 as it is; floor 1 none; floor 2 with variants 0 and 2 (seed 7 picks variant 1).
  std::vector<std::unique_ptr<ObeliskFloorDataModel>> floors;
  for (const char* name : {"OF_0_0", "OF_2_0", "OF_2_2"}) {
    floors.push_back(std::make_unique<ObeliskFloorDataModel>());
    floors.back()->SetName(name);
  }
  engine::GameObject* holder = engine::GameObject::Create("Lobby");
  // The holder stays inactive while the test fills in the lobby's fields by hand and calls
  // BuildRows itself. No separate row parent is set, so the rows are looked for directly under the
  // holder.
  holder->SetActive(false);
  auto* lobby = holder->AddComponent<ObeliskLobbyCanvasBehaviour>();
  lobby->obeliskFloorSlot = LoadedData::FindUIPrefab(ObeliskLobbyCanvasBehaviour::FLOOR_SLOT);
  ASSERT_TRUE(lobby->obeliskFloorSlot);
  // The lobby gets plain pointers while the vector keeps ownership, so the vector must outlive the
  // lobby's use of the models.
  for (const auto& floor : floors) lobby->totalObeliskFloorDataModels.emplace_back(floor.get());
  // The count is the number of assets found, not the highest variant number plus one: variants 0
  // and 2 count as 2.
  EXPECT_EQ(lobby->GetStageCountOfFloor(2), 2u);
  EXPECT_EQ(lobby->GetStageCountOfFloor(1), 0u);
  lobby->BuildRows();
  ASSERT_EQ(holder->transform()->childCount(), 1);
  EXPECT_EQ(holder->transform()->GetChild(0)->GetComponent<ObeliskFloorSlotBehaviour>()->floorNum,
            0u);
}

TEST_F(ObeliskLobbyTest, TheEntryButtonOpensOnceChapterOneIsCleared) {
  // This first Apply only makes the chapter records available, so the stage list comes from the
  // loaded data instead of being written out here.
  Apply(0, 0, engine::DateTime(2026, 12, 28, 12, 0, 0));
  std::vector<std::string> stages;
  for (const auto& record : MyInfo::StageClearManager->chapters)
    if (record.ChapterName == "Chapter1") stages = record.Stages;
  // With fewer than two stages, the all-but-last case would be the same as the empty one, and
  // taking end() - 1 of an empty list would be invalid.
  ASSERT_GE(stages.size(), 2u);
  const std::vector<std::string> allButLast(stages.begin(), stages.end() - 1);
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false}, {allButLast, false}, {stages, true}};
  for (const auto& [cleared, open] : cases) {
    Apply(0, 0, engine::DateTime(2026, 12, 28, 12, 0, 0), cleared);
    engine::GameObject* object = engine::GameObject::Create("ObeliskButton");
    // Both components are added while the object is inactive, so the Button is already in place
    // when activation lets the behaviour set its state.
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<Vestrel::ObeliskButtonBehaviour>();
    object->SetActive(true);
    EXPECT_EQ(button->interactable(), open) << cleared.size() << " of " << stages.size();
    engine::Destroy(object);
  }
}

}  // namespace
}  // namespace lobbytest
