/*
 * Checks the type descriptions that let code read, write, copy and call members by name, along
 * with the handles and ids of objects. The small types at the top register their fields and
 * methods through macros, and the tests look them up in a TypeInfo or in the registry. Reflected
 * calls take a void pointer: for classes derived from Object it is made from an Object pointer, so
 * the cast in the tests is part of the contract. Ref and instance id tests follow at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

// The values have a gap, so the text "3" for Healer shows that the number is written, neither the
// name nor the position.
enum class Job { Attacker = 1, Healer = 3 };

struct Stats {
  VESTREL_RECORD(Stats)
  int64_t hp = 0;
  float attackRange = 0;
};

// Holds references both directly and in a list. As a member of Thing it makes the remapping go
// through a nested record and through a vector.
struct Pair {
  VESTREL_RECORD(Pair)
  Ref<Object> target;
  std::vector<Ref<Object>> others;
};

class Thing : public Object {
  VESTREL_OBJECT(Thing, Object)
 public:
  int level = 1;
  std::string title = "maid";
  Job job = Job::Healer;
  Stats stats;
  std::optional<float> bonus;
  std::vector<int> slots{1, 2};
  Pair link;
  // This counter and the two members after it are not registered. They note what the methods
  // received, so a test can tell that a call by name arrived.
  int calls = 0;
  std::string lastText;
  float lastFloat = 0;

  void Close() { ++calls; }
  void SetTitle(const std::string& t) { lastText = t; }
  void SetSpeed(float f) { lastFloat = f; }
  int Level() const { return level; }
};

class Special : public Thing {
  VESTREL_OBJECT(Special, Thing)
 public:
  bool shiny = true;
};

VESTREL_TYPE(Stats) {
  type.Field("hp", &Stats::hp);
  type.Field("attackRange", &Stats::attackRange);
}
VESTREL_TYPE(Pair) {
  type.Field("target", &Pair::target);
  type.Field("others", &Pair::others);
}
VESTREL_TYPE(Thing) {
  type.Field("level", &Thing::level);
  type.Field("title", &Thing::title);
  type.Field("job", &Thing::job);
  type.Field("stats", &Thing::stats);
  type.Field("bonus", &Thing::bonus);
  type.Field("slots", &Thing::slots);
  type.Field("link", &Thing::link);
  type.Method("Close", &Thing::Close);
  type.Method("SetTitle", &Thing::SetTitle);
  type.Method("SetSpeed", &Thing::SetSpeed);
  type.Method("Level", &Thing::Level);
  // Set on Thing alone; Special gives none of its own and is expected to report -5 as well.
  type.ExecutionOrder(-5);
}
VESTREL_TYPE(Special) { type.Field("shiny", &Special::shiny); }

TEST(Reflection, FieldsReadAsTextAcrossTheClassTree) {
  Special s;
  s.level = 42;
  // Too large for 32 bits, so any narrowing on the way to the text would change the number.
  s.stats.hp = 9000000000LL;
  s.stats.attackRange = 2.5f;
  s.bonus = 0.25f;
  const TypeInfo& type = s.GetType();
  EXPECT_EQ(type.name(), "Special");
  EXPECT_TRUE(type.IsA(Thing::StaticType()));
  EXPECT_FALSE(Thing::StaticType().IsA(type));

  struct Case {
    const char* field;
    const char* text;
  } cases[] = {
      {"level", "42"},   {"title", "maid"},
      {"job", "3"},      {"stats", "{hp: 9000000000, attackRange: 2.5}"},
      {"bonus", "0.25"}, {"slots", "[1, 2]"},
      {"shiny", "true"},
  };
  for (const Case& c : cases) {
    // Looked up on Special, yet most of these fields are registered on Thing: the search includes
    // the base class.
    const FieldInfo* f = type.FindField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    EXPECT_EQ(f->ToText(static_cast<Object*>(&s)), c.text) << c.field;
  }
  EXPECT_EQ(type.FindField("missing"), nullptr);
  EXPECT_EQ(type.executionOrder(), -5);  // inherited from Thing
}

TEST(Reflection, TypedAccessIsChecked) {
  Thing t;
  const FieldInfo* level = Thing::StaticType().FindField("level");
  void* instance = static_cast<Object*>(&t);
  EXPECT_TRUE(level->Set<int>(instance, 7));
  EXPECT_EQ(t.level, 7);
  // The type must match exactly. Reading an int field as float gives null and writing it as float
  // returns false, with no conversion in either direction.
  EXPECT_EQ(level->Get<float>(instance), nullptr);
  EXPECT_FALSE(level->Set<float>(instance, 1.0f));
}

TEST(Reflection, MethodsAreCalledByNameWithTheirArgumentKind) {
  Thing t;
  const TypeInfo& type = Thing::StaticType();
  void* instance = static_cast<Object*>(&t);
  EXPECT_TRUE(type.Invoke(instance, "Close", MethodArg::None()).ok());
  EXPECT_TRUE(type.Invoke(instance, "SetTitle", MethodArg::String("Head maid")).ok());
  EXPECT_TRUE(type.Invoke(instance, "SetSpeed", MethodArg::Int(2)).ok());  // int widens to float
  // A method that returns a value can be called as well; the check covers the success of the call,
  // not the number.
  EXPECT_TRUE(type.Invoke(instance, "Level", MethodArg::None()).ok());
  EXPECT_EQ(t.calls, 1);
  EXPECT_EQ(t.lastText, "Head maid");
  EXPECT_FLOAT_EQ(t.lastFloat, 2.0f);
  // An int widens to a float but does not become a string, so the call fails, just as it does for
  // an unknown name.
  EXPECT_FALSE(type.Invoke(instance, "SetTitle", MethodArg::Int(3)).ok());
  EXPECT_FALSE(type.Invoke(instance, "Nope", MethodArg::None()).ok());
}

TEST(Reflection, RegistryCreatesByNameAndCopiesWithRemap) {
  const TypeInfo* type = TypeRegistry::Find("Special");
  ASSERT_NE(type, nullptr);
  // Stats is registered as a plain record, and the registry cannot create one by name.
  EXPECT_EQ(TypeRegistry::Find("Stats")->CanCreate(), false);
  std::unique_ptr<Object> created = type->Create();
  ASSERT_NE(dynamic_cast<Special*>(created.get()), nullptr);

  Object inside, outside, insideCopy;
  Special source;
  source.level = 9;
  source.link.target = Ref<Object>(&inside);
  source.link.others = {Ref<Object>(&outside), Ref<Object>(&inside)};
  RemapContext ctx;
  // Maps an original to its copy. The outside object is left out, so references to it must be
  // carried over unchanged.
  ctx.map[&inside] = &insideCopy;
  auto* copy = static_cast<Special*>(created.get());
  type->CopyFields(static_cast<Object*>(copy), static_cast<Object*>(&source), &ctx);
  EXPECT_EQ(copy->level, 9);
  EXPECT_EQ(copy->link.target.Get(), &insideCopy);
  EXPECT_EQ(copy->link.others[0].Get(), &outside);
  EXPECT_EQ(copy->link.others[1].Get(), &insideCopy);
  // The references sit inside the nested link record and still count for the whole type. Stats
  // holds just numbers.
  EXPECT_TRUE(type->HasRefs());
  EXPECT_FALSE(Stats::StaticType().HasRefs());
}

TEST(Ref, StaleHandleNeverReachesANewObjectInTheSameSlot) {
  Ref<Object> stale;
  // Kept outside the scope, as the object that owned the slot is gone when the numbers are
  // compared.
  uint32_t slot;
  {
    Object first;
    stale = Ref<Object>(&first);
    slot = first.slotIndex();
    EXPECT_TRUE(stale);
  }
  EXPECT_FALSE(stale);
  Object second;  // reuses the freed slot
  // Without this match the test would prove nothing: the old handle must stay dead even though its
  // slot is in use again.
  EXPECT_EQ(second.slotIndex(), slot);
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_TRUE(Ref<Object>(&second));
  // A Ref that was never given an object counts as unset.
  EXPECT_TRUE(Ref<Object>().IsUnset());
}

TEST(Object, InstanceIdsAreNegativeForSceneObjectsAndSkip77777) {
  Object a, b;
  EXPECT_LT(a.GetInstanceID(), 0);
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
  std::vector<std::unique_ptr<Object>> many;
  // With ids counting down one by one from near zero, 80000 objects are enough to pass the number
  // that has to be skipped. The vector keeps them all alive meanwhile.
  for (int i = 0; i < 80000; ++i) {
    many.push_back(std::make_unique<Object>());
    ASSERT_NE(many.back()->GetInstanceID(), -77777);
  }
}

}  // namespace
}  // namespace engine
