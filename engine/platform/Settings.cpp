/*
 * Resolves text settings by key and converts them on request. Loading reads the whole file and
 * parses it into the file layer; every typed getter goes through Find, which checks overrides,
 * then the environment, then that layer. Nothing converted is cached, so a change in any layer
 * shows at the next lookup. Text that does not convert gives the caller's fallback plus a warning.
 */
#include "engine/platform/Settings.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Paths.h"
#include "engine/platform/TextParse.h"

namespace engine {

namespace {

// The settings file is read when the engine's settings are first asked for.
struct GlobalSettings {
  Settings settings;
  // A failed load is only logged: the object still exists with an empty file layer, and lookups
  // use the other layers or the caller's fallback.
  GlobalSettings() {
    std::filesystem::path file = Paths::SettingsFolder() / build::SETTINGS_FILE_NAME;
    Result<void> loaded = settings.LoadFile(file);
    if (!loaded) Log::Warning(loaded.errorMessage());
  }
};

}  // namespace

Settings& Settings::Global() { return EngineContext::Get<GlobalSettings>().settings; }

Result<void> Settings::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    fileValues_.clear();
    return Ok();
  }
  // The checks come before LoadText, which clears the old values, so failing here keeps them. A
  // directory is refused by name because some systems let it be opened like a file.
  if (!std::filesystem::is_regular_file(file, ec))
    return Fail(Str("settings: ", file.string(), " is not a file"));
  // Binary mode passes the bytes on unchanged; Trim in LoadText removes the '\r' of CRLF line
  // ends.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(Str("settings: cannot read ", file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail(Str("settings: cannot read ", file.string()));
  LoadText(text.str(), file.string());
  return Ok();
}

// Cuts one line at a time off the front of `text`. A repeated key keeps its last value, and a
// skipped section header leaves the earlier section in force.
void Settings::LoadText(std::string_view text, std::string_view origin) {
  fileValues_.clear();
  std::string section;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    // Trim strips only ASCII white space, so the mark must go first or it would stick to the first
    // key.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // UTF-8 BOM
    line = text::Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        Log::Warning(
            Str("settings: ", origin, ":", lineNumber, ": malformed section header, skipped"));
        continue;
      }
      section = std::string(text::Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c". A line without '=' gets
    // an empty key and the same warning as "= value".
    size_t eq = line.find('=');
    std::string_view key =
        eq == std::string_view::npos ? std::string_view{} : text::Trim(line.substr(0, eq));
    if (key.empty()) {
      Log::Warning(
          Str("settings: ", origin, ":", lineNumber, ": expected \"key = value\", skipped"));
      continue;
    }
    std::string_view value = text::Trim(line.substr(eq + 1));
    // The size test keeps a lone quote from counting as both ends. Quotes come off after trimming,
    // so spaces inside them survive.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    std::string fullKey = section.empty() ? std::string(key) : section + "." + std::string(key);
    fileValues_[fullKey] = std::string(value);
  }
}

// '.' and '-' both become '_', so "a.b" and "a-b" share one variable.
std::string Settings::EnvironmentName(std::string_view key) {
  std::string name(build::ENVIRONMENT_PREFIX);
  for (char c : key) {
    if (c == '.' || c == '-')
      c = '_';
    else if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    name.push_back(c);
  }
  return name;
}

// An environment variable set to empty text still counts as found and hides the file value.
std::optional<std::string> Settings::Find(std::string_view key) const {
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  if (auto it = fileValues_.find(key); it != fileValues_.end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  std::optional<std::string> value = Find(key);
  return value ? *value : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
  std::optional<std::string> value = Find(key);
  if (!value) return fallback;
  std::optional<long long> parsed = text::ParseInteger(*value);
  // Parsing as long long first lets a number too wide for int, such as 3000000000, be caught here
  // instead of being changed by the cast.
  if (!parsed || *parsed < INT_MIN || *parsed > INT_MAX) {
    Log::Warning(Str("settings: \"", key, "\" is not a whole number; using the default"));
    return fallback;
  }
  return static_cast<int>(*parsed);
}

double Settings::GetDouble(std::string_view key, double fallback) const {
  std::optional<std::string> value = Find(key);
  if (!value) return fallback;
  std::optional<double> parsed = text::ParseDouble(*value);
  if (!parsed) {
    Log::Warning(Str("settings: \"", key, "\" is not a number; using the default"));
    return fallback;
  }
  return *parsed;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  std::optional<std::string> value = Find(key);
  if (!value) return fallback;
  std::optional<bool> parsed = text::ParseBool(*value);
  if (!parsed) {
    Log::Warning(Str("settings: \"", key, "\" is not true or false; using the default"));
    return fallback;
  }
  return *parsed;
}

void Settings::Set(std::string_view key, std::string_view value) {
  overrides_[std::string(key)] = std::string(value);
}

// Drops only the override; a value from the environment or the file shows through again.
void Settings::Unset(std::string_view key) {
  if (auto it = overrides_.find(key); it != overrides_.end()) overrides_.erase(it);
}

}  // namespace engine
