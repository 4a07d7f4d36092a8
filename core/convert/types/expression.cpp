#include "core/convert/types/expression.h"

namespace quillon::types {

std::string array_of(std::string_view inner, std::uint32_t levels, const TypeSpelling& spelling) {
  std::string out;
  out.reserve(inner.size() + levels * (spelling.array_open.size() + spelling.array_close.size()));
  for (std::uint32_t i = 0; i < levels; ++i) out += spelling.array_open;
  out += inner;
  for (std::uint32_t i = 0; i < levels; ++i) out += spelling.array_close;
  return out;
}

std::string type_expression(const Document& doc, NodeId value, std::string_view record_name,
                            const TypeSpelling& spelling) {
  std::uint32_t levels = 0;
  while (doc.kind(value) == Kind::Array && doc.size(value) > 0) {
    if (spelling.arrays_untyped) return "array";
    value = doc.child(value, 0);
    ++levels;
  }
  std::string_view base;
  switch (shape_of(doc, value)) {
    case Shape::Null: base = spelling.null_type; break;
    case Shape::String: base = spelling.string_type; break;
    case Shape::Integer: base = spelling.integer_type; break;
    case Shape::Number: base = spelling.number_type; break;
    case Shape::Boolean: base = spelling.boolean_type; break;
    case Shape::EmptyArray:
    case Shape::Array: base = spelling.empty_array; break;
    case Shape::Record: base = record_name; break;
  }
  return array_of(base, levels, spelling);
}

bool names_declaration(const Document& doc, const TypeMember& member) {
  return member.target >= 0 && doc.kind(member.end) == Kind::Object;
}

std::string member_type(const Document& doc, const TypeModel& model, const TypeDeclaration& decl,
                        const TypeMember& member, const TypeSpelling& spelling) {
  if (names_declaration(doc, member)) return array_of(model.declarations[member.target].name, member.levels, spelling);
  return type_expression(doc, doc.child(decl.value, member.index), "", spelling);
}

bool uses_word(std::string_view text, std::string_view word) {
  auto ident = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  for (std::size_t pos = text.find(word); pos != std::string_view::npos; pos = text.find(word, pos + 1)) {
    bool before = pos > 0 && ident(text[pos - 1]);
    bool after = pos + word.size() < text.size() && ident(text[pos + word.size()]);
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace quillon::types
