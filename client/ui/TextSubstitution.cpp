/*
 * Replaces the marked parts of a text with values read by reflection from an object. Apply picks
 * one marker style for the whole text, cuts it at the openers and hands what lies inside to
 * EvaluateFormula or FieldText. Both find the field through FindField and get its text from
 * ValueText; on the formula path NumberText stands in between and lets only plain decimal numbers
 * through. Failures come back as results, and Apply logs them and carries on with the rest of the
 * text. No state is kept between calls.
 */
#include "client/ui/TextSubstitution.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Expression.h"

namespace Vestrel {

namespace {

// Without a precision std::to_chars writes the fewest digits that read back as the same F, so a
// float must not be widened first: 0.1f as a double would come out as "0.10000000149011612".
template <typename F>
std::string FormatFixed(F value) {
  if (value == 0) value = 0;  // folds -0 into 0
  // The words returned here contain letters, so IsPlainNumber refuses them and a formula using a
  // non-finite field fails instead of being evaluated.
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // Small values need more room than large ones: 5e-324 takes 326 characters, and a minus sign
  // adds one.
  char buffer[400];  // the longest double in fixed notation has 309 digits before the point
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return engine::Str(value);
  return std::string(buffer, end);
}

// A plain decimal number: an optional '-', digits, and optionally a '.' followed by digits.
bool IsPlainNumber(std::string_view text) {
  // One index walks the text once, part by part. "-12.5" passes; "", "-", ".5", "5.", "+5" and
  // "1e3" do not.
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    size_t fraction = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
    if (fraction == 0) return false;
  }
  // Refuses leftovers: in "5+1" the digits stop at index 1 of 3, so the operator never gets into a
  // formula.
  return i == text.size();
}

// The typed forms of the number kinds reflection knows; nullopt for any other kind of field.
std::optional<std::string> KnownNumberText(const engine::FieldInfo& field, const void* instance) {
  // Get takes a non-const address, hence the cast; the values it points to are only read.
  void* address = const_cast<void*>(instance);
  if (const float* v = field.Get<float>(address)) return TextSubstitution::FormatFloat(*v);
  if (const double* v = field.Get<double>(address)) return TextSubstitution::FormatDouble(*v);
  if (const int32_t* v = field.Get<int32_t>(address)) return std::to_string(*v);
  if (const uint32_t* v = field.Get<uint32_t>(address)) return std::to_string(*v);
  if (const int64_t* v = field.Get<int64_t>(address)) return std::to_string(*v);
  if (const uint64_t* v = field.Get<uint64_t>(address)) return std::to_string(*v);
  return std::nullopt;
}

// Tells field names from the rest of a formula. One letter is enough, so "1e3" is taken for a
// name, while digits, underscores and non-ASCII bytes alone are not.
bool HasAsciiLetter(std::string_view token) {
  for (char c : token)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// A null return always comes with `error` filled; on success `error` is left untouched, so callers
// test the pointer.
const engine::FieldInfo* FindField(std::string_view name, const engine::Object* reference,
                                   engine::Error& error) {
  if (!reference) {
    error = engine::Fail(engine::Str("the field \"", name, "\" is used but no reference is set"));
    return nullptr;
  }
  const engine::FieldInfo* field = reference->GetType().FindField(name);
  if (!field)
    error = engine::Fail(engine::Str(reference->GetType().name(), " has no field \"", name, "\""));
  return field;
}

}  // namespace

std::string TextSubstitution::FormatFloat(float value) { return FormatFixed(value); }
std::string TextSubstitution::FormatDouble(double value) { return FormatFixed(value); }

std::string TextSubstitution::ValueText(const engine::FieldInfo& field, const void* instance) {
  // Kinds that KnownNumberText does not handle fall through to the text reflection gives.
  if (std::optional<std::string> number = KnownNumberText(field, instance)) return *number;
  return field.ToText(instance);
}

engine::Result<std::string> TextSubstitution::NumberText(const engine::FieldInfo& field,
                                                         const void* instance) {
  std::string text = ValueText(field, instance);
  // The text is judged, not the kind of the field, so a field of another kind passes when its text
  // is a plain number.
  if (!IsPlainNumber(text))
    return engine::Fail(engine::Str("the field \"", field.name, "\" holds no number"));
  return text;
}

engine::Result<std::string> TextSubstitution::FieldText(std::string_view name,
                                                        const engine::Object* reference) {
  engine::Error error;
  const engine::FieldInfo* field = FindField(name, reference, error);
  if (!field) return error;
  return ValueText(*field, static_cast<const void*>(reference));
}

engine::Result<std::string> TextSubstitution::EvaluateFormula(std::string_view formula,
                                                              const engine::Object* reference) {
  std::string prepared;
  size_t start = 0;
  // With <= an empty formula or one ending in a space yields a last empty token. substr at size()
  // is allowed and adds nothing, and start then becomes size() + 1, which ends the loop.
  while (start <= formula.size()) {
    size_t space = formula.find(' ', start);
    if (space == std::string_view::npos) space = formula.size();
    std::string_view token = formula.substr(start, space - start);
    // The whole token is the name, so names need spaces around them: "( level + 1 ) * 2" with
    // level 4 becomes "(4+1)*2", but "level*2" is looked up as a single field name.
    if (HasAsciiLetter(token)) {
      engine::Error error;
      const engine::FieldInfo* field = FindField(token, reference, error);
      if (!field) return error;
      engine::Result<std::string> number = NumberText(*field, static_cast<const void*>(reference));
      if (!number) return number.error();
      // front() is valid because NumberText returns at least one digit. The parentheses keep two
      // minus signs from standing side by side.
      if (number->front() == '-')
        prepared += engine::Str("(", *number, ")");
      else
        prepared += *number;
    } else {
      prepared += token;
    }
    start = space + 1;
  }
  return engine::Expression::EvaluateToText(prepared);
}

std::string TextSubstitution::Apply(std::string_view text, const engine::Object* reference,
                                    std::string_view key) {
  const bool formulas = text.find('{') != std::string_view::npos;
  if (!formulas && text.find('[') == std::string_view::npos) return std::string(text);
  const char open = formulas ? '{' : '[';
  const char close = formulas ? '}' : ']';

  std::string out;
  size_t start = text.find(open);
  out += text.substr(0, start);
  // A round handles one opener and the text up to the next: "Lv {a} of {b}!" gives the pieces "a}
  // of " and "b}!". In "{a {b}" the second opener ends the first piece, which is logged as
  // unclosed, and {b} is still filled.
  while (start != std::string_view::npos) {
    size_t next = text.find(open, start + 1);
    std::string_view piece = text.substr(
        start + 1, next == std::string_view::npos ? std::string_view::npos : next - start - 1);
    size_t end = piece.find(close);
    if (end == std::string_view::npos) {
      engine::Log::Error(engine::Str("LocalizeBehaviour: \"", key, "\": a '", open,
                                     "' is not closed; the text is shown as written"));
      out += open;
      out += piece;
    } else {
      std::string_view inner = piece.substr(0, end);
      engine::Result<std::string> value =
          formulas ? EvaluateFormula(inner, reference) : FieldText(inner, reference);
      if (value) {
        out += *value;
      } else {
        engine::Log::Error(engine::Str("LocalizeBehaviour: \"", key, "\": ", open, inner, close,
                                       " cannot be filled: ", value.errorMessage()));
        out += open;
        out += inner;
        out += close;
      }
      // Further closers in this tail are copied as written. end + 1 is at most piece.size(), so
      // substr does not throw.
      out += piece.substr(end + 1);
    }
    start = next;
  }
  return out;
}

}  // namespace Vestrel
