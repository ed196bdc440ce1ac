#pragma once
// AuthCheckBehaviour: the sign-in watchdog. Every scene that needs an access token carries one
// (the title does). When it is created it
//   1. starts the shared maintenance check (ErrorHandler::CheckServerMaintenanceFunction);
//   2. without an access token, remembers this scene and opens "Reauth" (UserController::Reauth),
//      and does nothing more: the re-authentication scene signs in and brings the player back;
//   3. when the last token check (MyInfo::lastTokenCheckTime) is more than 30 minutes of server
//      time ago, refreshes the token in place, without the overlay, and ends;
//   4. otherwise, once per process, offers to restart the game when a snapshot taken before
//      05:00 of today's local date is still in use and the local hour is 6 or later: the box
//      "GAME_INITIALIZE_ALERT_BOX", whose button loads "Title".
// When the window regains the focus it refreshes in place as in step 3, if due.
//
// The in-place refresh sends the stored refresh token with the process-wide guest state; on
// success it stores the new refresh token, sets the access token and the check time; a failure
// goes to ErrorHandler::RequestTokenErrorHandler (ban box, 502 box, or "Login"). One refresh at a
// time per watchdog; when the scene changes before the reply, nothing changes and the next
// watchdog tries again. Frame loop only.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class AuthCheckBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AuthCheckBehaviour, engine::Behaviour)
 public:
  static constexpr double TOKEN_CHECK_MINUTES = 30;
  static constexpr int RESTART_DAY_HOUR = 5;    // the game's day begins at 05:00 local time
  static constexpr int RESTART_OFFER_HOUR = 6;  // the offer is made from 06:00
  static constexpr const char* RESTART_OFFER_KEY = "GAME_INITIALIZE_ALERT_BOX";

  // Set once the restart offer has been shown; never cleared (at most once per process).
  static bool initialized;

  // Whether 30 minutes of server time have passed since the last token check.
  static bool TokenCheckDue();

  void Awake() override;
  void OnDestroy() override;

  bool refreshing() const { return refreshing_; }

 private:
  void OnFocusChanged(bool focused);
  void ReauthInPlace();
  void OfferRestart();

  bool refreshing_ = false;
  uint64_t focusListener_ = 0;
};

}  // namespace Vestrel
