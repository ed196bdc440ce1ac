/*
 * Builds the server requests for starting and ending a battle in a chamber of a floor, and for
 * sending in a battle log together with an inspect point. The field tables tie the record members
 * to their message keys, and the methods fill those records and pass them to Request::Post with
 * both callbacks. Start and SaveObeliskNotValidLog deliver the reply as text, while End delivers
 * an ObeliskResult.
 */
#include "client/net/controllers/ObeliskController.h"

namespace Vestrel::Client::Controllers {

// The quoted keys are independent of the member names: renaming a member leaves its key unchanged,
// and a new member needs its own line here to join the table.
VESTREL_NESTED_TYPE(ObeliskController, StartParams) {
  type.Field("floor", &ObeliskController::StartParams::floor);
  type.Field("chamber", &ObeliskController::StartParams::chamber);
  type.Field("maidIds", &ObeliskController::StartParams::maidIds);
}

VESTREL_NESTED_TYPE(ObeliskController, EndParams) {
  type.Field("floor", &ObeliskController::EndParams::floor);
  type.Field("chamber", &ObeliskController::EndParams::chamber);
  type.Field("keeperMaidId", &ObeliskController::EndParams::keeperMaidId);
  type.Field("battleLog", &ObeliskController::EndParams::battleLog);
}

VESTREL_NESTED_TYPE(ObeliskController, ObeliskResult) {
  type.Field("rewards", &ObeliskController::ObeliskResult::rewards);
}

VESTREL_NESTED_TYPE(ObeliskController, SaveObeliskNotValidLogParams) {
  type.Field("floor", &ObeliskController::SaveObeliskNotValidLogParams::floor);
  type.Field("battleLog", &ObeliskController::SaveObeliskNotValidLogParams::battleLog);
  type.Field("inspectPoint", &ObeliskController::SaveObeliskNotValidLogParams::inspectPoint);
}

std::string ObeliskController::URL(std::string_view path) { return GroupUrl("Obelisk", path); }

engine::Routine ObeliskController::Start(uint32_t floor, uint32_t chamber,
                                         std::vector<int64_t> maidIds, TextCallback callback,
                                         ErrorCallback errorHandler) {
  // The initialisers must follow the order in which StartParams declares its members, because
  // C++20 rejects any other order.
  return Request::Post(
      URL("Start"), StartParams{.floor = floor, .chamber = chamber, .maidIds = std::move(maidIds)},
      std::move(callback), std::move(errorHandler));
}

engine::Routine ObeliskController::End(uint32_t floor, uint32_t chamber, int64_t keeperMaidId,
                                       BattleLog battleLog, Callback<ObeliskResult> callback,
                                       ErrorCallback errorHandler) {
  // The type argument has to agree with the Callback type; Start uses the plain form because it
  // takes a TextCallback.
  return Request::Post<ObeliskResult>(URL("End"),
                                      EndParams{.floor = floor,
                                                .chamber = chamber,
                                                .keeperMaidId = keeperMaidId,
                                                .battleLog = std::move(battleLog)},
                                      std::move(callback), std::move(errorHandler));
}

engine::Routine ObeliskController::SaveObeliskNotValidLog(uint32_t floor, BattleLog battleLog,
                                                          int32_t inspectPoint,
                                                          TextCallback callback,
                                                          ErrorCallback errorHandler) {
  // Unlike End, this record has no chamber, so the log is placed by its floor alone.
  return Request::Post(
      URL("SaveObeliskNotValidLog"),
      SaveObeliskNotValidLogParams{
          .floor = floor, .battleLog = std::move(battleLog), .inspectPoint = inspectPoint},
      std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
