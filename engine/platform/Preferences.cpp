/*
 * Holds the preferences in a memory map backed by a SQLite table. Opening checks the database and
 * loads the rows into values_; from then on reads use only that map. Each change goes to values_
 * and is also noted in pending_ or clearAll_, which Commit replays in one transaction and clears
 * only once it has succeeded. Failures travel as SqlStatus, whose corrupt() decides whether Open
 * moves the file aside and starts again or simply reports the error.
 */
#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The kind column: what the value column holds.
enum Kind : int { KIND_INT = 0, KIND_FLOAT = 1, KIND_TEXT = 2 };

// A result code with its message copied out, since SQLite's own message text changes with later
// calls on the connection.
struct SqlStatus {
  int code = SQLITE_OK;
  std::string message;
  bool ok() const { return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW; }
  bool corrupt() const {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
};

SqlStatus StatusOf(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return {code, {}};
  // db is null when sqlite3_open_v2 could not even allocate a connection; the general text for the
  // code then has to do.
  return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

SqlStatus Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  SqlStatus status{code, message ? message : (code == SQLITE_OK ? "" : sqlite3_errstr(code))};
  // sqlite3_exec allocates the message and leaves its release to the caller; freeing null does
  // nothing.
  sqlite3_free(message);
  return status;
}

// Finalizes its statement on every way out of a scope. A failed Prepare leaves stmt null, which
// sqlite3_finalize accepts. It must not be copied, or the same statement would be finalized twice.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

SqlStatus Prepare(sqlite3* db, const char* sql, Statement& out) {
  return StatusOf(db, sqlite3_prepare_v2(db, sql, -1, &out.stmt, nullptr));
}

// The text of PRAGMA quick_check: "ok" for a sound database.
SqlStatus QuickCheck(sqlite3* db) {
  Statement check;
  SqlStatus status = Prepare(db, "PRAGMA quick_check", check);
  if (!status.ok()) return status;
  int code = sqlite3_step(check.stmt);
  if (code != SQLITE_ROW) return StatusOf(db, code);
  const unsigned char* text = sqlite3_column_text(check.stmt, 0);
  std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
  if (verdict != "ok") return {SQLITE_CORRUPT, "integrity check: " + verdict};
  return {};
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
  return buffer;
}

// Moves a damaged database and its write-ahead log out of the way; gives the new name.
fs::path MoveAside(const fs::path& file) {
  std::error_code ec;
  std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path target = base;
  // A second damaged file within the same second gets "-1" after the time, the next "-2", so an
  // earlier one is not overwritten.
  for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  // When renaming fails the file is deleted instead, because the fresh store needs its name. An
  // empty result tells the caller that nothing was kept.
  if (ec) {
    fs::remove(file, ec);
    target.clear();
  }
  // The log must leave with its database: under the old name it would lie beside the fresh store
  // as if it were that store's log. Renamed to match the target, it is found again when the moved
  // file is opened.
  fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, ec)) {
    if (target.empty())
      fs::remove(wal, ec);
    else
      fs::rename(wal, target.string() + "-wal", ec);
  }
  // The -shm file is only an index over the log, which SQLite can rebuild.
  fs::remove(file.string() + "-shm", ec);
  return target;
}

struct SharedStore {
  std::unique_ptr<Preferences> store;
};
std::unique_ptr<Preferences>& SharedSlot() { return EngineContext::Get<SharedStore>().store; }

}  // namespace

Result<std::unique_ptr<Preferences>> Preferences::Open(const fs::path& file) {
  if (file.empty()) return Fail("preferences: no file given");
  if (file.has_parent_path()) {
    Result<void> folder = Paths::EnsureFolder(file.parent_path());
    if (!folder) return Fail("preferences: " + folder.errorMessage());
  }
  bool corrupt = false;
  Result<std::unique_ptr<Preferences>> first = OpenDatabase(file, corrupt);
  // Only damage leads to a second attempt. A locked file or a missing permission is returned as an
  // error and the file stays where it is. By this point the failed store has been destroyed and
  // its connection closed, so the file can be moved.
  if (first || !corrupt) return first;

  fs::path aside = MoveAside(file);
  Log::Warning(Str("preferences: the database ", file.string(), " is damaged (",
                   first.errorMessage(), "); ",
                   aside.empty() ? std::string("removed it") : "moved it to " + aside.string(),
                   " and started a fresh store"));
  Result<std::unique_ptr<Preferences>> fresh = OpenDatabase(file, corrupt);
  if (!fresh)
    return Fail(Str("preferences: cannot start a fresh store in ", file.string(), ": ",
                    fresh.errorMessage()));
  return fresh;
}

// Opens and loads one database; `corrupt` tells whether a failure means the file is damaged.
Result<std::unique_ptr<Preferences>> Preferences::OpenDatabase(const fs::path& file,
                                                               bool& corrupt) {
  corrupt = false;
  // The store owns the connection from the start: sqlite3_open_v2 can hand back a handle even when
  // it fails, and the destructor closes it on each early return.
  std::unique_ptr<Preferences> store(new Preferences());
  store->file_ = file;
  const std::string name = file.empty() ? std::string(":memory:") : file.string();
  int code = sqlite3_open_v2(name.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  // Besides building the error, this sets `corrupt` for the caller, so failures up to the Load
  // call go through it.
  auto failure = [&](const SqlStatus& status) -> Error {
    corrupt = status.corrupt();
    return Fail(Str("preferences: ", name, ": ", status.message));
  };
  if (code != SQLITE_OK) return failure(StatusOf(store->db_, code));
  // A lock held by another connection is waited for up to 100 ms before SQLite answers busy, which
  // limits how long a save at the end of a frame can stall.
  sqlite3_busy_timeout(store->db_, 100);

  // WAL keeps the last committed transaction readable whatever happens to the process during a
  // write; FULL synchronisation makes each commit durable once Save returns.
  const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
  for (const char* sql : setup) {
    SqlStatus status = Exec(store->db_, sql);
    if (!status.ok()) return failure(status);
  }
  if (SqlStatus status = QuickCheck(store->db_); !status.ok()) return failure(status);
  // The value column has no declared type, so SQLite stores integers, reals and texts as they are
  // bound, without conversion. Load relies on this when it compares the stored type with kind.
  SqlStatus created = Exec(store->db_,
                           "CREATE TABLE IF NOT EXISTS preferences ("
                           "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (!created.ok()) return failure(created);
  Result<void> loaded = store->Load(corrupt);
  if (!loaded) return Error{loaded.error()};
  return store;
}

Result<void> Preferences::Load(bool& corrupt) {
  Statement select;
  SqlStatus status = Prepare(db_, "SELECT key, kind, value FROM preferences", select);
  int code = SQLITE_OK;
  while (status.ok() && (code = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(select.stmt, 0);
    // The length comes from SQLite and not from the terminating zero, so a key containing a zero
    // byte is read back whole.
    std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                    static_cast<size_t>(sqlite3_column_bytes(select.stmt, 0)));
    int kind = sqlite3_column_int(select.stmt, 1);
    int type = sqlite3_column_type(select.stmt, 2);
    if (kind == KIND_INT && type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select.stmt, 2);
      // SQLite integers have 64 bits. A value such as 3000000000 does not fit an int and falls
      // through to the warning instead of being truncated.
      if (v >= INT_MIN && v <= INT_MAX) {
        values_[key] = static_cast<int>(v);
        continue;
      }
    } else if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      values_[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2));
      continue;
    } else if (kind == KIND_TEXT && type == SQLITE_TEXT) {
      const unsigned char* text = sqlite3_column_text(select.stmt, 2);
      values_[key] = std::string(reinterpret_cast<const char*>(text),
                                 static_cast<size_t>(sqlite3_column_bytes(select.stmt, 2)));
      continue;
    }
    // The row itself stays in the table; setting the same key later replaces it, and DeleteAll
    // removes it.
    Log::Warning(Str("preferences: skipped an entry of unknown form (kind ", kind, ")"));
  }
  // After a failed Prepare, code is still SQLITE_OK and must not hide that failure. Otherwise code
  // is what ended the loop: SQLITE_DONE after the last row, or an error.
  if (status.ok()) status = StatusOf(db_, code);
  corrupt = status.corrupt();
  if (!status.ok()) return Fail(Str("preferences: reading failed: ", status.message));
  return Ok();
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  bool corrupt = false;
  Result<std::unique_ptr<Preferences>> store = OpenDatabase({}, corrupt);
  VESTREL_ASSERT(store.ok(), "an in-memory SQLite database always opens");
  return store ? std::move(store).value() : nullptr;
}

Preferences& Preferences::Shared() {
  std::unique_ptr<Preferences>& slot = SharedSlot();
  if (!slot) {
    fs::path file = Paths::PersistentDataFolder() / build::PREFERENCES_FILE_NAME;
    Result<std::unique_ptr<Preferences>> opened = Open(file);
    if (opened) {
      slot = std::move(opened).value();
    } else {
      // The memory store then occupies the slot, so later calls do not try the file again unless
      // SetShared empties it.
      Log::Error(Str(opened.errorMessage(), "; preferences are kept in memory for this run"));
      slot = OpenInMemory();
    }
  }
  return *slot;
}

// Replacing the store destroys the old one, whose destructor saves pending changes; references
// obtained from Shared() end with it.
void Preferences::SetShared(std::unique_ptr<Preferences> store) { SharedSlot() = std::move(store); }

Preferences::~Preferences() {
  // Leaving the engine first keeps it from calling a destroyed system. Saving has to come before
  // Close, because Commit refuses to work without a connection.
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
  if (HasUnsavedChanges()) {
    Result<void> saved = Save();
    if (!saved) Log::Error(Str(saved.errorMessage(), "; unsaved preferences are lost"));
  }
  Close();
}

void Preferences::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Updates both maps: values_ for reads, pending_ for the next commit. A key set ten times in one
// frame keeps only its last value in pending_ and costs one row write.
void Preferences::Put(std::string_view key, Value value) {
  values_[std::string(key)] = value;
  pending_[std::string(key)] = std::move(value);
}

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

const Preferences::Value* Preferences::FindValue(std::string_view key) const {
  // The map's std::less<> comparator lets find take the string_view without building a
  // std::string.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = FindValue(key);
  // Kinds are not converted: after SetFloat("x", 2), GetInt("x") gives the default.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = FindValue(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = FindValue(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const { return FindValue(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // nullopt replaces any value still waiting for this key. If the key was never committed, the
  // DELETE matches no row and does no harm.
  pending_[std::string(key)] = std::nullopt;
}

void Preferences::DeleteAll() {
  values_.clear();
  // Earlier changes are pointless once the table is emptied, while later ones must survive.
  // DeleteAll followed by SetInt("a", 1) commits as a DELETE of all rows and then one insert,
  // leaving just "a".
  pending_.clear();
  clearAll_ = true;
}

Result<void> Preferences::Commit() {
  if (!db_) return Fail("preferences: the store is closed");
  bool began = false;
  // Rolls back only a transaction that began; without that, a failed COMMIT could leave it open
  // and the next BEGIN would fail. The status already holds its own message, so ROLLBACK cannot
  // overwrite it. pending_ and clearAll_ stay untouched for the next attempt.
  auto failure = [&](const SqlStatus& status) -> Error {
    if (began) Exec(db_, "ROLLBACK");
    return Fail(Str("preferences: saving failed: ", status.message));
  };
  // IMMEDIATE takes the write lock here, so a competing writer shows up before any row has been
  // changed.
  SqlStatus status = Exec(db_, "BEGIN IMMEDIATE");
  if (!status.ok()) return failure(status);
  began = true;
  if (clearAll_) {
    status = Exec(db_, "DELETE FROM preferences");
    if (!status.ok()) return failure(status);
  }
  Statement upsert, remove;
  status = Prepare(db_, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?, ?, ?)",
                   upsert);
  if (status.ok()) status = Prepare(db_, "DELETE FROM preferences WHERE key = ?", remove);
  if (!status.ok()) return failure(status);

  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* stmt = change ? upsert.stmt : remove.stmt;
    // A statement that has been stepped must be reset before it accepts new bindings; on a fresh
    // one this does nothing.
    sqlite3_reset(stmt);
    // SQLITE_STATIC makes SQLite use the bytes in place. They belong to pending_, which does not
    // change before the step below has run.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
      if (const int* i = std::get_if<int>(&*change)) {
        sqlite3_bind_int(stmt, 2, KIND_INT);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*change)) {
        sqlite3_bind_int(stmt, 2, KIND_FLOAT);
        // Widening a float to double is exact, so Load's cast back gives the same number.
        sqlite3_bind_double(stmt, 3, *f);
      } else {
        const std::string& s = std::get<std::string>(*change);
        sqlite3_bind_int(stmt, 2, KIND_TEXT);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    status = StatusOf(db_, sqlite3_step(stmt));
    if (!status.ok()) return failure(status);
  }
  status = Exec(db_, "COMMIT");
  if (!status.ok()) return failure(status);
  // Forgotten only now: had these been cleared before COMMIT succeeded, a failure would lose the
  // changes on disk while memory still showed them.
  pending_.clear();
  clearAll_ = false;
  return Ok();
}

Result<void> Preferences::Save() {
  if (!HasUnsavedChanges()) return Ok();
  return Commit();
}

void Preferences::EndOfFrame() {
  if (!HasUnsavedChanges()) return;
  Result<void> saved = Save();
  // Only the first of a run of failures is logged, since a lasting fault such as a full disk would
  // otherwise add a line each frame.
  if (!saved && !lastSaveFailed_) Log::Error(Str(saved.errorMessage(), "; retrying next frame"));
  lastSaveFailed_ = !saved.ok();
}

}  // namespace engine
