#pragma once
// Settings: named text values for a run, from three layers, highest first:
//   1. overrides set in code (Set; tests and command-line switches),
//   2. environment variables: "VESTREL_" + the key in upper case with '.' and '-' as '_'
//      ("server.url" -> VESTREL_SERVER_URL), read at each lookup,
//   3. the settings file, "settings.ini" in the settings folder (Paths::SettingsFolder()).
// A key found in none of them gives the caller's fallback, which for baked-in values is the
// matching constant of BuildConfig.h.
//
// File format: UTF-8 lines "key = value"; blank lines and lines starting with '#' or ';' are
// ignored; "[section]" prefixes the keys below it with "section."; a value may be wrapped in double
// quotes to keep surrounding spaces. A malformed line is skipped with a warning naming the file and
// line, the rest of the file still applies.
//
// Values may be secrets (pass phrases, salts): nothing here ever writes a value to the log.
// Single-threaded: used from the frame loop and start-up.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Settings {
 public:
  Settings() = default;

  // The process-wide settings; the file is read on first use.
  static Settings& Global();

  // Replaces the file layer with the contents of `file`. A missing file is an empty file; an
  // unreadable one is an error and leaves the previous file layer in place.
  Result<void> LoadFile(const std::filesystem::path& file);
  // Replaces the file layer with `text`; `origin` names it in warnings.
  void LoadText(std::string_view text, std::string_view origin = "settings");

  // The value of `key` from the highest layer that has it.
  std::optional<std::string> Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key).has_value(); }

  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // Numbers in plain decimal ("42", "-3", "0.25"), independent of the user's locale; a value that
  // does not parse as a whole gives the fallback and a warning naming the key (never the value).
  int GetInt(std::string_view key, int fallback = 0) const;
  double GetDouble(std::string_view key, double fallback = 0) const;
  // "true"/"false", "yes"/"no", "on"/"off", "1"/"0", any letter case.
  bool GetBool(std::string_view key, bool fallback = false) const;

  void Set(std::string_view key, std::string_view value);
  void Unset(std::string_view key);
  void ClearOverrides() { overrides_.clear(); }

  // The environment variable that overrides `key`.
  static std::string EnvironmentName(std::string_view key);

 private:
  std::map<std::string, std::string, std::less<>> fileValues_;
  std::map<std::string, std::string, std::less<>> overrides_;
};

}  // namespace engine
