#pragma once
// Result<T>: the outcome of an operation that can fail in an expected way (a file, a parse, a
// request, a database, a cipher). The game's control flow uses no exceptions; such failures come
// back as a Result whose Error says what went wrong and where.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string message;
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

 private:
  std::optional<Error> error_;
};

inline Result<void> Ok() { return {}; }
inline Error Fail(std::string message) { return Error{std::move(message)}; }

}  // namespace engine
