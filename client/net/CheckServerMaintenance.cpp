/*
 * Fetches a one-word text file with a single GET and turns it into one of three outcomes: true,
 * false or unreadable. The coroutine sleeps until the transfer ends, then trims and compares the
 * body; an empty optional stands for both a failed request and foreign content.
 */
#include "client/net/CheckServerMaintenance.h"

#include <memory>

#include "client/net/Request.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextParse.h"

namespace Vestrel::Client::Utils {
namespace {

// Cancels the transfer if the coroutine frame is destroyed while still waiting, so a stopped
// routine leaves no request running.
struct CancelOnExit {
  std::shared_ptr<engine::HttpRequest> request;
  ~CancelOnExit() {
    if (request) request->Cancel();
  }
};

}  // namespace

std::string CheckServerMaintenance::Url() {
  std::string host = engine::Settings::Global().GetString(engine::build::STORAGE_URL_SETTING,
                                                          engine::build::STORAGE_URL);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + PATH;
}

engine::Routine CheckServerMaintenance::CheckServerMaintenanceCoroutine(
    std::function<void(bool)> callback, std::function<void()> errorHandler) {
  engine::HttpRequestSpec spec;
  spec.method = engine::HttpMethod::Get;
  spec.url = Url();
  spec.checkReachability = false;
  CancelOnExit guard{Request::httpClient().Send(std::move(spec))};
  co_await engine::WaitFor(*guard.request);
  // Emptying the guard disarms it: the transfer has ended, and the local pointer keeps the reply
  // alive for the reads below.
  std::shared_ptr<engine::HttpRequest> request = std::move(guard.request);
  if (request->cancelled()) co_return;
  std::optional<bool> flag;
  if (request->succeeded()) {
    std::string_view text = engine::text::Trim(request->body());
    if (engine::text::EqualsIgnoreCaseAscii(text, "true")) flag = true;
    if (engine::text::EqualsIgnoreCaseAscii(text, "false")) flag = false;
    if (!flag) engine::Log::Warning("maintenance check: the flag file is neither true nor false");
  } else {
    engine::Log::Warning(engine::Str("maintenance check failed: ", request->error()));
  }
  if (flag) {
    if (callback) callback(*flag);
  } else if (errorHandler) {
    errorHandler();
  }
}

}  // namespace Vestrel::Client::Utils
