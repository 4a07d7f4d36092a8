#include "core/convert/types/inference.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace quillon::types {

namespace {

// Declaration names are built by appending member names, so a record nested
// many thousands of levels deep makes their total length grow with the square
// of the depth. Beyond this the output would be useless to anyone.
constexpr std::size_t kNameBytesLimit = std::size_t{64} << 20;

}  // namespace

Shape shape_of(const Document& doc, NodeId value) {
  switch (doc.kind(value)) {
    case Kind::Null: return Shape::Null;
    case Kind::False:
    case Kind::True: return Shape::Boolean;
    case Kind::String: return Shape::String;
    case Kind::Number: {
      double n = doc.number(value);
      return std::isfinite(n) && std::floor(n) == n ? Shape::Integer : Shape::Number;
    }
    case Kind::Array: return doc.size(value) == 0 ? Shape::EmptyArray : Shape::Array;
    case Kind::Object: return Shape::Record;
  }
  return Shape::Null;
}

NodeId pass_on(const Document& doc, NodeId value, std::uint32_t& steps) {
  while (doc.kind(value) == Kind::Array && doc.size(value) > 0) {
    NodeId first = doc.child(value, 0);
    if (!doc.is_container(first)) break;
    value = first;
    ++steps;
  }
  return value;
}

Result<TypeModel> infer_types(const Document& doc, NodeId root, std::string_view root_name,
                              const ChildName& child_name, std::string (*clash)(std::string_view)) {
  TypeModel model;
  std::unordered_map<std::string, int> claimed;  // by the name asked for
  std::unordered_set<std::string> clash_keys;      // of the names given out
  std::vector<bool> finished;
  std::size_t name_bytes = 0;

  // Claims `name` for `value` (after passing on through arrays) unless taken.
  // Answers the declaration and whether it is new.
  auto claim = [&](NodeId value, std::string name, int parent, NodeId& end,
                   std::uint32_t& steps) -> std::pair<int, bool> {
    end = pass_on(doc, value, steps);
    if (auto it = claimed.find(name); it != claimed.end()) return {it->second, false};
    int index = static_cast<int>(model.declarations.size());
    claimed.emplace(name, index);
    if (clash) {
      std::string given = name;
      for (int n = 2; !clash_keys.insert(clash(given)).second; ++n) given = name + "_" + std::to_string(n);
      name = std::move(given);
    }
    name_bytes += name.size();
    TypeDeclaration decl;
    decl.name = std::move(name);
    decl.value = end;
    decl.record = doc.kind(end) == Kind::Object;
    decl.parent = parent;
    model.declarations.push_back(std::move(decl));
    finished.push_back(false);
    return {index, true};
  };

  struct Frame {
    int decl;
    std::uint32_t next = 0;
  };
  std::vector<Frame> stack;

  auto start = [&](int index) {
    if (model.declarations[index].record) {
      model.declarations[index].members.reserve(doc.size(model.declarations[index].value));
      stack.push_back({index});
    } else {
      finished[index] = true;
      model.finish_order.push_back(index);
    }
  };

  NodeId end = 0;
  std::uint32_t steps = 0;
  start(claim(root, std::string(root_name), -1, end, steps).first);

  while (!stack.empty()) {
    Frame& frame = stack.back();
    const int owner = frame.decl;
    const NodeId record = model.declarations[owner].value;
    if (frame.next == doc.size(record)) {
      finished[owner] = true;
      model.finish_order.push_back(owner);
      stack.pop_back();
      continue;
    }
    const std::uint32_t i = frame.next++;
    TypeMember member;
    member.index = i;
    const NodeId value = doc.child(record, i);
    NodeId nested = value;
    bool has_nested = doc.kind(value) == Kind::Object;
    if (!has_nested && doc.kind(value) == Kind::Array && doc.size(value) > 0) {
      Kind first = doc.kind(doc.child(value, 0));
      if (first == Kind::Object || first == Kind::Array || first == Kind::Null) {
        nested = doc.child(value, 0);
        member.levels = 1;
        has_nested = true;
      }
    }
    if (has_nested) {
      std::string name = child_name(model.declarations[owner].name, doc.key(record, i));
      auto [target, created] = claim(nested, std::move(name), owner, member.end, member.levels);
      if (name_bytes > kNameBytesLimit)
        return Result<TypeModel>::failure("The JSON is nested too deeply to generate types for it");
      member.target = target;
      member.introduced = created;
      member.forward = !created && !finished[target];
      model.declarations[owner].members.push_back(member);
      if (created) start(target);  // may grow the stack: `frame` is not used after this
    } else {
      model.declarations[owner].members.push_back(member);
    }
  }
  return Result<TypeModel>::success(std::move(model));
}

}  // namespace quillon::types
