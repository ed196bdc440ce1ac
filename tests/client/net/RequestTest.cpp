// The request layer against the scripted loopback server: bodies, headers, the token, the
// reachability test, the split of every completion into exactly one handler, and the routine's
// tie to its owner.
#include <gtest/gtest.h>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/UserController.h"
#include "engine/core/Log.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/client/net/NetTestSupport.h"

using namespace Vestrel;

namespace Vestrel::Client::Testing {
namespace {

using engine::testing::LoopbackHttpServer;
using engine::testing::ScriptedReply;
using Utils::Request;
using Verb = Utils::Verb;

// Each test gets its own server and outcome on top of the engine, client and host from NetTest.
// NetTest::TearDown drops the client before these members are destroyed, so no request can still
// complete into an outcome that is gone.
class RequestTest : public NetTest {
 protected:
  // A failed assertion here makes gtest skip the test body, so no test runs against a server that
  // did not start.
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
  }
  std::string Url(const std::string& path) { return server.Url(path); }

  LoopbackHttpServer server;
  // The handlers made by Text, Typed and Error capture this object's address, so it has to stay in
  // place while a request is pending.
  Outcome outcome;
};

// Only builds the routine; nothing runs until the caller hands it to StartRoutine. The outcome is
// captured by address and must outlive the routine. For Get and Delete the data argument is
// ignored.
engine::Routine Start(Verb verb, std::string url, Request::Body data, Outcome& o) {
  switch (verb) {
    case Verb::Get: return Request::Get(std::move(url), o.Text(), o.Error());
    case Verb::Delete: return Request::Delete(std::move(url), o.Text(), o.Error());
    case Verb::Post: return Request::Post(std::move(url), std::move(data), o.Text(), o.Error());
    case Verb::Put: return Request::Put(std::move(url), std::move(data), o.Text(), o.Error());
  }
  // Reached only for a value outside the four cases; the result is an empty routine.
  return {};
}

TEST_F(RequestTest, EachVerbSendsItsMethodBodyAndContentType) {
  struct Case {
    Verb verb;
    Request::Body data;
    std::string body;  // as received
    bool json;         // "Content-Type: application/json"
  };
  Controllers::UserController::ChangeNameParams name{.name = "Ha-eun"};
  // An empty Body still goes out as "{}" with a JSON content type for Post and Put, while Get and
  // Delete send no body at all. The last two rows check that a filled parameter struct is
  // serialised the same way for both verbs.
  const std::vector<Case> cases = {
      {Verb::Get, {}, "", false},
      {Verb::Delete, {}, "", false},
      {Verb::Post, {}, "{}", true},
      {Verb::Put, {}, "{}", true},
      {Verb::Post, name, R"({"name":"Ha-eun"})", true},
      {Verb::Put, name, R"({"name":"Ha-eun"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utils::VerbName(c.verb) + std::string(" ") + c.body);
    server.Route(Utils::VerbName(c.verb), "/api/Test/Verb", ScriptedReply{.body = "ok"});
    // Clears what earlier cases recorded, so LastRequest below can only be this case's request.
    server.ClearRequests();
    // A fresh outcome per case is needed because done() looks at running counts: a reused one
    // would already be done and StepUntil would return before the reply.
    Outcome o;
    host->StartRoutine(Start(c.verb, Url("/api/Test/Verb"), c.data, o));
    ASSERT_TRUE(StepUntil([&] { return o.done(); }));
    EXPECT_EQ(o.callbacks, 1);
    EXPECT_EQ(o.body, "ok");
    engine::testing::RecordedRequest sent = server.LastRequest();
    EXPECT_EQ(sent.method, Utils::VerbName(c.verb));
    EXPECT_EQ(sent.body, c.body);
    // Presence and value are folded into one flag to compare with the table. For the false rows, a
    // missing header and a header with another value both satisfy it.
    EXPECT_EQ(sent.HasHeader("Content-Type") && sent.Header("Content-Type") == "application/json",
              c.json);
  }
}

TEST_F(RequestTest, AuthorizationOnlyWithATokenAndTheTokenAsTheRoutineStarts) {
  server.Route("GET", "/api/Game/Notice", ScriptedReply{.body = "[]"});

  // Before the first sign-in: no header at all, not an empty bearer value.
  host->StartRoutine(Request::Get(Url("/api/Game/Notice"), outcome.Text(), outcome.Error()));
  ASSERT_TRUE(StepUntil([&] { return outcome.done(); }));
  EXPECT_FALSE(server.LastRequest().HasHeader("Authorization"));

  // A routine made before a re-authentication and started after it carries the new token.
  Request::accessToken = "old-token";
  // The fixture's outcome is already done from the first request, so waiting on it again would
  // return at once.
  Outcome later;
  engine::Routine routine = Request::Get(Url("/api/Game/Notice"), later.Text(), later.Error());
  Request::accessToken = "new-token";
  // The token is read when the routine starts, not when Get builds it: built under "old-token" and
  // started under "new-token", the request must carry "Bearer new-token". Swapping this line with
  // the assignment above would leave that untested.
  host->StartRoutine(std::move(routine));
  ASSERT_TRUE(StepUntil([&] { return later.done(); }));
  EXPECT_EQ(server.LastRequest().Header("Authorization"), "Bearer new-token");
}

TEST_F(RequestTest, CreatingARoutineSendsNothing) {
  engine::Routine idle = Request::Post(Url("/api/Quest/Done"), {}, outcome.Text(), outcome.Error());
  // Frames run with the routine alive but never started, so a request sent by the factory call
  // itself would have its chance to go out before the server is asked.
  engine.StepFrames(3);
  EXPECT_FALSE(server.WaitForRequests(1, 0.05));
  EXPECT_FALSE(outcome.done());
}

TEST_F(RequestTest, OfflineFailsInTheFrameOfTheStartWithoutSending) {
  // Replaces the client's reachability probe with one that says no for every address. The loopback
  // server is still running, so an empty request list at the end means the request layer held
  // back, not that the connection failed.
  client->SetReachability([](const std::string&) { return false; });
  host->StartRoutine(Request::Post(Url("/api/Quest/Done"), {}, outcome.Text(), outcome.Error()));
  // Still inside the frame of the start: the handler has run already.
  EXPECT_EQ(outcome.errors, 1);
  // Unreachable is its own kind, with an empty code and the reason in the message. This is the
  // reverse of a transport failure, which has a code and an empty message.
  EXPECT_EQ(outcome.error.kind, engine::ErrorKind::Unreachable);
  EXPECT_FALSE(outcome.error.HasStatus());
  EXPECT_EQ(outcome.errorCode, "");
  EXPECT_EQ(outcome.errorMessage, "NETWORK_NOT_REACHABLE");
  // More frames show that the routine has ended: the error count stays at one and no success
  // callback follows.
  engine.StepFrames(3);
  EXPECT_EQ(outcome.callbacks, 0);
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(RequestTest, FailuresGoToTheErrorHandlerWithTheStatusAndTheBody) {
  struct Case {
    int status;
    std::string body;
    std::string code;  // found in the error text
  };
  // The reply body becomes the error message unchanged, including the empty body of the 403 row,
  // while the status appears inside the code text. The 503 row, for example, gives a code
  // containing "503" and the message "maintenance".
  const std::vector<Case> cases = {
      {401, "UNAUTHORIZED", "401"},
      {403, "", "403"},
      {500, "END_BATTLE_ERROR_ALERT_BOX", "500"},
      {503, "maintenance", "503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    server.Route("POST", "/api/Battle/End", ScriptedReply{.status = c.status, .body = c.body});
    Outcome o;
    host->StartRoutine(Request::Post(Url("/api/Battle/End"), {}, o.Text(), o.Error()));
    ASSERT_TRUE(StepUntil([&] { return o.done(); }));
    // StepUntil stops at the first handler call, so two further frames give a wrong second call
    // the chance to show up in the counts below.
    engine.StepFrames(2);
    EXPECT_EQ(o.callbacks, 0);
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.error.kind, engine::ErrorKind::Status);
    EXPECT_TRUE(o.error.HasStatus(c.status));
    EXPECT_NE(o.errorCode.find(c.code), std::string::npos) << o.errorCode;
    EXPECT_EQ(o.errorMessage, c.body);
  }
}

TEST_F(RequestTest, ATransportFailureHasNoStatusAndNoDigitsInItsCode) {
  // A loopback port that nobody listens on (the fixture's own, once it has stopped). libcurl's
  // own text names the port and the milliseconds it tried, which read as a status to anything
  // that searched the text for one ("port 4010" holds "401").
  std::string url;
  {
    // The inner scope matters: the server picks its port and gives out a URL, then its destructor
    // stops it at the closing brace, before the request is made.
    LoopbackHttpServer gone;
    url = gone.Url("/api/Game/Start");
  }
  // The capture has to exist before the request starts, since the failure is logged while the
  // routine runs.
  engine::LogCapture log;
  host->StartRoutine(Request::Get(url, outcome.Text(), outcome.Error()));
  ASSERT_TRUE(StepUntil([&] { return outcome.done(); }));
  EXPECT_EQ(outcome.callbacks, 0);
  EXPECT_EQ(outcome.error.kind, engine::ErrorKind::Network);
  EXPECT_FALSE(outcome.error.HasStatus());
  EXPECT_EQ(outcome.error.status, 0);
  // The code is a fixed constant, so callers can compare it whole and the status stays 0.
  EXPECT_EQ(outcome.errorCode, Utils::NETWORK_ERROR);
  EXPECT_EQ(outcome.errorCode.find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(outcome.errorMessage, "");
  EXPECT_TRUE(log.Contains("/api/Game/Start failed"));  // the transport's text is in the log
}

// A text request treats a 200 with nothing in it as success and passes on an empty string. The
// typed requests in the next test treat the same empty body as malformed.
TEST_F(RequestTest, AnEmptySuccessBodyReachesTheTextCallback) {
  server.Route("PUT", "/api/User/DoneTutorial", ScriptedReply{.status = 200, .body = ""});
  host->StartRoutine(
      Request::Put(Url("/api/User/DoneTutorial"), {}, outcome.Text(), outcome.Error()));
  ASSERT_TRUE(StepUntil([&] { return outcome.done(); }));
  EXPECT_EQ(outcome.callbacks, 1);
  EXPECT_EQ(outcome.errors, 0);
  EXPECT_EQ(outcome.body, "");
}

TEST_F(RequestTest, TypedVerbsDecodeOrHandTheFailureToTheErrorHandler) {
  using Controllers::UserController;
  struct Case {
    std::string reply;
    bool decodes;
  };
  // The first row also shows that an unknown member is skipped rather than rejected. In every
  // other row the server does reply, but the reply cannot become an ArenaInfo, so the typed
  // callback must not run with a partly filled or default record.
  const std::vector<Case> cases = {
      {R"({"arenaPoint": 1200, "rank": 3, "bestRank": 1, "extra": "ignored"})", true},
      {"", false},                           // empty body
      {"<html>gateway</html>", false},       // not JSON
      {R"({"arenaPoint": "many"})", false},  // a member of the wrong kind
      {R"({"arenaPoint": -1})", false},      // out of range for unsigned
      {R"([1, 2])", false},                  // not a record
      {"null", false},                       // no record, not an all-default one
      {" null\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.Route("GET", "/api/User/GetArenaInfo", ScriptedReply{.body = c.reply});
    Outcome o;
    UserController::ArenaInfo info;
    // One capture per case, so the type name looked for at the end cannot come from an earlier
    // row's log.
    engine::LogCapture log;
    host->StartRoutine(Request::Get<UserController::ArenaInfo>(Url("/api/User/GetArenaInfo"),
                                                               o.Typed(&info), o.Error()));
    ASSERT_TRUE(StepUntil([&] { return o.done(); }));
    engine.StepFrames(2);
    EXPECT_EQ(o.callbacks + o.errors, 1);
    if (c.decodes) {
      EXPECT_EQ(o.callbacks, 1);
      EXPECT_EQ(info.arenaPoint, 1200u);
      EXPECT_EQ(info.rank, 3u);
      EXPECT_EQ(info.bestRank, 1u);
    } else {
      EXPECT_EQ(o.errors, 1);
      // Malformed is kept apart from Status and Network: a reply arrived, yet the error has no
      // status because the failure lies in decoding it.
      EXPECT_EQ(o.error.kind, engine::ErrorKind::Malformed);
      EXPECT_FALSE(o.error.HasStatus());
      EXPECT_EQ(o.errorCode, Utils::INVALID_REPLY_ERROR);
      EXPECT_EQ(o.errorMessage, "");
      EXPECT_TRUE(log.Contains("UserController.ArenaInfo"));
    }
  }
}

TEST_F(RequestTest, EveryRequestOfSeveralInFlightGetsExactlyOneHandler) {
  // Replies held back so that they complete in the opposite order of the starts.
  server.Route("GET", "/api/Test/Slow", ScriptedReply{.body = "slow", .delaySeconds = 0.3});
  server.Route("GET", "/api/Test/Fast", ScriptedReply{.body = "fast", .delaySeconds = 0.05});
  server.Route("GET", "/api/Test/Fails", ScriptedReply{.status = 502, .delaySeconds = 0.1});
  Outcome slow, fast, fails;
  std::vector<std::string> order;
  // Works like Outcome::Text but also notes the name. Only successes are recorded, so order ends
  // with two entries, "fast" and "slow", and the 502 shows up only in the error count of fails.
  auto record = [&order](Outcome& o, std::string name) {
    return [&o, &order, name](const std::string& body) {
      ++o.callbacks;
      o.body = body;
      order.push_back(name);
    };
  };
  host->StartRoutine(Request::Get(Url("/api/Test/Slow"), record(slow, "slow"), slow.Error()));
  host->StartRoutine(Request::Get(Url("/api/Test/Fast"), record(fast, "fast"), fast.Error()));
  host->StartRoutine(Request::Get(Url("/api/Test/Fails"), record(fails, "fails"), fails.Error()));
  ASSERT_TRUE(StepUntil([&] { return slow.done() && fast.done() && fails.done(); }));
  // Any handler called twice, or a success after an error, would appear in these extra frames.
  engine.StepFrames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
  EXPECT_EQ(slow.callbacks + slow.errors, 1);
  EXPECT_EQ(fast.callbacks + fast.errors, 1);
  EXPECT_EQ(fails.errors, 1);
  EXPECT_EQ(fails.callbacks, 0);
}

TEST_F(RequestTest, ARoutineWhoseOwnerIsDestroyedCallsNothing) {
  server.Route("POST", "/api/Battle/End", ScriptedReply{.body = "{}", .delaySeconds = 0.2});
  engine::GameObject* screen = engine::GameObject::Create("ResultScreen");
  auto* owner = screen->AddComponent<RoutineHost>();
  // Started on the screen's own component rather than the fixture's host, because the host
  // survives the whole test and would keep the routine alive.
  owner->StartRoutine(Request::Post(Url("/api/Battle/End"), {}, outcome.Text(), outcome.Error()));
  // Waiting for the server to record the request makes sure that it is truly in flight when the
  // owner goes. Destroying earlier could pass merely because nothing had been sent.
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));  // the server has it
  engine::Destroy(screen);
  engine.Step();
  // Well past the reply: nothing may arrive for the destroyed screen.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The reply was due 0.2 s after the request and the sleep lasts 0.3 s, so these frames would
  // deliver it if anything still listened.
  engine.StepFrames(10);
  EXPECT_FALSE(outcome.done());
  // The client has let go of the request too, not just the handlers.
  EXPECT_EQ(client->InFlightCount(), 0u);
}

TEST_F(RequestTest, PostAsyncCompletesAfterItsHandler) {
  server.Route("POST", "/api/Quest/Done", ScriptedReply{.body = "done"});
  server.Route("POST", "/api/Quest/Reward", ScriptedReply{.status = 400, .body = "NO"});
  // No host is involved: PostAsync returns a task and the request advances as the engine steps.
  std::shared_ptr<Utils::RequestTask> ok =
      Request::PostAsync(Url("/api/Quest/Done"), {}, outcome.Text(), outcome.Error());
  Outcome refused;
  std::shared_ptr<Utils::RequestTask> no =
      Request::PostAsync(Url("/api/Quest/Reward"), {}, refused.Text(), refused.Error());
  EXPECT_FALSE(ok->IsDone());
  // No frame runs between this wait and the checks on outcome and refused, so each handler must
  // have run by the time its task reports done.
  ASSERT_TRUE(StepUntil([&] { return ok->IsDone() && no->IsDone(); }));
  EXPECT_TRUE(ok->succeeded());
  EXPECT_EQ(outcome.body, "done");
  // A refused request still completes its task; succeeded() is what tells the two apart.
  EXPECT_FALSE(no->succeeded());
  EXPECT_EQ(refused.errorMessage, "NO");
  for (const engine::testing::RecordedRequest& sent : server.Requests()) {
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "{}");
  }
}

TEST_F(RequestTest, BodiesAreLoggedExceptSecretsAndTheTokenNeverIs) {
  using Controllers::UserController;
  server.Route("POST", "/api/User/Auth", ScriptedReply{.body = R"({"accessToken":"A2"})"});
  server.Route("PUT", "/api/User/ChangeName", ScriptedReply{.body = ""});
  server.Route("PUT", "/api/User/ChangeGuestToNormal", ScriptedReply{.body = "{}"});
  server.Route("POST", "/api/User/AddPushToken", ScriptedReply{.body = ""});
  // The minimum level is process-wide, so it is saved here and put back after the requests. Debug
  // lets the lines that carry bodies through to the capture.
  engine::LogLevel before = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  engine::LogCapture log;
  Request::accessToken = "secret-access-token";

  Models::RequestTokenInfo info;
  info.grantType = "REFRESH_TOKEN";
  // The platform user id is treated as a secret like the tokens, and it is sent in two of the
  // requests: here and in the link parameters.
  info.platformUserId = "guest-identity-7";
  info.refreshToken = "secret-refresh-token";
  UserController::ChangeGuestToNormalParams link;
  link.platformUserId = "guest-identity-7";
  link.newPlatformIdToken = "secret-id-token";
  // All four requests share one capture, and each needs its own outcome so the wait covers every
  // one of them. The two token replies only bump the callback count, as their contents do not
  // matter here.
  Outcome a, b, c, d;
  host->StartRoutine(UserController::Auth(
      info, [&](const Models::RequestTokenResult&) { ++a.callbacks; }, a.Error()));
  host->StartRoutine(UserController::ChangeName("Seo-yeon", b.Text(), b.Error()));
  host->StartRoutine(UserController::ChangeGuestToNormal(
      link, [&](const Models::RequestTokenResult&) { ++c.callbacks; }, c.Error()));
  host->StartRoutine(UserController::AddPushToken("secret-push-token", d.Text(), d.Error()));
  ASSERT_TRUE(StepUntil([&] { return a.done() && b.done() && c.done() && d.done(); }));
  engine::Log::SetMinimumLevel(before);

  // This check gives the absences below their meaning: if bodies were not logged at all, every one
  // of them would hold trivially.
  EXPECT_TRUE(log.Contains("Seo-yeon"));  // an ordinary body is written
  // The list covers both directions: tokens and ids sent in bodies, the header value through
  // "Bearer", and "A2", the access token in the server's Auth reply.
  for (const char* secret : {"secret-access-token", "secret-refresh-token", "guest-identity-7",
                             "secret-id-token", "secret-push-token", "Bearer", "A2"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

}  // namespace
}  // namespace Vestrel::Client::Testing

namespace Vestrel::Client::Testing {
namespace {

TEST(RequestErrorCallbackTest, TwoTextHandlersGetTheCodeAndTheMessage) {
  std::vector<std::pair<std::string, std::string>> seen;
  // A handler taking two strings is wrapped into one that takes a RequestError and passes on its
  // code() and message(), in that order.
  Utils::Request::ErrorCallback twoTexts = [&](const std::string& code, const std::string& text) {
    seen.emplace_back(code, text);
  };
  twoTexts(Utils::RequestError::FromStatus(401, "EXPIRED"));
  twoTexts(Utils::RequestError::NoReply());
  twoTexts(Utils::RequestError::Unreachable());
  // One row for each kind of failure: a status fills both texts, a missing reply only the code,
  // and an unreachable network only the message.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {"HTTP error 401 Unauthorized", "EXPIRED"},
                      {"NETWORK_ERROR", ""},
                      {"", "NETWORK_NOT_REACHABLE"}}));
  // Empty functions of either form make an empty handler, which calling does nothing.
  for (const Utils::Request::ErrorCallback& empty :
       {Utils::Request::ErrorCallback(
            std::function<void(const std::string&, const std::string&)>()),
        Utils::Request::ErrorCallback(std::function<void(const Utils::RequestError&)>()),
        Utils::Request::ErrorCallback(nullptr)}) {
    // The wrapper must notice that the function inside is empty. Otherwise it would test as true,
    // and the call below would throw std::bad_function_call instead of doing nothing.
    EXPECT_FALSE(empty);
    empty(Utils::RequestError::NoReply());
  }
}

}  // namespace
}  // namespace Vestrel::Client::Testing
