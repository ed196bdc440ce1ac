/*
 * Runs HTTP transfers without blocking, on libcurl's multi interface. Send checks the spec, then
 * either hands the request to libcurl through Start and keeps it in inFlight_, or settles it at
 * once and puts it in finished_. PollNetwork moves the transfers on, passes completed ones through
 * Finish into finished_, and calls the handlers as its last step. During a transfer libcurl holds
 * raw pointers into the HttpRequest (body, error buffer, header list, callback target), so Detach
 * must release the handle before a request is freed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/TextParse.h"

namespace engine {
namespace {

// curl_global_init has to run once before other libcurl use. The once_flag lets any number of
// clients be constructed while only the first triggers it.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct StatusReason {
  long code;
  const char* reason;
};
constexpr StatusReason STATUS_REASONS[] = {
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {413, "Payload Too Large"},
    {415, "Unsupported Media Type"},
    {422, "Unprocessable Entity"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
};

// Header names are tokens; values may hold anything but line breaks and zero bytes, which would
// let a value smuggle in a header or a request of its own.
std::string CheckHeader(const std::string& name, const std::string& value) {
  // An empty result means the header passes. Send stops at the first text that is not empty and
  // uses it as the request's error.
  if (name.empty()) return "a request header has an empty name";
  for (char c : name)
    if (c <= ' ' || c == ':' || c == 0x7f)
      return Str("the request header name \"", name, "\" is not valid");
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0')
      return Str("the value of the request header \"", name, "\" contains a line break");
  return {};
}

// Why `url` may not be fetched, or empty when it may.
std::string CheckUrl(const std::string& url) {
  Result<Url::Parts> parts = Url::Parse(url);
  if (!parts) return parts.errorMessage();
  if (parts->scheme == "https") return {};
  if (parts->scheme == "http") {
    if (Url::IsLoopbackHost(parts->host)) return {};
    return Str("plain http is refused for ", parts->host, ": only loopback addresses may use it");
  }
  return Str("the scheme \"", parts->scheme, "\" is not http or https");
}

}  // namespace

const char* HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  return "GET";
}

// A linear search of the small table; a status without an entry keeps just its number, so 418
// gives "HTTP error 418".
std::string HttpStatusText(long status) {
  for (const StatusReason& entry : STATUS_REASONS)
    if (entry.code == status) return Str("HTTP error ", status, " ", entry.reason);
  return Str("HTTP error ", status);
}

// HttpRequest

HttpRequest::~HttpRequest() {
  // The client detaches every request before letting go of it.
  VESTREL_ASSERT(easy_ == nullptr, "an HTTP request was freed while its transfer was running");
  // Freed here and not in Detach, because libcurl does not copy the list: it must outlive the easy
  // handle that refers to it.
  if (headerList_) curl_slist_free_all(headerList_);
}

// libcurl calls this for each piece of the body. The room left is computed by subtraction with a
// clamp, so it can't wrap below zero: with a limit of 100 and 90 bytes held, 10 more fit and a
// piece of 11 is refused whole.
size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  const size_t bytes = size * count;
  if (bytes > request->spec_.maxReplyBytes -
                  std::min(request->spec_.maxReplyBytes, request->responseBody_.size())) {
    // Finish reads this flag to tell an oversized reply from a real network error, since libcurl
    // reports both as a failed transfer.
    request->tooLarge_ = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  request->responseBody_.append(data, bytes);
  return bytes;
}

// libcurl calls this once per header line. Only the first colon splits, so a value may contain
// colons, and a line with no colon, such as the blank one ending the headers, is skipped. Repeated
// names stay as separate entries in arrival order. Returning less than the full size would abort
// the transfer.
size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    request->responseHeaders_.clear();  // a new reply (after "100 Continue", say) starts over
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    request->responseHeaders_.emplace_back(std::string(text::Trim(line.substr(0, colon))),
                                           std::string(text::Trim(line.substr(colon + 1))));
  }
  return size * count;
}

std::string HttpRequest::ResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : responseHeaders_)
    if (text::EqualsIgnoreCaseAscii(key, name)) return value;
  return {};
}

void HttpRequest::Cancel() {
  // Cleared before the state check so that it also works on a request that is done but still
  // waiting in finished_: that one stays Done, and PollNetwork skips its handler.
  callHandler_ = false;
  if (state_ != State::InFlight) return;
  if (client_)
    client_->CancelRequest(*this);
  else
    state_ = State::Cancelled;
}

// HttpClient

HttpClient::HttpClient() {
  InitialiseCurlOnce();
  multi_ = curl_multi_init();
  VESTREL_ASSERT(multi_ != nullptr, "libcurl could not create a multi handle");
}

HttpClient::~HttpClient() {
  // The engine does not own its systems; make sure it never polls one that is gone.
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
  // Callers may still hold these requests. Detaching clears client_, so a later Cancel cannot
  // reach this destroyed client, and it takes the easy handles out before the multi handle is
  // cleaned up. Handlers still waiting in finished_ are dropped uncalled.
  for (auto& request : inFlight_) {
    Detach(*request);
    request->state_ = HttpRequest::State::Cancelled;
  }
  inFlight_.clear();
  finished_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

HttpClient& HttpClient::Shared() { return EngineContext::Get<HttpClient>(); }

void HttpClient::SetReachability(ReachabilityProvider provider) {
  reachability_ = std::move(provider);
}

bool HttpClient::IsReachable(const std::string& url) const {
  return reachability_ ? reachability_(url) : Reachability::Default(url);
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestSpec spec) {
  // The constructor is private and open only to this friend class, so std::make_shared could not
  // call it.
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(spec)));
  const HttpRequestSpec& s = request->spec_;
  if (!s.owner.IsUnset() && !s.owner) {
    // Sent on behalf of something already gone: nothing to send it for.
    request->state_ = HttpRequest::State::Cancelled;
    request->callHandler_ = false;
    return request;
  }
  // The URL and headers are checked before reachability, so a malformed request is reported as
  // Failed even when the network is down. A refused URL also skips the header loop.
  std::string refusal = CheckUrl(s.url);
  for (size_t i = 0; refusal.empty() && i < s.headers.size(); ++i)
    refusal = CheckHeader(s.headers[i].first, s.headers[i].second);
  if (!refusal.empty()) {
    FinishEarly(request, std::move(refusal), false);
  } else if (s.checkReachability && !IsReachable(s.url)) {
    FinishEarly(request, "the network is not reachable", true);
  } else {
    Start(request);
  }
  return request;
}

// Settles a request that has no running transfer. It never enters inFlight_; its state is Done at
// once, but the handler waits in finished_ for PollNetwork, so it does not run inside Send.
void HttpClient::FinishEarly(const std::shared_ptr<HttpRequest>& request, std::string error,
                             bool unreachable) {
  Log::Warning(Str("http: ", HttpMethodName(request->method()), " refused: ", error));
  request->error_ = std::move(error);
  request->errorKind_ = unreachable ? ErrorKind::Unreachable : ErrorKind::Failed;
  request->transportFailed_ = true;
  request->unreachable_ = unreachable;
  request->state_ = HttpRequest::State::Done;
  finished_.push_back(request);
}

void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
  HttpRequest& r = *request;
  // The header declares the buffer with a plain 256 because it does not include curl.h; this check
  // ties that number to what libcurl may write.
  static_assert(sizeof(r.errorBuffer_) >= CURL_ERROR_SIZE, "libcurl's error buffer size");
  CURL* easy = curl_easy_init();
  if (!easy) {
    FinishEarly(request, "libcurl could not create a transfer", false);
    return;
  }
  r.easy_ = easy;
  r.client_ = this;
  const HttpRequestSpec& s = r.spec_;
  curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect therefore comes back as an ordinary reply: a 302 is below 400 and counts as
  // succeeded. Following it would also lead to an address that CheckUrl never saw.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 makes libcurl require that the certificate matches the host name.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Compressed replies in gzip or deflate only: every server speaks them, and a brotli reply
  // costs the server far more than it saves on small JSON (about a millisecond a reply from
  // cpp-httplib, which would choose it first).
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);

  switch (s.method) {
    case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    case HttpMethod::Post:
    case HttpMethod::Put:
      // The body lives in the request options, which the request keeps until the transfer ends.
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // libcurl keeps this pointer without copying. The size is given separately, so zero bytes in
      // the body are sent too. For an empty body data() is still not null; a null pointer would
      // make libcurl ask a read callback for the body.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, s.body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
      // PUT reuses the POST set-up and replaces only the method word in the request.
      if (s.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
  }

  // No "Expect: 100-continue" round trip for large bodies; no form content type unless asked.
  r.headerList_ = curl_slist_append(r.headerList_, "Expect:");
  bool hasContentType = false;
  for (const auto& [name, value] : s.headers) {
    hasContentType |= text::EqualsIgnoreCaseAscii(name, "Content-Type");
    // "Name;" is libcurl's way to send a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    r.headerList_ = curl_slist_append(r.headerList_, line.c_str());
  }
  // A name with a colon and no value removes a header libcurl would add by itself, here the form
  // type it gives to POST bodies.
  if (!hasContentType) r.headerList_ = curl_slist_append(r.headerList_, "Content-Type:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r.headerList_);

  CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    // Detach frees the easy handle first, because FinishEarly only records the failure and the
    // request's destructor asserts that easy_ is null.
    Detach(r);
    FinishEarly(request, Str("libcurl refused the transfer: ", curl_multi_strerror(added)), false);
    return;
  }
  inFlight_.push_back(request);
}

// The handle must leave the multi handle before it is cleaned up. A second call finds easy_ null
// and does nothing more than clear client_ again.
void HttpClient::Detach(HttpRequest& request) {
  if (request.easy_) {
    curl_multi_remove_handle(multi_, request.easy_);
    curl_easy_cleanup(request.easy_);
    request.easy_ = nullptr;
  }
  request.client_ = nullptr;
}

// Turns libcurl's result into the request's status and error. The status is read first, since
// Detach destroys the handle it comes from.
void HttpClient::Finish(HttpRequest& request, int curlCode) {
  long status = 0;
  curl_easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
  // Tested before curlCode, because the refused body also arrives as a libcurl error and would
  // otherwise be reported as Network. status_ stays 0 in this case.
  if (request.tooLarge_) {
    request.errorKind_ = ErrorKind::TooLarge;
    request.error_ = Str("the reply is larger than ", request.spec_.maxReplyBytes, " bytes");
    request.responseBody_.clear();
    // clear() alone would keep the capacity, and so the memory of a large partial body.
    request.responseBody_.shrink_to_fit();
    Log::Warning(Str("http: ", HttpMethodName(request.method()), " ", request.error_));
  } else if (curlCode != CURLE_OK) {
    request.transportFailed_ = true;
    request.errorKind_ = ErrorKind::Network;
    std::string text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    if (request.errorBuffer_[0] != '\0') text += Str(": ", request.errorBuffer_);
    request.error_ = std::move(text);
  } else {
    request.status_ = status;
    if (status >= 400) {
      request.error_ = HttpStatusText(status);
      request.errorKind_ = ErrorKind::Status;
    }
  }
  Detach(request);
  request.state_ = HttpRequest::State::Done;
}

void HttpClient::CancelRequest(HttpRequest& request) {
  Detach(request);
  request.state_ = HttpRequest::State::Cancelled;
  request.callHandler_ = false;
  // The request may be the last owner of itself here: keep it alive until it is out of the list.
  std::shared_ptr<HttpRequest> keep;
  // Erasing only drops the list's reference. A request that is not in the list is left alone.
  std::erase_if(inFlight_, [&](auto& r) {
    if (r.get() != &request) return false;
    keep = r;
    return true;
  });
}

void HttpClient::PollNetwork() {
  // Owners that went away since the last poll take their requests with them.
  for (size_t i = 0; i < inFlight_.size();) {
    HttpRequest& request = *inFlight_[i];
    if (!request.spec_.owner.IsUnset() && !request.spec_.owner) {
      CancelRequest(request);  // removes it from inFlight_
    } else {
      // The index moves on only when the request stays. With A, B, C in flight and A's owner gone,
      // erasing A moves B to index 0, which is looked at next.
      ++i;
    }
  }

  if (!inFlight_.empty()) {
    int running = 0;
    CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) Log::Error(Str("http: libcurl failed: ", curl_multi_strerror(code)));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                             [&](const auto& r) { return r->easy_ == message->easy_handle; });
      if (it == inFlight_.end()) continue;
      // Copied before the erase, which would otherwise drop what may be the last reference.
      std::shared_ptr<HttpRequest> request = *it;
      inFlight_.erase(it);
      // The result is passed by value before Finish detaches the handle; after that libcurl no
      // longer guarantees what message points to.
      Finish(*request, message->data.result);
      finished_.push_back(std::move(request));
    }
  }

  // Handlers last: they may send new requests or cancel others.
  std::vector<std::shared_ptr<HttpRequest>> finished;
  // Handlers run from a local list, so a Send that is refused inside one can add to finished_
  // without disturbing this loop; its own handler runs at the next poll.
  finished.swap(finished_);
  for (auto& request : finished) {
    const HttpRequestSpec& spec = request->spec_;
    // Checked just before each call, since an earlier handler in this loop may have cancelled this
    // request or destroyed its owner.
    if (!request->callHandler_ || (!spec.owner.IsUnset() && !spec.owner)) continue;
    request->callHandler_ = false;
    if (spec.onComplete) spec.onComplete(*request);
  }
}

}  // namespace engine
