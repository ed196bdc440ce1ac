/*
 * Sends one GET straight through the shared HTTP client and logs what comes back. onTest checks
 * the build option and starts the coroutine, which waits for the request without blocking the
 * frame loop.
 */
#include "client/devtools/RequestTest.h"

#include <memory>

#include "client/net/Config.h"
#include "client/net/Request.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace Vestrel {

void RequestTest::onTest() {
  if (!Client::Config::DEVELOPER_TOOLS) {
    engine::Log::Warning("RequestTest: the developer tools are not offered in this build");
    return;
  }
  StartRoutine(GetRequest(Client::Config::ServerUrl() + PATH));
}

// The address is taken by value so that the coroutine owns it; the caller's text is a temporary.
engine::Routine RequestTest::GetRequest(std::string uri) {
  engine::HttpRequestSpec spec;
  spec.method = engine::HttpMethod::Get;
  spec.url = std::move(uri);
  spec.checkReachability = false;
  std::shared_ptr<engine::HttpRequest> request =
      Client::Utils::Request::httpClient().Send(std::move(spec));
  co_await engine::WaitFor(*request);
  // A cancelled request has no outcome to report, so nothing is logged.
  if (request->cancelled()) co_return;
  if (request->transportFailed() || request->unreachable()) {
    engine::Log::Info("Error While Sending: " + request->error());
  } else {
    engine::Log::Info("Received: " + request->body());
  }
}

VESTREL_TYPE(RequestTest) { type.Method("onTest", &RequestTest::onTest); }

}  // namespace Vestrel
