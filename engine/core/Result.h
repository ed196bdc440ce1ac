#pragma once
// Result<T>: the outcome of an operation that can fail in an expected way (a file, a parse, a
// request, a database, a cipher). The game's control flow uses no exceptions; such failures come
// back as a Result whose Error says what went wrong and where (the message, for people and logs)
// and what kind of failure it was (the kind, for code). Code that must react to a kind of failure
// asks the kind; it never searches the message.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

enum class ErrorKind : uint8_t {
  Failed,       // no more specific kind
  NotFound,     // a file, asset, key or record that does not exist
  Malformed,    // input that does not parse or does not fit its record
  Io,           // reading or writing a file or a database failed
  TooLarge,     // input past a size limit
  Unreachable,  // the network is not reachable: nothing was sent
  Network,      // no reply: connection, name resolution, TLS, a transfer cut short
  Status,       // the peer replied with a failure status (an HTTP status of 400 or more)
};

// "Malformed", "Network": the kind's name, for logs and test messages.
const char* ErrorKindName(ErrorKind kind);

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::Failed;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  // From a temporary the value is moved out, not referenced, so `for (auto& x : f().value())`
  // never reads a destroyed result.
  T value() && { return std::get<0>(std::move(data_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The value, or `fallback` when this holds an error.
  T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

  const Error& error() const { return std::get<1>(data_); }
  const std::string& errorMessage() const { return error().message; }
  ErrorKind errorKind() const { return error().kind; }

 private:
  std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }
  const std::string& errorMessage() const { return error_->message; }
  ErrorKind errorKind() const { return error_->kind; }

 private:
  std::optional<Error> error_;
};

inline Result<void> Ok() { return {}; }
inline Error Fail(std::string message) { return Error{std::move(message)}; }
inline Error Fail(ErrorKind kind, std::string message) { return Error{std::move(message), kind}; }

inline const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Failed: return "Failed";
    case ErrorKind::NotFound: return "NotFound";
    case ErrorKind::Malformed: return "Malformed";
    case ErrorKind::Io: return "Io";
    case ErrorKind::TooLarge: return "TooLarge";
    case ErrorKind::Unreachable: return "Unreachable";
    case ErrorKind::Network: return "Network";
    case ErrorKind::Status: return "Status";
  }
  return "Failed";
}

}  // namespace engine
