/*
 * Runs SQL on one SQLite connection and reports failures as engine::Result errors with SQLite's
 * message. Open has to succeed before anything else is run. Execute and Query both go through
 * Prepare, step the statement to its end and then finalize it; QueryInt is built on Query. A Row
 * holds no data of its own: it reads the columns of whichever row the statement stands on at that
 * moment.
 */
#include "devserver/Database.h"

#include "engine/core/Log.h"

namespace devserver {

bool Row::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
int64_t Row::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double Row::Real(int column) const { return sqlite3_column_double(statement_, column); }
// A NULL column reads as an empty string, so a caller that must tell the two apart asks IsNull
// first. The byte count is taken after the text call, which may convert the value, and it keeps
// text with embedded zero bytes whole.
std::string Row::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}
std::optional<int64_t> Row::OptionalInt(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Int(column);
}

Database::~Database() {
  if (db_) sqlite3_close_v2(db_);
}

engine::Result<void> Database::Open(const std::string& path) {
  if (db_) return engine::Fail("devserver: the database is open already");
  int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the close because it belongs to the connection. A failed open
    // usually still hands back a handle, so it is closed and db_ is reset, which lets Open be
    // tried again.
    std::string error = engine::Str("devserver: cannot open the database ", path, ": ",
                                    db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return engine::Fail(error);
  }
  sqlite3_busy_timeout(db_, 2000);
  // Foreign keys are a per-connection setting that SQLite normally leaves off; without it the ON
  // DELETE CASCADE clauses of the schema do nothing.
  return ExecScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;");
}

// Statements run in order up to the first failure. Those before it keep their effect unless the
// script opened a transaction itself.
engine::Result<void> Database::ExecScript(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = engine::Str("devserver: SQL failed: ", message ? message : LastError());
    sqlite3_free(message);
    return engine::Fail(error);
  }
  return engine::Ok();
}

// On success the caller owns the statement and must finalize it. Only the first statement in sql
// is compiled, and a placeholder that gets no value stays NULL.
engine::Result<sqlite3_stmt*> Database::Prepare(std::string_view sql,
                                                const std::vector<Value>& values) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK)
    return engine::Fail(engine::Str("devserver: SQL does not prepare: ", LastError()));
  for (size_t i = 0; i < values.size(); ++i) {
    // SQLite counts parameters from 1, so values[0] fills the first placeholder.
    int index = static_cast<int>(i) + 1;
    const Value& v = values[i];
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(v))
      rc = sqlite3_bind_null(statement, index);
    else if (auto* n = std::get_if<int64_t>(&v))
      rc = sqlite3_bind_int64(statement, index, *n);
    else if (auto* d = std::get_if<double>(&v))
      rc = sqlite3_bind_double(statement, index, *d);
    else {
      const std::string& s = std::get<std::string>(v);
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the statement does not
      // depend on how long values lives.
      rc = sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
      sqlite3_finalize(statement);
      return engine::Fail(engine::Str("devserver: cannot bind value ", index, ": ", LastError()));
    }
  }
  return statement;
}

engine::Result<int> Database::Execute(std::string_view sql, const std::vector<Value>& values) {
  engine::Result<sqlite3_stmt*> statement = Prepare(sql, values);
  if (!statement) return statement.error();
  int rc;
  while ((rc = sqlite3_step(*statement)) == SQLITE_ROW) {
  }
  sqlite3_finalize(*statement);
  if (rc != SQLITE_DONE) return engine::Fail(engine::Str("devserver: SQL failed: ", LastError()));
  // This count belongs to the latest INSERT, UPDATE or DELETE on the connection, so it means
  // nothing after other kinds of statement. Rows removed by a foreign-key cascade are not in it.
  return sqlite3_changes(db_);
}

engine::Result<void> Database::Query(std::string_view sql, const std::vector<Value>& values,
                                     const std::function<void(const Row&)>& each) {
  engine::Result<sqlite3_stmt*> statement = Prepare(sql, values);
  if (!statement) return statement.error();
  int rc;
  Row row(*statement);
  while ((rc = sqlite3_step(*statement)) == SQLITE_ROW) each(row);
  sqlite3_finalize(*statement);
  if (rc != SQLITE_DONE) return engine::Fail(engine::Str("devserver: SQL failed: ", LastError()));
  return engine::Ok();
}

engine::Result<std::optional<int64_t>> Database::QueryInt(std::string_view sql,
                                                          const std::vector<Value>& values) {
  std::optional<int64_t> value;
  bool first = true;
  // The query still steps through every row, but only the first can set the value. A NULL there
  // gives an empty result even if later rows hold numbers: NULL then 7 yields nullopt, not 7.
  engine::Result<void> done = Query(sql, values, [&](const Row& row) {
    if (first && !row.IsNull(0)) value = row.Int(0);
    first = false;
  });
  if (!done) return done.error();
  return value;
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

std::string Database::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

}  // namespace devserver
