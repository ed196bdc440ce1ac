/*
 * Filters log lines by level and hands them to one process-wide sink. Sink and minimum level live
 * in a function-local static built on first use, so logging already works during static
 * initialisation. LogCapture installs itself as the sink and puts the previous one back when
 * destroyed, so nested captures must end in reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
               message.data());
}

struct LogState {
  Log::Sink sink = WriteToStderr;
  LogLevel minimum = LogLevel::Info;
  LogState() {
    const char* env = std::getenv("VESTREL_LOG_LEVEL");
    // The match is exact and case-sensitive; other values leave the level at Info.
    if (env && std::strcmp(env, "debug") == 0) minimum = LogLevel::Debug;
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  // An empty sink silences the log, and the test keeps an empty std::function from being called,
  // which would throw.
  if (level < state.minimum || !state.sink) return;
  state.sink(level, message);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogCapture::LogCapture(bool forward) : forward_(forward) {
  // The sink holds `this`, so the capture must stay at its address; that is why copying is
  // deleted.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (forward_ && previous_) previous_(level, text);
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
  size_t n = 0;
  for (const LogLine& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
