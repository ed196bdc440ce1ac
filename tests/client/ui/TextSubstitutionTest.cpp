/*
 * Runs TextSubstitution over a component registered with the type system and compares the results
 * with exact strings. Apply receives a text, the object to read from and a key; it fills braces
 * with computed formulas and brackets with field values, and returns a text it cannot resolve as
 * written, with the key in the log. EvaluateFormula and the number formatters are also called
 * directly, where the error message or the digits matter. Each test builds its own source object,
 * so a changed field does not reach another test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/ui/TextSubstitution.h"
#include "engine/core/Log.h"

using namespace Vestrel;

namespace {

// An enum field is read as its number: rare makes "{grade * 2}" 8 and "[grade]" 4.
enum class Grade { common = 0, rare = 4 };

// The component a translated text takes its values from.
class SubstitutionSource : public engine::Object {
  VESTREL_OBJECT(SubstitutionSource, engine::Object)
 public:
  // The defaults are the operands of the expected strings below, so changing one breaks them:
  // level 3 gives "30" for level * 10.
  int32_t level = 3;
  int32_t penalty = -3;
  // Too large for 32 bits, as is its half, 4500000000, so a narrowing read would show in "{hp /
  // 2}".
  int64_t hp = 9000000000;
  uint32_t days = 2;
  // Widened to double, 0.1f is about 0.10000000149, and three times that prints as
  // 0.300000004470348 at 15 digits. The expected "0.3" therefore needs the field to enter the
  // formula as decimal 0.1.
  float rate = 0.1f;
  float range = 2.5f;
  double share = 0.25;
  Grade grade = Grade::rare;
  bool ready = true;
  std::string masterName = "Alice";
  std::string sneaky = "1+1";
};

// The strings given here are the names that texts look up; "missing" is deliberately not among
// them.
VESTREL_TYPE(SubstitutionSource) {
  type.Field("level", &SubstitutionSource::level);
  type.Field("penalty", &SubstitutionSource::penalty);
  type.Field("hp", &SubstitutionSource::hp);
  type.Field("days", &SubstitutionSource::days);
  type.Field("rate", &SubstitutionSource::rate);
  type.Field("range", &SubstitutionSource::range);
  type.Field("share", &SubstitutionSource::share);
  type.Field("grade", &SubstitutionSource::grade);
  type.Field("ready", &SubstitutionSource::ready);
  type.Field("masterName", &SubstitutionSource::masterName);
  type.Field("sneaky", &SubstitutionSource::sneaky);
}

struct Case {
  std::string_view text;
  std::string_view expected;
};

TEST(TextSubstitution, FillsFormulasAndFields) {
  SubstitutionSource source;
  // Neighbouring placeholders are joined without a separator: "[level][days]" gives "3" and "2",
  // hence "32". Parentheses group inside a formula: (3 + 2) * 2 = 10.
  const Case cases[] = {
      {"Heals {level * 10} HP.", "Heals 30 HP."},
      {"Level [level]", "Level 3"},
      {"{level * 10}", "30"},
      {"[level][days]", "32"},
      {"{level + 1} and {level - 1}", "4 and 2"},
      {"({level * 10}) {level * 10}%", "(30) 30%"},
      {"{ ( level + 2 ) * 2 }", "10"},
      {"{level * rate}", "0.3"},
      {"{2 * 3}", "6"},
      {"{level - penalty}", "6"},  // 3 - (-3)
      {"{grade * 2}", "8"},
      {"{hp / 2}", "4500000000"},
      {"{share * 100}%", "25%"},
      // Only the formula is filled when a text has both.
      {"{level * 10} for [level] turns", "30 for [level] turns"},
      {"No substitution at all", "No substitution at all"},
      {"Closing } and ] alone", "Closing } and ] alone"},
      {"Welcome, [masterName]!", "Welcome, Alice!"},
      {"[ready] [grade] [range]", "true 4 2.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextSubstitution::Apply(c.text, &source, "KEY"), c.expected) << c.text;
}

TEST(TextSubstitution, WhatDoesNotResolveStaysAsWrittenWithAnError) {
  SubstitutionSource source;
  const Case cases[] = {
      {"Heals {missing * 10} HP", "Heals {missing * 10} HP"},
      {"Level [missing]!", "Level [missing]!"},
      {"{level *}", "{level *}"},
      {"{level*10}", "{level*10}"},  // without spaces the token is taken for one field name
      {"{}", "{}"},
      {"Open {level * 10", "Open {level * 10"},
      {"{level / 0}", "{level / 0}"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the count below covers this one call.
    engine::LogCapture log;
    EXPECT_EQ(TextSubstitution::Apply(c.text, &source, "SOME_KEY"), c.expected) << c.text;
    // Exactly one line: a failure must be neither silent nor reported twice.
    EXPECT_EQ(log.lines().size(), 1u) << c.text;
    EXPECT_TRUE(log.Contains("SOME_KEY")) << c.text;
  }
  engine::LogCapture log;
  EXPECT_EQ(TextSubstitution::Apply("Level [level]", nullptr, "K"), "Level [level]");
  EXPECT_TRUE(log.Contains("no reference"));
}

TEST(TextSubstitution, TextFieldsNeverReachTheEvaluator) {
  SubstitutionSource source;
  // The inserted value contains both kinds of placeholder, so a second pass over the result would
  // change it.
  source.masterName = "{level * 10} [level]";
  // A name in brackets is inserted as it stands and not read again.
  EXPECT_EQ(TextSubstitution::Apply("Hi [masterName]", &source, "K"), "Hi {level * 10} [level]");
  // Inside a formula, a field must hold a number: "1+1" is refused, not computed.
  for (std::string_view formula : {"sneaky * 2", "masterName", "ready + 1"}) {
    engine::Result<std::string> result = TextSubstitution::EvaluateFormula(formula, &source);
    // Stops the test here on an unexpected success, since the next line reads the error message.
    ASSERT_FALSE(result) << formula;
    EXPECT_NE(result.errorMessage().find("holds no number"), std::string::npos) << formula;
  }
  // A number-looking text is a number all the same.
  source.sneaky = "12";
  EXPECT_EQ(*TextSubstitution::EvaluateFormula("sneaky * 2", &source), "24");
}

TEST(TextSubstitution, NumbersHaveOneFixedTextForm) {
  // The form has no exponent (1e-7 is written out), no trailing ".0" and no sign on negative zero.
  const std::pair<float, std::string_view> floats[] = {
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {3.0f, "3"},
      {-0.0f, "0"},
      {1e6f, "1000000"},
      {1.0e-7f, "0.0000001"},
      {-12.75f, "-12.75"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (auto [value, text] : floats) EXPECT_EQ(TextSubstitution::FormatFloat(value), text) << text;
  EXPECT_EQ(TextSubstitution::FormatDouble(0.1), "0.1");
  // FormatDouble keeps 16 digits here, one more than the formula result for 1 / 3 below.
  EXPECT_EQ(TextSubstitution::FormatDouble(1.0 / 3.0), "0.3333333333333333");

  // Formula results take the evaluator's form: at most 15 significant digits.
  SubstitutionSource source;
  // In doubles 0.1 + 0.2 is 0.30000000000000004; cut to 15 significant digits it becomes "0.3".
  const Case results[] = {
      {"{level * 10}", "30"},
      {"{range * 2}", "5"},
      {"{1 / 3}", "0.333333333333333"},
      {"{0.1 + 0.2}", "0.3"},
      {"{0 - 0}", "0"},
      {"{penalty * 1.5}", "-4.5"},
      {"{1000000 * 1000000}", "1000000000000"},
  };
  for (const Case& c : results)
    EXPECT_EQ(TextSubstitution::Apply(c.text, &source, "K"), c.expected) << c.text;
}

}  // namespace
