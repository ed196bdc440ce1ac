// Lists of flags: std::vector<bool> stores bits, so its items are read through a local flag.
#include <gtest/gtest.h>

#include "engine/assets/JsonRecords.h"

namespace engine {
namespace {

TEST(FlagList, ReadsAndWritesJsonBooleans) {
  Result<std::vector<bool>> flags = FromJson<std::vector<bool>>("[true, false, true]");
  ASSERT_TRUE(flags.ok()) << flags.errorMessage();
  EXPECT_EQ(flags.value(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ToJson(flags.value()), "[true,false,true]");

  Result<std::vector<bool>> bad = FromJson<std::vector<bool>>("[true, 3]", "types");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.errorMessage().find("[1]"), std::string::npos) << bad.errorMessage();
}

}  // namespace
}  // namespace engine
