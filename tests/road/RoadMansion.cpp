// The road's seventh step: a dispatch sent and collected; the mansion.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/Localizer.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DispatchTimerView.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomMaidDragger.h"
#include "mansion/RoomManager.h"
#include "tests/road/Faults.h"
#include "tests/road/RoadSteps.h"

namespace road {

// The steps' shared helpers (RoadSteps.cpp).
void ReadThrough(Road& road, const std::string& canvas, const std::string& shot);
std::vector<engine::GameObject*> Children(const std::string& path);
void PickSquad(Road& road, const std::string& list, size_t count);
int64_t Holdings(const json& account);
int64_t ItemCount(const json& account, const std::string& type);
int64_t ParseInt(const std::string& text);

namespace {

const std::string MISSION = "DispatchCanvas/MissionList/Viewport/Content/Garden 1";
const std::string PICKER = "DispatchCanvas/DispatchMaidSelect/Panel/Window";
const std::string POPUP = "DispatchCanvas/ConfirmPopupParent/Popup/Box";

// The server's count of what a reward pays: a currency of the wallet, else the item stack.
int64_t Held(const json& account, const std::string& type) {
  if (type == "MONEYITEM_SILVER") return account["user"].value("silver", int64_t{0});
  if (type == "MONEYITEM_GARNET")
    return account["user"].value("freeGarnet", int64_t{0}) +
           account["user"].value("paidGarnet", int64_t{0});
  return ItemCount(account, type);
}

// The counts a rewards panel shows: each place (Reward0..) that shows a picture, with the number
// of its Count text (an empty count is one).
std::vector<int64_t> ShownCounts(const std::string& rewards) {
  std::vector<int64_t> counts;
  for (engine::GameObject* reward : Children(rewards)) {
    engine::GameObject* picture = reward->FindChild("Picture");
    auto* image =
        picture && picture->activeInHierarchy() ? picture->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->enabled() || !image->sprite()) continue;
    engine::GameObject* count = reward->FindChild("Count");
    auto* text =
        count && count->activeInHierarchy() ? count->GetComponent<engine::Text>() : nullptr;
    const int64_t shown = text && text->enabled() ? ParseInt(text->text()) : -1;
    counts.push_back(shown < 0 ? 1 : shown);
  }
  return counts;
}

// What the server paid between two snapshots, as the positive changes of every wallet currency,
// item stack and chip type, sorted.
std::vector<int64_t> Gains(const json& before, const json& after) {
  std::map<std::string, int64_t> change;
  for (const char* type : {"MONEYITEM_SILVER", "MONEYITEM_GARNET"})
    change[type] = Held(after, type) - Held(before, type);
  for (const json& item : after["items"]) {
    const std::string type = item.value("type", "");
    change[type] = Held(after, type) - Held(before, type);
  }
  for (const json& chip : after["chips"]) ++change[chip.value("type", "")];
  for (const json& chip : before["chips"]) --change[chip.value("type", "")];
  std::vector<int64_t> gains;
  for (const auto& [type, gain] : change)
    if (gain > 0) gains.push_back(gain);
  std::sort(gains.begin(), gains.end());
  return gains;
}

// The dispatch screen open (the lobby's button when the player is elsewhere).
bool OpenDispatch(Road& road) {
  if (road.scene() == "Dispatch") return road.Settle();
  return road.Click("LobbyCanvas/Menu/DispatchButton") && road.WaitScene("Dispatch");
}

// The object at the slash path `path` under `parent`, or null.
engine::GameObject* Under(engine::GameObject* parent, const std::string& path) {
  size_t from = 0;
  while (parent && from <= path.size()) {
    const size_t slash = path.find('/', from);
    parent = parent->FindChild(path.substr(from, slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return parent;
}

std::string TextUnder(engine::GameObject* parent, const std::string& path) {
  engine::GameObject* found = Under(parent, path);
  auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

const std::string SHOP = "Canvas/Shop/Board";
const std::string DETAILS = "Canvas/Shop/Details";

// The server's pieces (furniture records) and the room records of the room named `room`.
json ServerRoom(const json& account, const std::string& room) {
  for (const json& r : account["rooms"])
    if (r.value("name", "") == room) return r;
  return json::object();
}

const std::string PLACE = "Canvas/PlacePanel";
const std::string HALL = "Hall";

bool HasId(const json& list, int64_t id) {
  for (const json& entry : list)
    if (entry.value("id", int64_t{0}) == id) return true;
  return false;
}

// The server's room record of the piece `furnitureId`, or an empty object.
json ServerRecord(const json& account, int64_t furnitureId) {
  for (const json& room : account["rooms"])
    for (const json& record : room["roomFurnitures"])
      if (record.value("furnitureId", int64_t{0}) == furnitureId) return record;
  return json::object();
}

Vestrel::RoomManager* Room() { return engine::FindObjectOfType<Vestrel::RoomManager>(); }

// Whether a press at the screen point lands on the interface (which keeps it from the room).
bool OnInterface(engine::Vector2 screen) {
  engine::EventSystem* events = engine::EventSystem::current();
  std::vector<engine::RaycastResult> hits;
  if (events) events->RaycastAll(screen, hits);
  return !hits.empty();
}

engine::Vector2 OnScreen(engine::Vector3 world) {
  engine::Camera* camera = engine::Camera::main();
  engine::Vector3 p = camera ? camera->WorldToScreenPoint(world) : engine::Vector3{};
  return {p.x, p.y};
}

// The piece on screen that stands where `record` says (its cell's anchor, mirrored as it says).
engine::GameObject* PieceAt(const json& record) {
  Vestrel::RoomManager* room = Room();
  if (!room || record.empty()) return nullptr;
  const engine::Vector3 anchor = room->AnchorWorldPosition(
      {static_cast<int>(record.value("x", 0)), static_cast<int>(record.value("y", 0)), 0});
  for (engine::GameObject* piece : Children("Furniture")) {
    const engine::Vector3 at = piece->transform()->position();
    if (std::abs(at.x - anchor.x) < 0.01f && std::abs(at.y - anchor.y) < 0.01f) return piece;
  }
  return nullptr;
}

// The cells the room's maids stand on (a maid spawned with her pet is inside a group object that
// stays where it was made: her own position counts).
std::vector<engine::Vector3Int> MaidCells() {
  std::vector<engine::Vector3Int> cells;
  Vestrel::RoomManager* room = Room();
  if (!room) return cells;
  for (engine::GameObject* child : Children("Maids"))
    for (Vestrel::RoomMaidBehaviour* maid :
         child->GetComponentsInChildren<Vestrel::RoomMaidBehaviour>())
      cells.push_back(room->WorldToCell(maid->transform()->position()));
  return cells;
}

// Cells near `cell` that no other piece covers and no room maid stands on or next to.
std::vector<engine::Vector3Int> FreeCellsNear(engine::Vector3Int cell, int64_t recordId) {
  std::vector<engine::Vector3Int> out;
  Vestrel::RoomManager* room = Room();
  if (!room) return out;
  const std::vector<engine::Vector3Int> maids = MaidCells();
  // Nearest first: every cell within four of `cell`, by distance.
  std::vector<engine::Vector3Int> offsets;
  for (int d = 1; d <= 4; ++d)
    for (int dx = -d; dx <= d; ++dx)
      for (int dy = -d; dy <= d; ++dy)
        if (std::max(std::abs(dx), std::abs(dy)) == d) offsets.push_back({dx, dy, 0});
  for (engine::Vector3Int offset : offsets) {
    const engine::Vector3Int to{cell.x + offset.x, cell.y + offset.y, 0};
    bool free = room->Tilemap() && room->Tilemap()->HasTile(to);
    for (const auto& [id, taken] : room->roomFurnitureOccupyingPositions)
      free = free && !(id != recordId && taken.x == to.x && taken.y == to.y);
    for (engine::Vector3Int maid : maids)
      free = free && (std::abs(maid.x - to.x) > 1 || std::abs(maid.y - to.y) > 1);
    if (free) out.push_back(to);
  }
  return out;
}

// Waits (up to `realSeconds`) until no room maid stands within `distance` cells of `cell`.
bool MaidsAwayFrom(Road& road, engine::Vector3Int cell, int distance, double realSeconds = 30) {
  return road.WaitFor(
      [&] {
        for (engine::Vector3Int at : MaidCells())
          if (std::abs(at.x - cell.x) <= distance && std::abs(at.y - cell.y) <= distance)
            return false;
        return true;
      },
      realSeconds);
}

// A point of the piece that a press takes (the scene's own hit test finds the piece there, and
// no maid in front of it), sampled over its collider from the top down; none when every point is
// covered.
std::optional<engine::Vector3> PressPoint(engine::GameObject* piece) {
  auto* box = piece->GetComponent<engine::BoxCollider2D>();
  if (!box) return std::nullopt;
  const engine::Vector3 at = piece->transform()->position();
  const uint32_t pieces = engine::Layers::GetMask({Vestrel::RoomManager::FURNITURE_LAYER});
  const uint32_t maids = engine::Layers::GetMask({Vestrel::RoomMaidDragger::MAIDS_LAYER});
  for (int row = 4; row >= 0; --row)
    for (int column : {2, 1, 3, 0, 4}) {
      const float x = at.x + box->offset().x + box->size().x * (column / 5.0f + 0.1f - 0.5f);
      const float y = at.y + box->offset().y + box->size().y * (row / 5.0f + 0.1f - 0.5f);
      engine::Collider2D* hit = engine::Physics2D::OverlapPoint({x, y}, pieces);
      if (hit && hit->gameObject() == piece && !engine::Physics2D::OverlapPoint({x, y}, maids) &&
          !OnInterface(OnScreen({x, y, at.z})))
        return engine::Vector3{x, y, at.z};
    }
  return std::nullopt;
}

// A point of the maid's pick area that a press takes her by (the scene's own hit test finds her
// there, not a maid in front of her); none when she is covered.
std::optional<engine::Vector3> MaidPressPoint(engine::GameObject* maid) {
  engine::GameObject* pick = maid->FindChild("Pick");
  auto* box = pick ? pick->GetComponent<engine::BoxCollider2D>() : nullptr;
  auto* her = maid->GetComponent<Vestrel::RoomMaidBehaviour>();
  if (!box || !her) return std::nullopt;
  const engine::Vector3 at = pick->transform()->position();
  const uint32_t maids = engine::Layers::GetMask({Vestrel::RoomMaidDragger::MAIDS_LAYER});
  for (int row = 4; row >= 0; --row)
    for (int column : {2, 1, 3, 0, 4}) {
      const float x = at.x + box->offset().x + box->size().x * (column / 5.0f + 0.1f - 0.5f);
      const float y = at.y + box->offset().y + box->size().y * (row / 5.0f + 0.1f - 0.5f);
      engine::Collider2D* hit = engine::Physics2D::OverlapPoint({x, y}, maids);
      if (hit && Vestrel::RoomMaidDragger::MaidOf(hit) == her &&
          !OnInterface(OnScreen({x, y, at.z})))
        return engine::Vector3{x, y, at.z};
    }
  return std::nullopt;
}

// The reward bubble of a piece drawn over the maid's pick area, or null.
engine::GameObject* CoveringBubble(engine::GameObject* maid) {
  engine::GameObject* pick = maid->FindChild("Pick");
  auto* box = pick ? pick->GetComponent<engine::BoxCollider2D>() : nullptr;
  engine::EventSystem* events = engine::EventSystem::current();
  if (!box || !events) return nullptr;
  const engine::Vector3 at = pick->transform()->position();
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(OnScreen({at.x + box->offset().x, at.y + box->offset().y, at.z}), hits);
  for (const engine::RaycastResult& hit : hits)
    if (engine::GameObject* object = hit.gameObject.Get(); object && object->name() == "Bubble")
      return object;
  return nullptr;
}

// Presses on the piece where a press takes it and lets go where its anchor lands on `to`.
void DragPiece(Road& road, engine::GameObject* piece, engine::Vector3Int to) {
  Vestrel::RoomManager* room = Room();
  std::optional<engine::Vector3> press = PressPoint(piece);
  if (!room || !press) return;
  const engine::Vector2 grab = OnScreen(*press);
  const engine::Vector2 anchor = OnScreen(piece->transform()->position());
  const engine::Vector2 target = OnScreen(room->AnchorWorldPosition(to));
  road.Drag(grab, {grab.x + target.x - anchor.x, grab.y + target.y - anchor.y}, 20);
}

// How many requests the stand-in has answered on `path`.
size_t Requests(Road& road, const std::string& path) {
  size_t n = 0;
  for (const devserver::Served& served : road.server().service().Journal())
    n += served.path == path ? 1 : 0;
  return n;
}

// Placement mode on (its panel shown), from the mansion's button.
bool PlacementMode(Road& road) {
  if (Road::Find(PLACE)) return true;
  if (road.scene() != "Mansion" || !road.Click("Canvas/PlaceModeButton")) return false;
  return road.Settle() && Road::Find(PLACE) != nullptr;
}

void Mansion(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/MansionButton"));
  ASSERT_TRUE(road.WaitScene("Mansion"));
  road.Seconds(1);
  road.Shot("mansion");
  road.ExpectClean("mansion");

  // A piece bought in the shop: the price shown is what the server charges, the owned count
  // (shown "<owned>/999") what it holds.
  ASSERT_TRUE(road.Click("Canvas/ShopButton"));
  road.Settle();
  road.Shot("mansion-shop");
  road.ExpectClean("mansion shop");
  json account = road.ServerSnapshot();
  const size_t owned = account["furnitures"].size();
  EXPECT_EQ(Road::TextOf(SHOP + "/Count"), std::to_string(owned) + "/999");
  std::vector<engine::GameObject*> offers = Children(SHOP + "/Scroll/Viewport/Pages/FLOOR_DECO");
  ASSERT_GE(offers.size(), 3u);
  engine::GameObject* offer = offers[2];
  const int64_t price = ParseInt(TextUnder(offer, "Price/Amount"));
  ASSERT_TRUE(road.ClickObject(offer));
  road.Settle();
  road.Shot("mansion-shop-details");
  road.ExpectClean("mansion shop details");
  // After a failure the popup stays open; a re-sign-in opens the scene anew.
  auto openDetails = [&] {
    if (Road::Find(DETAILS + "/Buy")) return true;
    if (!Road::Find(SHOP) && !road.Click("Canvas/ShopButton")) return false;
    road.Settle();
    std::vector<engine::GameObject*> again = Children(SHOP + "/Scroll/Viewport/Pages/FLOOR_DECO");
    if (again.size() < 3 || !road.ClickObject(again[2])) return false;
    return road.Settle() && Road::Find(DETAILS + "/Buy") != nullptr;
  };
  ASSERT_TRUE(Send(road, DETAILS + "/Buy",
                   {"POST", "/api/Mansion/PurchaseFurniture", "BUY_FURNITURE_ERROR_ALERT_BOX"},
                   openDetails));
  road.Settle();
  road.Shot("mansion-bought");
  road.ExpectClean("mansion bought");
  const json bought = road.ServerSnapshot();
  EXPECT_EQ(bought["furnitures"].size(), owned + 1);
  EXPECT_EQ(bought["user"].value("silver", int64_t{0}),
            account["user"].value("silver", int64_t{0}) - price);
  for (const std::string& button : Road::OfferedButtons())
    if (button.find("AlertBox") != std::string::npos && button.find("Ok") != std::string::npos)
      ASSERT_TRUE(road.Click(button));
  road.Settle();
  EXPECT_EQ(Road::TextOf(SHOP + "/Count"), std::to_string(owned + 1) + "/999");
  int64_t pieceId = 0;
  for (const json& piece : bought["furnitures"])
    if (!HasId(account["furnitures"], piece.value("id", int64_t{0})))
      pieceId = piece.value("id", int64_t{0});
  ASSERT_NE(pieceId, 0) << "no new piece on the server";
  ASSERT_TRUE(road.Click(SHOP + "/Close"));
  road.Settle();

  // Placed from the box (placement mode, the piece's slot): it stands in the room where the
  // server's record says, unmirrored.
  ASSERT_TRUE(PlacementMode(road));
  road.Shot("mansion-arrange");
  road.ExpectClean("mansion arrange");
  const size_t records = ServerRoom(bought, HALL)["roomFurnitures"].size();
  EXPECT_EQ(Road::TextOf(PLACE + "/Count"), std::to_string(records) + "/50");
  auto slotShown = [&] {
    return PlacementMode(road) && !Children(PLACE + "/Scroll/Viewport/FLOOR_DECO").empty();
  };
  ASSERT_TRUE(slotShown());
  const std::string lastSlot = PLACE + "/Scroll/Viewport/FLOOR_DECO";
  ASSERT_TRUE(FailEach(
      road, [&] { return road.ClickObject(Children(lastSlot).back()); },
      {"POST", "/api/Mansion/PlaceFurniture", "PLACE_FURNITURE_ERROR_ALERT_BOX"}, slotShown));
  ASSERT_TRUE(road.ClickObject(Children(lastSlot).back()));
  road.Settle();
  road.Shot("mansion-placed");
  road.ExpectClean("mansion placed");
  json record = ServerRecord(road.ServerSnapshot(), pieceId);
  ASSERT_FALSE(record.empty()) << "the bought piece was not placed on the server";
  EXPECT_EQ(Road::TextOf(PLACE + "/Count"), std::to_string(records + 1) + "/50");
  EXPECT_FALSE(record.value("flipped", true));
  engine::GameObject* piece = PieceAt(record);
  ASSERT_NE(piece, nullptr) << "no piece on screen where the server placed it";
  EXPECT_GT(piece->transform()->localScale().x, 0) << "shown mirrored";

  // Moved: dragged to a free cell nearby; the server's record follows the piece on screen.
  const int64_t recordId = record.value("id", int64_t{0});
  const engine::Vector3Int from{static_cast<int>(record.value("x", 0)),
                                static_cast<int>(record.value("y", 0)), 0};
  // (A maid in front of the piece takes the press, one on the cell refuses the drop: the player
  // waits until they walk on, and tries another cell.)
  auto dragToAFreeCell = [&] {
    std::string tries;
    for (int attempt = 0; attempt < 6; ++attempt) {
      if (!PlacementMode(road)) return false;
      const json now = ServerRecord(road.ServerSnapshot(), pieceId);
      const engine::Vector3Int cell{static_cast<int>(now.value("x", 0)),
                                    static_cast<int>(now.value("y", 0)), 0};
      MaidsAwayFrom(road, cell, 0, 10);
      engine::GameObject* shown = PieceAt(now);
      if (!shown) return false;
      const size_t sent = Requests(road, "/api/Mansion/MoveFurniture");
      std::vector<engine::Vector3Int> cells = FreeCellsNear(from, recordId);
      if (cells.empty()) {
        road.Seconds(0.5f);
        continue;
      }
      const engine::Vector3Int to = cells[static_cast<size_t>(attempt) % cells.size()];
      DragPiece(road, shown, to);
      road.Settle();
      if (Requests(road, "/api/Mansion/MoveFurniture") > sent) return true;
      tries += " " + std::to_string(to.x) + "," + std::to_string(to.y);
    }
    road.Shot("mansion-move-refused");
    ADD_FAILURE() << "no free cell took the piece from " << from.x << "," << from.y << "; tried"
                  << tries;
    return false;
  };
  auto placementMode = [&] { return PlacementMode(road); };
  ASSERT_TRUE(FailEach(road, dragToAFreeCell,
                       {"POST", "/api/Mansion/MoveFurniture", "MOVE_FURNITURE_ERROR_ALERT_BOX"},
                       placementMode));
  ASSERT_TRUE(dragToAFreeCell());
  road.Settle();
  road.Shot("mansion-moved");
  road.ExpectClean("mansion moved");
  record = ServerRecord(road.ServerSnapshot(), pieceId);
  EXPECT_TRUE(record.value("x", 0) != from.x || record.value("y", 0) != from.y)
      << "the server kept the piece where it was";
  EXPECT_NE(PieceAt(record), nullptr) << "the piece on screen is not where the server has it";

  // Flipped from the panel above the piece dragged last.
  const std::string flip = "FlipCanvas/Flip";
  // (A maid standing on the piece keeps it from turning: the player waits until she walks on.)
  // (A maid on the piece keeps it from turning: the player waits for her to walk on, or moves
  // the piece away from her first.)
  auto selected = [&] {
    for (int attempt = 0; attempt < 6; ++attempt) {
      if (!PlacementMode(road)) {
        ADD_FAILURE() << "no placement mode";
        return false;
      }
      const json now = ServerRecord(road.ServerSnapshot(), pieceId);
      const engine::Vector3Int cell{static_cast<int>(now.value("x", 0)),
                                    static_cast<int>(now.value("y", 0)), 0};
      engine::GameObject* shown = PieceAt(now);
      if (!shown) {
        ADD_FAILURE() << "no piece on screen at " << cell.x << "," << cell.y;
        return false;
      }
      if (!Road::Find(flip)) {
        DragPiece(road, shown, cell);  // onto its own cell: selected, nothing sent
      } else if (MaidsAwayFrom(road, cell, 0, 5)) {
        return true;
      } else {
        std::vector<engine::Vector3Int> cells = FreeCellsNear(cell, now.value("id", int64_t{0}));
        if (!cells.empty()) DragPiece(road, shown, cells.front());
      }
      road.Settle();
    }
    ADD_FAILURE() << "the piece could not be selected clear of the maids";
    return false;
  };
  ASSERT_TRUE(Road::Find(flip)) << "no flip panel over the moved piece";
  road.Shot("mansion-flip-panel");
  ASSERT_TRUE(selected());
  ASSERT_TRUE(Send(road, flip,
                   {"POST", "/api/Mansion/MoveFurniture", "MOVE_FURNITURE_ERROR_ALERT_BOX"},
                   selected));
  road.Settle();
  road.Shot("mansion-flipped");
  road.ExpectClean("mansion flipped");
  record = ServerRecord(road.ServerSnapshot(), pieceId);
  EXPECT_TRUE(record.value("flipped", false));
  piece = PieceAt(record);
  ASSERT_NE(piece, nullptr);
  EXPECT_LT(piece->transform()->localScale().x, 0) << "not shown mirrored";

  // Placement mode off; a maid placed in the room from the room maid picker.
  ASSERT_TRUE(road.Click("Canvas/PlaceModeButton"));
  road.Settle();
  road.Shot("mansion-arranged");
  road.ExpectClean("mansion arranged");
  ASSERT_TRUE(road.Click("Canvas/MaidsButton"));
  road.Settle();
  road.Seconds(1);
  road.Shot("mansion-maids");
  road.ExpectClean("mansion maids");
  const std::string picker = "Canvas/MaidSelect";
  std::string chosen;  // the first maid listed who lives in no room (no pick number)
  for (engine::GameObject* portrait : Children(picker + "/Maids")) {
    engine::GameObject* number = Under(portrait, "Number");
    if (!number || !number->activeInHierarchy() || TextUnder(portrait, "Number").empty()) {
      chosen = TextUnder(portrait, "Name");
      break;
    }
  }
  ASSERT_FALSE(chosen.empty()) << "every maid lives in a room";
  auto pick = [&] {
    if (!Road::Find(picker) && !road.Click("Canvas/MaidsButton")) return false;
    road.Settle();
    for (engine::GameObject* portrait : Children(picker + "/Maids")) {
      if (TextUnder(portrait, "Name") != chosen) continue;
      if (engine::GameObject* number = Under(portrait, "Number");
          number && number->activeInHierarchy() && !TextUnder(portrait, "Number").empty())
        return true;
      return road.ClickObject(portrait) && road.Settle();
    }
    return false;
  };
  const json before = road.ServerSnapshot();
  const size_t living = ServerRoom(before, HALL)["roomMaids"].size();
  ASSERT_TRUE(pick());
  road.Shot("mansion-maid-picked");
  EXPECT_EQ(TextUnder(Road::Find(picker + "/Maids"), "MaidPortraitButton(Clone)/Number"), "1");
  ASSERT_TRUE(Send(road, picker + "/Back",
                   {"POST", "/api/Mansion/PlaceMaid", "PLACE_MAID_ERROR_ALERT_BOX"}, pick));
  road.Settle();
  road.Seconds(1);
  road.Shot("mansion-maid-placed");
  road.ExpectClean("mansion maid placed");
  // The server has her in the room; she stands in it on screen.
  const json placed = road.ServerSnapshot();
  const json hall = ServerRoom(placed, HALL);
  ASSERT_EQ(hall["roomMaids"].size(), living + 1);
  const int64_t maidId = hall["roomMaids"].back().value("maidId", int64_t{0});
  std::string type;
  for (const json& maid : placed["maids"])
    if (maid.value("id", int64_t{0}) == maidId) type = maid.value("type", "");
  std::string upper;
  for (char c : chosen) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(type, "MAID_" + upper);
  engine::GameObject* maid = Road::Find("Maids/Mansion" + chosen);
  ASSERT_NE(maid, nullptr) << "she is not in the room on screen";

  // Dragged across the room: she is put down where she was dropped, and the server still has
  // her in the room.
  // (Another maid in front of her, or a piece's reward bubble over her while she rests on it,
  // takes the press: the player waits a moment and tries again, for up to a minute.)
  const std::string shownMaid = "Maids/Mansion" + chosen;
  bool carried = false;
  std::string tries;
  for (int attempt = 0; attempt < 60 && !carried; ++attempt) {
    if (attempt > 0) road.Seconds(1);
    if (Road::Find("Canvas/UseFurnitureRewardPopup/Board/Close")) {
      road.Click("Canvas/UseFurnitureRewardPopup/Board/Close");
      road.Settle();
    }
    engine::GameObject* her = Road::Find(shownMaid);
    Vestrel::RoomManager* room = Room();
    ASSERT_TRUE(her && room) << "she is not in the room on screen";
    const engine::Vector3Int at = room->WorldToCell(her->transform()->position());
    std::vector<engine::Vector3Int> cells = FreeCellsNear(at, 0);
    std::optional<engine::Vector3> press = MaidPressPoint(her);
    if (cells.empty() || !press) {
      // Resting on a piece under its reward bubble, she is covered by it: after a few
      // seconds the player collects the bubble, and she shows.
      if (!press && attempt >= 3)
        if (engine::GameObject* bubble = CoveringBubble(her)) {
          tries += " bubble collected;";
          road.ClickObject(bubble);
          road.Settle();
          road.Seconds(1);
          road.Shot("mansion-bubble-collected");
          road.ExpectClean("mansion bubble collected");
        }
      tries += cells.empty() ? " no free cell near " : " covered at ";
      tries += std::to_string(at.x) + "," + std::to_string(at.y) + ";";
      continue;
    }
    const engine::Vector2 grab = OnScreen(*press);
    const engine::Vector2 feet = OnScreen(her->transform()->position());
    // The farthest free cell whose drop point is off the interface.
    engine::Vector3Int to = at;
    engine::Vector2 drop = grab;
    for (engine::Vector3Int cell : cells) {
      const engine::Vector2 target = OnScreen(room->AnchorWorldPosition(cell));
      const engine::Vector2 point{grab.x + target.x - feet.x, grab.y + target.y - feet.y};
      if (!OnInterface(point)) {
        to = cell;
        drop = point;
      }
    }
    if (to.x == at.x && to.y == at.y) continue;
    // Pressed, carried in steps and let go (she follows while held).
    road.input().InjectMouseMove(grab);
    road.input().InjectMouseButton(0, true, grab);
    road.Frames(2);
    const bool held = Vestrel::RoomMaidDragger::maidDragging();
    for (int i = 1; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20;
      road.input().InjectMouseMove(
          {grab.x + (drop.x - grab.x) * t, grab.y + (drop.y - grab.y) * t});
      road.Frames(1);
    }
    road.input().InjectMouseButton(0, false, drop);
    road.Frames(2);
    tries += held ? " (held)" : " (not held)";
    tries += " at " + std::to_string(static_cast<int>(grab.x)) + "," +
             std::to_string(static_cast<int>(grab.y));
    const engine::Vector3Int put = room->WorldToCell(her->transform()->position());
    carried = put.x == to.x && put.y == to.y;
    tries += " from " + std::to_string(at.x) + "," + std::to_string(at.y) + " to " +
             std::to_string(to.x) + "," + std::to_string(to.y) + ": put at " +
             std::to_string(put.x) + "," + std::to_string(put.y) + ";";
  }
  road.Shot("mansion-maid-dragged");
  road.ExpectClean("mansion maid dragged");
  EXPECT_TRUE(carried) << "she was never put down where she was dropped:" << tries;
  if (!tries.empty() && carried) std::printf("mansion: maid dragged%s\n", tries.c_str());
  EXPECT_EQ(ServerRoom(road.ServerSnapshot(), HALL)["roomMaids"], hall["roomMaids"]);
  road.Seconds(2);
  road.Shot("mansion-after");
  road.ExpectClean("mansion after");
  ASSERT_TRUE(road.Click("Canvas/TopBar/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

}  // namespace

void DispatchAndMansion(Road& road) {
  ASSERT_TRUE(OpenDispatch(road));
  // The dispatch tutorial, once on this device.
  ReadThrough(road, "DispatchTutorialCanvas", "dispatch-tutorial");
  road.Shot("dispatch");
  road.ExpectClean("dispatch");
  // The mission's rewards as its row lists them.
  const std::vector<int64_t> listed = ShownCounts(MISSION + "/Rewards");
  ASSERT_FALSE(listed.empty());

  // One maid picked (again after a failed start: the picker closed, or the screen opened anew).
  auto pickOne = [&] {
    if (!OpenDispatch(road)) return false;
    if (Road::TextOf(PICKER + "/Requirements/Selected") == "1") return true;
    if (!Road::Find(PICKER) && !road.Click(MISSION + "/TimerButton")) return false;
    road.Settle();
    std::vector<engine::GameObject*> maids = Children(PICKER + "/Maids");
    if (maids.empty() || !road.ClickObject(maids.front())) return false;
    road.Settle();
    return Road::TextOf(PICKER + "/Requirements/Selected") == "1";
  };
  ASSERT_TRUE(pickOne());
  road.Shot("dispatch-maids");
  ASSERT_TRUE(Send(road, PICKER + "/DispatchButton",
                   {"POST", "/api/Dispatch/Start", "DISPATCH_START_ERROR_ALERT_BOX"}, pickOne));
  road.Settle();
  road.Seconds(1);
  road.Shot("dispatch-sent");
  road.ExpectClean("dispatch sent");
  json account = road.ServerSnapshot();
  ASSERT_EQ(account["dispatches"].size(), 1u);
  EXPECT_EQ(account["dispatches"][0]["dispatchMaids"].size(), 1u);
  // The mission's button counts down; back to the lobby.
  EXPECT_EQ(Road::TextOf(MISSION + "/TimerButton/Label").find("00h:"), 0u)
      << Road::TextOf(MISSION + "/TimerButton/Label");
  ASSERT_TRUE(road.Click("DispatchCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));

  // The player is away while the mission runs (half an hour), comes back to the dispatch screen
  // (which reads the mission's start on the server clock again) and collects.
  road.PassTime(30 * 60 + 1);
  ASSERT_TRUE(OpenDispatch(road));
  road.Seconds(1.5f);
  road.Shot("dispatch-done");
  road.ExpectClean("dispatch done");
  const std::string timer = MISSION + "/TimerButton";
  EXPECT_EQ(Road::TextOf(timer + "/Label"),
            Vestrel::Localizer::KeyToTerm(Vestrel::DispatchTimerView::DONE_KEY).value_or("?"));
  auto* collect = Road::Find(timer) ? Road::Find(timer)->GetComponent<engine::Button>() : nullptr;
  ASSERT_TRUE(collect && collect->interactable()) << "the collect button is not offered";
  account = road.ServerSnapshot();
  // After a failure the mission stays complete; a re-sign-in opens the screen anew.
  auto readyToCollect = [&] {
    if (!OpenDispatch(road)) return false;
    road.Seconds(1.5f);
    auto* button = Road::Find(timer) ? Road::Find(timer)->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable();
  };
  ASSERT_TRUE(Send(road, timer,
                   {"POST", "/api/Dispatch/Reward", "RECEIVING_REWARDS_ERROR_ALERT_BOX"},
                   readyToCollect));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find(POPUP) != nullptr; }, 20)) << "no reward popup";
  road.Settle();
  road.Seconds(1);
  road.Shot("dispatch-collected");
  road.ExpectClean("dispatch collected");
  // What the popup shows, what the mission listed and what the server paid agree.
  const json after = road.ServerSnapshot();
  std::vector<int64_t> paid = Gains(account, after);
  std::vector<int64_t> popup = ShownCounts(POPUP + "/Rewards");
  std::vector<int64_t> sortedListed = listed;
  std::sort(sortedListed.begin(), sortedListed.end());
  std::sort(popup.begin(), popup.end());
  EXPECT_EQ(paid, sortedListed) << "the server paid other than the mission lists";
  EXPECT_EQ(popup, sortedListed) << "the popup shows other than the mission lists";
  EXPECT_TRUE(after["dispatches"].empty());
  ASSERT_TRUE(road.Click(POPUP + "/CloseButton"));
  road.Settle();
  EXPECT_EQ(Road::TextOf(timer + "/Label"),
            Vestrel::Localizer::KeyToTerm("DISPATCH_GARDEN").value_or("?"));
  road.Shot("dispatch-idle-again");
  road.ExpectClean("dispatch idle again");
  ASSERT_TRUE(road.Click("DispatchCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));

  Mansion(road);
}

}  // namespace road
