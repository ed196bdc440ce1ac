/*
 * Turns story battle calls into POST requests: each operation moves its arguments into a
 * registered record and passes it with both callbacks to Request::Post. Start and
 * SaveBattleNotValidLog deliver text, while End decodes a record with the rewards. The stage id is
 * sent anew in every request, since no battle is remembered between calls.
 */
#include "client/net/controllers/BattleController.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(BattleController, StartParams) {
  type.Field("stageId", &BattleController::StartParams::stageId);
}

// These names must stay in step with the members of EndParams; the initializers in End follow the
// struct's declaration order, not the order of these lines.
VESTREL_NESTED_TYPE(BattleController, EndParams) {
  type.Field("stageId", &BattleController::EndParams::stageId);
  type.Field("maidIds", &BattleController::EndParams::maidIds);
  type.Field("battleLog", &BattleController::EndParams::battleLog);
  type.Field("star", &BattleController::EndParams::star);
}

VESTREL_NESTED_TYPE(BattleController, BattleResult) {
  type.Field("rewards", &BattleController::BattleResult::rewards);
}

VESTREL_NESTED_TYPE(BattleController, SaveBattleNotValidLogParams) {
  type.Field("stageId", &BattleController::SaveBattleNotValidLogParams::stageId);
  type.Field("battleLog", &BattleController::SaveBattleNotValidLogParams::battleLog);
  type.Field("inspectPoint", &BattleController::SaveBattleNotValidLogParams::inspectPoint);
}

std::string BattleController::URL(std::string_view path) { return GroupUrl("Battle", path); }

engine::Routine BattleController::Start(std::string stageId, TextCallback callback,
                                        ErrorCallback errorHandler) {
  return Request::Post(URL("Start"), StartParams{.stageId = std::move(stageId)},
                       std::move(callback), std::move(errorHandler));
}

// Stars and squad are sent just as the caller passes them, with no range check or comparison with
// the log on this side.
engine::Routine BattleController::End(std::string stageId, std::vector<int64_t> maidIds,
                                      BattleLog battleLog, uint32_t star,
                                      Callback<BattleResult> callback, ErrorCallback errorHandler) {
  return Request::Post<BattleResult>(URL("End"),
                                     EndParams{.stageId = std::move(stageId),
                                               .maidIds = std::move(maidIds),
                                               .battleLog = std::move(battleLog),
                                               .star = star},
                                     std::move(callback), std::move(errorHandler));
}

// Carries the stage and log as End does, but neither squad nor stars. Its reply is text, so a
// caller that takes this path receives no BattleResult and must not wait for rewards.
engine::Routine BattleController::SaveBattleNotValidLog(std::string stageId, BattleLog battleLog,
                                                        int32_t inspectPoint, TextCallback callback,
                                                        ErrorCallback errorHandler) {
  return Request::Post(URL("SaveBattleNotValidLog"),
                       SaveBattleNotValidLogParams{.stageId = std::move(stageId),
                                                   .battleLog = std::move(battleLog),
                                                   .inspectPoint = inspectPoint},
                       std::move(callback), std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
