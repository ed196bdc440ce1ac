/*
 * Evaluates arithmetic formulas given as text and checks the printed result, or that bad input
 * yields an error with a message.
 */
#include <gtest/gtest.h>

#include "engine/platform/Expression.h"

namespace engine {
namespace {

TEST(Expression, EvaluatesFormulasToTheirTextForm) {
  struct Case {
    std::string_view formula;
    // At most 15 significant digits: 123456789012345 prints in full, while 1e15 needs a sixteenth
    // digit and switches to an exponent. Negative zero prints as "0".
    std::string_view text;
  };
  const Case cases[] = {
      {"3*10", "30"},  // a field value times a constant, after substitution
      {"2.5", "2.5"},
      {"1+2*3", "7"},
      {"(1+2)*3", "9"},
      {"10/4", "2.5"},
      {"-4+1", "-3"},
      {"2^10", "1024"},
      {"0.1+0.2", "0.3"},  // 15 significant digits hide binary rounding noise
      {"1/3", "0.333333333333333"},
      {"100*0.15", "15"},
      {"0-0", "0"},
      {"-0*1", "0"},
      {"1e15", "1e+15"},
      {"123456789012345", "123456789012345"},
      {"  7 ", "7"},
      {"min(4,9)", "4"},
      {"3>2", "1"},
  };
  for (const Case& c : cases) {
    Result<std::string> text = Expression::EvaluateToText(c.formula);
    ASSERT_TRUE(text) << c.formula << ": " << text.errorMessage();
    EXPECT_EQ(*text, c.text) << c.formula;
  }
}

TEST(Expression, BadInputIsAnErrorResult) {
  for (std::string_view bad :
       {"", "   ", "3*", "(1+2", "1+2)", "level*10", "abc", "1/0", "1,2", "3**2", "x=1", "2 3"}) {
    Result<double> value = Expression::Evaluate(bad);
    // The value is read only when there is one; a failed result prints 0 in the message.
    EXPECT_FALSE(value) << "\"" << bad << "\" gave " << (value ? *value : 0);
    if (!value) {
      EXPECT_FALSE(value.errorMessage().empty());
    }
  }
}

}  // namespace
}  // namespace engine
