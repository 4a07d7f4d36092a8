// Parser for JSONPath expressions and the filter/script expressions inside
// them. Recursive descent over the expression's own nesting, which is capped,
// so a hostile expression cannot exhaust the stack.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/common/utf8.h"
#include "core/query/jsonpath_program.h"

namespace quillon {

namespace {

// kMaxNesting bounds the parser's own recursion, which enter() counts. kMaxTreeHeight bounds the
// height of the expression tree that binary() builds.
constexpr int kMaxNesting = 128;
constexpr int kMaxTreeHeight = 512;
// The sentinel that expression parsers return once fail() has recorded an error.
constexpr std::uint32_t kNone = UINT32_MAX;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// '$' counts as an identifier character, so names such as @.$ref parse. At the start of a value,
// '$' is matched as a root path before this test is reached.
bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) { return is_ident_start(c) || is_digit(c); }


// offset is a byte offset into the parser's text, which includes any "$" or "$." that
// parse_jsonpath prepended.
struct ParseFailure {
  std::string what;
  std::size_t offset;
};

// One pass over the text, with p_ as the only cursor. Segments and expression nodes are appended
// straight into the caller's program, and depths_ runs parallel to program_.exprs. After the first
// failure, the result is only the recorded message.
class Parser {
 public:
  Parser(std::string_view text, std::size_t shown_offset, JsonPathProgram& program)
      : s_(text), shift_(shown_offset), program_(program) {}

  bool parse_path();
  const ParseFailure& failure() const { return failure_; }
  std::size_t shift() const { return shift_; }

 private:
  bool fail(std::string what) { return fail_at(std::move(what), p_); }
  // Only the first failure is kept, so the calls that unwind after it and fail in turn cannot
  // overwrite the real cause. It returns false so that callers can write return fail(...).
  bool fail_at(std::string what, std::size_t at) {
    if (!failed_) failure_ = {std::move(what), at};
    failed_ = true;
    return false;
  }
  // Past the end this yields '\0', which matches none of the characters the parser looks for, so
  // lookahead needs no bounds checks.
  char peek(std::size_t ahead = 0) const { return p_ + ahead < s_.size() ? s_[p_ + ahead] : '\0'; }
  bool at_end() const { return p_ >= s_.size(); }
  void skip_space() { while (!at_end() && is_space(s_[p_])) ++p_; }
  bool expect(char c) {
    skip_space();
    if (peek() != c) return fail(std::string("expected '") + c + "'" + found());
    ++p_;
    return true;
  }
  std::string found() const {
    if (at_end()) return " but the expression ended";
    return std::string(" but found '") + s_[p_] + "'";
  }

  bool parse_dot_member(Segment& segment);
  bool parse_bracket(Segment& segment);
  bool parse_selector(Selector& selector);
  bool parse_integer(std::int64_t& value);
  bool parse_quoted(std::string& out);

  // Expressions: each returns the node index, or UINT32_MAX on failure.
  std::uint32_t add(ExprNode node, int depth = 1) {
    program_.exprs.push_back(std::move(node));
    depths_.push_back(depth);
    return static_cast<std::uint32_t>(program_.exprs.size() - 1);
  }
  // Evaluation recurses over the tree, so its height is capped here.
  std::uint32_t binary(ExprOp op, std::uint32_t lhs, std::uint32_t rhs) {
    // A node's height is one more than its taller operand: combining heights 3 and 1 gives 4. A
    // value of 513 is refused before the node is added.
    int depth = 1 + std::max(depths_[lhs], depths_[rhs]);
    if (depth > kMaxTreeHeight) {
      fail("the expression is too long or nested too deeply");
      return kNone;
    }
    ExprNode n;
    n.op = op;
    n.lhs = lhs;
    n.rhs = rhs;
    return add(std::move(n), depth);
  }
  std::uint32_t parse_or();
  std::uint32_t parse_and();
  std::uint32_t parse_equality();
  std::uint32_t parse_relational();
  std::uint32_t parse_additive();
  std::uint32_t parse_multiplicative();
  std::uint32_t parse_unary();
  std::uint32_t parse_primary();
  std::uint32_t parse_operand_path(bool from_root);
  std::uint32_t parse_number();
  std::uint32_t parse_regex();
  // Each successful enter() must be matched by --depth_ on the success path, or later nesting is
  // counted against the limit.
  bool enter() {
    if (++depth_ > kMaxNesting) return fail("the expression is nested too deeply");
    return true;
  }

  std::string_view s_;
  std::size_t shift_;
  JsonPathProgram& program_;
  std::size_t p_ = 0;
  int depth_ = 0;
  std::vector<int> depths_;  // tree height of each expression node
  bool failed_ = false;
  ParseFailure failure_;
};

// Each pass of the loop reads one segment, skipping whitespace between segments. For example,
// $..book[0] gives a descendant Name "book" and then an Index 0. A dot followed by '[' reads a
// bracket, so $.['a'] means the same as $['a'].
bool Parser::parse_path() {
  if (peek() != '$') return fail("expected '$' at the start");
  ++p_;
  while (!at_end()) {
    char c = peek();
    if (is_space(c)) {
      ++p_;
      continue;
    }
    Segment segment;
    if (c == '.') {
      if (peek(1) == '.') {
        segment.descendant = true;
        p_ += 2;
        if (peek() == '[') {
          if (!parse_bracket(segment)) return false;
        } else if (!parse_dot_member(segment)) {
          return false;
        }
      } else {
        ++p_;
        if (peek() == '[') {
          if (!parse_bracket(segment)) return false;
        } else if (!parse_dot_member(segment)) {
          return false;
        }
      }
    } else if (c == '[') {
      if (!parse_bracket(segment)) return false;
    } else {
      return fail(std::string("unexpected '") + c + "'");
    }
    program_.segments.push_back(std::move(segment));
  }
  return true;
}

// After . or ..: * or a member name running to the next . or [ (Goessner
// allows any other characters in it, spaces included).
bool Parser::parse_dot_member(Segment& segment) {
  Selector selector;
  // '*' must come straight after the dot. In $.*x, the 'x' is then rejected by parse_path as
  // unexpected.
  if (peek() == '*') {
    ++p_;
    selector.kind = SelectorKind::Wildcard;
    segment.selectors.push_back(std::move(selector));
    return true;
  }
  std::size_t start = p_;
  // The name ends only at '.', '[' or the end of the text. Leading spaces stay in the name and
  // trailing ones are trimmed: ". first name ." yields " first name".
  while (!at_end() && s_[p_] != '.' && s_[p_] != '[') {
    if (s_[p_] == ']') return fail("unexpected ']'");
    ++p_;
  }
  std::string_view name = s_.substr(start, p_ - start);
  while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
  // The error points at where the name should have started, not at the character that stopped it.
  if (name.empty()) return fail_at("expected a member name, '*' or '['" + found(), start);
  selector.kind = SelectorKind::Name;
  selector.name = std::string(name);
  segment.selectors.push_back(std::move(selector));
  return true;
}

// A comma-separated union, kept in the order written. An empty [] fails in parse_selector with
// "expected a selector".
bool Parser::parse_bracket(Segment& segment) {
  ++p_;  // [
  for (;;) {
    skip_space();
    Selector selector;
    if (!parse_selector(selector)) return false;
    segment.selectors.push_back(std::move(selector));
    skip_space();
    if (peek() == ',') {
      ++p_;
      continue;
    }
    if (peek() == ']') {
      ++p_;
      return true;
    }
    return fail("expected ',' or ']'" + found());
  }
}

bool Parser::parse_selector(Selector& selector) {
  char c = peek();
  if (c == '*') {
    ++p_;
    selector.kind = SelectorKind::Wildcard;
    return true;
  }
  // ?(…) is a filter, applied to each child, and a bare (…) is a script, whose value picks a key
  // or an index. Both parse one full expression and then need the closing ')'.
  if (c == '?' || c == '(') {
    selector.kind = c == '?' ? SelectorKind::Filter : SelectorKind::Script;
    if (c == '?') {
      ++p_;
      skip_space();
      if (peek() != '(') return fail("expected '(' after '?'" + found());
    }
    ++p_;
    std::uint32_t expr = parse_or();
    if (expr == kNone) return false;
    if (!expect(')')) return false;
    selector.expr = expr;
    return true;
  }
  if (c == '\'' || c == '"') {
    selector.kind = SelectorKind::Name;
    return parse_quoted(selector.name);
  }
  // These read an index or a slice. [-1] is Index -1, [1:5:2] has all three parts, and [:3] has no
  // start. [::-1] has only a step, and [1::] has none. A '-' without digits after it fails in
  // parse_integer.
  if (is_digit(c) || c == '-' || c == ':') {
    std::int64_t first = 0;
    bool has_first = false;
    if (c != ':') {
      if (!parse_integer(first)) return false;
      has_first = true;
    }
    skip_space();
    if (peek() != ':') {
      selector.kind = SelectorKind::Index;
      selector.index = first;
      return true;
    }
    selector.kind = SelectorKind::Slice;
    selector.has_start = has_first;
    selector.start = first;
    ++p_;
    skip_space();
    if (is_digit(peek()) || peek() == '-') {
      if (!parse_integer(selector.end)) return false;
      selector.has_end = true;
    }
    skip_space();
    if (peek() == ':') {
      ++p_;
      skip_space();
      if (is_digit(peek()) || peek() == '-') {
        if (!parse_integer(selector.step)) return false;
        selector.has_step = true;
      }
    }
    return true;
  }
  // Goessner also takes bare names inside brackets: $[name,other].
  std::size_t start = p_;
  while (!at_end() && s_[p_] != ',' && s_[p_] != ']' && s_[p_] != '[') ++p_;
  // A bare name runs to ',', ']' or '[' and keeps any quotes or colons in it. Only trailing spaces
  // are trimmed.
  std::string_view name = s_.substr(start, p_ - start);
  while (!name.empty() && is_space(name.back())) name.remove_suffix(1);
  if (name.empty()) return fail_at("expected a selector" + found(), start);
  selector.kind = SelectorKind::Name;
  selector.name = std::string(name);
  return true;
}

bool Parser::parse_integer(std::int64_t& value) {
  std::size_t start = p_;
  if (peek() == '-') ++p_;
  // A lone "-" is not a number.
  if (!is_digit(peek())) return fail("expected a number" + found());
  while (is_digit(peek())) ++p_;
  auto [ptr, ec] = std::from_chars(s_.data() + start, s_.data() + p_, value);
  // A value beyond int64, such as 9223372036854775808, is reported at its first character.
  if (ec != std::errc() || ptr != s_.data() + p_) return fail_at("the number is out of range", start);
  return true;
}

// A string in single or double quotes with JavaScript's escapes.
bool Parser::parse_quoted(std::string& out) {
  // The cursor starts on the opening quote, and either kind of quote closes only its own kind.
  // Text is appended to out, which is not cleared first.
  std::size_t start = p_;
  char quote = s_[p_++];
  for (;;) {
    if (at_end()) return fail_at("unterminated string", start);
    char c = s_[p_++];
    if (c == quote) return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at_end()) return fail_at("unterminated string", start);
    char e = s_[p_++];
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      // Only one character is read: "\01" gives a NUL followed by '1'.
      case '0': out += '\0'; break;
      case 'u': {
        auto hex4 = [&](std::uint32_t& cp) {
          if (p_ + 4 > s_.size()) return false;
          auto [ptr, ec] = std::from_chars(s_.data() + p_, s_.data() + p_ + 4, cp, 16);
          if (ec != std::errc() || ptr != s_.data() + p_ + 4) return false;
          p_ += 4;
          return true;
        };
        std::uint32_t cp = 0;
        if (!hex4(cp)) return fail("invalid \\u escape");
        if (cp >= 0xD800 && cp < 0xDC00 && peek() == '\\' && peek(1) == 'u') {
          std::size_t save = p_;
          p_ += 2;
          std::uint32_t low = 0;
          if (hex4(low) && low >= 0xDC00 && low < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else {
            // The second escape is not a low surrogate, so it is rewound and read as an escape of
            // its own.
            p_ = save;
          }
        }
        append_utf8(out, cp);  // a lone surrogate stays WTF-8, as in documents
        break;
      }
      default: out += e; break;  // \' \" \\ \/ and any other character as itself
    }
  }
}

// Lowest precedence first: or, and, equality, relational, additive, multiplicative, unary,
// primary. Each level loops, so operators are left-associative: a-b-c is (a-b)-c. Parentheses
// re-enter here, so each level of '(' counts once against kMaxNesting.
std::uint32_t Parser::parse_or() {
  if (!enter()) return kNone;
  std::uint32_t lhs = parse_and();
  while (lhs != kNone) {
    skip_space();
    // A single '|' is left in place; the caller then reports it as unexpected.
    if (!(peek() == '|' && peek(1) == '|')) break;
    p_ += 2;
    std::uint32_t rhs = parse_and();
    if (rhs == kNone) return kNone;
    lhs = binary(ExprOp::Or, lhs, rhs);
  }
  --depth_;
  return lhs;
}

std::uint32_t Parser::parse_and() {
  std::uint32_t lhs = parse_equality();
  while (lhs != kNone) {
    skip_space();
    if (!(peek() == '&' && peek(1) == '&')) break;
    p_ += 2;
    std::uint32_t rhs = parse_equality();
    if (rhs == kNone) return kNone;
    lhs = binary(ExprOp::And, lhs, rhs);
  }
  return lhs;
}

std::uint32_t Parser::parse_equality() {
  std::uint32_t lhs = parse_relational();
  while (lhs != kNone) {
    skip_space();
    ExprOp op;
    // Three-character operators are tested before their two-character prefixes. Otherwise "==="
    // would read as "==" followed by a stray '='.
    if (peek() == '=' && peek(1) == '=' && peek(2) == '=') {
      op = ExprOp::StrictEqual;
      p_ += 3;
    } else if (peek() == '!' && peek(1) == '=' && peek(2) == '=') {
      op = ExprOp::StrictNotEqual;
      p_ += 3;
    } else if (peek() == '=' && peek(1) == '=') {
      op = ExprOp::Equal;
      p_ += 2;
    } else if (peek() == '!' && peek(1) == '=') {
      op = ExprOp::NotEqual;
      p_ += 2;
    } else if (peek() == '=' && peek(1) == '~') {
      op = ExprOp::Match;
      p_ += 2;
    } else if (peek() == '=') {
      fail("'=' assigns; use '==' to compare");
      return kNone;
    } else {
      break;
    }
    std::uint32_t rhs = parse_relational();
    if (rhs == kNone) return kNone;
    lhs = binary(op, lhs, rhs);
  }
  return lhs;
}

std::uint32_t Parser::parse_relational() {
  std::uint32_t lhs = parse_additive();
  while (lhs != kNone) {
    skip_space();
    ExprOp op;
    // "<=" and ">=" are tested before '<' and '>', so the '=' is not left behind as a stray
    // assignment.
    if (peek() == '<' && peek(1) == '=') {
      op = ExprOp::LessEqual;
      p_ += 2;
    } else if (peek() == '>' && peek(1) == '=') {
      op = ExprOp::GreaterEqual;
      p_ += 2;
    } else if (peek() == '<') {
      op = ExprOp::Less;
      ++p_;
    } else if (peek() == '>') {
      op = ExprOp::Greater;
      ++p_;
    } else {
      break;
    }
    std::uint32_t rhs = parse_additive();
    if (rhs == kNone) return kNone;
    lhs = binary(op, lhs, rhs);
  }
  return lhs;
}

std::uint32_t Parser::parse_additive() {
  std::uint32_t lhs = parse_multiplicative();
  while (lhs != kNone) {
    skip_space();
    ExprOp op;
    if (peek() == '+') op = ExprOp::Add;
    else if (peek() == '-') op = ExprOp::Subtract;
    else break;
    ++p_;
    std::uint32_t rhs = parse_multiplicative();
    if (rhs == kNone) return kNone;
    lhs = binary(op, lhs, rhs);
  }
  return lhs;
}

std::uint32_t Parser::parse_multiplicative() {
  std::uint32_t lhs = parse_unary();
  while (lhs != kNone) {
    skip_space();
    ExprOp op;
    // After an operand, '/' is division. A regex literal is only read where parse_primary expects
    // a value, so @.a / 2 divides.
    if (peek() == '*') op = ExprOp::Multiply;
    else if (peek() == '/') op = ExprOp::Divide;
    else if (peek() == '%') op = ExprOp::Remainder;
    else break;
    ++p_;
    std::uint32_t rhs = parse_unary();
    if (rhs == kNone) return kNone;
    lhs = binary(op, lhs, rhs);
  }
  return lhs;
}

std::uint32_t Parser::parse_unary() {
  skip_space();
  ExprOp op;
  // '!' followed by '=' is not a negation. At a value position it falls through to parse_primary,
  // which reports "expected a value".
  if (peek() == '!' && peek(1) != '=') op = ExprOp::Not;
  else if (peek() == '-') op = ExprOp::Negate;
  else if (peek() == '+') op = ExprOp::Plus;
  else return parse_primary();
  ++p_;
  // Unary operators recurse to the right, as in !!@.x, so each one counts against kMaxNesting.
  if (!enter()) return kNone;
  std::uint32_t operand = parse_unary();
  --depth_;
  if (operand == kNone) return kNone;
  // Unary nodes go through binary() so that they count against the tree height cap. The operand
  // sits in lhs.
  return binary(op, operand, 0);
}

std::uint32_t Parser::parse_primary() {
  skip_space();
  char c = peek();
  if (c == '(') {
    ++p_;
    std::uint32_t inner = parse_or();
    // A parenthesised expression adds no node of its own; its inner node is returned.
    if (inner == kNone || !expect(')')) return kNone;
    return inner;
  }
  if (c == '@' || c == '$') {
    ++p_;
    return parse_operand_path(c == '$');
  }
  // A number may start with a digit or with ".digit", as in .5. A sign is never part of the
  // literal and is parsed as a unary operator.
  if (is_digit(c) || (c == '.' && is_digit(peek(1)))) return parse_number();
  if (c == '\'' || c == '"') {
    std::string text;
    if (!parse_quoted(text)) return kNone;
    ExprNode n;
    n.literal = ScriptValue::of(std::move(text));
    return add(std::move(n));
  }
  if (c == '/') return parse_regex();
  if (is_ident_start(c)) {
    std::size_t start = p_;
    while (is_ident_char(peek())) ++p_;
    std::string_view word = s_.substr(start, p_ - start);
    ExprNode n;
    if (word == "true") n.literal = ScriptValue::of(true);
    else if (word == "false") n.literal = ScriptValue::of(false);
    else if (word == "null") n.literal = ScriptValue::null();
    else if (word == "undefined") n.literal = ScriptValue::undefined();
    else {
      fail_at("unknown name '" + std::string(word) + "' (use @ for the current item)", start);
      return kNone;
    }
    return add(std::move(n));
  }
  fail("expected a value" + found());
  return kNone;
}

// @.a.b, @['a'], @[0], $.x … : member and index access only.
std::uint32_t Parser::parse_operand_path(bool from_root) {
  // Only .ident, ['name'], ["name"] and [integer] steps are read. A '.' without an identifier
  // start after it ends the path and is left for the caller. A bare @ has no steps.
  ExprNode n;
  n.op = ExprOp::Path;
  n.from_root = from_root;
  for (;;) {
    if (peek() == '.' && is_ident_start(peek(1))) {
      ++p_;
      std::size_t start = p_;
      while (is_ident_char(peek())) ++p_;
      PathStep step;
      step.name = std::string(s_.substr(start, p_ - start));
      n.steps.push_back(std::move(step));
    } else if (peek() == '[') {
      ++p_;
      skip_space();
      PathStep step;
      if (peek() == '\'' || peek() == '"') {
        if (!parse_quoted(step.name)) return kNone;
      } else if (is_digit(peek()) || peek() == '-') {
        step.is_index = true;
        if (!parse_integer(step.index)) return kNone;
      } else {
        fail("expected a quoted name or an index" + found());
        return kNone;
      }
      if (!expect(']')) return kNone;
      n.steps.push_back(std::move(step));
    } else {
      break;
    }
  }
  return add(std::move(n));
}

// Digits, an optional fraction, then an exponent only if digits follow it. In "2e", the 'e' is
// left unread.
std::uint32_t Parser::parse_number() {
  std::size_t start = p_;
  while (is_digit(peek())) ++p_;
  if (peek() == '.') {
    ++p_;
    while (is_digit(peek())) ++p_;
  }
  if (peek() == 'e' || peek() == 'E') {
    std::size_t save = p_;
    ++p_;
    if (peek() == '+' || peek() == '-') ++p_;
    if (!is_digit(peek())) {
      p_ = save;
    } else {
      while (is_digit(peek())) ++p_;
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(s_.data() + start, s_.data() + p_, value);
  // A literal too large or small for a double is not treated as an error.
  if (ptr != s_.data() + p_ || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    fail_at("invalid number", start);
    return kNone;
  }
  ExprNode n;
  n.literal = ScriptValue::of(value);
  return add(std::move(n));
}

// /pattern/flags, as in JavaScript: a / inside [...] or after \ does not end it.
std::uint32_t Parser::parse_regex() {
  // start points at the opening slash, and errors from the pattern or flags are reported there.
  std::size_t start = p_++;
  std::string pattern;
  bool in_class = false;
  for (;;) {
    if (at_end()) {
      fail_at("unterminated regular expression", start);
      return kNone;
    }
    char c = s_[p_++];
    if (c == '\\') {
      // With a trailing backslash the loop goes round again, hits the end and reports an
      // unterminated regular expression.
      if (at_end()) continue;
      char next = s_[p_++];
      if (next != '/') pattern += '\\';  // \/ means a plain slash
      pattern += next;
      continue;
    }
    // Escapes are handled above, so "\]" neither closes a class nor ends the pattern. For example,
    // /[/]/ gives the pattern "[/]".
    if (c == '[') in_class = true;
    else if (c == ']') in_class = false;
    else if (c == '/' && !in_class) break;
    pattern += c;
  }
  std::size_t flags_start = p_;
  while (is_ident_char(peek())) ++p_;
  auto regex = JsonPathRegex::compile(pattern, s_.substr(flags_start, p_ - flags_start));
  if (!regex.ok()) {
    fail_at(regex.error().message, start);
    return kNone;
  }
  ExprNode n;
  n.op = ExprOp::Regex;
  n.regex = std::move(regex.value());
  return add(std::move(n));
}

// 1-based position in characters (not bytes) for the message.
std::size_t char_position(std::string_view text, std::size_t offset) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
  return chars + 1;
}

}  // namespace

// The default constructor allocates an empty program so that program() can dereference it. A
// moved-from JsonPath holds none, and program() must not be called on it.
JsonPath::JsonPath() : program_(std::make_unique<JsonPathProgram>()) {}
JsonPath::~JsonPath() = default;
JsonPath::JsonPath(JsonPath&&) noexcept = default;
JsonPath& JsonPath::operator=(JsonPath&&) noexcept = default;

Result<JsonPath> parse_jsonpath(std::string_view expression) {
  std::string_view trimmed = trim(expression);
  if (trimmed.empty()) return Result<JsonPath>::failure("Invalid JSONPath expression: the expression is empty");
  // Like Goessner's, a path may leave out the root: "store.book" means "$.store.book".
  std::string text;
  std::size_t added = 0;
  // Without a leading '$', ".x" and "[0]" get "$", and anything else gets "$.". So "store.book" is
  // parsed as "$.store.book" with added = 2.
  if (trimmed.front() != '$') {
    text = trimmed.front() == '.' || trimmed.front() == '[' ? "$" : "$.";
    added = text.size();
  }
  text.append(trimmed);
  JsonPath path;
  // parse_jsonpath is a friend, so the parser can write into the new path's program directly.
  Parser parser(text, added, *path.program_);
  if (!parser.parse_path()) {
    const auto& f = parser.failure();
    // Positions count from the start of the trimmed text in characters. A failure inside the
    // prepended prefix is reported at position 1. For example, "a]" becomes "$.a]", fails at byte
    // 3, and is reported at position 2.
    std::size_t position = f.offset >= added ? char_position(trimmed, f.offset - added) : 1;
    return Result<JsonPath>::failure("Invalid JSONPath expression: " + f.what + " at position " +
                                     std::to_string(position));
  }
  return Result<JsonPath>::success(std::move(path));
}

}  // namespace quillon
