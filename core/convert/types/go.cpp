// Go: one struct per record, the root first and the nested structs after it in
// the order they were met. A scalar declaration is written only when a member
// names it (the member types of arrays and scalars are spelled out).
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"interface{}", "string", "int", "float64", "bool", "[]interface{}", "[]", ""};

constexpr std::string_view kKeywordsList[] = {
    "_", "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough", "for", "func", "go",
    "goto", "if", "import", "interface", "map", "package", "range", "return", "select", "struct", "switch", "type",
    "var"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords});
}

// encoding/json fills exported fields only, and go vet refuses a json tag on
// any other: a field must begin with a capital letter.
std::string field_name(std::string_view key) {
  std::string name = safe_identifier(capitalize(key), {});
  if (name[0] == '_' && key.size() > 0 && key[0] >= '0' && key[0] <= '9') name.erase(0, 1);
  if (!(name[0] >= 'A' && name[0] <= 'Z')) name.insert(name.begin(), 'X');
  return name;
}

}  // namespace

Result<std::string> write_go(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out = "package main\n\n";
  append_root_first(out, doc, model, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    if (!decl.record) {
      text += "type " + decl.name + " " + type_expression(doc, decl.value, "", kSpelling) + "\n";
      return;
    }
    text += "type " + decl.name + " struct {\n";
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string_view key = doc.key(decl.value, member.index);
      std::string type = member_type(doc, model, decl, member, kSpelling);
      // A struct that holds one of its enclosing structs by value has no finite size.
      if (member.forward && member.levels == 0 && names_declaration(doc, member)) type.insert(type.begin(), '*');
      if (m > 0) text += '\n';
      text += '\t';
      text += names.take(field_name(key));
      text += ' ';
      text += type;
      if (key.find(',') == std::string_view::npos) {
        text += " `json:\"" + escaped_literal(key, LiteralStyle::GoTag) + "\"`";
      } else {
        // encoding/json ends a tag's name at the first comma and reads the rest
        // as options, so no tag can name this key (and go vet takes the part
        // before the comma for a name other fields may repeat). The field keeps
        // its key in a comment and is matched by its own name.
        text += " // key \"" + escaped_literal(key, LiteralStyle::GoTag) + "\" has a comma, which a json tag cannot hold";
      }
    }
    text += "\n}\n";
  });
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
