// Rust: serde structs, the root first and the nested structs after it in the
// order they were met. Fields are snake case; a field whose name differs from
// its key is renamed back to the key.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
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

  std::vector<bool> named(model.declarations.size(), false);
  std::vector<std::string> texts(model.declarations.size());
  for (std::size_t index = 0; index < model.declarations.size(); ++index) {
    const TypeDeclaration& decl = model.declarations[index];
    std::string& text = texts[index];
    if (!decl.record) {
      text = "pub type " + decl.name + " = " + type_expression(doc, decl.value, "", kSpelling) + ";\n";
      continue;
    }
    text = "#[derive(Serialize, Deserialize)]\npub struct " + decl.name + " {\n";
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string_view key = doc.key(decl.value, member.index);
      std::string type;
      if (names_declaration(doc, member)) {
        named[member.target] = true;
        type = array_of(model.declarations[member.target].name, member.levels, kSpelling);
        // A struct that holds one of its enclosing structs by value has no finite size.
        if (member.forward && member.levels == 0) type = "Box<" + type + ">";
      } else {
        type = type_expression(doc, doc.child(decl.value, member.index), "", kSpelling);
      }
      std::string name = names.take(safe_identifier(snake_case(key), {&kKeywords}));
      if (m > 0) text += '\n';
      if (name != key) text += "    #[serde(rename = \"" + escaped_literal(key, LiteralStyle::Rust) + "\")]\n";
      text += "    pub " + name + ": " + type + ",";
    }
    text += "\n}\n";
  }

  std::string out = "use serde::{Serialize, Deserialize};\n\n" + texts[0];
  for (std::size_t index = 1; index < texts.size(); ++index)
    if (model.declarations[index].record || named[index]) out += "\n" + texts[index];
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
