/*
 * Turns arena calls into HTTP requests. The registrations tie field names to record members; each
 * operation then builds its URL through GroupUrl, moves its arguments into a record or the query,
 * and hands both callbacks to a Request verb. The returned routine is the only handle on the call,
 * so a caller that drops it has nothing left to run.
 */
#include "client/net/controllers/ArenaController.h"

namespace Vestrel::Client::Controllers {

// The string is the field's registered name and the pointer selects the member behind it. Renaming
// a C++ member need not change the string, but a new member needs its own line to be registered.
VESTREL_NESTED_TYPE(ArenaController, StartParams) {
  type.Field("arenaMaids", &ArenaController::StartParams::arenaMaids);
}

VESTREL_NESTED_TYPE(ArenaController, StartResult) {
  type.Field("opponent", &ArenaController::StartResult::opponent);
  type.Field("opponentArena", &ArenaController::StartResult::opponentArena);
  type.Field("opponentMaids", &ArenaController::StartResult::opponentMaids);
  type.Field("opponentChips", &ArenaController::StartResult::opponentChips);
}

// End and Surrender both send this record, so a field added or renamed here changes both requests.
VESTREL_NESTED_TYPE(ArenaController, EndParams) {
  type.Field("opponentId", &ArenaController::EndParams::opponentId);
  type.Field("arenaMaids", &ArenaController::EndParams::arenaMaids);
  type.Field("isWin", &ArenaController::EndParams::isWin);
  type.Field("battleLog", &ArenaController::EndParams::battleLog);
}

VESTREL_NESTED_TYPE(ArenaController, EndResult) {
  type.Field("arenaPoint", &ArenaController::EndResult::arenaPoint);
  type.Field("arenaPointDiff", &ArenaController::EndResult::arenaPointDiff);
  type.Field("rank", &ArenaController::EndResult::rank);
}

VESTREL_NESTED_TYPE(ArenaController, SaveArenaNotValidLogParams) {
  type.Field("battleLog", &ArenaController::SaveArenaNotValidLogParams::battleLog);
  type.Field("inspectPoint", &ArenaController::SaveArenaNotValidLogParams::inspectPoint);
}

VESTREL_NESTED_TYPE(ArenaController, ArenaUserParams) {
  type.Field("userId", &ArenaController::ArenaUserParams::userId);
}

// Holds the same four kinds of data as StartResult under different names, for example "user" where
// StartResult has "opponent". The two are therefore registered separately.
VESTREL_NESTED_TYPE(ArenaController, ArenaUserResult) {
  type.Field("user", &ArenaController::ArenaUserResult::user);
  type.Field("arena", &ArenaController::ArenaUserResult::arena);
  type.Field("maids", &ArenaController::ArenaUserResult::maids);
  type.Field("chips", &ArenaController::ArenaUserResult::chips);
}

std::string ArenaController::URL(std::string_view path) { return GroupUrl("Arena", path); }

// The list is taken by value and moved on into the record. A caller that passes an lvalue keeps
// its own copy, and later changes to that copy do not reach this request.
engine::Routine ArenaController::Start(std::vector<Models::ArenaMaid> arenaMaids,
                                       Callback<StartResult> callback, ErrorCallback errorHandler) {
  return Request::Post<StartResult>(URL("Start"), StartParams{.arenaMaids = std::move(arenaMaids)},
                                    std::move(callback), std::move(errorHandler));
}

// Designated initializers must follow the declaration order of EndParams, so reordering the
// struct's members means reordering them here and in Surrender too.
engine::Routine ArenaController::End(int64_t opponentId, std::vector<Models::ArenaMaid> arenaMaids,
                                     bool isWin, BattleLog battleLog, Callback<EndResult> callback,
                                     ErrorCallback errorHandler) {
  return Request::Post<EndResult>(URL("End"),
                                  EndParams{.opponentId = opponentId,
                                            .arenaMaids = std::move(arenaMaids),
                                            .isWin = isWin,
                                            .battleLog = std::move(battleLog)},
                                  std::move(callback), std::move(errorHandler));
}

engine::Routine ArenaController::Surrender(int64_t opponentId,
                                           std::vector<Models::ArenaMaid> arenaMaids, bool isWin,
                                           BattleLog battleLog, Callback<EndResult> callback,
                                           ErrorCallback errorHandler) {
  // The record is the one End uses, so only the path and the fixed isWin tell the two requests
  // apart. Passing isWin as true still sends false.
  return Request::Post<EndResult>(URL("Surrender"),
                                  EndParams{.opponentId = opponentId,
                                            .arenaMaids = std::move(arenaMaids),
                                            .isWin = false,
                                            .battleLog = std::move(battleLog)},
                                  std::move(callback), std::move(errorHandler));
}

engine::Routine ArenaController::SaveArenaNotValidLog(BattleLog battleLog, int32_t inspectPoint,
                                                      TextCallback callback,
                                                      ErrorCallback errorHandler) {
  // Post without a result type goes with a TextCallback: the reply is handed over as text, and no
  // result record is registered for it.
  return Request::Post(
      URL("SaveArenaNotValidLog"),
      SaveArenaNotValidLogParams{.battleLog = std::move(battleLog), .inspectPoint = inspectPoint},
      std::move(callback), std::move(errorHandler));
}

engine::Routine ArenaController::ArenaUser(int64_t userId, Callback<ArenaUserResult> callback,
                                           ErrorCallback errorHandler) {
  // The id goes into the path before GroupUrl adds the prefix, so userId 42 gives
  // "ArenaUser?userId=42". Decimal digits and a minus sign need no URL escaping; a text parameter
  // added here would.
  return Request::Get<ArenaUserResult>(URL("ArenaUser?userId=" + std::to_string(userId)),
                                       std::move(callback), std::move(errorHandler));
}

// The reply is decoded directly as a list, with no enclosing record, which is why this operation
// has no result type among the registrations above.
engine::Routine ArenaController::ArenaRecords(Callback<std::vector<Models::ArenaRecord>> callback,
                                              ErrorCallback errorHandler) {
  return Request::Get<std::vector<Models::ArenaRecord>>(URL("ArenaRecords"), std::move(callback),
                                                        std::move(errorHandler));
}

}  // namespace Vestrel::Client::Controllers
