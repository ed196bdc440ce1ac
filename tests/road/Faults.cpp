#include "tests/road/Faults.h"

#include <gtest/gtest.h>

#include "client/net/Request.h"
#include "client/net/RequestError.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Selectable.h"

namespace road {
namespace {

bool faultPass = false;

struct Expectation {
  devserver::Fault fault;
  const char* name;
  // The box: its code line and its message (empty: the button's fallback key).
  std::string code;
  std::string message;
};

// What the player is shown for each fault, through the shared error handling: the server's
// message with the status as the code line; the gateway's box for a 503 (the maintenance check
// that follows finds no maintenance); the expired-sign-in box for a 401; and for a connection
// that broke off, the network code line and the button's own message.
std::vector<Expectation> Expectations() {
  return {
      {devserver::Fault::ServerError, "500", engine::HttpStatusText(500), "INTERNAL_ERROR"},
      {devserver::Fault::Maintenance, "503", engine::HttpStatusText(503), "503_ERROR_ALERT_BOX"},
      {devserver::Fault::ExpiredToken, "401", engine::HttpStatusText(401), "401_ERROR_ALERT_BOX"},
      {devserver::Fault::Drop, "dropped", Vestrel::Client::Utils::NETWORK_ERROR, ""},
  };
}

}  // namespace

// Without what a battle's start alone stamps (its start time; the stage's row when nothing was
// ever recorded on it): a battle whose end failed left the account as it was.
json ServerAccount(Road& road) {
  json account = road.ServerSnapshot();
  account.erase("nowServerTime");
  account.erase("nowLocalTime");
  // An arena fight's start takes its ticket: a fight started is paid whether its end is
  // recorded or not (the arena step checks the count on the device and the server itself).
  if (account.contains("user"))
    for (const char* stamp :
         {"lastPlayTime", "lastGenerateTokenTime", "arenaTicketCount", "lastUseArenaTicketTime"})
      account["user"].erase(stamp);
  if (account.contains("battles") && account["battles"].is_array()) {
    json recorded = json::array();
    for (json battle : account["battles"]) {
      battle.erase("startTime");
      // The wire's "no time" is the zero date.
      const json last = battle.value("lastBattleTime", json());
      const bool nothing = !battle.value("cleared", false) && battle.value("bestStar", 0) == 0 &&
                           (last.is_null() || last == "0001-01-01T00:00:00");
      if (nothing) continue;
      recorded.push_back(std::move(battle));
    }
    account["battles"] = std::move(recorded);
  }
  return account;
}

namespace {

// The OK button of the error box on screen.
engine::GameObject* BoxButton() {
  for (const std::string& path : Road::OfferedButtons())
    if (path.find("ErrorAlertBox") != std::string::npos &&
        path.find("OkButton") != std::string::npos)
      return Road::Find(path);
  return nullptr;
}

// One fault for the request that `press` brings about: the box, the unchanged account, the way
// back.
bool Inflict(Road& road, const std::function<bool()>& press, const Sent& sent,
             const Expectation& expected, const std::function<bool()>& again) {
  SCOPED_TRACE(std::string(expected.name) + " for " + sent.method + " " + sent.path);
  devserver::Service& service = road.server().service();
  const std::string scene = road.scene();
  const auto account = [&] {
    json held = ServerAccount(road);
    for (const std::string& member : sent.pressChanges) held.erase(member);
    return held;
  };
  const json before = account();
  const size_t boxes = road.boxes().boxes.size();
  service.InjectFault({expected.fault, sent.method, sent.path});
  if (!press()) {
    service.ClearFaults();
    return false;
  }
  const bool shown =
      road.WaitFor([&] { return road.boxes().boxes.size() > boxes && BoxButton() && !road.Busy(); },
                   sent.boxWithin);
  EXPECT_EQ(service.pendingFaults(), 0u) << "the press sent no " << sent.path;
  service.ClearFaults();
  if (!shown) {
    ADD_FAILURE() << "no error box after the " << expected.name
                  << "; buttons:" << ::testing::PrintToString(Road::OfferedButtons());
    return false;
  }
  road.Frames(30);  // anything else the failure brings (a second box, a scene change) shows now
  EXPECT_EQ(road.boxes().boxes.size(), boxes + 1) << "more than the one box";
  const RecordingBoxes::Box& box = road.boxes().boxes[boxes];
  EXPECT_EQ(box.kind, "error");
  EXPECT_EQ(box.code, expected.code);
  const std::string message =
      expected.fault == devserver::Fault::ServerError && !sent.serverErrorMessage.empty()
          ? sent.serverErrorMessage
          : expected.message;
  EXPECT_EQ(box.message, message.empty() ? sent.fallbackKey : message);
  road.Shot(scene + "-" + expected.name);
  EXPECT_EQ(road.scene(), scene) << "the failure left the screen";
  // Confirmed as the player does; a 401 signs in again (a new token) and comes back to the same
  // screen.
  const std::optional<std::string> token = Vestrel::Client::Utils::Request::accessToken;
  if (!road.ClickObject(BoxButton())) return false;
  if (expected.fault == devserver::Fault::ExpiredToken &&
      !road.WaitFor([&] { return Vestrel::Client::Utils::Request::accessToken != token; }, 30)) {
    ADD_FAILURE() << "no new sign-in after the expired token; scene " << road.scene();
    return false;
  }
  // The box's button opens its scene (signed in again, the player comes back there); otherwise
  // the player stays (or, signed in again, comes back).
  const std::string next = sent.boxOpens.empty() ? scene : sent.boxOpens;
  if (!road.WaitScene(next) || !road.Settle()) return false;
  // Nothing was carried out, nothing else changed.
  const json after = account();
  EXPECT_TRUE(after == before) << "the account changed: " << json::diff(before, after).dump();
  if (again && !again()) return false;
  EXPECT_EQ(road.scene(), scene) << "not back where the press is made";
  return true;
}

}  // namespace

std::vector<Injected> InjectedFaults() {
  std::vector<Injected> out;
  for (const Expectation& expected : Expectations()) out.push_back({expected.fault, expected.name});
  return out;
}

void SetFaultPass(bool on) { faultPass = on; }
bool FaultPass() { return faultPass; }

bool FailEach(Road& road, const std::function<bool()>& press, const Sent& sent,
              const std::function<bool()>& again) {
  if (faultPass)
    for (const Expectation& expected : Expectations())
      if (!Inflict(road, press, sent, expected, again) || ::testing::Test::HasFatalFailure())
        return false;
  return true;
}

bool Send(Road& road, std::string_view button, const Sent& sent,
          const std::function<bool()>& again) {
  return FailEach(
             road, [&] { return road.Click(button); }, sent, again) &&
         road.Click(button);
}

bool Send(Road& road, const std::function<engine::GameObject*()>& button, const Sent& sent,
          const std::function<bool()>& again) {
  auto press = [&] {
    engine::GameObject* object = nullptr;
    const bool ready = road.WaitFor(
        [&] {
          object = button();
          if (!object || road.Busy()) return false;
          auto* selectable = object->GetComponent<engine::Selectable>();
          return !selectable || selectable->IsInteractable();
        },
        20);
    if (!ready) {
      ADD_FAILURE() << "the button for " << sent.path << " cannot be pressed; buttons:"
                    << ::testing::PrintToString(Road::OfferedButtons());
      return false;
    }
    return road.ClickObject(object);
  };
  return FailEach(road, press, sent, again) && press();
}

}  // namespace road
