#pragma once
// Broken invariants (a bug in our own code, never bad input) go through VESTREL_ASSERT. The
// default handler logs the failure and aborts; tests install their own handler to observe it.

#include <functional>
#include <string_view>

namespace engine {

using AssertHandler = std::function<void(std::string_view expression, std::string_view message,
                                         std::string_view file, int line)>;

// Installs a handler and returns the previous one. A null handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view expression, std::string_view message, std::string_view file,
                  int line);

}  // namespace engine

#define VESTREL_ASSERT(cond, message)                                          \
  do {                                                                         \
    if (!(cond)) ::engine::AssertFailed(#cond, (message), __FILE__, __LINE__); \
  } while (false)
