#pragma once
// Preferences: the persistent key/value store of the client (ints, floats and texts by text key),
// kept in one SQLite database file in the persistent data folder.
//
// Reads are answered from memory. Writes change memory at once and are gathered until the end of
// the frame (FrameSystem::EndOfFrame) or an explicit Save(), which commits all of them in one
// transaction; the database runs in WAL mode with full synchronisation, so a crash or a kill at any
// moment leaves every key at its last committed value, never a torn one. A failed commit keeps the
// gathered writes and tries again at the next save. The destructor saves what is still pending.
//
// A database file that is not a database or fails SQLite's integrity check is moved aside (to
// "<file>.corrupt-<UTC time>") with a warning in the log, and a fresh store starts in its place.
//
// Ownership and threads: one Preferences object per file, used from the frame loop only. The
// engine does not own it; it takes itself out of the current engine's systems when destroyed.
// Shared() is the process-wide store the game uses.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/FrameSystem.h"
#include "engine/core/Result.h"

struct sqlite3;

namespace engine {

class Preferences : public FrameSystem {
 public:
  // Opens (or creates) the store in `file`; its folder is created when missing.
  static Result<std::unique_ptr<Preferences>> Open(const std::filesystem::path& file);
  // A store that lives in memory only (a fallback when no file can be opened, and for tests).
  static std::unique_ptr<Preferences> OpenInMemory();

  // The process-wide store: "preferences.db" in Paths::PersistentDataFolder(), opened on first use
  // (in memory, with an error in the log, when the file cannot be opened at all).
  static Preferences& Shared();
  // Replaces the process-wide store (start-up code and tests); null closes it, and the next
  // Shared() opens the file again.
  static void SetShared(std::unique_ptr<Preferences> store);

  ~Preferences() override;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // The stored value, or `defaultValue` when the key is absent or holds another kind of value.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the gathered writes now, in one transaction.
  Result<void> Save();
  bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

  const std::filesystem::path& file() const { return file_; }

  // Frame step EndOfFrame: saves the frame's writes; a failure is logged and retried next frame.
  void EndOfFrame() override;

 private:
  using Value = std::variant<int, float, std::string>;

  Preferences() = default;
  static Result<std::unique_ptr<Preferences>> OpenDatabase(const std::filesystem::path& file,
                                                           bool& corrupt);
  Result<void> Load(bool& corrupt);
  Result<void> Commit();
  void Put(std::string_view key, Value value);
  const Value* FindValue(std::string_view key) const;
  void Close();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;  // empty for an in-memory store
  std::map<std::string, Value, std::less<>> values_;
  // Changes since the last commit: a value to write, or nullopt to delete. clearAll_ empties the
  // table before they are applied.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearAll_ = false;
  bool lastSaveFailed_ = false;
};

}  // namespace engine
