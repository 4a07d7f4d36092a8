// TypeScript: one interface or type alias per declaration, nested ones first,
// the root last. Nested names carry their parent's name (RootAddress).
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"
#include "core/document/write.h"

namespace quillon::types {

namespace {

// Integers and other numbers are both spelled number, and an array type takes an empty prefix and
// a "[]" suffix, so an array of Foo reads Foo[].
constexpr TypeSpelling kSpelling{"null", "string", "number", "number", "boolean", "any[]", "", "[]"};

// Only non-empty ASCII keys of letters, digits, '_' and '$' that do not start with a digit pass;
// "first-name", "2x" or a key with any non-ASCII byte is written as a quoted property name.
bool is_ts_identifier(std::string_view key) {
  if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
      return false;
  return true;
}

// The key's part of a nested declaration name: only identifier characters.
std::string child_name(std::string_view parent, std::string_view key) {
  std::string name(parent);
  for (char c : capitalize(key)) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      // A UTF-8 lead byte adds one '_' and its continuation bytes add nothing, so a two-byte "é"
      // becomes a single '_'.
      if ((b & 0xC0) != 0x80) name += '_';
    } else {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
      name += ok ? c : '_';
    }
  }
  // With a parent the name begins with the parent's first character, so only a parentless name can
  // start with a digit: key "3d" then gives "_3d".
  if (parent.empty() && !name.empty() && name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), '_');
  return name;
}

}  // namespace

Result<std::string> write_typescript(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();

  std::string out;
  bool first = true;
  // Declarations follow finish_order, joined by one blank line with no newline after the last.
  for (int index : model.finish_order) {
    const TypeDeclaration& decl = model.declarations[index];
    if (!first) out += "\n\n";
    first = false;
    if (!decl.record) {
      out += "export type " + decl.name + " = " + type_expression(doc, decl.value, decl.name, kSpelling) + ";";
      continue;
    }
    out += "export interface " + decl.name + " {\n";
    for (std::size_t m = 0; m < decl.members.size(); ++m) {
      const TypeMember& member = decl.members[m];
      std::string_view key = doc.key(decl.value, member.index);
      NodeId value = doc.child(decl.value, member.index);
      if (m > 0) out += '\n';
      out += "  ";
      if (is_ts_identifier(key)) {
        out += key;
      } else {
        out += '"';
        out += escaped_literal(key, LiteralStyle::TypeScript);
        out += '"';
      }
      // A member whose sample value is null is marked optional with '?'.
      if (doc.kind(value) == Kind::Null) out += '?';
      out += ": ";
      // A member naming a declaration uses that declaration's name wrapped in member.levels array
      // levels; any other member spells its sample value's type inline.
      if (member.target >= 0) out += array_of(model.declarations[member.target].name, member.levels, kSpelling);
      else out += type_expression(doc, value, "", kSpelling);
      out += ';';
    }
    out += "\n}";
  }
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
