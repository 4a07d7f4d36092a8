// Swift: Codable structs, or a final class where a struct would contain
// itself. A nested declaration stands inside the body of the one that
// introduced it, right after the member line; a member elsewhere reaches it
// through the names of the declarations that enclose it (User.Address).
#include "core/convert/types/expression.h"
#include "core/convert/types/inference.h"
#include "core/convert/types/layout.h"
#include "core/convert/types/naming.h"
#include "core/convert/types/writers.h"

namespace quillon::types {

namespace {

constexpr TypeSpelling kSpelling{"Any?", "String", "Int", "Double", "Bool", "[Any]", "[", "]"};

constexpr std::string_view kKeywordsList[] = {
    "_", "Any", "Protocol", "Self", "Type", "as", "associatedtype", "break", "case", "catch", "class", "continue",
    "default", "defer", "deinit", "do", "else", "enum", "extension", "fallthrough", "false", "fileprivate", "for",
    "func", "guard", "if", "import", "in", "init", "inout", "internal", "is", "let", "nil", "open", "operator",
    "private", "precedencegroup", "protocol", "public", "repeat", "rethrows", "return", "self", "static", "struct",
    "subscript", "super", "switch", "throw", "throws", "true", "try", "typealias", "var", "where", "while"};
constexpr KeywordSet kKeywords{kKeywordsList, false};

// Names the output uses for types of its own.
constexpr std::string_view kBuiltinsList[] = {"Bool", "Codable", "Double", "Int", "String"};
constexpr KeywordSet kBuiltins{kBuiltinsList, false};

std::string child_name(std::string_view, std::string_view key) {
  return safe_identifier(capitalize(key), {&kKeywords, false, &kBuiltins});
}

// Past this much text from qualified names alone the output is not worth showing.
constexpr std::size_t kQualifiedBytesLimit = std::size_t{64} << 20;

}  // namespace

Result<std::string> write_swift(const Document& doc, NodeId root, std::string_view root_name) {
  auto inferred = infer_types(doc, root, root_name, child_name);
  if (!inferred.ok()) return Result<std::string>::failure(inferred.error());
  const TypeModel& model = inferred.value();
  const auto& decls = model.declarations;

  // A scalar declaration no member names is spelled out where used, and dropped.
  const std::vector<bool> placed = written_declarations(doc, model);

  // A struct cannot hold itself, or a struct enclosing it, by value. Every such
  // cycle runs through a member naming a declaration still in progress; that
  // declaration becomes a class, held by reference. (An array already holds
  // its elements by reference.)
  std::vector<bool> by_reference(decls.size(), false);
  for (const auto& decl : decls)
    for (const auto& member : decl.members)
      if (member.forward && member.levels == 0 && names_declaration(doc, member)) by_reference[member.target] = true;

  std::vector<std::uint32_t> depth(decls.size(), 0);
  for (std::size_t i = 1; i < decls.size(); ++i) depth[i] = depth[decls[i].parent] + 1;

  // The name of `target` as seen from inside the body of `from`.
  std::size_t qualified_bytes = 0;
  auto name_from = [&](int from, int target) -> std::string {
    int container = decls[target].parent;
    if (container < 0 || container == from) return decls[target].name;
    // Walk both up to their common enclosing struct.
    int a = from, b = container;
    std::vector<int> path{target};
    while (depth[a] > depth[b]) a = decls[a].parent;
    while (depth[b] > depth[a]) {
      path.push_back(b);
      b = decls[b].parent;
    }
    while (a != b) {
      a = decls[a].parent;
      path.push_back(b);
      b = decls[b].parent;
    }
    std::string name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      if (!name.empty()) name += '.';
      name += decls[*it].name;
    }
    qualified_bytes += name.size();
    return name;
  };

  std::string out;
  struct Frame {
    int decl;
    std::size_t member = 0;
  };
  std::vector<Frame> stack;
  auto open = [&](int index) {
    if (!decls[index].record) {
      out += "typealias " + decls[index].name + " = " + type_expression(doc, decls[index].value, "", kSpelling) + "\n";
      return;
    }
    out += (by_reference[index] ? "final class " : "struct ") + decls[index].name + ": Codable {\n";
    stack.push_back({index});
  };
  std::vector<MemberNames> names;
  open(0);
  names.resize(stack.size());
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const int owner = frame.decl;
    const TypeDeclaration& decl = decls[owner];
    if (frame.member == decl.members.size()) {
      out += "\n}\n";
      stack.pop_back();
      names.pop_back();
      continue;
    }
    const TypeMember& member = decl.members[frame.member];
    if (frame.member > 0) out += '\n';
    ++frame.member;
    std::string type = names_declaration(doc, member)
                           ? array_of(name_from(owner, member.target), member.levels, kSpelling)
                           : type_expression(doc, doc.child(decl.value, member.index), "", kSpelling);
    if (qualified_bytes > kQualifiedBytesLimit)
      return Result<std::string>::failure("The JSON is nested too deeply to generate types for it");
    out += "    let " + names.back().take(safe_identifier(doc.key(decl.value, member.index), {&kKeywords})) + ": " +
           type;
    if (member.introduced && placed[member.target]) {
      out += '\n';
      open(member.target);  // may grow the stack: `frame` is not used after this
      names.resize(stack.size());
    }
  }
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon::types
