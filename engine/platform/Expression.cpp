#include "engine/platform/Expression.h"

#include <muParser.h>

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One parser per thread: building a muparser instance registers all its functions, which costs
// far more than parsing a short formula. muparser keeps its decimal mark fixed at '.'.
mu::Parser& ThreadParser() {
  thread_local mu::Parser parser;
  return parser;
}

}  // namespace

Result<double> Expression::Evaluate(std::string_view text) {
  if (text.find_first_not_of(" \t") == std::string_view::npos)
    return Fail("expression: the formula is empty");
  mu::Parser& parser = ThreadParser();
  // muparser reports every problem by throwing ParserError; this is the library's boundary, so the
  // exception stops here and turns into a result.
  try {
    parser.SetExpr(std::string(text));
    double value = parser.Eval();
    if (parser.GetNumResults() != 1)
      return Fail(Str("expression: \"", text, "\" gives ", parser.GetNumResults(),
                      " results instead of one"));
    if (!std::isfinite(value))
      return Fail(Str("expression: \"", text, "\" is not a finite number"));
    return value;
  } catch (const mu::Parser::exception_type& error) {
    return Fail(
        Str("expression: \"", text, "\": ", error.GetMsg(), " at position ", error.GetPos()));
  }
}

std::string Expression::FormatNumber(double value) {
  if (value == 0) value = 0;  // folds -0 into 0
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

Result<std::string> Expression::EvaluateToText(std::string_view text) {
  Result<double> value = Evaluate(text);
  if (!value) return value.error();
  return FormatNumber(*value);
}

}  // namespace engine
