#include "core/query/jsonpath_builder.h"

namespace quillon {

namespace {

// Turns the query panel's field, condition and value into JSONPath text for parse_jsonpath.
// jsonpath_builder_fields offers the field names, and build_jsonpath assembles one expression. It
// uses member() for dot or bracket form, escaped() for quoted text and regex_body() for a pattern
// between slashes.
bool plain_name(std::string_view name) {
  if (name.empty()) return false;
  auto start = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  // A plain name is an ASCII letter or underscore followed by letters, digits or underscores, so
  // "first name" and "2nd" both go in brackets.
  if (!start(name[0])) return false;
  for (char c : name)
    if (!start(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

std::string escaped(std::string_view text, std::string_view specials) {
  std::string out;
  for (char c : text) {
    // Each special character gets one backslash before it: with specials ' and \, it's becomes
    // it\'s.
    if (specials.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// F after a dot or as a bracketed name: .name or ['it\'s'].
std::string member(std::string_view field, bool after_dot) {
  if (plain_name(field)) return (after_dot ? "." : "") + std::string(field);
  return "['" + escaped(field, "'\\") + "']";
}

// Inside /…/ a slash that the user did not escape would end the pattern early.
std::string regex_body(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // An escape pair is copied as written, so a typed \/ is not escaped a second time.
    if (c == '\\' && i + 1 < value.size()) {
      out += c;
      out += value[++i];
      continue;
    }
    if (c == '/') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> jsonpath_builder_fields(const Document& doc) {
  std::vector<std::string> fields;
  if (!doc.has_value()) return fields;
  NodeId n = doc.root();
  if (doc.kind(n) == Kind::Array) {
    if (doc.size(n) == 0) return fields;
    n = doc.child(n, 0);
  }
  if (doc.kind(n) != Kind::Object) return fields;
  for (std::uint32_t i = 0, size = doc.size(n); i < size && fields.size() < 30; ++i)
    fields.emplace_back(doc.key(n, i));
  return fields;
}

std::string build_jsonpath(std::string_view field, std::string_view op, std::string_view value) {
  if (op == "eq") return "$[?(@" + member(field, true) + "==\"" + escaped(value, "\\\"") + "\")]";
  // The value is written unquoted, so it is read as a number or an expression: field age with an
  // empty value gives $[?(@.age>0)].
  if (op == "gt") return "$[?(@" + member(field, true) + ">" + (value.empty() ? std::string("0") : std::string(value)) + ")]";
  if (op == "contains")
    return "$[?(@" + member(field, true) + "=~/" + (value.empty() ? std::string(".") : regex_body(value)) + "/i)]";
  return "$.." + member(field, false);
}

}  // namespace quillon
