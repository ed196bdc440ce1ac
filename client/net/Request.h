#pragma once
// Request: the one road from the client to the game server. Every operation of the endpoint
// groups (client/net/controllers) is a thin builder over one of these verbs.
//
//   StartRoutine(Request::Post<BattleResult>(BattleController::URL("End"), params,
//                                           onResult, ErrorHandler::EndBattleErrorHandler));
//
// A verb returns an idle routine: nothing is sent until a behaviour starts it. When it runs it
//   1. asks whether the network is reachable; when not, calls the error handler with
//      RequestError::Unreachable() (code "", message "NETWORK_NOT_REACHABLE") at once, in the
//      frame of the start, and ends;
//   2. builds the request: POST and PUT carry the record's JSON text (exactly "{}" without one)
//      with "Content-Type: application/json"; GET and DELETE carry no body;
//   3. adds "Authorization: Bearer <accessToken>" when a token exists, read at this moment, so a
//      routine made before a re-authentication and started after it carries the new token;
//   4. waits on the frame loop for the reply (no time-out, no retry);
//   5. calls exactly one handler once, in frame step 7: the error handler with a RequestError
//      for a network failure (kind Network, no status, no body) or a status of 400 or above
//      (kind Status, the status, the reply body); otherwise the callback with the body text.
//      The typed verbs decode the body first; a body that does not decode into T goes to the
//      error handler (kind Malformed, code INVALID_REPLY_ERROR, empty message) and never to the
//      callback.
// The routine belongs to the behaviour that runs it: when that behaviour's object is destroyed
// before the reply, the transfer is cancelled and neither handler runs (the server may still
// have received the request). A null callback or error handler is allowed; that outcome then
// calls nothing.
//
// Logging: POST and PUT bodies are written to the debug log before sending, except bodies made
// with Body::Secret (sign-in, account link, push token). The access token, the "Authorization"
// header and reply bodies are never logged.
//
// Single-threaded: the frame loop only. `accessToken` is the only shared state.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/net/RequestError.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {
class HttpClient;
class HttpRequest;
}  // namespace engine

namespace Vestrel::Client::Utils {

enum class Verb { Get, Post, Put, Delete };
const char* VerbName(Verb verb);

// What PostAsync returns: done once the callback or the error handler has returned.
class RequestTask : public engine::AsyncOperation {
 public:
  bool IsDone() const override { return done_; }
  // The callback ran (not the error handler).
  bool succeeded() const { return succeeded_; }

 private:
  friend class Request;
  bool done_ = false;
  bool succeeded_ = false;
};

class Request {
 public:
  using TextCallback = std::function<void(const std::string& body)>;
  template <typename T>
  using Callback = std::function<void(const T& reply)>;
  // Gets the failure as a RequestError: its kind and status for code, code() and message() for
  // the box. A handler of the two-text form (errorCode, errorMessage) is accepted too and gets
  // code() and message(); only a failure status puts digits in code(). Empty when made from
  // nothing, null or an empty function.
  class ErrorCallback {
   public:
    ErrorCallback() = default;
    ErrorCallback(std::nullptr_t) {}
    template <typename F>
    requires std::invocable<F&, const RequestError&> ErrorCallback(F f) {
      if (IsEmpty(f)) return;
      fn_ = std::move(f);
    }
    template <typename F>
    requires(!std::invocable<F&, const RequestError&> &&
             std::invocable<F&, const std::string&, const std::string&>) ErrorCallback(F f) {
      if (IsEmpty(f)) return;
      fn_ = [f = std::move(f)](const RequestError& error) mutable {
        f(error.code(), error.message());
      };
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const RequestError& error) const {
      if (fn_) fn_(error);
    }

   private:
    template <typename F>
    static bool IsEmpty(const F& f) {
      if constexpr (std::is_constructible_v<bool, const F&>)
        return !static_cast<bool>(f);
      else
        return false;
    }
    std::function<void(const RequestError&)> fn_;
  };

  // The body of a POST or PUT: the JSON text of a request record, or none ("{}" on the wire).
  class Body {
   public:
    Body() = default;
    template <engine::Reflected D>
    Body(const D& data) : json_(engine::ToJson(data)) {}
    // A body that carries platform tokens, codes or other secrets: never written to the log.
    template <engine::Reflected D>
    static Body Secret(const D& data) {
      Body body(data);
      body.logged_ = false;
      return body;
    }
    // "{}" when there is no record.
    std::string Text() const { return json_ ? *json_ : std::string("{}"); }
    bool logged() const { return logged_; }

   private:
    std::optional<std::string> json_;
    bool logged_ = true;
  };

  // The current access token: set by every successful sign-in, re-authentication or account
  // link, never cleared by the client, kept in memory only.
  static std::optional<std::string> accessToken;

  // The HTTP client the verbs send through (its owner adds it to the engine's frame): the
  // process-wide engine::HttpClient::Shared() unless another was put in place, as tests do to
  // close their connections with their own client. Null puts the shared one back.
  static void SetHttpClient(engine::HttpClient* client);
  static engine::HttpClient& httpClient();

  static engine::Routine Get(std::string url, TextCallback callback, ErrorCallback errorHandler);
  static engine::Routine Delete(std::string url, TextCallback callback, ErrorCallback errorHandler);
  static engine::Routine Post(std::string url, Body data, TextCallback callback,
                              ErrorCallback errorHandler);
  static engine::Routine Put(std::string url, Body data, TextCallback callback,
                             ErrorCallback errorHandler);
  // The same steps as Post, sent at once instead of by a routine; the handlers run in frame step
  // 2. The task lives until its handler has run, whoever holds it; dropping it cancels nothing.
  static std::shared_ptr<RequestTask> PostAsync(std::string url, Body data, TextCallback callback,
                                                ErrorCallback errorHandler);

  template <typename T>
  static engine::Routine Get(std::string url, Callback<T> callback, ErrorCallback errorHandler) {
    return Send(Verb::Get, std::move(url), {}, Decoding<T>(std::move(callback), errorHandler),
                errorHandler);
  }
  template <typename T>
  static engine::Routine Delete(std::string url, Callback<T> callback, ErrorCallback errorHandler) {
    return Send(Verb::Delete, std::move(url), {}, Decoding<T>(std::move(callback), errorHandler),
                errorHandler);
  }
  template <typename T>
  static engine::Routine Post(std::string url, Body data, Callback<T> callback,
                              ErrorCallback errorHandler) {
    return Send(Verb::Post, std::move(url), std::move(data),
                Decoding<T>(std::move(callback), errorHandler), errorHandler);
  }
  template <typename T>
  static engine::Routine Put(std::string url, Body data, Callback<T> callback,
                             ErrorCallback errorHandler) {
    return Send(Verb::Put, std::move(url), std::move(data),
                Decoding<T>(std::move(callback), errorHandler), errorHandler);
  }
  template <typename T>
  static std::shared_ptr<RequestTask> PostAsync(std::string url, Body data, Callback<T> callback,
                                                ErrorCallback errorHandler) {
    return SendNow(std::move(url), std::move(data), Decoding<T>(std::move(callback), errorHandler),
                   errorHandler);
  }

  // Decodes a success body into T: the record, or an error naming what did not fit. A body of
  // JSON null is no record (it would read as one with every member at its default).
  template <typename T>
  static engine::Result<T> Decode(const std::string& body) {
    engine::Result<engine::Json> json = engine::ParseJson(body, ReplyName<T>());
    if (!json) return json.error();
    if (json->is_null())
      return engine::Fail(engine::ErrorKind::Malformed, ReplyName<T>() + ": the reply is null");
    return engine::FromJsonValue<T>(json.value(), ReplyName<T>());
  }

  // "BattleResult", "list of Mail", "64-bit integer": what a typed verb expected, for messages.
  template <typename T>
  static std::string ReplyName() {
    if constexpr (engine::Reflected<T>) {
      return T::StaticType().name();
    } else if constexpr (IsList<T>::value) {
      return "list of " + ReplyName<typename T::value_type>();
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return "64-bit integer";
    } else {
      return "reply";
    }
  }

 private:
  template <typename T>
  struct IsList : std::false_type {};
  template <typename T>
  struct IsList<std::vector<T>> : std::true_type {};

  // Hands a success body to the caller; false when it went to the error handler instead.
  using Delivery = std::function<bool(const std::string& body)>;
  static Delivery Passing(TextCallback callback);

  template <typename T>
  static Delivery Decoding(Callback<T> callback, ErrorCallback errorHandler) {
    return [callback = std::move(callback),
            errorHandler = std::move(errorHandler)](const std::string& body) {
      engine::Result<T> reply = Decode<T>(body);
      if (!reply) {
        ReportUndecodable(reply.errorMessage(), errorHandler);
        return false;
      }
      if (callback) callback(reply.value());
      return true;
    };
  }
  static void ReportUndecodable(const std::string& detail, const ErrorCallback& errorHandler);
  static void ReportFailure(const engine::HttpRequest& request, const ErrorCallback& errorHandler);

  static engine::Routine Send(Verb verb, std::string url, Body data, Delivery onSuccess,
                              ErrorCallback errorHandler);
  static std::shared_ptr<RequestTask> SendNow(std::string url, Body data, Delivery onSuccess,
                                              ErrorCallback errorHandler);
};

}  // namespace Vestrel::Client::Utils
