/*
 * Fetches what the client needs around start-up, using GET throughout, so no request record is
 * filled and the sole inputs travel in the query of CheckUpdate. Start, Notice and GachaNoti name
 * a reply type, and their callbacks take that type; CheckUpdate names none and hands over plain
 * text. The registrations at the top tie the reply members to their field names.
 */
#include "client/net/controllers/GameController.h"

#include "engine/net/Url.h"

namespace Vestrel::Client::Controllers {

// A member added to Total also needs a line here, because the struct declaration alone gives it no
// field name.
VESTREL_NESTED_TYPE(GameController, Total) {
  type.Field("game", &GameController::Total::game);
  type.Field("user", &GameController::Total::user);
  type.Field("maids", &GameController::Total::maids);
  type.Field("skins", &GameController::Total::skins);
  type.Field("chips", &GameController::Total::chips);
  type.Field("items", &GameController::Total::items);
  type.Field("todaySilverItemPurchaseRecords",
             &GameController::Total::todaySilverItemPurchaseRecords);
  type.Field("todayPaidGarnetItemPurchaseRecords",
             &GameController::Total::todayPaidGarnetItemPurchaseRecords);
  type.Field("battles", &GameController::Total::battles);
  type.Field("obeliskKeeperMaids", &GameController::Total::obeliskKeeperMaids);
  type.Field("dispatches", &GameController::Total::dispatches);
  // Holds an id only; the notices themselves come from the separate Notice request.
  type.Field("newestNoticeId", &GameController::Total::newestNoticeId);
  type.Field("quests", &GameController::Total::quests);
  type.Field("rooms", &GameController::Total::rooms);
  type.Field("furnitures", &GameController::Total::furnitures);
  type.Field("nowServerTime", &GameController::Total::nowServerTime);
  type.Field("nowLocalTime", &GameController::Total::nowLocalTime);
  type.Field("takenDailyLoginReward", &GameController::Total::takenDailyLoginReward);
}

VESTREL_NESTED_TYPE(GameController, GachaNotiResult) {
  type.Field("gachaNotiUserName", &GameController::GachaNotiResult::gachaNotiUserName);
  type.Field("gachaNotiItemKey", &GameController::GachaNotiResult::gachaNotiItemKey);
}

std::string GameController::URL(std::string_view path) { return GroupUrl("Game", path); }

engine::Routine GameController::CheckUpdate(std::string osName, int64_t version,
                                            TextCallback callback, ErrorCallback errorHandler) {
  // Encoding keeps a reserved character inside the value: osName "A&B" with version 12 gives
  // CheckUpdate?osName=A%26B&version=12, where a raw ampersand would begin another parameter. The
  // digits of version need no encoding. The joined text is a temporary, which is fine for the
  // string_view parameter because GroupUrl copies it before the expression ends.
  return Request::Get(
      URL(std::string("CheckUpdate?osName=") + engine::Url::EncodeComponent(osName) +
          "&version=" + std::to_string(version)),
      std::move(callback), std::move(errorHandler));
}

engine::Routine GameController::Start(Callback<Total> callback, ErrorCallback errorHandler) {
  return Request::Get<Total>(URL("Start"), std::move(callback), std::move(errorHandler));
}

engine::Routine GameController::Notice(Callback<std::vector<Models::Notice>> callback,
                                       ErrorCallback errorHandler) {
  // Asks for the whole list; no last-seen id or page is passed to narrow it.
  return Request::Get<std::vector<Models::Notice>>(URL("Notice"), std::move(callback),
                                                   std::move(errorHandler));
}

engine::Routine GameController::GachaNoti(Callback<GachaNotiResult> callback,
                                          ErrorCallback errorHandler) {
  return Request::Get<GachaNotiResult>(URL("GachaNoti"), std::move(callback),
                                       std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
