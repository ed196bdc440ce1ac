/*
 * Checks log capture, the replaceable assert handler and Result, which holds either a value or an
 * error message.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Result.h"

namespace engine {
namespace {

TEST(Log, CaptureRecordsLinesAndRespectsTheMinimumLevel) {
  LogCapture capture;
  Log::Info(Str("hp ", 12, " speed ", 1.5f));
  Log::Debug("hidden");
  // The Debug line falls below the minimum level and is not stored, which leaves the Info line
  // alone.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text, "hp 12 speed 1.5");
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
  EXPECT_FALSE(capture.Contains("hidden"));
}

TEST(Assert, HandlerCanBeRedirected) {
  std::string seen;
  AssertHandler previous = SetAssertHandler(
      [&](std::string_view expr, std::string_view msg, std::string_view, int) { seen = msg; });
  VESTREL_ASSERT(1 + 1 == 3, "arithmetic");
  // The handler writes to a local string by reference, so it must be replaced before that string
  // goes out of scope.
  SetAssertHandler(previous);
  EXPECT_EQ(seen, "arithmetic");
}

TEST(Result, HoldsValueOrError) {
  Result<int> good = 5;
  Result<int> bad = Fail("no such file");
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(*good, 5);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.errorMessage(), "no such file");
  EXPECT_EQ(bad.valueOr(7), 7);
  // Without a value to hold, a default Result<void> means success.
  Result<void> done;
  EXPECT_TRUE(done.ok());
}

}  // namespace
}  // namespace engine
