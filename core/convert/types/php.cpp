// PHP: one class per declaration, nested classes ahead of the class using them.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"mixed", "string", "int", "float", "bool", "array", "", "", true};

// Names PHP refuses for a class, in any letter case.
const KeywordSet kClassWords{
    {"__halt_compiler", "abstract", "and", "array", "as", "bool", "break", "callable", "case", "catch",
     "class", "clone", "const", "continue", "declare", "default", "die", "do", "echo", "else", "elseif",
     "empty", "enddeclare", "endfor", "endforeach", "endif", "endswitch", "endwhile", "enum", "eval",
     "exit", "extends", "false", "final", "finally", "float", "fn", "for", "foreach", "function", "global",
     "goto", "if", "implements", "include", "include_once", "instanceof", "insteadof", "int", "interface",
     "isset", "iterable", "list", "match", "mixed", "namespace", "never", "new", "null", "object", "or",
     "parent", "print", "private", "protected", "public", "readonly", "require", "require_once", "return",
     "self", "static", "string", "switch", "throw", "trait", "true", "try", "unset", "use", "var", "void",
     "while", "xor", "yield"},
    true};
// A property may be called anything but $this.
const KeywordSet kPropertyWords{{"this"}, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kClassWords});
}

}  // namespace

Result<std::string> write_php(const Document& doc, NodeId root, std::string_view root_name) {
  // PHP refuses a second class whose name differs from the first in case only.
  auto inferred = infer_types(doc, root, root_name, child_name, ascii_folded);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out = "<?php\n\n";
  append_nested_first(out, model, 0, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    text += "class " + decl.name + "\n{\n";
    if (!decl.record) {
      text += "    public " + type_expression(doc, decl.value, "", kSpelling) + " $value;\n}\n";
      return;
    }
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      NodeId value = doc.child(decl.value, member.index);
      std::string type = member.target >= 0 && member.levels == 0
                             ? model.declarations[member.target].name
                             : type_expression(doc, value, "", kSpelling);
      if (m > 0) text += '\n';
      // mixed already admits null, and PHP refuses to mark it nullable.
      text += "    public " + type + " $" +
              names.take(safe_identifier(doc.key(decl.value, member.index), {&kPropertyWords})) + ";";
    }
    text += "\n}\n";
  });
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
