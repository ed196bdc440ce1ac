#pragma once
// The road's failed requests: where a step sends a request that changes the account (a click on
// the button that sends it), it goes through Send. On the plain road Send is the click. On the
// fault pass the stand-in answers that request four times in turn with a fault (500, 503, 401
// with the token expired, a dropped connection) before it is let through; after each, Send checks
// what the player is shown and that the server holds exactly what it held before, closes the box
// as the player does (after a 401 the re-sign-in brings the player back to the same screen; a box
// may open another scene, Sent::boxOpens), and lets the step bring the player back and make the
// screen ready for the next press (`again`).
//
//   Send(road, "SetMasterNameCanvas/NamePanel/ConfirmButton",
//        {"PUT", "/api/User/ChangeName", "SET_MASTER_NAME_ERROR_ALERT_BOX"}, typeTheName);

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/road/Road.h"

namespace road {

// The request a button sends, and the key its error box falls back to when the reply carries no
// message (the handler's own key).
struct Sent {
  std::string method;
  std::string path;
  std::string fallbackKey;
  // The scene the error box's button opens, for every failure (the battle starts: after a 401 the
  // re-sign-in returns there); empty: the box only closes (after a 401 the re-sign-in returns to
  // the same screen). `again` then brings the player back to the press.
  std::string boxOpens;
  // How long (real seconds) the box may take after the press: a battle's end is sent after the
  // fight that the press starts.
  double boxWithin = 30;
  // The message the handler shows for a server error instead of the server's own (a handler
  // with its own text for it); empty: the server's.
  std::string serverErrorMessage;
  // Members of the account that the press itself changes, whatever becomes of the request (an
  // arena fight's quests, counted as the fight ends): left out of the before-and-after check.
  std::vector<std::string> pressChanges;
};

// The faults the pass injects, in turn, by name ("500", "503", "401", "dropped"): for a step
// that fails a request no press sends (the sign-in with the stored token at a start).
struct Injected {
  devserver::Fault fault;
  std::string name;
};
std::vector<Injected> InjectedFaults();

// The account as the server holds it for the signed-in player, without the clock and the stamps
// of a sign-in, a game start and a battle's start alone (an arena fight's ticket included): what
// Send compares before and after.
json ServerAccount(Road& road);

// Whether Send injects faults (the fault pass turns it on for its whole run).
void SetFaultPass(bool on);
bool FaultPass();

// Clicks `button`; on the fault pass, first once for each fault (see above). False when a click
// could not be made or the screen did not come back (the failure is reported).
bool Send(Road& road, std::string_view button, const Sent& sent,
          const std::function<bool()>& again = {});
// The same for a button that a path cannot name (one of a list of like tiles): `button` finds it
// on the screen as it is at each press (null while it is not there).
bool Send(Road& road, const std::function<engine::GameObject*()>& button, const Sent& sent,
          const std::function<bool()>& again = {});

// On the fault pass, fails `sent` once for each fault as Send does, where `press` is what the
// player does that brings the request about (false when it could not be done); nothing on the
// plain road. For a request that follows a press by more than a click (the battle's end after
// the fight): the caller then makes the press that goes through.
bool FailEach(Road& road, const std::function<bool()>& press, const Sent& sent,
              const std::function<bool()>& again = {});

}  // namespace road
