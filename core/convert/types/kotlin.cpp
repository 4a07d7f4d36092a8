// Kotlin: data classes, the root first and the nested classes after it in the
// order they were met (Kotlin has no class declarations among constructor
// parameters).
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"Any?", "String", "Int", "Double", "Boolean", "List<Any>", "List<", ">"};

constexpr std::string_view kKeywordsList[] = {
    "as", "break", "class", "continue", "do", "else", "false", "for", "fun", "if", "in", "interface", "is", "null",
    "object", "package", "return", "super", "this", "throw", "true", "try", "typealias", "typeof", "val", "var", "when",
    "while"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the output uses for types of its own.
constexpr std::string_view kBuiltinsList[] = {"Any", "Boolean", "Double", "Int", "List", "String"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, true, &kBuiltins});
}

// On the JVM a property is its getter: isOpen keeps its name, every other
// property becomes get + the name with its first ASCII letter capitalised, so
// name and Name would both be getName. Two getters clash when their erased
// return types match too.
std::string jvm_getter(std::string_view name) {
  if (name.size() > 2 && name.substr(0, 2) == "is" && !(name[2] >= 'a' && name[2] <= 'z')) return std::string(name);
  std::string getter = "get" + std::string(name);
  if (getter[3] >= 'a' && getter[3] <= 'z') getter[3] = static_cast<char>(getter[3] - 'a' + 'A');
  return getter;
}

std::string_view jvm_erasure(std::string_view type) {
  if (type.substr(0, 5) == "List<") return "List";
  if (type == "Any?") return "Any";
  return type;
}

}  // namespace

Result<std::string> write_kotlin(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out;
  append_root_first(out, doc, model, [&](std::string& text, int index) {
    const TypeDeclaration& decl = model.declarations[index];
    if (!decl.record) {
      text += "typealias " + decl.name + " = " + type_expression(doc, decl.value, "", kSpelling) + "\n";
      return;
    }
    // A data class needs at least one property; an empty record is a plain class.
    text += (decl.members.empty() ? "class " : "data class ") + decl.name + "(\n";
    MemberNames names(jvm_getter);
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string type = member_type(doc, model, decl, member, kSpelling);
      if (m > 0) text += ",\n";
      text += "    val " +
              names.take(safe_identifier(doc.key(decl.value, member.index), {&kKeywords, true}), jvm_erasure(type)) +
              ": " + type;
    }
    text += "\n)\n";
  });
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
