#pragma once
// TextSubstitution: fills the formulas and field names of a translated text from the public
// (reflected) fields of a component.
//
//   "Heals {level * 10} HP"   a formula in braces: every space-separated token holding an ASCII
//                             letter names a field of the reference and is replaced by its value;
//                             the rest (numbers, operators, parentheses) stays; the tokens are
//                             joined without spaces and evaluated (engine::Expression); the result
//                             replaces the braces.
//   "Level [level]"           a field name in brackets, replaced by the text of its value.
// A text holding "{" is not scanned for "["; neither nests. Substituted text is never scanned
// again.
//
// Only our own formulas reach the evaluator: inside a formula a field must hold a number (an
// integer, a floating-point number or an enumeration value), so a text field, such as a name the
// player typed, can never add operators or functions to it. Bracketed fields are inserted as plain
// text, whatever they hold.
//
// Text form of numbers: integers in decimal; floating-point fields in plain decimal notation with
// the fewest digits that read back as the same value (2.5f -> "2.5", 0.1f -> "0.1", 1e6f ->
// "1000000", -0.0 -> "0"); formula results in the evaluator's form,
// engine::Expression::FormatNumber (at most 15 significant digits: 30 -> "30", 1/3 ->
// "0.333333333333333"). A negative value put into a formula is wrapped in parentheses, so "a - b"
// with b = -3 reads "5-(-3)".
//
// A formula or field that does not resolve (no reference, no such field, a field that is no
// number, an expression the evaluator refuses) is a data error: its part of the text is left as
// written, braces or brackets included, and one error naming the translation key goes to the log.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace Vestrel {

class TextSubstitution {
 public:
  // `text` with its formulas or fields filled from `reference` (may be null when the text has
  // neither). `key` names the text in log lines.
  static std::string Apply(std::string_view text, const engine::Object* reference,
                           std::string_view key);

  // The text of a formula's result, or why it could not be evaluated.
  static engine::Result<std::string> EvaluateFormula(std::string_view formula,
                                                     const engine::Object* reference);
  // The text of the field `name` of `reference`, or why there is none.
  static engine::Result<std::string> FieldText(std::string_view name,
                                               const engine::Object* reference);

  // The text form of a field's value (numbers as described above, others as reflection writes
  // them), and the same restricted to numbers: an error when the field holds none.
  static std::string ValueText(const engine::FieldInfo& field, const void* instance);
  static engine::Result<std::string> NumberText(const engine::FieldInfo& field,
                                                const void* instance);

  static std::string FormatFloat(float value);
  static std::string FormatDouble(double value);
};

}  // namespace Vestrel
