// The evaluator for filter and script expressions. Values follow JavaScript's
// rules where users rely on them: == converts between numbers and strings (so
// a builder filter like @.age=="25" matches the number 25), < and > compare
// strings by text and everything else as numbers, a missing member is
// undefined and compares false. Containers are equal only to themselves.
#include <charconv>
#include <cmath>
#include <string>

#include "core/common/text.h"
#include "core/document/member_names.h"
#include "core/document/write.h"
#include "core/query/jsonpath_program.h"

namespace quillon {

namespace {

using Type = ScriptValue::Type;

// Copies scalars out of the document into script values; arrays, objects and any other kind become
// a Container that refers to the node.
ScriptValue from_node(const Document& doc, NodeId n) {
  switch (doc.kind(n)) {
    case Kind::Null: return ScriptValue::null();
    case Kind::False: return ScriptValue::of(false);
    case Kind::True: return ScriptValue::of(true);
    case Kind::Number: return ScriptValue::of(doc.number(n));
    case Kind::String: return ScriptValue::of(std::string(doc.string(n)));
    default: return ScriptValue::container(n);
  }
}

// Resolves one path step the way JavaScript property access would. On a string only length
// answers, giving its UTF-16 length; on anything but a string or container every step yields
// undefined.
ScriptValue member(const Document& doc, const ScriptValue& base, const PathStep& step) {
  if (base.type == Type::String) {
    if (!step.is_index && step.name == "length") return ScriptValue::of(static_cast<double>(utf16_length(base.text)));
    return ScriptValue::undefined();
  }
  if (base.type != Type::Container) return ScriptValue::undefined();
  NodeId n = base.node;
  if (doc.kind(n) == Kind::Array) {
    std::int64_t size = doc.size(n);
    std::int64_t i = 0;
    if (step.is_index) {
      // A negative index counts from the end: -1 on a three-element array gives 2.
      i = step.index < 0 ? step.index + size : step.index;
    } else {
      if (step.name == "length") return ScriptValue::of(static_cast<double>(size));
      std::uint32_t index = 0;
      // A name step on an array counts as an index when array_index accepts the name; any other
      // name apart from length is undefined.
      if (!array_index(step.name, index)) return ScriptValue::undefined();
      i = index;
    }
    if (i < 0 || i >= size) return ScriptValue::undefined();
    return from_node(doc, doc.child(n, static_cast<std::uint32_t>(i)));
  }
  // On an object an index step looks up its decimal text, so [0] finds the member named "0".
  std::string name = step.is_index ? std::to_string(step.index) : step.name;
  auto found = doc.find(n, name);
  return found ? from_node(doc, *found) : ScriptValue::undefined();
}

// JavaScript's ToNumber for a string.
double string_to_number(std::string_view text) {
  // After trimming, empty text is 0, as in JavaScript.
  text = trim(text);
  if (text.empty()) return 0;
  // The 0x, 0o and 0b prefixes are read only without a sign and need at least one digit: "0x1A"
  // gives 26, while "0x" and "-0x10" fall to the decimal path and end as NaN.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X' || text[1] == 'o' ||
                                            text[1] == 'O' || text[1] == 'b' || text[1] == 'B')) {
    int base = (text[1] == 'x' || text[1] == 'X') ? 16 : (text[1] == 'o' || text[1] == 'O') ? 8 : 2;
    double value = 0;
    for (char c : text.substr(2)) {
      // Any character that is not a hex digit maps to 99, which is never below the base and so
      // makes the result NaN.
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
      if (digit >= base) return NAN;
      value = value * base + digit;
    }
    return value;
  }
  bool negative = false;
  // The sign is stripped here and applied at the end, so Infinity and the decimal form both take
  // it; std::from_chars would not accept a leading plus.
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text == "Infinity") return negative ? -INFINITY : INFINITY;
  // Only a decimal literal: digits, an optional fraction, an optional exponent.
  std::size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // A bare "." or a sign with nothing after it has no digits and is NaN; "5." and ".5" pass this
  // check.
  if (digits == 0) return NAN;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return NAN;
  }
  // Anything left over, such as "12px", makes the whole string NaN rather than a partial number.
  if (i != text.size()) return NAN;
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large becomes Infinity, too small 0, as in JavaScript.
    std::size_t e = text.find_first_of("eE");
    // With an exponent, out of range means tiny when the exponent is negative; without one, only
    // an integer part of all zeros can underflow. So "1e-400" gives 0 and "1e400" gives Infinity.
    bool tiny = e != std::string_view::npos ? text[e + 1] == '-'
                                            : text.substr(0, text.find('.')).find_first_not_of('0') ==
                                                  std::string_view::npos;
    value = tiny ? 0.0 : INFINITY;
  }
  return negative ? -value : value;
}

// ToNumber for every script type: undefined and containers are NaN, null is 0, and booleans are 1
// or 0.
double to_number(const ScriptValue& v) {
  switch (v.type) {
    case Type::Undefined: return NAN;
    case Type::Null: return 0;
    case Type::Boolean: return v.boolean ? 1 : 0;
    case Type::Number: return v.number;
    case Type::String: return string_to_number(v.text);
    case Type::Container: return NAN;
  }
  return NAN;
}

bool strict_equal(const ScriptValue& a, const ScriptValue& b) {
  // Different types are never strictly equal, so the number 25 and the string "25" differ here.
  if (a.type != b.type) return false;
  switch (a.type) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean: return a.boolean == b.boolean;
    case Type::Number: return a.number == b.number;
    case Type::String: return a.text == b.text;
    case Type::Container: return a.node == b.node;
  }
  return false;
}

bool loose_equal(const ScriptValue& a, const ScriptValue& b) {
  if (a.type == b.type) return strict_equal(a, b);
  auto nullish = [](const ScriptValue& v) { return v.type == Type::Null || v.type == Type::Undefined; };
  // null and undefined equal each other and nothing else.
  if (nullish(a) || nullish(b)) return nullish(a) && nullish(b);
  if (a.type == Type::Container || b.type == Type::Container) return false;
  // For example, "25" == 25 compares 25 with 25, and true == "1" compares 1 with 1; NaN on either
  // side makes the result false.
  return to_number(a) == to_number(b);  // number, string and boolean meet as numbers
}

// <, <=, >, >=: two strings compare as text, anything else as numbers (NaN: false).
bool compare(ExprOp op, const ScriptValue& a, const ScriptValue& b) {
  if (a.type == Type::String && b.type == Type::String) {
    // Two strings are ordered by std::string::compare, byte by byte.
    int c = a.text.compare(b.text);
    switch (op) {
      case ExprOp::Less: return c < 0;
      case ExprOp::LessEqual: return c <= 0;
      case ExprOp::Greater: return c > 0;
      default: return c >= 0;
    }
  }
  double x = to_number(a), y = to_number(b);
  switch (op) {
    case ExprOp::Less: return x < y;
    case ExprOp::LessEqual: return x <= y;
    case ExprOp::Greater: return x > y;
    default: return x >= y;
  }
}

// Evaluates the expression tree in program.exprs starting at node index, where lhs and rhs hold
// the indices of the operands. Each call recomputes its operands, and nothing is cached.
ScriptValue run(const JsonPathProgram& program, std::uint32_t index, const Document& doc, NodeId current) {
  const ExprNode& e = program.exprs[index];
  auto operand = [&](std::uint32_t i) { return run(program, i, doc, current); };
  switch (e.op) {
    case ExprOp::Literal: return e.literal;
    case ExprOp::Regex: return ScriptValue::undefined();  // only meaningful on the right of =~
    case ExprOp::Path: {
      ScriptValue value = from_node(doc, e.from_root ? doc.root() : current);
      for (const auto& step : e.steps) {
        value = member(doc, value, step);
        // Further steps on undefined would stay undefined, so the walk stops early.
        if (value.type == Type::Undefined) break;
      }
      return value;
    }
    case ExprOp::Not: return ScriptValue::of(!script_truthy(operand(e.lhs)));
    case ExprOp::Negate: return ScriptValue::of(-to_number(operand(e.lhs)));
    case ExprOp::Plus: return ScriptValue::of(to_number(operand(e.lhs)));
    // And and Or return one of their operand values rather than a boolean, and evaluate the right
    // side only when needed, as in JavaScript.
    case ExprOp::And: {
      ScriptValue a = operand(e.lhs);
      return script_truthy(a) ? operand(e.rhs) : a;
    }
    case ExprOp::Or: {
      ScriptValue a = operand(e.lhs);
      return script_truthy(a) ? a : operand(e.rhs);
    }
    case ExprOp::Equal: return ScriptValue::of(loose_equal(operand(e.lhs), operand(e.rhs)));
    case ExprOp::NotEqual: return ScriptValue::of(!loose_equal(operand(e.lhs), operand(e.rhs)));
    case ExprOp::StrictEqual: return ScriptValue::of(strict_equal(operand(e.lhs), operand(e.rhs)));
    case ExprOp::StrictNotEqual: return ScriptValue::of(!strict_equal(operand(e.lhs), operand(e.rhs)));
    case ExprOp::Less:
    case ExprOp::LessEqual:
    case ExprOp::Greater:
    case ExprOp::GreaterEqual: return ScriptValue::of(compare(e.op, operand(e.lhs), operand(e.rhs)));
    case ExprOp::Add: {
      ScriptValue a = operand(e.lhs), b = operand(e.rhs);
      // Add concatenates when either side is a string, so "a" + null gives "anull"; otherwise it
      // adds numbers, so true + 1 gives 2.
      if (a.type == Type::String || b.type == Type::String) return ScriptValue::of(script_string(a) + script_string(b));
      return ScriptValue::of(to_number(a) + to_number(b));
    }
    case ExprOp::Subtract: return ScriptValue::of(to_number(operand(e.lhs)) - to_number(operand(e.rhs)));
    case ExprOp::Multiply: return ScriptValue::of(to_number(operand(e.lhs)) * to_number(operand(e.rhs)));
    case ExprOp::Divide: return ScriptValue::of(to_number(operand(e.lhs)) / to_number(operand(e.rhs)));
    // std::fmod keeps the sign of the dividend, as JavaScript's % does; a zero divisor gives NaN.
    case ExprOp::Remainder: return ScriptValue::of(std::fmod(to_number(operand(e.lhs)), to_number(operand(e.rhs))));
    case ExprOp::Match: {
      ScriptValue subject = operand(e.lhs);
      // Only text, numbers and booleans are matched; a missing member never is.
      if (subject.type == Type::Undefined || subject.type == Type::Null || subject.type == Type::Container)
        return ScriptValue::of(false);
      std::string text = script_string(subject);
      // A regex literal on the right already holds its compiled pattern, which is reused on every
      // evaluation.
      const ExprNode& pattern = program.exprs[e.rhs];
      if (pattern.op == ExprOp::Regex) return ScriptValue::of(pattern.regex->search(text));
      ScriptValue source = operand(e.rhs);
      if (source.type != Type::String) return ScriptValue::of(false);
      // Any other right side must produce a string, which is compiled here without flags on every
      // evaluation; a pattern that fails to compile counts as no match.
      auto regex = JsonPathRegex::compile(source.text, "");
      return ScriptValue::of(regex.ok() && regex.value()->search(text));
    }
  }
  return ScriptValue::undefined();
}

}  // namespace

// Truthiness follows JavaScript: 0, -0 and NaN are false, and every container, even an empty
// array, is true.
bool script_truthy(const ScriptValue& v) {
  switch (v.type) {
    case Type::Undefined:
    case Type::Null: return false;
    case Type::Boolean: return v.boolean;
    case Type::Number: return v.number != 0 && !std::isnan(v.number);
    case Type::String: return !v.text.empty();
    case Type::Container: return true;
  }
  return false;
}

// Spells NaN and the infinities the JavaScript way before handing finite numbers to number_text.
std::string script_string(const ScriptValue& v) {
  switch (v.type) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return v.boolean ? "true" : "false";
    case Type::Number:
      if (std::isnan(v.number)) return "NaN";
      if (std::isinf(v.number)) return v.number > 0 ? "Infinity" : "-Infinity";
      return number_text(v.number);
    case Type::String: return v.text;
    case Type::Container: return {};
  }
  return {};
}

// @ stays bound to current for the whole tree, while $ paths start at doc.root().
ScriptValue evaluate_script(const JsonPathProgram& program, std::uint32_t expr, const Document& doc,
                            NodeId current) {
  return run(program, expr, doc, current);
}

}  // namespace quillon
