/*
 * Routes failed assertions through one process-wide handler that can be swapped at run time.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

void DefaultHandler(std::string_view expression, std::string_view message, std::string_view file,
                    int line) {
  Log::Error(Str("assertion failed: ", expression, " (", message, ") at ", file, ":", line));
  std::abort();
}

// Built on first use, so an assertion raised during another file's static initialisation still
// finds a handler.
AssertHandler& Handler() {
  static AssertHandler handler = DefaultHandler;
  return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = std::move(Handler());
  // The move above leaves the slot unspecified, so it must be refilled on both paths.
  Handler() = handler ? std::move(handler) : AssertHandler(DefaultHandler);
  return previous;
}

void AssertFailed(std::string_view expression, std::string_view message, std::string_view file,
                  int line) {
  Handler()(expression, message, file, line);
}

}  // namespace engine
