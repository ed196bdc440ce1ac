#pragma once
// Arithmetic on text, for the formulas of translated texts ("3*10" -> 30) over muparser. Only our
// own formulas reach it (after field names have been replaced by their values), never text a
// player typed. Numbers use '.' as the decimal mark whatever the user's locale; the operators are
// + - * / ^, parentheses, unary minus, comparisons (giving 1 or 0) and muparser's functions
// (sin, cos, sqrt, abs, min, max, sum, avg, ...) and constants (_pi, _e). There are no variables.
//
// Text form of results (FormatNumber): at most 15 significant digits with trailing zeros dropped,
// as printf's "%.15g" in the "C" locale: 30 -> "30", 2.5 -> "2.5", 0.1 + 0.2 -> "0.3",
// 1/3 -> "0.333333333333333", 1e15 -> "1e+15", -0 -> "0". Whole numbers below 10^15 print without
// a decimal point, so counts and levels read as integers.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Expression {
 public:
  // The value of `text`, or an error naming the problem and its position: empty text, unknown
  // names, unbalanced parentheses, more than one result ("1,2"), or a result that is not a finite
  // number (1/0). Usable from any thread.
  static Result<double> Evaluate(std::string_view text);

  static std::string FormatNumber(double value);

  // Evaluate, then FormatNumber.
  static Result<std::string> EvaluateToText(std::string_view text);
};

}  // namespace engine
