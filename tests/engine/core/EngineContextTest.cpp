/*
 * Checks how long services, registered static variables and settings live relative to an engine.
 * The service types log their destruction to a journal that belongs to the process, so a test
 * opens an engine in an inner scope, lets that scope end and then compares what was logged and in
 * which order. Because the journal carries over between tests, those that read it clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Harness.h"

namespace {

using engine::EngineContext;

// What the services below saw, in order; outlives every engine.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct First {
  int value = 0;
  ~First() { Journal().push_back("~First"); }
};
struct Second {
  ~Second() { Journal().push_back("~Second"); }
};
// Asks for a service that is gone by the time it is destroyed.
struct AsksLate {
  ~AsksLate() {
    Journal().push_back("~AsksLate");
    EngineContext::Get<First>().value = 7;
  }
};

std::string staticName = "start";
std::vector<int> staticList;
// Registration ties both variables to the engine's life: once an engine is gone, a changed name
// reads "start" again and a filled list is empty.
VESTREL_ENGINE_STATE(staticName, staticList);

TEST(EngineContext, ServicesAreMadeOnFirstUseAndGoWithTheOutermostEngine) {
  Journal().clear();
  {
    engine::testing::TestEngine outer;
    EXPECT_EQ(EngineContext::Find<First>(), nullptr);
    First& first = EngineContext::Get<First>();
    first.value = 3;
    EXPECT_EQ(&EngineContext::Get<First>(), &first);
    EngineContext::Get<Second>();
    {
      engine::testing::TestEngine inner;  // shares the outer engine's context
      EXPECT_EQ(EngineContext::Get<First>().value, 3);
    }
    // The end of the inner engine must leave the shared services alone, so First is still found
    // and no destructor has logged anything yet.
    ASSERT_NE(EngineContext::Find<First>(), nullptr);
    EXPECT_TRUE(Journal().empty());
  }
  EXPECT_EQ(Journal(), (std::vector<std::string>{"~Second", "~First"}));  // newest first
  EXPECT_EQ(EngineContext::Find<First>(), nullptr);
  EXPECT_EQ(EngineContext::Find<Second>(), nullptr);
}

TEST(EngineContext, AServiceAskedForDuringTheTeardownIsDestroyedToo) {
  Journal().clear();
  {
    engine::testing::TestEngine engine;
    EngineContext::Get<First>();
    EngineContext::Get<AsksLate>();
  }
  // AsksLate was made after First and so goes before it. Its request for First during the teardown
  // must still leave one ~First in the journal and nothing to be found afterwards.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"~AsksLate", "~First"}));
  EXPECT_EQ(EngineContext::Find<First>(), nullptr);
}

TEST(EngineContext, StaticFieldsGoBackToTheirStartValues) {
  {
    engine::testing::TestEngine engine;
    staticName = "changed";
    staticList = {1, 2, 3};
  }
  EXPECT_EQ(staticName, "start");
  EXPECT_TRUE(staticList.empty());
}

TEST(EngineContext, ANewEngineStartsWithoutTheLastOnesStateOrOverrides) {
  {
    engine::testing::TestEngine engine;
    engine::Settings::Global().Set("context.test.key", "set");
  }
  engine::testing::TestEngine engine;
  EXPECT_FALSE(engine::Settings::Global().Has("context.test.key"));
}

}  // namespace
