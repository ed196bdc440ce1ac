// Records nested in classes and records renamed in the registry: both forms keep names that
// would clash apart, and each keeps its own fields.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

struct First {
  struct Params {
    VESTREL_RECORD(Params)
    int32_t floor = 0;
  };
};

struct Second {
  struct Params {
    VESTREL_RECORD(Params)
    std::string stageId;
    uint32_t star = 0;
  };
};

namespace other {
struct Stats {
  VESTREL_RECORD(Stats)
  int64_t hp = 0;
};
}  // namespace other

VESTREL_NESTED_TYPE(First, Params) { type.Field("floor", &First::Params::floor); }
VESTREL_NESTED_TYPE(Second, Params) {
  type.Field("stageId", &Second::Params::stageId);
  type.Field("star", &Second::Params::star);
}

namespace other {
VESTREL_TYPE_NAMED(Stats, "Other.Stats") { type.Field("hp", &Stats::hp); }
}  // namespace other

TEST(RegistryNames, NestedAndRenamedRecordsRegisterUnderTheirOwnNames) {
  const TypeInfo* first = TypeRegistry::Find("First.Params");
  const TypeInfo* second = TypeRegistry::Find("Second.Params");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first, &First::Params::StaticType());
  EXPECT_EQ(second, &Second::Params::StaticType());
  EXPECT_EQ(TypeRegistry::Find("Params"), nullptr);

  ASSERT_EQ(first->fields().size(), 1u);
  EXPECT_EQ(first->fields()[0]->name, "floor");
  ASSERT_EQ(second->fields().size(), 2u);
  EXPECT_EQ(second->fields()[1]->name, "star");

  Second::Params p;
  p.stageId = "STAGE_1_1";
  p.star = 3;
  EXPECT_EQ(RecordToText(*second, &p), "{stageId: STAGE_1_1, star: 3}");

  EXPECT_EQ(TypeRegistry::Find("Other.Stats"), &other::Stats::StaticType());
}

}  // namespace
}  // namespace engine
