#pragma once
// The parsed form of a JSONPath expression, shared by the parser, the
// evaluator and the filter-expression evaluator. Internal to core/query.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/query/jsonpath.h"
#include "core/query/jsonpath_regex.h"

namespace quillon {

// A value inside a filter or script expression. Containers are referred to by
// node; scalars from the document are copied out.
struct ScriptValue {
  enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Container };
  Type type = Type::Undefined;
  bool boolean = false;
  double number = 0;
  std::string text;
  NodeId node = 0;

  static ScriptValue undefined() { return {}; }
  static ScriptValue null() { return typed(Type::Null); }
  static ScriptValue of(bool b) { ScriptValue v = typed(Type::Boolean); v.boolean = b; return v; }
  static ScriptValue of(double n) { ScriptValue v = typed(Type::Number); v.number = n; return v; }
  static ScriptValue of(std::string s) { ScriptValue v = typed(Type::String); v.text = std::move(s); return v; }
  static ScriptValue container(NodeId n) { ScriptValue v = typed(Type::Container); v.node = n; return v; }

 private:
  static ScriptValue typed(Type t) {
    ScriptValue v;
    v.type = t;
    return v;
  }
};

enum class ExprOp : std::uint8_t {
  Literal,   // literal
  Regex,     // regex
  Path,      // from @ (or $ when from_root), then steps
  Not, Negate, Plus,
  And, Or,
  Equal, NotEqual, StrictEqual, StrictNotEqual,
  Less, LessEqual, Greater, GreaterEqual,
  Add, Subtract, Multiply, Divide, Remainder,
  Match,     // =~
};

struct PathStep {
  bool is_index = false;
  std::int64_t index = 0;
  std::string name;
};

struct ExprNode {
  ExprOp op = ExprOp::Literal;
  std::uint32_t lhs = 0;
  std::uint32_t rhs = 0;
  ScriptValue literal;
  std::shared_ptr<const JsonPathRegex> regex;
  bool from_root = false;
  std::vector<PathStep> steps;
};

enum class SelectorKind : std::uint8_t { Name, Index, Wildcard, Slice, Filter, Script };

struct Selector {
  SelectorKind kind = SelectorKind::Name;
  std::string name;
  std::int64_t index = 0;
  bool has_start = false, has_end = false, has_step = false;
  std::int64_t start = 0, end = 0, step = 1;
  std::uint32_t expr = 0;  // filter and script: root of the expression in `exprs`
};

// `descendant`: the selectors apply at the value and at every container below it (..).
struct Segment {
  bool descendant = false;
  std::vector<Selector> selectors;
};

struct JsonPathProgram {
  std::vector<Segment> segments;
  std::vector<ExprNode> exprs;
};

// Runs a filter or script expression with @ bound to `current`.
ScriptValue evaluate_script(const JsonPathProgram& program, std::uint32_t expr, const Document& doc,
                            NodeId current);
bool script_truthy(const ScriptValue& value);
// JavaScript's String(value) for scalars; containers give an empty text.
std::string script_string(const ScriptValue& value);

}  // namespace quillon
