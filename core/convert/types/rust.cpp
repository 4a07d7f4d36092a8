// Rust: serde structs, the root first and the nested structs after it in the
// order they were met. Fields are snake case; a field whose name differs from
// its key is renamed back to the key.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"Option<serde_json::Value>", "String", "i64", "f64", "bool",
                                 "Vec<serde_json::Value>", "Vec<", ">"};

constexpr std::string_view kKeywordsList[] = {
    "_", "Self", "abstract", "as", "async", "await", "become", "box", "break", "const", "continue", "crate", "do",
    "dyn", "else", "enum", "extern", "false", "final", "fn", "for", "if", "impl", "in", "let", "loop", "macro", "match",
    "mod", "move", "mut", "override", "priv", "pub", "ref", "return", "self", "static", "struct", "super", "trait",
    "true", "try", "type", "typeof", "unsafe", "unsized", "use", "virtual", "where", "while", "yield"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the output uses for types of its own.
constexpr std::string_view kBuiltinsList[] = {"Box", "Deserialize", "Option", "Serialize", "String", "Vec"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, false, &kBuiltins});
}

}  // namespace

Result<std::string> write_rust(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out = "use serde::{Serialize, Deserialize};\n\n";
  append_root_first(out, doc, model, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    if (!decl.record) {
      text += "pub type " + decl.name + " = " + type_expression(doc, decl.value, "", kSpelling) + ";\n";
      return;
    }
    text += "#[derive(Serialize, Deserialize)]\npub struct " + decl.name + " {\n";
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string_view key = doc.key(decl.value, member.index);
      std::string type = member_type(doc, model, decl, member, kSpelling);
      // A struct that holds one of its enclosing structs by value has no finite size.
      if (member.forward && member.levels == 0 && names_declaration(doc, member)) type = "Box<" + type + ">";
      std::string name = names.take(safe_identifier(snake_case(key), {&kKeywords}));
      if (m > 0) text += '\n';
      if (name != key) text += "    #[serde(rename = \"" + escaped_literal(key, LiteralStyle::Rust) + "\")]\n";
      text += "    pub " + name + ": " + type + ",";
    }
    text += "\n}\n";
  });
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
