#pragma once
// A small SQLite wrapper for the stand-in server: one connection, prepared statements with bound
// values only (no value is ever pasted into SQL text), rows read by column index.
//
//   db.Exec("UPDATE users SET name = ? WHERE id = ?", name, userId);
//   db.Query("SELECT id, type FROM maids WHERE user_id = ?", {userId}, [&](const Row& row) {...});
//
// Not thread-safe by itself: the server serialises every request on one mutex.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace devserver {

// A bound value: null, an integer, a real or a text.
using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

class Row {
 public:
  explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
  bool IsNull(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::optional<int64_t> OptionalInt(int column) const;

 private:
  sqlite3_stmt* statement_;
};

class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // ":memory:" for a database that lives as long as this object.
  engine::Result<void> Open(const std::string& path);
  // Runs a script of statements without parameters (the schema).
  engine::Result<void> ExecScript(const std::string& sql);

  // One statement with bound values; the number of rows it changed.
  engine::Result<int> Execute(std::string_view sql, const std::vector<Value>& values = {});
  template <typename... Args>
  engine::Result<int> Exec(std::string_view sql, Args&&... args) {
    return Execute(sql, {ToValue(std::forward<Args>(args))...});
  }
  engine::Result<void> Query(std::string_view sql, const std::vector<Value>& values,
                             const std::function<void(const Row&)>& each);
  // The first column of the first row, when there is one.
  engine::Result<std::optional<int64_t>> QueryInt(std::string_view sql,
                                                  const std::vector<Value>& values = {});
  int64_t LastInsertId() const;

  template <typename T>
  static Value ToValue(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>)
      return nullptr;
    else if constexpr (std::is_same_v<D, bool>)
      return int64_t{v ? 1 : 0};
    else if constexpr (std::is_integral_v<D>)
      return static_cast<int64_t>(v);
    else if constexpr (std::is_floating_point_v<D>)
      return static_cast<double>(v);
    else if constexpr (std::is_same_v<D, std::optional<int64_t>>)
      return v ? Value(*v) : Value(nullptr);
    else
      return std::string(v);
  }

 private:
  engine::Result<sqlite3_stmt*> Prepare(std::string_view sql, const std::vector<Value>& values);
  std::string LastError() const;

  sqlite3* db_ = nullptr;
};

}  // namespace devserver
