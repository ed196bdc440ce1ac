// MansionController: rooms, furniture and room maids. Furniture is free here and every use of a
// placed piece pays a fixed amount of silver (the furniture tables are the client's).
#include "devserver/Records.h"

namespace devserver {
namespace {

constexpr int64_t FURNITURE_REWARD_SILVER = 100;

Reply AddRoom(Context& c) {
  std::string name = c.in.Name("name");
  if (name.empty()) return Error(400, "INVALID_NAME");
  return Json(
      RoomJson(c, c.Insert("INSERT INTO rooms (user_id, name) VALUES (?, ?)", {c.userId, name})));
}

Reply ChangeRoomName(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  std::string name = c.in.Name("name");
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
  if (name.empty()) return Error(400, "INVALID_NAME");
  c.Exec("UPDATE rooms SET name = ? WHERE id = ?", {name, roomId});
  return Text("");
}

Reply PurchaseFurniture(Context& c) {
  std::string type = c.in.Text("type");
  if (type.empty()) return Error(400, "INVALID_FURNITURE");
  return Json(FurnitureJson(
      c, c.Insert("INSERT INTO furnitures (user_id, type) VALUES (?, ?)", {c.userId, type})));
}

Reply PlaceFurniture(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("rooms", roomId) || !c.Owns("furnitures", furnitureId))
    return Error(404, "NOT_FOUND");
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
  if (!c.Owns("rooms", roomId) ||
      !c.Int("SELECT 1 FROM room_furnitures WHERE room_id = ? AND furniture_id = ?",
             {roomId, furnitureId}))
    return Error(404, "NOT_FOUND");
  c.Exec("UPDATE room_furnitures SET x = ?, y = ?, flipped = ? WHERE furniture_id = ?",
         {int64_t{c.in.Int("x")}, int64_t{c.in.Int("y")}, c.in.Flag("flipped"), furnitureId});
  return Text("");
}

Reply UnplaceFurniture(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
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
  return Json(RewardJson("Silver", "MONEYITEM_SILVER", FURNITURE_REWARD_SILVER, {{"rewardId", 0}}));
}

Reply DestroyFurniture(Context& c) {
  int64_t furnitureId = c.in.Id("furnitureId");
  if (!c.Owns("furnitures", furnitureId)) return Error(404, "NOT_FOUND");
  c.Exec("DELETE FROM furnitures WHERE id = ?", {furnitureId});
  return Text("");
}

// The room's whole maid list: maids leave the rooms they were in.
Reply PlaceMaid(Context& c) {
  int64_t roomId = c.in.Id("roomId");
  std::vector<int64_t> maidIds = c.in.IdList("maidIds");
  if (!c.Owns("rooms", roomId)) return Error(404, "NOT_FOUND");
  for (int64_t id : maidIds)
    if (!c.Owns("maids", id)) return Error(400, "INVALID_MAID");
  c.Exec("DELETE FROM room_maids WHERE room_id = ?", {roomId});
  for (int64_t id : maidIds) {
    c.Exec("DELETE FROM room_maids WHERE maid_id = ?", {id});
    c.Exec("INSERT INTO room_maids (room_id, maid_id) VALUES (?, ?)", {roomId, id});
  }
  return Json({{"roomMaids", RoomMaidList(c, roomId)}});
}

}  // namespace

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
