/*
 * Turns a failed request into an alert box, a scene change or both. Most handlers hide the loading
 * overlay, offer the failure to the common check, and build their own box only when that returns
 * false. The common check also starts a maintenance query, and a 403 starts a ban query; both run
 * as routines on the overlay object and show their boxes later, so more than one box can follow a
 * single failure. Handlers that need another order or another exit spell the steps out themselves.
 */
#include "client/net/ErrorHandler.h"

#include "client/net/CheckServerMaintenance.h"
#include "client/net/Router.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Vestrel::Client::Utils {
namespace {

using Controllers::UserController;

// Wraps the event in a type of its own, because EngineContext finds its objects by type and a bare
// Event<> would not be distinct.
struct BattleErrorEvent {
  engine::Event<> event;
};

constexpr std::string_view KEY_401 = ErrorMessageKey("401_ERROR_ALERT_BOX");
constexpr std::string_view KEY_502 = ErrorMessageKey("502_ERROR_ALERT_BOX");
constexpr std::string_view KEY_503 = ErrorMessageKey("503_ERROR_ALERT_BOX");
constexpr std::string_view KEY_MAINTENANCE = ErrorMessageKey("SERVER_MAINTENANCE_MESSAGE");
constexpr std::string_view KEY_MAINTENANCE_ERROR =
    ErrorMessageKey("SERVER_MAINTENANCE_ERROR_MESSAGE");
constexpr std::string_view KEY_LINK_403 = ErrorMessageKey("LINK_ACCOUNT_403_ERROR_MESSAGE");
constexpr std::string_view KEY_LINK_500 = ErrorMessageKey("LINK_ACCOUNT_500_ERROR_MESSAGE");
constexpr std::string_view KEY_AUTH = ErrorMessageKey("AUTH_ERROR_ALERT_BOX");
constexpr std::string_view KEY_PLACE_FURNITURE = ErrorMessageKey("PLACE_FURNITURE_ERROR_ALERT_BOX");
constexpr std::string_view KEY_MOVE_FURNITURE = ErrorMessageKey("MOVE_FURNITURE_ERROR_ALERT_BOX");
constexpr std::string_view KEY_END_BATTLE = ErrorMessageKey("END_BATTLE_ERROR_ALERT_BOX");
constexpr std::string_view KEY_ARENA_RANK = ErrorMessageKey("ARENARANK_ERROR_ALERT_BOX");
constexpr std::string_view KEY_START_ARENA = ErrorMessageKey("START_ARENA_ERROR_ALERT_BOX");
constexpr std::string_view KEY_START_BATTLE = ErrorMessageKey("START_BATTLE_ERROR_ALERT_BOX");
constexpr std::string_view KEY_TERMS = ErrorMessageKey("CANNOT_GET_TERMS_AND_PRIVACY_POLICY");

// The server's message when it sent one, else the fallback key.
std::string MessageOr(const RequestError& error, std::string_view fallback) {
  return error.message().empty() ? std::string(fallback) : error.message();
}

// The lambda keeps the pointer, not a copy of the text, so `scene` must outlive the box; the scene
// constants are literals and do.
AlertBoxCreator::Action LoadSceneAction(const char* scene) {
  return [scene] { engine::SceneManager::LoadScene(scene); };
}

}  // namespace

engine::Event<>& ErrorHandler::battleError() {
  return engine::EngineContext::Get<BattleErrorEvent>().event;
}

void ErrorHandler::Show(const std::string& errorCode, const std::string& errorMessage,
                        const std::string& alternativeString) {
  AlertBoxCreator::CreateErrorAlertBox(errorCode,
                                       errorMessage.empty() ? alternativeString : errorMessage);
}

bool ErrorHandler::CheckCommonError(const RequestError& error) {
  return CheckCommonError(error, nullptr);
}

// The maintenance query starts before the status is looked at, so it runs for unhandled failures
// too. A true result means the caller must show nothing more; on false the caller still owes the
// player a box.
bool ErrorHandler::CheckCommonError(const RequestError& error, const char* leaveTo) {
  CheckServerMaintenanceFunction();
  if (error.HasStatus(401)) {
    AlertBoxCreator::Action reauth = [] { UserController::Reauth(); };
    if (leaveTo)
      reauth = [leaveTo] {
        // The target is stored before the scene changes, so that the sign-in scene finds it and
        // returns there.
        Router::Remember(leaveTo);
        Router::GoReauthScene();
      };
    AlertBoxCreator::CreateErrorAlertBox(error.code(), KEY_401, std::move(reauth));
    return true;
  }
  // The result is passed on as it is: false, when no overlay object exists, sends a 403 back to
  // the caller's own box.
  if (error.HasStatus(403)) return RunBanQuery();
  // Without `leaveTo` the button gets an empty action. A 502 with "PvpLobby" gives the 502 text
  // and a button that loads that scene.
  for (auto [status, key] : {std::pair{502, KEY_502}, std::pair{503, KEY_503}})
    if (error.HasStatus(status)) {
      AlertBoxCreator::CreateErrorAlertBox(
          error.code(), key, leaveTo ? LoadSceneAction(leaveTo) : AlertBoxCreator::Action{});
      return true;
    }
  return false;
}

// True means only that the query was started. The player sees nothing until one of the two
// callbacks runs, and each of them shows a box.
bool ErrorHandler::RunBanQuery() {
  LoadingCanvasBehaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) {
    engine::Log::Warning("ErrorHandler: no LoadingCanvasManager to ask for the ban information");
    return false;
  }
  host->StartRoutine(UserController::GetBanInfo(
      DataStore::GetString("platformUserId", ""),
      [](const UserController::BanInfo& info) { GetBanInfoCallback(info.banDays, info.banReason); },
      GetBanInfoErrorHandler));
  return true;
}

void ErrorHandler::GetBanInfoCallback(uint32_t banDays, const std::string& banReason) {
  AlertBoxCreator::CreateBanAlertBox(banDays, banReason);
}

void ErrorHandler::GetBanInfoErrorHandler(const RequestError& error) {
  Show(error.code(), error.message(), BAN_INFO_FALLBACK);
}

void ErrorHandler::CheckServerMaintenanceFunction() {
  LoadingCanvasBehaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) return;
  host->StartRoutine(CheckServerMaintenance::CheckServerMaintenanceCoroutine(
      CheckServerMaintenanceCallback, CheckServermaintenanceErrorHandler));
}

void ErrorHandler::CheckServerMaintenanceCallback(bool isUnderMaintenance) {
  // A server that is not under maintenance adds no box, leaving just the one for the original
  // failure.
  if (!isUnderMaintenance) return;
  AlertBoxCreator::CreateErrorAlertBox("", KEY_MAINTENANCE, LoadSceneAction(TITLE_SCENE));
}

// Runs when the flag could not be read. The box has no scene action, since nothing is known about
// maintenance and the player can stay.
void ErrorHandler::CheckServermaintenanceErrorHandler() {
  AlertBoxCreator::CreateErrorAlertBox("", KEY_MAINTENANCE_ERROR);
}

// The overlay is hidden before the common check because that may return early; hiding it
// afterwards would leave it up on a 401, 403, 502 or 503.
void ErrorHandler::Standard(const RequestError& error, std::string_view fallbackKey) {
  LoadingCanvasBehaviour::HideCanvas();
  if (CheckCommonError(error)) return;
  Show(error.code(), error.message(), std::string(fallbackKey));
}

// Each list entry becomes one handler: LevelUpErrorHandler gets a body that calls Standard with
// the "LEVELUP_ERROR_ALERT_BOX" key. The declarations and the table below expand the same list, so
// a new entry needs adding only there.
#define VESTREL_DEFINE_HANDLER(name, key) \
  void ErrorHandler::name(const RequestError& error) { Standard(error, key); }
VESTREL_STANDARD_ERROR_HANDLERS(VESTREL_DEFINE_HANDLER)
#undef VESTREL_DEFINE_HANDLER

const std::vector<ErrorHandler::Entry>& ErrorHandler::StandardHandlers() {
#define VESTREL_HANDLER_ENTRY(name, key) {#name, &ErrorHandler::name, key},
  // Built once, on the first call. The two furniture handlers are added by hand because they are
  // not in the macro list.
  static const std::vector<Entry> entries = {
      VESTREL_STANDARD_ERROR_HANDLERS(VESTREL_HANDLER_ENTRY)  //
      {"PlaceFurnitureErrorHandler", &ErrorHandler::PlaceFurnitureErrorHandler,
       KEY_PLACE_FURNITURE},
      {"MoveFurnitureErrorHandler", &ErrorHandler::MoveFurnitureErrorHandler, KEY_MOVE_FURNITURE},
  };
#undef VESTREL_HANDLER_ENTRY
  return entries;
}

void ErrorHandler::PlaceFurnitureErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  engine::Log::Debug("여기");
  if (CheckCommonError(error)) return;
  Show(error.code(), error.message(), std::string(KEY_PLACE_FURNITURE));
}

void ErrorHandler::MoveFurnitureErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  engine::Log::Debug("여기");
  if (CheckCommonError(error)) return;
  Show(error.code(), error.message(), std::string(KEY_MOVE_FURNITURE));
}

void ErrorHandler::EndBattleErrorHandler(const RequestError& error) {
  Standard(error, KEY_END_BATTLE);
  // Outside any condition, so listeners are told even when Standard returned early.
  battleError().Invoke();
}

void ErrorHandler::ArenaRankErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  Show(error.code(), error.message(), std::string(KEY_ARENA_RANK));
}

void ErrorHandler::StartArenaErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  if (CheckCommonError(error, PVP_LOBBY_SCENE)) return;
  AlertBoxCreator::Action toLobby = LoadSceneAction(PVP_LOBBY_SCENE);
  // The season's end is recognised by the server's exact English text, so any change in its
  // wording leads to the general error box below. The common check comes first, so a 401 carrying
  // this text is still treated as a 401.
  if (error.message() == ARENA_SEASON_END_MESSAGE) {
    AlertBoxCreator::CreateAlertBox("ARENA_CANT_FIGHT_FOR_FIVE_HOURS_ALERT_BOX", toLobby);
    return;
  }
  AlertBoxCreator::CreateErrorAlertBox(error.code(), MessageOr(error, KEY_START_ARENA), toLobby);
}

void ErrorHandler::StartBattleErrorHandler(const RequestError& error) {
  if (CheckCommonError(error, SELECT_CHAPTER_SCENE)) return;
  AlertBoxCreator::CreateErrorAlertBox(error.code(), MessageOr(error, KEY_START_BATTLE),
                                       LoadSceneAction(SELECT_CHAPTER_SCENE));
}

void ErrorHandler::TermsAndPrivacyErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  if (CheckCommonError(error)) return;
  AlertBoxCreator::CreateErrorAlertBox(error.code(), MessageOr(error, KEY_TERMS),
                                       LoadSceneAction(TITLE_SCENE));
}

void ErrorHandler::ChangeGuestToNormalErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  std::string message;
  // 403 and 500 are tested before the common check, which would otherwise take a 403 for a ban and
  // start its query. Here 401, 502 and 503 still go to it, and what remains shows the server's
  // message or KEY_AUTH.
  if (error.HasStatus(403)) {
    message = KEY_LINK_403;
  } else if (error.HasStatus(500)) {
    message = KEY_LINK_500;
  } else if (CheckCommonError(error)) {
    return;
  } else {
    message = MessageOr(error, KEY_AUTH);
  }
  AlertBoxCreator::CreateErrorAlertBox(error.code(), message);
}

void ErrorHandler::RequestTokenErrorHandler(const RequestError& error) {
  LoadingCanvasBehaviour::HideCanvas();
  // When the ban query cannot start, a 403 falls through: it is not a 502 either, so it ends at
  // the login scene.
  if (error.HasStatus(403) && RunBanQuery()) return;
  if (error.HasStatus(502)) {
    AlertBoxCreator::CreateErrorAlertBox(error.code(), KEY_502);
    return;
  }
  Router::GoLoginScene();
}

}  // namespace Vestrel::Client::Utils
