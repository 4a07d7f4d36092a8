// Java: one public class per declaration, nested classes ahead of the class
// using them, and the import of List once at the top when any class uses it.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"Object", "String", "Integer", "Double", "Boolean", "List<Object>", "List<", ">"};

constexpr std::string_view kKeywordsList[] = {
    "_", "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
    "default", "do", "double", "else", "enum", "extends", "false", "final", "finally", "float", "for", "goto", "if",
    "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "null", "package", "private",
    "protected", "public", "return", "short", "static", "strictfp", "super", "switch", "synchronized", "this", "throw",
    "throws", "transient", "true", "try", "void", "volatile", "while"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the output uses for types of its own.
constexpr std::string_view kBuiltinsList[] = {"Boolean", "Double", "Integer", "List", "Object", "String"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, false, &kBuiltins});
}

}  // namespace

// Runs inference with this file's child_name, then writes one class per declaration through
// append_nested_first, starting at index 0, the root. Nested classes therefore come out before the
// class that uses them, and the root comes last.
Result<std::string> write_java(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  // When inference fails, its error is passed on unchanged and no text is produced.
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out;
  bool uses_list = false;
  append_nested_first(out, model, 0, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    std::string body;
    // A declaration that is not a record becomes a class that wraps a single private field named
    // value.
    if (!decl.record) {
      body = "    private " + type_expression(doc, decl.value, "", kSpelling) + " value;";
    } else {
      // There is one MemberNames per class, so names that collide after sanitising get numbered:
      // keys "a-b" and "a_b" both become a_b, and the second one is written as a_b_2.
      MemberNames names;
      for (std::size_t m = 0; m < decl.members.size(); ++m) {
        const TypeMember& member = decl.members[m];
        std::string type = member_type(doc, model, decl, member, kSpelling);
        if (m > 0) body += '\n';
        // Only keywords are checked here, not builtins. For example, "Class" is lower-cased to
        // "class" and becomes "class_", and "_" becomes "__" because "_" is in the keyword list.
        body += "    private " + type + " " +
                names.take(safe_identifier(lower_first(doc.key(decl.value, member.index)), {&kKeywords})) + ";";
      }
    }
    // The finished body text is scanned rather than the types. The flag only ever goes from false
    // to true, so a single List field anywhere brings in the import.
    uses_list = uses_list || body.find("List<") != std::string::npos;
    text += "public class " + decl.name + " {\n" + body + "\n}\n";
  });
  // Imports stand before every class, once: javac refuses them further down.
  if (uses_list) out.insert(0, "import java.util.List;\n\n");
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
