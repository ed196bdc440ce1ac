// The room scene over the sample content: entering a room, the ghost's rules, the free spot, the
// record limit, moves and mirrors with their replies, surface replacement and use rewards, against
// a loopback server that scripts the replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyWallet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mansion/FurniturePages.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionShop.h"
#include "mansion/RoomManager.h"
#include "tests/mansion/MansionFixture.h"

namespace mansiontest {
namespace {

using Vestrel::FurniturePlaceBehaviour;
using Vestrel::FurniturePlacePageUIBehaviour;
using Vestrel::OccupyingPosition;
using Vestrel::StructuralSurfaceBehaviour;
using Cells = std::vector<std::pair<int, int>>;

// With a record of this key the surfaces panel holds "CARPETFLOOR(Clone)" as child 0; without one
// it holds "BASIC_FLOOR(Clone)".
constexpr const char* FLOOR = "FURNITURE_CARPETFLOOR_FLOORING";
// The wall counterpart, shown as "WALLPAPER(Clone)" at child 1 in place of "BASIC_WALL(Clone)".
constexpr const char* WALLPAPER = "FURNITURE_WALLPAPER";

// Tests open a room from a snapshot, script the server's replies, drive the room manager,
// placement mode, shop or pieces directly, and let the traffic settle. They then compare four
// things that must agree: the room's records, the spawned pieces, the occupancy map and the
// loading overlay's count. Owned pieces are indexed in list order, placed ones first and then the
// unplaced, so index 2 after two placed pieces is the first unplaced one.
class MansionRoomTest : public MansionTest {
 protected:
  engine::testing::LoopbackHttpServer server;

  // Needed before a test expects traffic. A failed call also asks the maintenance check, and the
  // answer "false" lets the ordinary error handling go on.
  void Serve() {
    PointAt(server.Url());
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    server.Route("POST", "/api/Quest/Done", {.body = ""});  // the mansion's quest reports
  }
  FurniturePlaceBehaviour* PlaceMode() {
    return engine::GameObject::Find("PlaceMode")->GetComponent<FurniturePlaceBehaviour>();
  }
  // The shown page of the placement panel (placement mode on).
  FurniturePlacePageUIBehaviour* Page() {
    // The page is looked up only after a frame has passed with the mode enabled. The result is
    // null if no page is found.
    PlaceMode()->SetEnabled(true);
    engine.Step();
    return engine::FindObjectOfType<FurniturePlacePageUIBehaviour>();
  }
  // Relies on the panel's order: the floor is child 0 and the wall is child 1.
  engine::GameObject* FirstSurface() {
    return Manager()->structuralSurfacesPanel->transform()->GetChild(0)->gameObject();
  }
  // The requests to the mansion endpoints (the maintenance checks of failures aside).
  size_t MansionRequests() const {
    size_t count = 0;
    // Searching backwards from position 0 can match only at the start of the target, so this is a
    // prefix test.
    for (const auto& request : server.Requests())
      if (request.target.rfind("/api/Mansion/", 0) == 0) ++count;
    return count;
  }
  // A plain grid of cells (0, 0) .. (size - 1, size - 1) in place of the room's floor.
  engine::Tilemap* Grid(int size) {
    // The sprite is borrowed from the tilemap in use, which must have a tile at (0, 0). A second
    // call reads it from the first test grid, where that cell is painted too.
    engine::Sprite* tile = Manager()->Tilemap()->GetTile({0, 0, 0});
    auto* map = engine::GameObject::Create("TestGrid")->AddComponent<engine::Tilemap>();
    map->SetLayout(engine::Tilemap::Layout::Isometric);
    map->SetCellSize({2, 1, 0});
    for (int x = 0; x < size; ++x)
      for (int y = 0; y < size; ++y) map->SetTile({x, y, 0}, tile);
    // Only the tilemap reference is swapped. The occupancy map keeps the cells of the pieces
    // already placed, so they still block the new grid.
    Manager()->tilemap = engine::Ref<engine::Tilemap>(map);
    return map;
  }
};

TEST_F(MansionRoomTest, EnteringARoomBuildsItsSurfacesPiecesAndOccupancy) {
  // The records are numbered in list order: floor 1000, sofa 1001, second floor 1002, bed 1003.
  // The checks below use these ids.
  OpenMansion(
      Mansion({{{FLOOR}, {"FURNITURE_SOFA", 1, 2, true}, {FLOOR}, {"FURNITURE_BED", 2, -2}}}));
  RoomManager* room = Manager();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->room(), nullptr);
  EXPECT_TRUE(RoomManager::surfaceInstantiated());
  // The later floor record wins; without a wallpaper record the default wall stands.
  engine::GameObject* floor = FirstSurface();
  EXPECT_EQ(floor->name(), "CARPETFLOOR(Clone)");
  ASSERT_TRUE(floor->GetComponent<StructuralSurfaceBehaviour>()->roomFurniture);
  EXPECT_EQ(floor->GetComponent<StructuralSurfaceBehaviour>()->roomFurniture->id, 1002);
  EXPECT_EQ(room->structuralSurfacesPanel->transform()->GetChild(1)->gameObject()->name(),
            "BASIC_WALL(Clone)");
  ASSERT_NE(room->Tilemap(), nullptr);
  EXPECT_EQ(room->Tilemap()->cellBounds().min(), (engine::Vector3Int{-4, -4, 0}));
  // The maximum is exclusive, so the floor runs from -4 to 4 on both axes, 9 x 9 cells.
  EXPECT_EQ(room->Tilemap()->cellBounds().max(), (engine::Vector3Int{5, 5, 1}));
  // Surfaces are no pieces: two pieces, each at its anchor raised by half a cell.
  ASSERT_EQ(room->roomFurnitureBehaviours.size(), 2u);
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  ASSERT_NE(sofa, nullptr);
  engine::Vector3 expected = room->Tilemap()->CellToWorld({1, 2, 0});
  expected.y += 0.5f;
  EXPECT_EQ(sofa->transform()->position(), expected);
  EXPECT_EQ(sofa->transform()->localScale().x, -1);
  // An unmirrored sofa covers its anchor and the next cell in x. Mirroring swaps the axes, so from
  // (1, 2) it takes (1, 3) instead of (2, 2). The bed is 2 x 2 and grows from its anchor towards
  // higher x and y.
  EXPECT_EQ(CellsOf(1001), (Cells{{1, 2}, {1, 3}}));
  EXPECT_EQ(CellsOf(1003), (Cells{{2, -2}, {2, -1}, {3, -2}, {3, -1}}));
  // A surface record occupies nothing; otherwise the floor would block the cells that pieces stand
  // on.
  EXPECT_TRUE(CellsOf(1000).empty());
  EXPECT_EQ(room->furniturePieceTransforms.size(), 2u);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MansionRoomTest, AMissingPieceOrDefinitionIsLeftOutAndTheRoomStillBuilds) {
  Total snapshot = Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_UNKNOWN", 2, 2}}});
  // This record points to piece 9999, which the player does not own, while the unknown key above
  // is owned but has no definition. The two cases report different error codes, and the boxes come
  // in record order.
  snapshot.rooms[0].roomFurnitures.push_back(RoomFurniture{77, 100, 9999, 1, 1, false});
  OpenMansion(snapshot);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].errorCode, "FURNITURE_UNKNOWN");
  EXPECT_EQ(boxes.boxes[1].errorCode, "Null furniture");
  EXPECT_EQ(boxes.boxes[1].message, RoomManager::MISSING_FURNITURE_MESSAGE);
  EXPECT_EQ(Manager()->roomFurnitureBehaviours.size(), 1u);
  EXPECT_EQ(FirstSurface()->name(), "BASIC_FLOOR(Clone)");
}

TEST_F(MansionRoomTest, TheGhostsRules) {
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_BED", -3, -3}}}));
  RoomManager* room = Manager();
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  // The dragged piece's own cells must be left out, or a sofa lifted and held over its old place
  // would count as overlapping itself.
  std::vector<OccupyingPosition> others;  // the other pieces' cells: the bed's
  for (const OccupyingPosition& e : room->roomFurnitureOccupyingPositions)
    if (e.first != sofa->roomFurniture().id) others.push_back(e);
  // A row gives the ghost's anchor and footprint, then the expected verdict: whether the ghost
  // follows to that cell, whether it is green there, and which way a wall piece faces.
  struct Case {
    const char* what;
    engine::Vector3Int cell;
    std::vector<engine::Vector3Int> cells;
    bool wall, overUi, moves, green;
    float wallScale;
  };
  // An overlap still moves the ghost but turns it red: the bed covers -3 to -2 on both axes, so a
  // sofa at (-2, -3) shares one cell with it. Leaving the floor stops the ghost: at (4, 0) the
  // second cell is x = 5, past the last column. A wall piece is green in column 4 with scale 1 or
  // in row 4 with scale -1. At the corner (4, 4) both hold and the row decides, giving -1.
  const std::vector<Case> cases = {
      {"own cells", {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}}, false, false, true, true, 0},
      {"free tiles", {1, 1, 0}, {{1, 1, 0}, {2, 1, 0}}, false, false, true, true, 0},
      {"overlap", {-2, -3, 0}, {{-2, -3, 0}, {-1, -3, 0}}, false, false, true, false, 0},
      {"off the floor", {4, 0, 0}, {{4, 0, 0}, {5, 0, 0}}, false, false, false, false, 0},
      {"anchor untiled", {5, 0, 0}, {{5, 0, 0}}, false, false, false, false, 0},
      {"over the interface", {1, 1, 0}, {{1, 1, 0}, {2, 1, 0}}, false, true, false, false, 0},
      {"wall: last column", {4, 1, 0}, {{4, 1, 0}}, true, false, true, true, 1},
      {"wall: last row", {-1, 4, 0}, {{-1, 4, 0}}, true, false, true, true, -1},
      {"wall: corner", {4, 4, 0}, {{4, 4, 0}}, true, false, true, true, -1},
      {"wall: mid-floor", {1, 1, 0}, {{1, 1, 0}}, true, false, true, false, -1},
      {"wall: over a piece", {4, 0, 0}, {{4, 0, 0}}, true, false, true, true, 1},
  };
  for (const Case& c : cases) {
    const auto verdict =
        FurniturePlaceBehaviour::EvaluateCell(*room, c.cell, c.cells, c.wall, c.overUi, others);
    EXPECT_EQ(verdict.moves, c.moves) << c.what;
    EXPECT_EQ(verdict.green, c.green) << c.what;
    EXPECT_EQ(verdict.wallScaleX, c.moves ? c.wallScale : 0) << c.what;
  }
  // A maid on a footprint cell.
  engine::GameObject* maid = engine::GameObject::Create("Maid");
  // The test for maids is handed this parent object, so the maid has to hang below it to be found.
  maid->transform()->SetParent(engine::GameObject::Find("Maids")->transform());
  maid->transform()->SetPosition(room->AnchorWorldPosition({2, 1, 0}));
  const engine::GameObject* maids = engine::GameObject::Find("Maids");
  // The maid stands on (2, 1), which is the second cell of the first footprint and lies outside
  // the second one.
  EXPECT_TRUE(FurniturePlaceBehaviour::MaidOnCells(*room, maids, {{1, 1, 0}, {2, 1, 0}}));
  EXPECT_FALSE(FurniturePlaceBehaviour::MaidOnCells(*room, maids, {{1, 2, 0}, {2, 2, 0}}));
}

TEST_F(MansionRoomTest, TheFreeSpotIsSearchedFromTheFarCorner) {
  // The floor's record takes no cell of the grid.
  OpenMansion(Mansion({{{FLOOR}}}, {"FURNITURE_BED", "FURNITURE_FLOWERPOT"}));
  FurniturePlacePageUIBehaviour* page = Page();
  ASSERT_NE(page, nullptr);
  // Piece 0 is the placed floor, so the unplaced bed and flowerpot follow at 1 and 2. They are
  // copied, not referenced.
  const Furniture bed = MyInfo::MyMansion->furniturePieces[1];
  const Furniture pot = MyInfo::MyMansion->furniturePieces[2];
  Grid(6);
  auto spot = page->GetEmptyPosition(bed);
  ASSERT_TRUE(spot);
  // The grid ends at 5 and the bed needs two cells each way, so (4, 4), covering 4 to 5 on both
  // axes, is the highest anchor that fits.
  EXPECT_EQ(*spot, std::make_pair(4, 4));
  // One painted cell, a maid on it: no spot.
  Grid(1);
  // Checked before the maid arrives, so the refusal below can only come from her and not from the
  // size of the grid.
  ASSERT_TRUE(page->GetEmptyPosition(pot));
  engine::GameObject* maid = engine::GameObject::Create("Maid");
  maid->transform()->SetParent(engine::GameObject::Find("Maids")->transform());
  maid->transform()->SetPosition(Manager()->AnchorWorldPosition({0, 0, 0}));
  EXPECT_FALSE(page->GetEmptyPosition(pot));
  page->PlaceFurniture(pot);
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"MANSION_NO_EMPTY_SPACE_ALERT_BOX"});
  // The parameters stay unset, which shows that the refusal came before a placing call was
  // prepared.
  EXPECT_FALSE(page->placeFurnitureParams);
}

TEST_F(MansionRoomTest, TheRecordLimitIsTestedAfterTheSearch) {
  std::vector<Placed> fifty;
  // The first 36 pots fill the cells (0, 0) to (5, 5) and the last 14 repeat cells from (0, 0) on:
  // i = 49 gives (1, 2). The room accepts such doubled records from a snapshot. On the 9 x 9 floor
  // the negative cells stay free.
  for (int i = 0; i < 50; ++i) fifty.push_back({"FURNITURE_FLOWERPOT", i % 6, (i / 6) % 6});
  OpenMansion(Mansion({fifty}, {"FURNITURE_FLOWERPOT", FLOOR}));
  FurniturePlacePageUIBehaviour* page = Page();
  // Indices 0 to 49 are the placed pots, so 50 is the spare pot and 51, used further down, the
  // spare floor.
  const Furniture pot = MyInfo::MyMansion->furniturePieces[50];
  page->PlaceFurniture(pot);  // the 9 x 9 floor has room: the limit speaks
  Grid(6);                    // every cell taken: no space comes first
  page->PlaceFurniture(pot);
  EXPECT_EQ(boxes.alerts, (std::vector<std::string>{"MANSION_MAX_ROOMFURNITURE_REACHED_ALERT_BOX",
                                                    "MANSION_NO_EMPTY_SPACE_ALERT_BOX"}));
  // A floor still goes in: the limit does not apply to surfaces.
  Serve();
  server.Route("POST", "/api/Mansion/PlaceFurniture", {.body = R"({"roomFurnitureId":555})"});
  page->PlaceFurniture(MyInfo::MyMansion->furniturePieces[51]);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Manager()->room()->roomFurnitures.size(), 51u);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

TEST_F(MansionRoomTest, AMovesReplyRewritesThePieceItWasSentFor) {
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_BED", -3, -3}}}));
  Serve();
  // The delay keeps the call in flight while the selection changes below.
  server.Route("POST", "/api/Mansion/MoveFurniture", {.body = "", .delaySeconds = 0.2});
  FurniturePlaceBehaviour* mode = PlaceMode();
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  RoomFurnitureBehaviour* bed = Piece("FURNITURE_BED");
  mode->currentMovingFurniture = engine::Ref<engine::GameObject>(sofa->gameObject());
  // Setting the position by hand plays the part of the drag: the move takes its target cell from
  // where the object stands.
  sofa->transform()->SetPosition(Manager()->AnchorWorldPosition({2, 2, 0}));
  mode->MoveFurniture(sofa->gameObject());
  // Another piece is selected before the reply lands.
  mode->currentMovingFurniture = engine::Ref<engine::GameObject>(bed->gameObject());
  // The reply must be applied to the piece that was sent, not to whatever is selected when it
  // arrives. If the selection were used, the bed would be rewritten to (2, 2) and the sofa would
  // keep its old cells.
  ASSERT_TRUE(Settle());
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_NE(server.LastRequest().body.find("\"x\":2"), std::string::npos);
  EXPECT_EQ(sofa->roomFurniture().x, 2);
  // The piece's own record and the one looked up through the manager are both checked, because
  // drawing and later placement tests would disagree if only one were updated.
  EXPECT_EQ(Manager()->GetRoomFurniture(sofa->roomFurniture().id)->y, 2);
  EXPECT_EQ(CellsOf(sofa->roomFurniture().id), (Cells{{2, 2}, {3, 2}}));
  EXPECT_EQ(bed->roomFurniture().x, -3);
  EXPECT_EQ(CellsOf(bed->roomFurniture().id).size(), 4u);
  // Dropped back on its own cell: nothing is sent.
  mode->MoveFurniture(sofa->gameObject());
  engine.StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(MansionRoomTest, AFailedMoveOrMirrorPutsThePieceBackAndLeavesTheOverlayAlone) {
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}}}));
  Serve();
  // The route answers both calls of this test, since a mirror is sent to the move endpoint as
  // well.
  server.Route("POST", "/api/Mansion/MoveFurniture", {.status = 400, .body = ""});
  FurniturePlaceBehaviour* mode = PlaceMode();
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  const engine::Vector3 home = sofa->transform()->position();
  // Raises the overlay's count to 1 before the calls start. A failure path that hid the overlay
  // without having shown it would bring the count to 0 and uncover the screen during somebody
  // else's call.
  Vestrel::LoadingCanvasBehaviour::ShowCanvas();  // another call's overlay
  mode->currentMovingFurniture = engine::Ref<engine::GameObject>(sofa->gameObject());
  sofa->transform()->SetPosition(Manager()->AnchorWorldPosition({2, 2, 0}));
  mode->MoveFurniture(sofa->gameObject());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(sofa->transform()->position(), home);
  // The sofa is back at (0, 0) by now, and its mirrored cells (0, 0) and (0, 1) are free, so this
  // request is really sent and its failure is the server's.
  mode->FlipButtonClicked();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MansionRequests(), 2u);
  EXPECT_EQ(sofa->transform()->localScale().x, 1);
  EXPECT_EQ(sofa->roomFurniture().flipped, false);
  // A refused call has to leave the occupancy map as it was, or the sofa would block cells it does
  // not stand on.
  EXPECT_EQ(CellsOf(sofa->roomFurniture().id), (Cells{{0, 0}, {1, 0}}));
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 1);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  for (const auto& box : boxes.boxes) EXPECT_EQ(box.message, "MOVE_FURNITURE_ERROR_ALERT_BOX");
  // The count is static, so the test takes back its own raise.
  Vestrel::LoadingCanvasBehaviour::HideCanvas();
}

TEST_F(MansionRoomTest, AMirrorIsTestedLikeADropOnTheMirroredCells) {
  // The sofa covers (3, 0) and (4, 0). Mirrored it would need (3, 0) and (3, 1).
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 3, 0}, {"FURNITURE_FLOWERPOT", 3, 1}}}));
  Serve();
  server.Route("POST", "/api/Mansion/MoveFurniture", {.body = ""});
  FurniturePlaceBehaviour* mode = PlaceMode();
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  mode->currentMovingFurniture = engine::Ref<engine::GameObject>(sofa->gameObject());
  mode->FlipButtonClicked();  // mirrored it would cover (3, 1), the pot's cell
  // A few frames give a wrongly sent request time to reach the server before the count is read.
  engine.StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(sofa->transform()->localScale().x, 1);
  // At (4, -2) mirrored it covers (4, -2) and (4, -1): free.
  sofa->transform()->SetPosition(Manager()->AnchorWorldPosition({4, -2, 0}));
  mode->FlipButtonClicked();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_TRUE(sofa->roomFurniture().flipped);
  EXPECT_EQ(CellsOf(sofa->roomFurniture().id), (Cells{{4, -2}, {4, -1}}));
  // Mirrored at the last column its unmirrored cells would leave the floor.
  mode->FlipButtonClicked();
  engine.StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(sofa->transform()->localScale().x, -1);
}

TEST_F(MansionRoomTest, ReplacingAFloorKeepsTheGridUntilTheNewOneIsIn) {
  OpenMansion(Mansion({{{FLOOR}, {"FURNITURE_SOFA", 0, 0}}}, {FLOOR, WALLPAPER}));
  Serve();
  server.Route("POST", "/api/Mansion/UnplaceFurniture", {.body = ""});
  // The delay holds open the moment between the two calls, when the old floor is already unplaced
  // and the new one is not yet confirmed.
  server.Route("POST", "/api/Mansion/PlaceFurniture",
               {.body = R"({"roomFurnitureId":555})", .delaySeconds = 0.2});
  RoomManager* room = Manager();
  // Ids run 1000 for the old floor, 1001 for the sofa, 1002 for this new floor and 1003 for the
  // wallpaper.
  const Furniture newFloor = MyInfo::MyMansion->furniturePieces[2];
  room->OnStructuralSurfacePlacedByPlayer(newFloor);
  // The second request shows that the first reply has been handled, while its own reply is still
  // held back.
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 2; }));
  // The old floor's record is gone, its object hidden, and the grid still answers.
  EXPECT_EQ(room->room()->roomFurnitures.size(), 1u);
  ASSERT_NE(room->Tilemap(), nullptr);
  // Cell lookups go through the tilemap of the floor. If it went away with the old record,
  // position tests would have no grid to ask during the wait.
  EXPECT_TRUE(room->InsideRoom(room->AnchorWorldPosition({0, 0, 0})));
  ASSERT_TRUE(Settle());
  const auto requests = server.Requests();
  // The order matters: the old piece 1000 is taken out first, and only then is the new one placed.
  EXPECT_NE(requests[0].body.find("\"furnitureId\":1000"), std::string::npos);
  EXPECT_NE(requests[1].body.find("\"furnitureId\":" + std::to_string(newFloor.id)),
            std::string::npos);
  ASSERT_EQ(room->room()->roomFurnitures.size(), 2u);
  // The record id comes from the server's reply and is not made up on the client.
  EXPECT_EQ(room->room()->roomFurnitures.back().id, 555);
  engine.StepFrames(2);
  engine::GameObject* floor = FirstSurface();
  EXPECT_EQ(floor->name(), "CARPETFLOOR(Clone)");
  EXPECT_EQ(floor->GetComponent<StructuralSurfaceBehaviour>()->roomFurniture->id, 555);
  // The manager's grid must now be the new floor's own tilemap, since the old one served only as a
  // bridge.
  EXPECT_EQ(room->Tilemap(), floor->GetComponent<engine::Tilemap>());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  // A wallpaper over the default wall: only the placing call.
  room->OnStructuralSurfacePlacedByPlayer(MyInfo::MyMansion->furniturePieces[3]);
  ASSERT_TRUE(Settle());
  // The default wall has no record to unplace, so the two earlier requests grow by one and not by
  // two.
  EXPECT_EQ(server.RequestCount(), 3u);
  EXPECT_EQ(server.LastRequest().target, "/api/Mansion/PlaceFurniture");
  engine.StepFrames(2);
  // Still two children: the wallpaper takes the default wall's place and is not added beside it.
  EXPECT_EQ(room->structuralSurfacesPanel->transform()->childCount(), 2);
  EXPECT_EQ(room->structuralSurfacesPanel->transform()->GetChild(1)->gameObject()->name(),
            "WALLPAPER(Clone)");
}

TEST_F(MansionRoomTest, AFailedPlacingReentersTheRoomWithTheDefaultFloor) {
  OpenMansion(Mansion({{{FLOOR}, {"FURNITURE_SOFA", 0, 0}}}, {FLOOR}));
  Serve();
  server.Route("POST", "/api/Mansion/UnplaceFurniture", {.body = ""});
  server.Route("POST", "/api/Mansion/PlaceFurniture", {.status = 400, .body = ""});
  RoomManager* room = Manager();
  // The unplacing succeeds and only the placing fails, so the old floor is gone on the server and
  // cannot simply be shown again.
  room->OnStructuralSurfacePlacedByPlayer(MyInfo::MyMansion->furniturePieces[2]);
  ASSERT_TRUE(Settle());
  engine.StepFrames(2);
  EXPECT_EQ(FirstSurface()->name(), "BASIC_FLOOR(Clone)");
  ASSERT_NE(room->Tilemap(), nullptr);
  // The sofa's record is the only one left. The piece count below must also be 1: entering the
  // room again has to clear the old pieces, or the sofa would stand there twice.
  EXPECT_EQ(room->room()->roomFurnitures.size(), 1u);
  EXPECT_EQ(room->roomFurnitureBehaviours.size(), 1u);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes.back().message, "PLACE_FURNITURE_ERROR_ALERT_BOX");
}

TEST_F(MansionRoomTest, TheBubbleCreditsTheRewardAndTheWaitingStartsAgain) {
  Total snapshot = Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_BED", -3, -3}}});
  // Piece 1 is the bed. A use time equal to the server's present time means that the whole waiting
  // time still lies ahead, so it gets no bubble.
  snapshot.furnitures[1].useTime = snapshot.nowServerTime;  // the bed was just used
  OpenMansion(snapshot);
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  RoomFurnitureBehaviour* bed = Piece("FURNITURE_BED");
  ASSERT_TRUE(sofa->useFurnitureBubbleBehaviour);  // never used: at once
  EXPECT_FALSE(bed->useFurnitureBubbleBehaviour);
  Serve();
  server.Route(
      "POST", "/api/Mansion/UseFurniture",
      {.body = R"({"Category":"Silver","Type":"MONEYITEM_SILVER","Count":100,"rewardId":0})"});
  // Copied before the claim, so that the reward can be checked as a difference.
  const int32_t silver = MyInfo::Wallet->Silver;
  sofa->OnUseButtonClicked();
  // The first call is still unanswered here. If the second tap were sent too, the reward of 100
  // could be credited twice.
  sofa->OnUseButtonClicked();  // a double tap sends once
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 100);
  EXPECT_FALSE(sofa->useFurnitureBubbleBehaviour);
  // The use time is now set, and this is what starts the next wait.
  EXPECT_TRUE(MyInfo::MyMansion->GetFurniturePiece(sofa->roomFurniture().furnitureId)->useTime);
  EXPECT_TRUE(engine::GameObject::Find("Canvas/UseFurnitureRewardPopup")->activeSelf());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  // A category outside the mail's set: the error box, and the bubble still goes.
  MyInfo::MyMansion->GetFurniturePiece(bed->roomFurniture().furnitureId)->useTime.reset();
  bed->MakeUseBubble();
  server.Route(
      "POST", "/api/Mansion/UseFurniture",
      {.body = R"({"Category":"Skin","Type":"SKIN_ROVEZOD_SUMMER","Count":1,"rewardId":3})"});
  bed->OnUseButtonClicked();
  ASSERT_TRUE(Settle());
  // One box in total, which also shows that the silver claim before raised none.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Reward category doesn't exist");
  EXPECT_FALSE(bed->useFurnitureBubbleBehaviour);
  // A reward that could not be recognised leaves the wallet as it was after the first claim.
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 100);
}

}  // namespace
}  // namespace mansiontest

namespace mansiontest {
namespace {

TEST_F(MansionRoomTest, TheShopSellsUpTo999PiecesAndPlacingTwiceSendsOnce) {
  // One piece below the limit of 999, so the first purchase fits exactly and the second does not.
  std::vector<std::string> many(998, "FURNITURE_FLOWERPOT");
  OpenMansion(Mansion({{}}, many));
  Serve();
  server.Route("POST", "/api/Mansion/PurchaseFurniture",
               {.body = R"({"id":5000,"userId":7,"type":"FURNITURE_FLOWERPOT","useTime":null})"});
  server.Route("POST", "/api/Mansion/PlaceFurniture",
               {.body = R"({"roomFurnitureId":777})", .delaySeconds = 0.1});
  auto* shop = engine::FindObjectOfType<Vestrel::MansionShopBehaviour>();
  // The shop may not be open yet. In that case the click on its button brings it up, and it is
  // looked up again a frame later.
  if (!shop) {
    engine::GameObject::Find("Canvas/ShopButton")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Invoke();
    engine.Step();
    shop = engine::FindObjectOfType<Vestrel::MansionShopBehaviour>();
  }
  ASSERT_NE(shop, nullptr);
  Vestrel::ShopFurnitureDetailsPopupBehaviour* details = shop->furnitureDetailsPopupBehaviour.Get();
  details->gameObject()->SetActive(true);
  // The qualified name calls the base class's Set, not one that the shop's popup declares itself.
  details->Vestrel::FurnitureDetailsPopupBehaviour::Set(
      RoomManager::GetFurnitureDataModel("FURNITURE_FLOWERPOT"));
  details->Buy();  // 998 owned: sent
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MyInfo::MyMansion->furniturePieces.size(), 999u);
  EXPECT_EQ(shop->maxFurnitureCountText->text(), "999/999");
  details->gameObject()->SetActive(true);
  details->Buy();  // 999 owned: refused before any request
  engine.StepFrames(3);
  EXPECT_EQ(MansionRequests(), 1u);
  EXPECT_EQ(boxes.alerts.back(), "MANSION_MAX_FURNITURE_REACHED_ALERT_BOX");
  // Two taps on a slot while the placing call is in flight place the piece once.
  FurniturePlacePageUIBehaviour* page = Page();
  // The piece is copied, so it stays valid while the calls below change the player's data.
  const Furniture pot = MyInfo::MyMansion->furniturePieces.back();
  page->PlaceFurniture(pot);
  // The reply is delayed by 0.1 seconds, so this call comes while the first is pending and must be
  // dropped. One purchase and one placing make the two requests counted below.
  page->PlaceFurniture(pot);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MansionRequests(), 2u);
  EXPECT_EQ(Manager()->room()->roomFurnitures.size(), 1u);
  // The dropped call must not leave the overlay raised.
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

TEST_F(MansionRoomTest, ASurfaceTypeOfOnePartShowsTheDefaultSurface) {
  Total snapshot = Mansion({{{"FURNITURE_SOFA", 0, 0}}});
  // The key has no underscore and so no further part that could name a surface object. Its ids 50
  // and 51 lie apart from the numbering that starts at 1000.
  snapshot.furnitures.push_back(Furniture{50, 7, "FLOORING", std::nullopt});
  snapshot.rooms[0].roomFurnitures.push_back(RoomFurniture{51, 100, 50, 0, 0, false});
  OpenMansion(snapshot);
  EXPECT_EQ(FirstSurface()->name(), "BASIC_FLOOR(Clone)");
  ASSERT_NE(Manager()->Tilemap(), nullptr);
  // Only the sofa: the record is still taken as a surface and does not turn into a piece.
  EXPECT_EQ(Manager()->roomFurnitureBehaviours.size(), 1u);
}

}  // namespace
}  // namespace mansiontest

namespace mansiontest {
namespace {

TEST_F(MansionRoomTest, TheDeveloperToolEmptiesTheRoomsRecordByRecord) {
  Serve();
  // Record ids run across the rooms: sofa 1000 and bed 1001 in the first, flowerpot 1002 and piano
  // 1003 in the second.
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_BED", -3, -3}},
                       {{"FURNITURE_FLOWERPOT", 1, 1}, {"FURNITURE_PIANO", 2, 2}}}));
  int calls = 0;
  server.Route("POST", "/api/Mansion/UnplaceFurniture",
               [&calls](const engine::testing::RecordedRequest&) {
                 // The third call fails: the fourth record stays placed.
                 return ++calls == 3 ? engine::testing::ScriptedReply{.status = 400, .body = ""}
                                     : engine::testing::ScriptedReply{.body = ""};
               });
  auto* tool = engine::GameObject::Create("Tool")->AddComponent<Vestrel::UnplaceAllMyFurniture>();
  // A frame passes first, so that anything the tool did on being added would show in the count.
  engine.Step();
  EXPECT_EQ(MansionRequests(), 0u);  // nothing before the explicit action
  tool->Run();
  ASSERT_TRUE(StepUntil([&] { return !tool->running(); }));
  ASSERT_TRUE(Settle());
  // Two successes and the failure. The tool stops at the failed record, so the piano is never
  // asked for.
  EXPECT_EQ(MansionRequests(), 3u);
  EXPECT_TRUE(MyInfo::MyMansion->rooms[0].roomFurnitures.empty());
  // The first room is the one on screen, so its spawned pieces have to go along with the records.
  EXPECT_TRUE(Manager()->roomFurnitureBehaviours.empty());
  ASSERT_EQ(MyInfo::MyMansion->rooms[1].roomFurnitures.size(), 2u);  // the failed one and the next
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "UNPLACE_FURNITURE_ERROR_ALERT_BOX");
}

}  // namespace
}  // namespace mansiontest
