#pragma once
// HTTP on the frame loop, over libcurl's multi interface. Nothing here blocks: Send() queues a
// request, and HttpClient::PollNetwork (frame step 2) moves every transfer along, marks finished
// requests done and calls their completion handlers. A routine waits for one with
//
//   std::shared_ptr<HttpRequest> request = HttpClient::Shared().Send(spec);
//   co_await WaitFor(*request);            // the shared_ptr in the routine keeps it alive
//   if (request->succeeded()) Use(request->body());
//
// Rules the game relies on:
//  - A status of 400 or more is a failure of kind ErrorKind::Status whose error() holds the
//    three-digit code ("HTTP error 401 Unauthorized"); the reply body is kept as it came. A
//    network-level failure (connection, name resolution, TLS) is of kind ErrorKind::Network, has
//    status 0, and error() is libcurl's text for it (which may hold a port or a duration, so
//    code that reacts to a failure asks errorKind() and status(), never the text).
//  - TLS certificate and host-name checks are always on. Plain "http://" is accepted only for
//    loopback hosts (the local stand-in server and tests); anywhere else it fails at once.
//    Redirects are not followed.
//  - A reply body (as decoded, after any content encoding) larger than the request's
//    maxReplyBytes (64 MiB unless set) ends the transfer: a failure of kind ErrorKind::TooLarge
//    with no body kept, so a hostile or broken server cannot make the client hold it all.
//  - A request whose owner (a Ref to any engine Object) is gone by a poll is cancelled: its
//    transfer stops and its handler is never called.
//  - Before sending, the reachability provider is asked (unless the request options opt out); "not
//    reachable" finishes the request at once, before Send returns, with unreachable() set.
//  - Requests are independent; any number may be in flight and they finish in any order.
//    No time-out is set and nothing is retried.
// Failures known when Send runs (bad URL, refused scheme, a header with a line break, not
// reachable) finish the request before Send returns; their handler runs at the next poll, like
// every other handler. Request bodies and header values are never logged.
//
// Ownership: the client keeps every request until it finishes; callers share it through the
// shared_ptr. The engine does not own the client; destroying it cancels what is left and takes it
// out of the current engine's systems.
// Single-threaded: the frame-loop thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/net/Reachability.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace engine {

class HttpClient;
class HttpRequest;

enum class HttpMethod { Get, Post, Put, Delete };
const char* HttpMethodName(HttpMethod method);

// "HTTP error 401 Unauthorized" (the reason left out for statuses without a common one).
std::string HttpStatusText(long status);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// 64 MiB: far above the largest reply the game expects (the game-start snapshot).
inline constexpr size_t DEFAULT_MAX_REPLY_BYTES = size_t{64} << 20;

struct HttpRequestSpec {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  // Sent as the raw body of POST and PUT (an empty body is sent as zero bytes); GET and DELETE
  // send none.
  std::string body;
  // When set, the request lives only as long as this object.
  Ref<Object> owner;
  bool checkReachability = true;
  // The largest reply body accepted, in bytes (see above).
  size_t maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;
  // Called once, in frame step 2, when the request finishes (not when it is cancelled).
  std::function<void(HttpRequest&)> onComplete;
};

class HttpRequest : public AsyncOperation {
 public:
  enum class State { InFlight, Done, Cancelled };

  ~HttpRequest() override;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Done or cancelled: a waiting routine moves on either way.
  bool IsDone() const override { return state_ != State::InFlight; }
  State state() const { return state_; }
  bool cancelled() const { return state_ == State::Cancelled; }

  // Finished with a reply whose status is below 400.
  bool succeeded() const { return state_ == State::Done && error_.empty(); }
  // Finished without a reply (no connection, name resolution, TLS, refused before sending).
  bool transportFailed() const { return transportFailed_; }
  bool unreachable() const { return unreachable_; }
  long status() const { return status_; }
  const std::string& body() const { return responseBody_; }
  const HttpHeaders& responseHeaders() const { return responseHeaders_; }
  // The value of the first reply header named `name` (any letter case), or empty.
  std::string ResponseHeader(std::string_view name) const;
  // Empty on success. For people and logs; code asks errorKind() and status().
  const std::string& error() const { return error_; }
  // What kind of failure it was: Status (a reply of 400 or more), Network (no reply),
  // Unreachable (not sent: the network is not reachable) or Failed (refused before sending: a
  // bad URL, scheme or header) or TooLarge (the reply passed maxReplyBytes). Meaningless on
  // success.
  ErrorKind errorKind() const { return errorKind_; }

  HttpMethod method() const { return spec_.method; }
  const std::string& url() const { return spec_.url; }

  // Stops the transfer if it still runs; either way the handler will not be called from now on.
  void Cancel();

 private:
  friend class HttpClient;
  explicit HttpRequest(HttpRequestSpec spec) : spec_(std::move(spec)) {}

  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);

  HttpRequestSpec spec_;
  State state_ = State::InFlight;
  HttpClient* client_ = nullptr;  // while in flight
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[256] = {};
  long status_ = 0;
  std::string responseBody_;
  HttpHeaders responseHeaders_;
  std::string error_;
  ErrorKind errorKind_ = ErrorKind::Failed;
  bool transportFailed_ = false;
  bool unreachable_ = false;
  bool callHandler_ = true;
  bool tooLarge_ = false;
};

class HttpClient : public FrameSystem {
 public:
  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client; start-up code adds it to the engine as a FrameSystem.
  static HttpClient& Shared();

  std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec);

  // Frame step 2.
  void PollNetwork() override;

  // Requests not yet finished.
  size_t InFlightCount() const { return inFlight_.size(); }

  // Null restores Reachability::Default.
  void SetReachability(ReachabilityProvider provider);
  bool IsReachable(const std::string& url) const;

 private:
  friend class HttpRequest;
  void Start(const std::shared_ptr<HttpRequest>& request);
  void FinishEarly(const std::shared_ptr<HttpRequest>& request, std::string error,
                   bool unreachable);
  void Finish(HttpRequest& request, int curlCode);
  void Detach(HttpRequest& request);
  void CancelRequest(HttpRequest& request);

  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpRequest>> inFlight_;
  std::vector<std::shared_ptr<HttpRequest>> finished_;  // handlers still to call, in order
  ReachabilityProvider reachability_;
};

}  // namespace engine
