#include "client/net/Request.h"

#include "engine/core/EngineContext.h"
#include "engine/net/HttpClient.h"

namespace Vestrel::Client::Utils {
namespace {

engine::HttpMethod ToHttpMethod(Verb verb) {
  switch (verb) {
    case Verb::Get: return engine::HttpMethod::Get;
    case Verb::Post: return engine::HttpMethod::Post;
    case Verb::Put: return engine::HttpMethod::Put;
    case Verb::Delete: return engine::HttpMethod::Delete;
  }
  return engine::HttpMethod::Get;
}

bool HasBody(Verb verb) { return verb == Verb::Post || verb == Verb::Put; }

// The platform request for one verb: body and content type for POST and PUT, and the bearer
// token as it stands now. Reachability was asked by the caller already.
engine::HttpRequestSpec BuildSpec(Verb verb, const std::string& url, const Request::Body& data) {
  engine::HttpRequestSpec spec;
  spec.method = ToHttpMethod(verb);
  spec.url = url;
  spec.checkReachability = false;
  if (HasBody(verb)) {
    spec.body = data.Text();
    spec.headers.emplace_back("Content-Type", "application/json");
    if (data.logged()) engine::Log::Debug(engine::Str(VerbName(verb), " ", url, " ", spec.body));
  }
  if (Request::accessToken)
    spec.headers.emplace_back("Authorization", "Bearer " + *Request::accessToken);
  return spec;
}

// Cancels the transfer when the routine's frame goes away first (its owner was destroyed or
// its routines stopped), so no handler can run for it later.
struct CancelOnExit {
  std::shared_ptr<engine::HttpRequest> request;
  ~CancelOnExit() {
    if (request) request->Cancel();
  }
};

engine::HttpClient* chosenClient = nullptr;

}  // namespace

std::optional<std::string> Request::accessToken;
// The signed-in session and the chosen client belong to the engine: its teardown forgets them.
VESTREL_ENGINE_STATE(Request::accessToken, chosenClient);

void Request::SetHttpClient(engine::HttpClient* client) { chosenClient = client; }

engine::HttpClient& Request::httpClient() {
  return chosenClient ? *chosenClient : engine::HttpClient::Shared();
}

const char* VerbName(Verb verb) {
  switch (verb) {
    case Verb::Get: return "GET";
    case Verb::Post: return "POST";
    case Verb::Put: return "PUT";
    case Verb::Delete: return "DELETE";
  }
  return "GET";
}

engine::Routine Request::Get(std::string url, TextCallback callback, ErrorCallback errorHandler) {
  return Send(Verb::Get, std::move(url), {}, Passing(std::move(callback)), std::move(errorHandler));
}

engine::Routine Request::Delete(std::string url, TextCallback callback,
                                ErrorCallback errorHandler) {
  return Send(Verb::Delete, std::move(url), {}, Passing(std::move(callback)),
              std::move(errorHandler));
}

engine::Routine Request::Post(std::string url, Body data, TextCallback callback,
                              ErrorCallback errorHandler) {
  return Send(Verb::Post, std::move(url), std::move(data), Passing(std::move(callback)),
              std::move(errorHandler));
}

engine::Routine Request::Put(std::string url, Body data, TextCallback callback,
                             ErrorCallback errorHandler) {
  return Send(Verb::Put, std::move(url), std::move(data), Passing(std::move(callback)),
              std::move(errorHandler));
}

std::shared_ptr<RequestTask> Request::PostAsync(std::string url, Body data, TextCallback callback,
                                                ErrorCallback errorHandler) {
  return SendNow(std::move(url), std::move(data), Passing(std::move(callback)),
                 std::move(errorHandler));
}

Request::Delivery Request::Passing(TextCallback callback) {
  return [callback = std::move(callback)](const std::string& body) {
    if (callback) callback(body);
    return true;
  };
}

void Request::ReportUndecodable(const std::string& detail, const ErrorCallback& errorHandler) {
  // The detail names the record, the member and what was wrong; never the body itself, which
  // may carry tokens.
  engine::Log::Error(engine::Str("request: the reply does not decode: ", detail));
  if (errorHandler) errorHandler(RequestError::InvalidReply());
}

void Request::ReportFailure(const engine::HttpRequest& request, const ErrorCallback& errorHandler) {
  // The transport's own text (it may name the host and port) goes to the log only; the handler
  // gets the kind, the status and the body.
  if (request.errorKind() != engine::ErrorKind::Status)
    engine::Log::Warning(engine::Str("request: ", engine::HttpMethodName(request.method()), " ",
                                     request.url(), " failed: ", request.error()));
  if (errorHandler) errorHandler(RequestError::From(request));
}

// Parameters are taken by value: they live in the coroutine frame for the whole request.
engine::Routine Request::Send(Verb verb, std::string url, Body data, Delivery onSuccess,
                              ErrorCallback errorHandler) {
  engine::HttpClient& client = httpClient();
  if (!client.IsReachable(url)) {
    if (errorHandler) errorHandler(RequestError::Unreachable());
    co_return;
  }
  CancelOnExit guard{client.Send(BuildSpec(verb, url, data))};
  co_await engine::WaitFor(*guard.request);
  std::shared_ptr<engine::HttpRequest> request = std::move(guard.request);
  if (request->cancelled()) co_return;  // the client itself went away
  if (!request->succeeded()) {
    ReportFailure(*request, errorHandler);
    co_return;
  }
  onSuccess(request->body());
}

std::shared_ptr<RequestTask> Request::SendNow(std::string url, Body data, Delivery onSuccess,
                                              ErrorCallback errorHandler) {
  auto task = std::make_shared<RequestTask>();
  engine::HttpClient& client = httpClient();
  if (!client.IsReachable(url)) {
    if (errorHandler) errorHandler(RequestError::Unreachable());
    task->done_ = true;
    return task;
  }
  engine::HttpRequestSpec spec = BuildSpec(Verb::Post, url, data);
  spec.onComplete = [task, onSuccess = std::move(onSuccess),
                     errorHandler = std::move(errorHandler)](engine::HttpRequest& request) {
    if (request.succeeded()) {
      task->succeeded_ = onSuccess(request.body());
    } else {
      ReportFailure(request, errorHandler);
    }
    task->done_ = true;
  };
  client.Send(std::move(spec));
  return task;
}

}  // namespace Vestrel::Client::Utils
