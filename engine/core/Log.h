#pragma once
// The debug log: one process-wide sink, UTF-8 lines with a level. Tests capture it with
// LogCapture. Secrets (access and refresh tokens, sign-in bodies, keys) are never written here.

#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Concatenates its arguments into text with the classic "C" locale, so numbers never depend on
// the user's locale: Str("hp ", 12, " speed ", 1.5f) == "hp 12 speed 1.5".
template <typename... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  (out << ... << args);
  return out.str();
}

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level are dropped. Default: Info (Debug with VESTREL_LOG_LEVEL=debug).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();

  // Replaces the sink (default: standard error). Returns the previous one.
  static Sink SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every log line written while it lives (and still forwards to the previous sink when
// `forward` is set). Nesting is allowed; the innermost capture sees the lines first.
class LogCapture {
 public:
  explicit LogCapture(bool forward = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
  bool forward_;
};

}  // namespace engine
