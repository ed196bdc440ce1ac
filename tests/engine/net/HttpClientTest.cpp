/*
 * Exercises HttpClient against real HTTP servers on the loopback interface, with replies scripted
 * per method and path. Send starts a request or finishes it early, and PollNetwork moves transfers
 * forward and runs completion handlers, so the tests must keep polling to see a result. They check
 * both ends: the request object for status, body and error kind, and the server's record for what
 * was really sent. The later tests cover lifetimes: owners that die, explicit cancels and a client
 * destroyed with work pending.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/testing/LoopbackHttpServer.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;
using testing::ScriptedReply;

// Polls as the frame loop would (one poll per "frame", a millisecond apart) until `done` holds.
// The limit only keeps a broken test from hanging; it measures nothing.
bool PollUntil(HttpClient& client, const std::function<bool()>& done, double limitSeconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  // The condition is tested before the first poll, so a request that finished inside Send returns
  // true without running its handler. Tests that count handler calls for such requests poll by
  // themselves.
  while (!done()) {
    // Callers wrap the result in ASSERT_TRUE, so a timeout ends the test instead of letting it
    // read an unfinished request.
    if (std::chrono::steady_clock::now() > end) return false;
    client.PollNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool PollUntilDone(HttpClient& client, const HttpRequest& request) {
  return PollUntil(client, [&] { return request.IsDone(); });
}

class HttpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a server that did
  // not start.
  void SetUp() override { ASSERT_TRUE(server.running()) << server.startError(); }
  // Declared before the client, so the client is destroyed first and drops its transfers while the
  // server still exists.
  LoopbackHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, SendsMethodsHeadersAndBodiesAndCollectsTheReply) {
  server.Route("GET", "/api/Maid/List",
               ScriptedReply{.body = "[1,2]", .headers = {{"X-Reply", "yes"}}});
  server.Route("POST", "/api/User/Auth", ScriptedReply{.status = 201, .body = "{\"ok\":true}"});
  server.Route("PUT", "/api/Mansion/Place", ScriptedReply{.body = "placed"});
  server.Route("DELETE", "/api/Mail/1", ScriptedReply{.status = 204});

  struct Case {
    HttpMethod method;
    std::string path;
    HttpHeaders headers;
    std::string body;
    long status;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {HttpMethod::Get, "/api/Maid/List", {{"Authorization", "Bearer abc.def"}}, "", 200, "[1,2]"},
      {HttpMethod::Post,
       "/api/User/Auth",
       {{"Content-Type", "application/json"}},
       "{}",
       201,
       "{\"ok\":true}"},
      {HttpMethod::Put,
       "/api/Mansion/Place",
       {{"Content-Type", "application/json"}},
       "{\"x\":\"한글\"}",
       200,
       "placed"},
      {HttpMethod::Delete, "/api/Mail/1", {}, "", 204, ""},
  };
  for (const Case& c : cases) {
    // Clears the record so that the count of one below belongs to this case alone.
    server.ClearRequests();
    auto request = client.Send(
        {.method = c.method, .url = server.Url(c.path), .headers = c.headers, .body = c.body});
    ASSERT_TRUE(PollUntilDone(client, *request)) << c.path;
    EXPECT_TRUE(request->succeeded()) << c.path << ": " << request->error();
    EXPECT_EQ(request->status(), c.status);
    EXPECT_EQ(request->body(), c.reply);
    EXPECT_EQ(request->error(), "");

    ASSERT_EQ(server.RequestCount(), 1u);
    testing::RecordedRequest seen = server.LastRequest();
    EXPECT_EQ(seen.method, HttpMethodName(c.method));
    EXPECT_EQ(seen.path, c.path);
    EXPECT_EQ(seen.body, c.body) << "the body travels raw, byte for byte";
    for (const auto& [name, value] : c.headers) EXPECT_EQ(seen.Header(name), value) << name;
    // libcurl can add an Expect header to some uploads on its own, which makes it wait for an
    // interim answer before sending the body. The client must keep it out.
    EXPECT_FALSE(seen.HasHeader("Expect"));
  }
  auto get = client.Send({.url = server.Url("/api/Maid/List")});
  ASSERT_TRUE(PollUntilDone(client, *get));
  // The server sent the name as X-Reply, so the lookup has to ignore case.
  EXPECT_EQ(get->ResponseHeader("x-reply"), "yes");
  // The first case sent Authorization through this same client; headers must not carry over to
  // later requests.
  EXPECT_FALSE(server.LastRequest().HasHeader("Authorization")) << "only the headers asked for";
}

// libcurl labels a POST as form data by default, so the client has to remove that header, yet
// still announce a length of 0.
TEST_F(HttpClientTest, AnEmptyPostBodyIsZeroBytesWithoutAFormContentType) {
  server.Route("POST", "/empty", ScriptedReply{});
  auto request = client.Send({.method = HttpMethod::Post, .url = server.Url("/empty")});
  ASSERT_TRUE(PollUntilDone(client, *request));
  EXPECT_TRUE(request->succeeded());
  testing::RecordedRequest seen = server.LastRequest();
  EXPECT_EQ(seen.body, "");
  EXPECT_EQ(seen.Header("Content-Length"), "0");
  EXPECT_FALSE(seen.HasHeader("Content-Type"));
}

TEST_F(HttpClientTest, ErrorStatusesNameTheirCodeAndKeepTheBody) {
  const std::pair<int, std::string_view> cases[] = {
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {418, ""},
      {500, "Internal Server Error"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
  };
  for (const auto& [status, reason] : cases) {
    std::string path = "/status/" + std::to_string(status);
    server.Route("GET", path, ScriptedReply{.status = status, .body = "SERVER_MESSAGE_KEY"});
    auto request = client.Send({.url = server.Url(path)});
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_FALSE(request->succeeded()) << status;
    // An error status is still a complete reply, so it must stay distinct from a transport
    // failure, where no status exists.
    EXPECT_FALSE(request->transportFailed()) << status;
    EXPECT_EQ(request->errorKind(), ErrorKind::Status) << status;
    EXPECT_EQ(request->status(), status);
    EXPECT_NE(request->error().find(std::to_string(status)), std::string::npos) << request->error();
    EXPECT_NE(request->error().find(reason), std::string::npos) << request->error();
    // The body survives an error status because it can carry the server's own message.
    EXPECT_EQ(request->body(), "SERVER_MESSAGE_KEY");
  }
  // Below 400 is success, redirects included (they are not followed).
  server.Route("GET", "/moved",
               ScriptedReply{.status = 302, .headers = {{"Location", "http://example.com/"}}});
  auto moved = client.Send({.url = server.Url("/moved")});
  ASSERT_TRUE(PollUntilDone(client, *moved));
  EXPECT_TRUE(moved->succeeded());
  EXPECT_EQ(moved->status(), 302);
  // The record is not cleared in this test, so eight cases plus the redirect give 9: each request
  // went out exactly once.
  EXPECT_EQ(server.RequestCount(), std::size(cases) + 1);
}

// `size` zero bytes, gzip-compressed: a reply that is small on the wire and large once inflated.
std::string GzipOfZeros(size_t size) {
  z_stream z{};
  // Adding 16 to the window size of 15 bits makes zlib write a gzip header and trailer instead of
  // its own format, matching the Content-Encoding the reply declares.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string zeros(size, '\0');
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // without running out of room.
  std::string out(deflateBound(&z, size), '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeros.data());
  // zlib counts input in a uInt, so the size must fit one; the 8 MiB used below does.
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Cuts the worst-case buffer down to the bytes really written, otherwise the reply would carry
  // trailing zeros.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST_F(HttpClientTest, RepliesPastTheLimitFailWithoutBeingKept) {
  // A plain reply past the limit, and a small gzip reply that inflates past it.
  server.Route("GET", "/big", ScriptedReply{.body = std::string(5000, 'x')});
  server.Route("GET", "/bomb",
               ScriptedReply{.body = GzipOfZeros(size_t{8} << 20),
                             .headers = {{"Content-Encoding", "gzip"}}});
  server.Route("GET", "/fits", ScriptedReply{.body = std::string(1000, 'y')});
  struct Case {
    std::string path;
    size_t limit;
    bool fits;
  };
  // The limit is inclusive: 5000 bytes against 4999 fail by one, while 1000 against 1000 pass. The
  // gzip reply is far below its 1 MiB limit on the wire and 8 MiB once inflated, so it fails only
  // if the limit counts inflated bytes.
  const Case cases[] = {
      {"/big", 4999, false}, {"/bomb", size_t{1} << 20, false}, {"/fits", 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = client.Send({.url = server.Url(c.path), .maxReplyBytes = c.limit});
    ASSERT_TRUE(PollUntilDone(client, *request));
    if (c.fits) {
      EXPECT_TRUE(request->succeeded()) << request->error();
      EXPECT_EQ(request->body().size(), c.limit);
    } else {
      EXPECT_FALSE(request->succeeded());
      EXPECT_EQ(request->errorKind(), ErrorKind::TooLarge);
      EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
      // What arrived before the limit was hit is discarded, so callers never see a truncated body.
      EXPECT_TRUE(request->body().empty());
    }
  }
}

TEST_F(HttpClientTest, NetworkFailuresGiveTheTransportText) {
  LoopbackHttpServer tls(LoopbackHttpServer::Transport::TlsSelfSigned);
  ASSERT_TRUE(tls.running()) << tls.startError();
  // The fixture's server speaks plain HTTP, so an https URL to its port fails in the TLS
  // handshake.
  const std::string plainAsHttps = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
  struct Case {
    const char* what;
    std::string url;
    std::string_view fragment;  // of libcurl's text
  };
  // The .invalid top-level domain is reserved and never resolves. Each fragment is a short part of
  // libcurl's message, so the check does not depend on its full wording.
  const Case cases[] = {
      {"connection refused", "http://127.0.0.1:1/", "connect"},
      {"name resolution", "https://no-such-host.invalid/", "resolve"},
      {"TLS with a plain server", plainAsHttps, "SSL"},
      // Named as the certificate names it, so only the check of the certificate chain refuses it.
      {"self-signed certificate", "https://localhost:" + std::to_string(tls.port()) + "/",
       "self-signed certificate"},
  };
  for (const Case& c : cases) {
    // Skipping the reachability check makes sure the failure comes from the transfer itself.
    auto request = client.Send({.url = c.url, .checkReachability = false});
    ASSERT_TRUE(PollUntilDone(client, *request)) << c.what;
    EXPECT_FALSE(request->succeeded()) << c.what;
    EXPECT_TRUE(request->transportFailed()) << c.what;
    // No HTTP reply was received, so there is no status to report and it stays 0.
    EXPECT_EQ(request->status(), 0) << c.what;
    EXPECT_EQ(request->errorKind(), ErrorKind::Network) << c.what;
    EXPECT_NE(request->error().find(c.fragment), std::string::npos)
        << c.what << ": " << request->error();
  }
  EXPECT_EQ(tls.RequestCount(), 0u) << "the certificate is refused before anything is sent";
}

TEST_F(HttpClientTest, RefusesUnsafeRequestsBeforeSending) {
  // Each case is meant to break one rule. The ftp URL points at loopback, so its scheme is the
  // reason for refusal, and the header cases use a valid server URL. The line break in the
  // Authorization value would otherwise start a second header.
  const std::pair<const char*, HttpRequestSpec> cases[] = {
      {"plain http off loopback", {.url = "http://example.com/api"}},
      {"other scheme", {.url = "ftp://127.0.0.1/file"}},
      {"file scheme", {.url = "file:///etc/passwd"}},
      {"not a url", {.url = "::not a url::"}},
      {"header injection",
       {.url = server.Url("/x"), .headers = {{"Authorization", "Bearer t\r\nX-Evil: 1"}}}},
      {"bad header name", {.url = server.Url("/x"), .headers = {{"Bad Name", "v"}}}},
  };
  for (const auto& [what, spec] : cases) {
    int handled = 0;
    // The table is const, so each case is copied before the handler is added.
    HttpRequestSpec s = spec;
    s.checkReachability = false;
    s.onComplete = [&](HttpRequest&) { ++handled; };
    auto request = client.Send(s);
    EXPECT_TRUE(request->IsDone()) << what << ": finished before Send returned";
    EXPECT_FALSE(request->succeeded()) << what;
    EXPECT_FALSE(request->error().empty()) << what;
    EXPECT_EQ(handled, 0) << what << ": handlers run in the poll, not inside Send";
    // Delivers the completion that Send left pending; the second poll shows that it was removed
    // from the queue.
    client.PollNetwork();
    EXPECT_EQ(handled, 1) << what;
    client.PollNetwork();
    EXPECT_EQ(handled, 1) << what << ": once";
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpClientTest, AnUnreachableNetworkFinishesAtOnceAndSendsNothing) {
  std::vector<std::string> asked;
  // The callback captures a local of this test while the client belongs to the fixture and lives
  // longer, so it has to be replaced before the test ends.
  client.SetReachability([&](const std::string& url) {
    asked.push_back(url);
    return false;
  });
  server.Route("GET", "/ping", ScriptedReply{.body = "pong"});
  auto offline = client.Send({.url = server.Url("/ping")});
  EXPECT_TRUE(offline->IsDone());
  EXPECT_TRUE(offline->unreachable());
  EXPECT_TRUE(offline->transportFailed());
  EXPECT_EQ(asked, std::vector<std::string>{server.Url("/ping")});

  auto unchecked = client.Send({.url = server.Url("/ping"), .checkReachability = false});
  ASSERT_TRUE(PollUntilDone(client, *unchecked));
  EXPECT_TRUE(unchecked->succeeded());
  EXPECT_EQ(server.RequestCount(), 1u) << "only the request that skipped the check went out";
  // Still one entry: with checkReachability off, the callback is not even consulted.
  EXPECT_EQ(asked.size(), 1u);

  // A null callback brings back the default check, which accepts the loopback URL.
  client.SetReachability(nullptr);
  EXPECT_TRUE(client.IsReachable(server.Url("/ping")));
}

// The client holds owners through Ref, which reads null once the object is destroyed. Four moments
// are covered: during a transfer, between an early failure and its poll, before Send, and an
// explicit Cancel without an owner.
TEST_F(HttpClientTest, ADestroyedOwnerCancelsItsRequestAndNothingIsCalled) {
  server.Route("GET", "/slow", ScriptedReply{.body = "late", .delaySeconds = 0.3});
  auto owner = std::make_unique<Object>();
  auto survivor = std::make_unique<Object>();
  int ownerCalls = 0, survivorCalls = 0;
  auto doomed = client.Send({.url = server.Url("/slow"),
                             .owner = Ref<Object>(owner.get()),
                             .onComplete = [&](HttpRequest&) { ++ownerCalls; }});
  auto kept = client.Send({.url = server.Url("/slow"),
                           .owner = Ref<Object>(survivor.get()),
                           .onComplete = [&](HttpRequest&) { ++survivorCalls; }});
  // Waits until the server has received both requests; the 0.3 second delay then leaves time to
  // destroy the owner in the middle of the transfer.
  ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount() == 2; }));
  owner.reset();  // e.g. a scene change while the reply is on its way
  // The surviving request shares the route and the delay, so its completion shows that polling
  // went on long enough for the other handler to have run too.
  ASSERT_TRUE(PollUntilDone(client, *kept));
  EXPECT_TRUE(doomed->cancelled());
  EXPECT_TRUE(doomed->IsDone());
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(survivorCalls, 1);
  EXPECT_EQ(client.InFlightCount(), 0u);

  // An owner that dies between an early failure and the next poll is not called either.
  auto another = std::make_unique<Object>();
  // Plain http to another host is refused inside Send, so the request is already finished and only
  // its handler is waiting for a poll.
  auto early = client.Send({.url = "http://example.com/",
                            .owner = Ref<Object>(another.get()),
                            .onComplete = [&](HttpRequest&) { ++ownerCalls; }});
  another.reset();
  client.PollNetwork();
  EXPECT_EQ(ownerCalls, 0);

  // An owner already gone when the request is made sends nothing.
  auto gone = std::make_unique<Object>();
  // The Ref is taken while the object lives and then goes stale. That must not be treated like a
  // request with no owner, whose handler does run.
  Ref<Object> goneRef(gone.get());
  gone.reset();
  auto never =
      client.Send({.url = server.Url("/slow"), .owner = goneRef, .onComplete = [&](HttpRequest&) {
                     ++ownerCalls;
                   }});
  EXPECT_TRUE(never->cancelled());
  EXPECT_EQ(client.InFlightCount(), 0u) << "no transfer was started";
  client.PollNetwork();

  // Cancel works the same way from code.
  auto cancelled =
      client.Send({.url = server.Url("/slow"), .onComplete = [&](HttpRequest&) { ++ownerCalls; }});
  client.PollNetwork();
  // Cancel takes effect at once: the flag and the in-flight count are checked before another poll.
  cancelled->Cancel();
  EXPECT_TRUE(cancelled->cancelled());
  EXPECT_EQ(client.InFlightCount(), 0u);
  // Extra polls give a wrongly kept completion the chance to show itself.
  for (int i = 0; i < 5; ++i) client.PollNetwork();
  EXPECT_EQ(ownerCalls, 0);
}

// The delayed request is sent first and finishes last. The claim reply comes at once, its handler
// sends the follow-up, and that too is answered within the 0.4 seconds the report takes.
TEST_F(HttpClientTest, RequestsInFlightFinishInWhateverOrderTheRepliesCome) {
  server.Route("POST", "/api/Quest/Report", ScriptedReply{.body = "report", .delaySeconds = 0.4});
  server.Route("POST", "/api/Quest/Claim", ScriptedReply{.body = "claim"});
  std::vector<std::string> order;
  auto record = [&](HttpRequest& r) { order.push_back(r.body()); };
  auto first = client.Send({.method = HttpMethod::Post,
                            .url = server.Url("/api/Quest/Report"),
                            .body = "{}",
                            .onComplete = record});
  // The handler sends from inside PollNetwork, so the client must cope with its list of requests
  // growing while it delivers completions. The returned pointer is dropped, so the client itself
  // has to keep the follow-up alive. The path has no route, and the server answers "no route".
  auto second = client.Send({.method = HttpMethod::Post,
                             .url = server.Url("/api/Quest/Claim"),
                             .body = "{}",
                             .onComplete = [&](HttpRequest& r) {
                               record(r);
                               // A handler may start the next request.
                               client.Send({.url = server.Url("/followup"), .onComplete = record});
                             }});
  EXPECT_EQ(client.InFlightCount(), 2u);
  // Waits on the number of handler calls because the test holds no pointer to the follow-up
  // request.
  ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"claim", "no route", "report"}));
  EXPECT_TRUE(first->succeeded());
  EXPECT_TRUE(second->succeeded());
}

TEST_F(HttpClientTest, EncodedQueriesArriveAsSent) {
  server.Route("GET", "/api/User/GetBanInfo", ScriptedReply{});
  // Dots and hyphens stay as they are, the space becomes %20 and 한 its three UTF-8 bytes,
  // %ED%95%9C. The ampersand must become %26, or it would start a new query parameter.
  const std::string url =
      server.Url("/api/User/GetBanInfo?platformUserId=" + Url::EncodeComponent("a.b-c 한/&"));
  auto request = client.Send({.url = url});
  ASSERT_TRUE(PollUntilDone(client, *request));
  EXPECT_TRUE(request->succeeded()) << request->error();
  // Compares the raw target, so encoding the query a second time or decoding it on the way would
  // show.
  EXPECT_EQ(server.LastRequest().target,
            "/api/User/GetBanInfo?platformUserId=a.b-c%20%ED%95%9C%2F%26");
}

TEST(HttpClientLifetime, DestroyingTheClientCancelsWhatIsLeft) {
  LoopbackHttpServer server;
  // The delay of 5 seconds makes sure the transfer is still running when the client goes away.
  server.Route("GET", "/slow", ScriptedReply{.delaySeconds = 5});
  std::shared_ptr<HttpRequest> request;
  int calls = 0;
  {
    // The inner scope destroys the client while the server and the shared request live on.
    HttpClient client;
    request =
        client.Send({.url = server.Url("/slow"), .onComplete = [&](HttpRequest&) { ++calls; }});
    client.PollNetwork();
  }
  EXPECT_TRUE(request->cancelled());
  // The client is already gone, so Cancel on a finished request must not reach back into it.
  request->Cancel();  // harmless afterwards
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
