// MansionController: rooms, furniture and room maids. A purchase charges the price of the
// furniture's exported record (the compiled-in static data the client carries); every use of a
// placed piece pays a fixed amount of silver. A placed piece cannot be destroyed.
#include <algorithm>
#include <cctype>
#include <optional>

#include "data/staticdata/FurnitureStaticData.h"
#include "devserver/Records.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"

namespace devserver {
namespace {

// Manages a player's mansion: creating and naming rooms, buying, placing, moving, using and
// destroying furniture, and assigning maids to rooms. Each handler reads its ids from the request,
// checks that they belong to the caller, and only then changes rows. Most updates filter by id
// alone, so those checks are what tie a change to its owner. Furniture exists in two steps: a
// purchase adds an owned piece, and placing adds a separate row linking it to one room. Using
// needs that link, while destroying needs it gone.
constexpr int64_t FURNITURE_REWARD_SILVER = 100;
// Ends in a slash because the key is appended to it directly.
constexpr const char* FURNITURE_RECORDS = "TextAssets/JSON ScriptableObjects/Furniture/";

// The exported record of a furniture key; none for a key that is no plain record name (the key
// comes from the caller and names a resource path) or has no record.
std::optional<Vestrel::Common::StaticData::FurnitureStaticData> FurnitureRecord(
    const std::string& type) {
  // Neither '/' nor '.' passes, so a key cannot name a path outside the folder. Lowercase letters
  // are refused too.
  if (type.empty() || type.size() > 64 ||
      !std::all_of(type.begin(), type.end(), [](unsigned char ch) {
        return std::isupper(ch) || std::isdigit(ch) || ch == '_';
      }))
    return std::nullopt;
  engine::Result<engine::TextAsset*> text =
      engine::Resources::Load<engine::TextAsset>(FURNITURE_RECORDS + type);
  // Covers both a failed load and a load that yields a null asset; the order matters, as value()
  // is read only after success.
  if (!text || !text.value()) return std::nullopt;
  auto record = engine::FromJson<Vestrel::Common::StaticData::FurnitureStaticData>(
      text.value()->text(), FURNITURE_RECORDS + type);
  if (!record) return std::nullopt;
  return record.value();
}

Reply AddRoom(Context& c) {
  std::string name = c.in.Name("name");
  if (name.empty()) return Error(400, "INVALID_NAME");
  return Json(
      RoomJson(c, c.Insert("INSERT INTO rooms (user_id, name) VALUES (?, ?)", {c.userId, name})));
}

Reply ChangeRoomName(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  std::string name = c.in.Name("name");
  // Ownership is tested before the name, so another player's room answers 404 even when the name
  // is also bad.
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
  if (name.empty()) return Error(400, "INVALID_NAME");
  c.Exec("UPDATE rooms SET name = ? WHERE id = ?", {name, roomId});
  return Text("");
}

// Every refusal comes before the insert, and the price is taken from the record, never from the
// request.
Reply PurchaseFurniture(Context& c) {
  std::string type = c.in.Text("type");
  if (type.empty()) return Error(400, "INVALID_FURNITURE");
  std::optional<Vestrel::Common::StaticData::FurnitureStaticData> record = FurnitureRecord(type);
  if (!record) return Error(400, "INVALID_FURNITURE");
  const int64_t price = record->Price;
  if (record->Currency == "Silver") {
    if (c.Int("SELECT silver FROM users WHERE id = ?", {c.userId}).value_or(0) < price)
      return Error(400, "NOT_ENOUGH_SILVER");
    c.Exec("UPDATE users SET silver = silver - ? WHERE id = ?", {price, c.userId});
  } else if (record->Currency == "Garnet") {
    const int64_t free =
        c.Int("SELECT free_garnet FROM users WHERE id = ?", {c.userId}).value_or(0);
    const int64_t paid =
        c.Int("SELECT paid_garnet FROM users WHERE id = ?", {c.userId}).value_or(0);
    if (free + paid < price) return Error(400, "NOT_ENOUGH_GARNET");
    // Free garnet is spent first and paid garnet covers the rest. With price 100, free 30 and paid
    // 90, the total of 120 is enough: 30 comes from free and 70 from paid, so neither balance goes
    // below zero.
    const int64_t fromFree = std::min(free, price);
    c.Exec(
        "UPDATE users SET free_garnet = free_garnet - ?, paid_garnet = paid_garnet - ? "
        "WHERE id = ?",
        {fromFree, price - fromFree, c.userId});
  } else {
    // A record with any other currency is refused here, before a piece is added.
    return Error(400, "INVALID_CURRENCY");
  }
  return Json(FurnitureJson(
      c, c.Insert("INSERT INTO furnitures (user_id, type) VALUES (?, ?)", {c.userId, type})));
}

Reply PlaceFurniture(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("rooms", roomId) || !c.Owns("furnitures", furnitureId))
    return Error(404, "NOT_FOUND");
  // A piece may stand in one room at a time; it must be unplaced before it can go elsewhere.
  // MoveFurniture relies on this.
  if (c.Int("SELECT 1 FROM room_furnitures WHERE furniture_id = ?", {furnitureId}))
    return Error(400, "FURNITURE_PLACED");
  int64_t placed = c.Insert(
      "INSERT INTO room_furnitures (room_id, furniture_id, x, y, flipped) VALUES (?, ?, ?, ?, ?)",
      {roomId, furnitureId, int64_t{c.in.Int("x")}, int64_t{c.in.Int("y")}, c.in.Flag("flipped")});
  return Json({{"roomFurnitureId", placed}});
}

Reply MoveFurniture(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  int64_t furnitureId = c.in.Id("furnitureId");
  // No separate furniture ownership check: the piece must already stand in a room the caller owns.
  // It cannot change rooms here, only position and flip.
  if (!c.Owns("rooms", roomId) ||
      !c.Int("SELECT 1 FROM room_furnitures WHERE room_id = ? AND furniture_id = ?",
             {roomId, furnitureId}))
    return Error(404, "NOT_FOUND");
  // Filtering by furniture_id alone is enough because PlaceFurniture allows one placement per
  // piece. The coordinates replace the old ones; they are not offsets.
  c.Exec("UPDATE room_furnitures SET x = ?, y = ?, flipped = ? WHERE furniture_id = ?",
         {int64_t{c.in.Int("x")}, int64_t{c.in.Int("y")}, c.in.Flag("flipped"), furnitureId});
  return Text("");
}

Reply UnplaceFurniture(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
  // Removes only the placement, so the piece stays owned. If it was not in this room, nothing is
  // deleted and the call still succeeds.
  c.Exec("DELETE FROM room_furnitures WHERE room_id = ? AND furniture_id = ?",
         {roomId, furnitureId});
  return Text("");
}

Reply UseFurniture(Context& c) {
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("furnitures", furnitureId)) return Error(404, "NOT_FOUND");
  if (!c.Int("SELECT 1 FROM room_furnitures WHERE furniture_id = ?", {furnitureId}))
    return Error(400, "FURNITURE_NOT_PLACED");
  c.Exec("UPDATE furnitures SET use_time = ? WHERE id = ?", {c.now, furnitureId});
  c.AddSilver(FURNITURE_REWARD_SILVER);
  // The same constant is credited and reported, so the two amounts cannot drift apart. The
  // rewardId is fixed at 0, as no id is taken from the silver credit.
  return Json(RewardJson("Silver", "MONEYITEM_SILVER", FURNITURE_REWARD_SILVER, {{"rewardId", 0}}));
}

Reply DestroyFurniture(Context& c) {
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("furnitures", furnitureId)) return Error(404, "NOT_FOUND");
  // Refusing a placed piece keeps room_furnitures from pointing at a deleted one.
  if (c.Int("SELECT 1 FROM room_furnitures WHERE furniture_id = ?", {furnitureId}))
    return Error(400, "FURNITURE_PLACED");
  c.Exec("DELETE FROM furnitures WHERE id = ?", {furnitureId});
  return Text("");
}

// The room's whole maid list: maids leave the rooms they were in.
Reply PlaceMaid(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  std::vector<int64_t> maidIds = c.in.IdList("maidIds");
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
  // All ids are checked before the first delete, so one foreign maid leaves every room as it was.
  for (int64_t id : maidIds)
    if (!c.Owns("maids", id)) return Error(400, "INVALID_MAID");
  // Clears maids absent from the new list; an empty list therefore empties the room.
  c.Exec("DELETE FROM room_maids WHERE room_id = ?", {roomId});
  for (int64_t id : maidIds) {
    // Takes the maid out of any other room. If room 1 holds 3 and 4, room 2 holds 7, and room 1 is
    // sent 4 and 7, it ends with 4 and 7 while room 2 loses 7. It also absorbs duplicates: a
    // repeated id is removed and inserted again, leaving one row.
    c.Exec("DELETE FROM room_maids WHERE maid_id = ?", {id});
    c.Exec("INSERT INTO room_maids (room_id, maid_id) VALUES (?, ?)", {roomId, id});
  }
  return Json({{"roomMaids", RoomMaidList(c, roomId)}});
}

}  // namespace

// Links the handlers above, which are local to this source, to their Mansion actions.
void AddMansionRoutes(Service& s) {
  s.Add("POST", "Mansion", "AddRoom", AddRoom);
  s.Add("POST", "Mansion", "ChangeRoomName", ChangeRoomName);
  s.Add("POST", "Mansion", "PurchaseFurniture", PurchaseFurniture);
  s.Add("POST", "Mansion", "PlaceFurniture", PlaceFurniture);
  s.Add("POST", "Mansion", "MoveFurniture", MoveFurniture);
  s.Add("POST", "Mansion", "UnplaceFurniture", UnplaceFurniture);
  s.Add("POST", "Mansion", "UseFurniture", UseFurniture);
  s.Add("POST", "Mansion", "DestroyFurniture", DestroyFurniture);
  s.Add("POST", "Mansion", "PlaceMaid", PlaceMaid);
}

}  // namespace devserver
