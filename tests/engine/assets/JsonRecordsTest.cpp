/*
 * Reads and writes records as JSON through their registered fields. The structs below declare
 * themselves with a macro and list their members in a VESTREL_TYPE block, and FromJson and ToJson
 * work from those lists. The tests cover which members are changed or left at their defaults, the
 * exact error text with its path, and the written form. Reading starts from a default-constructed
 * record, so the initial values in the structs are part of what the tests expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/assets/JsonRecords.h"

namespace engine {
namespace {

// The two enumerations differ in width, which decides what fits: 256 is refused for the one-byte
// tier. Values that fit but have no enumerator, such as tier 7, are kept as they are.
enum class JsonSpecies : int32_t { Human = 0, Beast = 1, Machine = 2 };
enum class JsonTier : uint8_t { Top = 0, Iron = 9 };

struct JsonStat {
  VESTREL_RECORD(JsonStat)
  int64_t Hp = 0;
  float AttackRange = 0;
  int64_t AttackPower = 0;
  // Lets the tests compare a whole stat at once, so a member changed by accident fails too.
  bool operator==(const JsonStat&) const = default;
};
// The text is the JSON name, matched with its case, and the order of the calls is the order in
// which members are written.
VESTREL_TYPE(JsonStat) {
  type.Field("Hp", &JsonStat::Hp);
  type.Field("AttackRange", &JsonStat::AttackRange);
  type.Field("AttackPower", &JsonStat::AttackPower);
}

struct JsonReward {
  VESTREL_RECORD(JsonReward)
  std::string Category;
  std::string Type;
  uint32_t Count = 0;
};
VESTREL_TYPE(JsonReward) {
  type.Field("Category", &JsonReward::Category);
  type.Field("Type", &JsonReward::Type);
  type.Field("Count", &JsonReward::Count);
}

struct JsonQuestReward : JsonReward {
  VESTREL_RECORD_BASE(JsonQuestReward, JsonReward)
  int32_t Day = 0;
};
// Only the added field is listed. The members of the base record come from its own list and are
// written ahead of this one.
VESTREL_TYPE(JsonQuestReward) { type.Field("Day", &JsonQuestReward::Day); }

// Many defaults differ from zero so that a test can tell a member left alone from one that was
// reset. InitialStat, for example, starts as 100, 1.5 and 10, while a new JsonStat holds zeros.
struct JsonUnit {
  VESTREL_RECORD(JsonUnit)
  std::string UnitType = "none";
  int32_t BirthGrade = 3;
  JsonSpecies Species = JsonSpecies::Beast;
  JsonTier Tier = JsonTier::Iron;
  JsonStat InitialStat{100, 1.5f, 10};
  // Absent by default and written as null, in contrast to InitialStat, which is always written as
  // an object.
  std::optional<JsonStat> RuntimeStat;
  std::vector<std::string> UnitTypes{"kept until a list is read"};
  // Written as a list of objects with "Key" and "Value" members, so order and repeated keys
  // survive.
  std::vector<std::pair<std::string, uint32_t>> EnemyUnits;
  uint64_t Big = 0;
  double Ratio = 0.5;
  bool UseUltimate = false;
  std::optional<int32_t> Rank;
  Vector2 Position{1, 2};
  Color Tint{1, 1, 1, 1};
};
VESTREL_TYPE(JsonUnit) {
  type.Field("UnitType", &JsonUnit::UnitType);
  type.Field("BirthGrade", &JsonUnit::BirthGrade);
  type.Field("Species", &JsonUnit::Species);
  type.Field("Tier", &JsonUnit::Tier);
  type.Field("InitialStat", &JsonUnit::InitialStat);
  type.Field("RuntimeStat", &JsonUnit::RuntimeStat);
  type.Field("UnitTypes", &JsonUnit::UnitTypes);
  type.Field("EnemyUnits", &JsonUnit::EnemyUnits);
  type.Field("Big", &JsonUnit::Big);
  type.Field("Ratio", &JsonUnit::Ratio);
  type.Field("UseUltimate", &JsonUnit::UseUltimate);
  type.Field("Rank", &JsonUnit::Rank);
  type.Field("Position", &JsonUnit::Position);
  type.Field("Tint", &JsonUnit::Tint);
}

TEST(JsonRecords, ReadsMembersByDeclaredName) {
  struct Case {
    const char* name;
    const char* text;
    // Each row brings its own check, because the rows look at different members.
    std::function<void(const JsonUnit&)> check;
  } cases[] = {
      {"an empty object keeps every default", "{}",
       [](const JsonUnit& u) {
         EXPECT_EQ(u.UnitType, "none");
         EXPECT_EQ(u.BirthGrade, 3);
         EXPECT_EQ(u.InitialStat, (JsonStat{100, 1.5f, 10}));
         EXPECT_EQ(u.UnitTypes, std::vector<std::string>{"kept until a list is read"});
       }},
      {"unknown members are ignored, however deep",
       R"({"Unknown": {"deep": [1, {"x": null}]}, "BirthGrade": 5, "Other": "x"})",
       [](const JsonUnit& u) { EXPECT_EQ(u.BirthGrade, 5); }},
      {"names are matched with their case", R"({"birthGrade": 7, "unittype": "X"})",
       [](const JsonUnit& u) {
         EXPECT_EQ(u.BirthGrade, 3);
         EXPECT_EQ(u.UnitType, "none");
       }},
      {"a record member only changes the members it names", R"({"InitialStat": {"Hp": 7}})",
       [](const JsonUnit& u) {
         // Only Hp was named, so the other two keep the values of the unit's own initializer and
         // not those of a new JsonStat.
         EXPECT_EQ(u.InitialStat, (JsonStat{7, 1.5f, 10}));
       }},
      {"null text, list and record read as empty and new",
       R"({"UnitType": null, "UnitTypes": null, "InitialStat": null})",
       [](const JsonUnit& u) {
         EXPECT_EQ(u.UnitType, "");
         EXPECT_TRUE(u.UnitTypes.empty());
         // Null differs from an object with few members: it replaces the record by a new one, so
         // 100, 1.5 and 10 become zeros.
         EXPECT_EQ(u.InitialStat, JsonStat{});
       }},
      {"optional values are null or present", R"({"RuntimeStat": {"Hp": 5}, "Rank": null})",
       [](const JsonUnit& u) {
         // A failed ASSERT leaves only this lambda, which is enough to protect the access to the
         // value below.
         ASSERT_TRUE(u.RuntimeStat.has_value());
         EXPECT_EQ(u.RuntimeStat->Hp, 5);
         EXPECT_FALSE(u.Rank.has_value());
       }},
      {"enumerations are numbers, unlisted ones kept", R"({"Species": 2, "Tier": 7})",
       [](const JsonUnit& u) {
         EXPECT_EQ(u.Species, JsonSpecies::Machine);
         EXPECT_EQ(static_cast<int>(u.Tier), 7);
       }},
      {"pairs are Key and Value objects, members optional",
       R"({"EnemyUnits": [{"Key": "SLIME", "Value": 3}, {"Value": 4}, {}]})",
       [](const JsonUnit& u) {
         ASSERT_EQ(u.EnemyUnits.size(), 3u);
         EXPECT_EQ(u.EnemyUnits[0], (std::pair<std::string, uint32_t>{"SLIME", 3}));
         // A missing member of a pair takes the empty value of its type, so {"Value": 4} has an
         // empty key and {} gives an empty key and 0.
         EXPECT_EQ(u.EnemyUnits[1], (std::pair<std::string, uint32_t>{"", 4}));
         EXPECT_EQ(u.EnemyUnits[2], (std::pair<std::string, uint32_t>{"", 0}));
       }},
      {"64-bit integers are exact beyond a double's precision",
       R"({"InitialStat": {"Hp": 9007199254740993, "AttackPower": -9223372036854775808},
           "Big": 18446744073709551615})",
       [](const JsonUnit& u) {
         // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
         // would give 9007199254740992.
         EXPECT_EQ(u.InitialStat.Hp, 9007199254740993);
         EXPECT_EQ(u.InitialStat.AttackPower, std::numeric_limits<int64_t>::min());
         EXPECT_EQ(u.Big, std::numeric_limits<uint64_t>::max());
       }},
      {"whole numbers written with a fraction still read as integers",
       R"({"BirthGrade": 5.0, "Ratio": 2, "InitialStat": {"AttackRange": 3}})",
       [](const JsonUnit& u) {
         // 5.0 has no fractional part and is accepted, whereas 5.5 is refused in the error tests
         // below.
         EXPECT_EQ(u.BirthGrade, 5);
         EXPECT_EQ(u.Ratio, 2.0);
         EXPECT_EQ(u.InitialStat.AttackRange, 3.0f);
       }},
      {"small value types read their members", R"({"Position": {"y": 5}, "Tint": {"a": 0}})",
       [](const JsonUnit& u) {
         // The value types merge like records: x was not named and keeps its default of 1.
         EXPECT_EQ(u.Position, (Vector2{1, 5}));
         EXPECT_EQ(u.Tint.a, 0.0f);
         EXPECT_EQ(u.Tint.r, 1.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row reads into a new unit, so no row sees values left by an earlier one.
    Result<JsonUnit> unit = FromJson<JsonUnit>(c.text, "unit.json");
    ASSERT_TRUE(unit) << unit.errorMessage();
    c.check(unit.value());
  }
}

TEST(JsonRecords, ReadsBaseRecordMembers) {
  Result<JsonQuestReward> reward = FromJson<JsonQuestReward>(
      R"({"Category": "Item", "Type": "MATERIAL_GACHATICKET_MAID", "Count": 2, "Day": 4})");
  ASSERT_TRUE(reward) << reward.errorMessage();
  EXPECT_EQ(reward->Category, "Item");
  EXPECT_EQ(reward->Type, "MATERIAL_GACHATICKET_MAID");
  EXPECT_EQ(reward->Count, 2u);
  EXPECT_EQ(reward->Day, 4);
  // The base record's three members come first, then Day.
  EXPECT_EQ(ToJson(reward.value()),
            R"({"Category":"Item","Type":"MATERIAL_GACHATICKET_MAID","Count":2,"Day":4})");
}

// Expected texts are fragments, and the path joins member names with dots and puts list positions
// in brackets, as in EnemyUnits[1].Key. 3000000000 is above the int32 limit of 2147483647. In the
// row with the stray comma, the closing brace is the 18th character, and that is the column
// reported. The text ending in byte C3 breaks off inside a UTF-8 sequence.
TEST(JsonRecords, BadValuesNameTheSourceThePathAndTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"BirthGrade": "5"})", "unit.json: at BirthGrade: expected a whole number, found a text"},
      {R"({"BirthGrade": 5.5})", "unit.json: at BirthGrade: expected a whole number, found 5.5"},
      {R"({"BirthGrade": 3000000000})", "at BirthGrade: the number 3000000000 does not fit"},
      {R"({"BirthGrade": null})", "at BirthGrade: expected a whole number, found null"},
      {R"({"Tier": 256})", "at Tier: the number 256 does not fit"},
      {R"({"Species": "Machine"})", "at Species: expected a whole number, found a text"},
      {R"({"InitialStat": {"Hp": 1.5}})", "at InitialStat.Hp: expected a whole number"},
      {R"({"RuntimeStat": {"Hp": true}})", "at RuntimeStat.Hp: expected a whole number"},
      {R"({"Big": -1})", "at Big: expected a number of 0 or more, found -1"},
      {R"({"EnemyUnits": [{"Key": "A", "Value": 1}, {"Key": 5}]})",
       "at EnemyUnits[1].Key: expected a text, found an integer"},
      {R"({"EnemyUnits": [["A", 1]]})", "at EnemyUnits[0]: expected an object with \"Key\""},
      {R"({"UnitTypes": "A"})", "at UnitTypes: expected a list, found a text"},
      {R"({"UseUltimate": 1})", "at UseUltimate: expected true or false"},
      {R"({"Ratio": "fast"})", "at Ratio: expected a number, found the text \"fast\""},
      {R"({"Position": [1, 2]})", "at Position: expected an object, found a list"},
      {R"([1, 2])", "unit.json: expected an object of JsonUnit fields, found a list"},
      {"{\"BirthGrade\": 1,}", "unit.json: line 1, column 18: syntax error"},
      {"{\"UnitType\": \"caf\xC3\"}", "unit.json: line 1, column"},
      {"", "unit.json: line 1, column 1"},
  };
  for (const Case& c : cases) {
    Result<JsonUnit> unit = FromJson<JsonUnit>(c.text, "unit.json");
    // Stops before the message is read, since a result that succeeded has no error to search.
    ASSERT_FALSE(unit) << c.text;
    EXPECT_NE(unit.errorMessage().find(c.error), std::string::npos)
        << c.text << "\n  got: " << unit.errorMessage();
  }
}

// A parser that calls itself for each level could run out of stack on 100000 open brackets, so the
// depth is limited before parsing starts.
TEST(JsonRecords, DeeplyNestedTextIsRefusedBeforeParsing) {
  std::string deep(100000, '[');
  Result<JsonUnit> unit = FromJson<JsonUnit>(deep, "deep.json");
  ASSERT_FALSE(unit);
  EXPECT_NE(unit.errorMessage().find("nested deeper than"), std::string::npos);
  // Brackets inside texts do not count.
  std::string text = R"({"UnitType": ")" + std::string(1000, '[') + R"("})";
  EXPECT_TRUE(FromJson<JsonUnit>(text));
}

TEST(JsonRecords, WritesDeclaredOrderAndReadsItBack) {
  JsonUnit unit;
  unit.UnitType = "MAID_ROVEZOD_NAME";
  unit.BirthGrade = 5;
  unit.Species = JsonSpecies::Machine;
  unit.InitialStat = {1200, 2.5f, 95};
  unit.UnitTypes = {"A", "B \"quoted\"\n"};
  unit.EnemyUnits = {{"SLIME", 3}};
  // The largest unsigned 64-bit value, which would be written as -1 if it passed through a signed
  // type.
  unit.Big = 18446744073709551615u;
  // Must come out as 0.1, the shortest text that reads back to the same double, and not as a long
  // run of digits.
  unit.Ratio = 0.1;
  unit.UseUltimate = true;
  unit.Rank = -4;
  unit.Position = {0.1f, -3};
  unit.Tint = {1, 0.5f, 0.25f, 1};
  const std::string text = ToJson(unit);
  EXPECT_EQ(text,
            R"({"UnitType":"MAID_ROVEZOD_NAME","BirthGrade":5,"Species":2,"Tier":9,)"
            R"("InitialStat":{"Hp":1200,"AttackRange":2.5,"AttackPower":95},"RuntimeStat":null,)"
            R"("UnitTypes":["A","B \"quoted\"\n"],"EnemyUnits":[{"Key":"SLIME","Value":3}],)"
            R"("Big":18446744073709551615,"Ratio":0.1,"UseUltimate":true,"Rank":-4,)"
            R"("Position":{"x":0.1,"y":-3},"Tint":{"r":1,"g":0.5,"b":0.25,"a":1}})");
  Result<JsonUnit> back = FromJson<JsonUnit>(text);
  ASSERT_TRUE(back) << back.errorMessage();
  // JsonUnit has no equality operator, so the second text stands in for comparing all members.
  EXPECT_EQ(ToJson(back.value()), text);
  EXPECT_FALSE(back->RuntimeStat.has_value());  // written as null, read back as null
  EXPECT_EQ(back->Position.x, 0.1f);
}

TEST(JsonRecords, FloatsRoundTripExactlyIncludingNonFiniteValues) {
  // The list holds the smallest and largest finite floats, negative zero and both infinities.
  // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is really 16777216.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          1e-45f,
                          3.4028235e38f,
                          16777217.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float v : values) {
    Result<float> back = FromJson<float>(ToJson(v));
    ASSERT_TRUE(back) << ToJson(v);
    // Negative zero equals zero in a comparison, so only the sign bit shows that the sign was
    // lost.
    EXPECT_EQ(std::signbit(back.value()), std::signbit(v));
    EXPECT_EQ(back.value(), v) << ToJson(v);
  }
  // JSON has no number for NaN, so it travels as a text. It is tested apart from the loop because
  // NaN never equals itself.
  EXPECT_EQ(ToJson(std::numeric_limits<float>::quiet_NaN()), R"("NaN")");
  EXPECT_TRUE(std::isnan(FromJson<float>(R"("NaN")").value()));
  EXPECT_EQ(ToJson(0.1f), "0.1");
  EXPECT_EQ(ToJson(100.0f), "100");
}

TEST(JsonRecords, TopLevelListsAndNumbersAndPrettyText) {
  Result<std::vector<JsonReward>> list =
      FromJson<std::vector<JsonReward>>(R"([{"Count": 1}, {"Count": 2, "Type": "X"}])");
  ASSERT_TRUE(list) << list.errorMessage();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].Type, "X");
  EXPECT_EQ(FromJson<int64_t>("-9223372036854775807").value(), -9223372036854775807);
  // The second argument is the number of spaces per level; without it the text has no spaces or
  // line breaks. Whole floats are written without a decimal point.
  EXPECT_EQ(ToJson(JsonStat{1, 2, 3}, 2),
            "{\n  \"Hp\": 1,\n  \"AttackRange\": 2,\n  \"AttackPower\": 3\n}");
  // An empty list stays on one line even when indenting is on.
  EXPECT_EQ(ToJson(std::vector<int32_t>{}, 2), "[]");
  // Invalid UTF-8 from code never makes unreadable JSON.
  std::string written = ToJson(std::string("ok\xFF\xC3("));
  // Each invalid byte becomes the replacement character U+FFFD, the bytes EF BF BD. C3 opens a
  // two-byte sequence, but "(" cannot continue it, so only C3 is replaced and the bracket is kept.
  EXPECT_EQ(written, "\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\"");
  EXPECT_TRUE(FromJson<std::string>(written));
  EXPECT_EQ(ToJson(std::string("\x01\x1f")), R"("\u0001\u001f")");
}

}  // namespace
}  // namespace engine
