// Python: dataclasses. Annotations are evaluated when a class is defined, so a
// class comes after every class it names; a name still being defined further
// up (a shape that contains itself) is written as a quoted forward reference.
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

// An unknown value becomes Optional[Any], and a list of T becomes List[T]. These names are what
// the import checks below search the type text for.
constexpr TypeSpelling kSpelling{"Optional[Any]", "str", "int", "float", "bool", "List[Any]", "List[", "]"};

constexpr std::string_view kKeywordsList[] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
    "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda", "nonlocal",
    "not", "or", "pass", "raise", "return", "try", "while", "with", "yield"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the output uses for types of its own.
constexpr std::string_view kBuiltinsList[] = {"Any", "List", "Optional"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, false, &kBuiltins});
}

// Each flag keeps its name from being added twice, and line keeps the names in the order first
// needed, for example "Optional, List" when Optional is met first.
struct Imports {
  bool list = false, optional = false;
  std::string line;  // in the order first needed
  void add(std::string_view name, bool& flag) {
    if (flag) return;
    flag = true;
    if (!line.empty()) line += ", ";
    line += name;
  }
};

}  // namespace

Result<std::string> write_python(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();
  const TypeDeclaration& top = model.declarations[0];

  // A root that is not a record becomes a single alias. Any is imported in this case even when the
  // type text never uses it.
  if (!top.record) {
    std::string type = type_expression(doc, top.value, "", kSpelling);
    std::string imports = "Any";
    if (uses_word(type, "List")) imports += ", List";
    if (uses_word(type, "Optional")) imports += ", Optional";
    return Result<std::string>::success("from typing import " + imports + "\n\n" + top.name + " = " + type + "\n");
  }

  // The root's members decide the import order; nested classes add to it.
  Imports imports;
  // The texts are indexed by declaration, so they can be built root first, which fixes the import
  // order, and then emitted in a different order.
  std::vector<std::string> texts(model.declarations.size());
  std::vector<int> order;
  order.reserve(model.finish_order.size());
  order.push_back(0);
  // finish_order is followed after the root, with 0 skipped so that the root is not processed
  // twice.
  for (int index : model.finish_order)
    if (index != 0) order.push_back(index);
  bool uses_any = false;
  for (int index : order) {
    const TypeDeclaration& decl = model.declarations[index];
    std::string& text = texts[index];
    if (!decl.record) {
      std::string type = type_expression(doc, decl.value, "", kSpelling);
      uses_any = uses_any || uses_word(type, "Any");
      if (uses_word(type, "List")) imports.add("List", imports.list);
      if (uses_word(type, "Optional")) imports.add("Optional", imports.optional);
      text = decl.name + " = " + type + "\n";
      continue;
    }
    text = "@dataclass\nclass " + decl.name + ":\n";
    MemberNames names;
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      NodeId value = doc.child(decl.value, member.index);
      // A member whose sample value is null is wrapped in Optional, whatever type_expression gives
      // for it.
      bool nullable = doc.kind(value) == Kind::Null;
      std::string type;
      if (nullable) {
        type = "Optional[" + type_expression(doc, value, "", kSpelling) + "]";
      } else if (member.target >= 0) {
        const std::string& name = model.declarations[member.target].name;
        // A forward member's class name is quoted. levels then wraps it, for example two levels of
        // "Node" give List[List["Node"]].
        type = array_of(member.forward ? "\"" + name + "\"" : name, member.levels, kSpelling);
      } else {
        type = type_expression(doc, value, "", kSpelling);
      }
      if (uses_word(type, "List") || uses_word(type, "Optional")) imports.add("List", imports.list);
      // Any member whose sample value is null requires Optional to be imported.
      if (nullable) imports.add("Optional", imports.optional);
      uses_any = uses_any || uses_word(type, "Any");
      if (m > 0) text += '\n';
      // Field names keep the key's own case. Only non-identifier characters and Python keywords
      // are changed, so "class" becomes "class_" and "a b" becomes "a_b".
      text += "    " + names.take(safe_identifier(doc.key(decl.value, member.index), {&kKeywords})) + ": " + type;
    }
    // A class body cannot be empty.
    text += decl.members.empty() ? "    pass\n" : "\n";
  }
  // Every name the annotations use must be imported, Optional[Any] included.
  std::string import_line = imports.line.empty() ? "Any" : imports.line;
  // When no other name was imported, Any stands alone, even if unused. Otherwise it is appended
  // only where some annotation uses it.
  if (!imports.line.empty() && uses_any) import_line += ", Any";

  std::string out = "from dataclasses import dataclass\nfrom typing import " + import_line + "\n\n";
  // Nested declarations follow finish_order and the root comes last. Each text already ends with
  // an LF, and the extra LF adds a blank line between them.
  for (int index : model.finish_order)
    if (index != 0) out += texts[index] + "\n";
  out += texts[0];
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
