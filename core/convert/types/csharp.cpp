// C#: one class per declaration, nested classes ahead of the class using them.
// A property whose name differs from its key says which key it reads.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"object?", "string", "int", "double", "bool", "List<object>", "List<", ">"};

constexpr std::string_view kKeywordsList[] = {
    "abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char", "checked", "class", "const", "continue",
    "decimal", "default", "delegate", "do", "double", "else", "enum", "event", "explicit", "extern", "false", "finally",
    "fixed", "float", "for", "foreach", "goto", "if", "implicit", "in", "int", "interface", "internal", "is", "lock",
    "long", "namespace", "new", "null", "object", "operator", "out", "override", "params", "private", "protected",
    "public", "readonly", "ref", "return", "sbyte", "sealed", "short", "sizeof", "stackalloc", "static", "string",
    "struct", "switch", "this", "throw", "true", "try", "typeof", "uint", "ulong", "unchecked", "unsafe", "ushort",
    "using", "virtual", "void", "volatile", "while"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the usings and the attribute resolve through: a class of that name in
// the global namespace would stand in for them.
constexpr std::string_view kBuiltinsList[] = {"JsonPropertyName", "JsonPropertyNameAttribute", "System"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, false, &kBuiltins});
}

}  // namespace

Result<std::string> write_csharp(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  bool renames = false;
  std::string body;
  append_nested_first(body, model, 0, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    text += "public class " + decl.name + "\n{\n";
    if (!decl.record) {
      text += "    public " + type_expression(doc, decl.value, "", kSpelling) + " Value { get; set; }\n}\n";
      return;
    }
    MemberNames names;
    names.reserve(decl.name);  // a member may not share its class's name
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string_view key = doc.key(decl.value, member.index);
      std::string type = member_type(doc, model, decl, member, kSpelling);
      std::string name = names.take(safe_identifier(capitalize(key), {&kKeywords}));
      if (m > 0) text += '\n';
      if (name != key) {
        renames = true;
        text += "    [JsonPropertyName(\"" + escaped_literal(key, LiteralStyle::CSharp) + "\")]\n";
      }
      text += "    public " + type + " " + name + " { get; set; }";
    }
    text += "\n}\n";
  });

  const TypeDeclaration& top = model.declarations[0];
  std::string usings;
  if (top.record || body.find("List<") != std::string::npos) usings += "using System.Collections.Generic;\n";
  if (renames) usings += "using System.Text.Json.Serialization;\n";
  if (!top.record) {
    // A scalar root is its form alone, with the using its List needs.
    return Result<std::string>::success(usings.empty() ? body : usings + "\n" + body);
  }
  return Result<std::string>::success(usings + "\n" + body);
}

}  // namespace quillon::types
