/*
 * Infers a JSON Schema from a sample value in two passes. shape_of walks the data in post-order
 * and reduces every value to a small Shape, which the Interner deduplicates into dense ids, so
 * equal schemas share one id and array elements can be compared by id alone. build then walks the
 * interned shapes top-down and writes the schema through a DocumentBuilder. Both walks use
 * explicit stacks. The shapes hold views of the data's keys, so the data must outlive the
 * generation.
 */
#include "core/tools/schema/generate.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/common/decimal.h"
#include "core/document/write.h"
#include "core/tools/schema/schema_text.h"

namespace quillon {

namespace {

// Generated schemas are interned: two values get the same id exactly when
// their schemas would write the same JSON. This decides `items` without
// writing any text, and keeps a deep or wide input linear in its size.
enum class Form : char { Null, String, Boolean, Integer, Number, EmptyArray, Items, AnyOf, Object };

struct Shape {
  Form form;
  std::vector<std::uint32_t> children;  // Items: one; AnyOf: every element; Object: members
  std::vector<std::string_view> keys;   // Object: member names (views into the data)
};

class Interner {
 public:
  std::uint32_t intern(Shape shape) {
    // The key is the form byte, then each child id as raw bytes, and for objects each key's length
    // before its text; the length keeps keys "ab","c" apart from "a","bc". Equal keys mean equal
    // shapes, and so equal schemas.
    std::string key(1, static_cast<char>(shape.form));
    for (std::size_t i = 0; i < shape.children.size(); ++i) {
      std::uint32_t id = shape.children[i];
      key.append(reinterpret_cast<const char*>(&id), sizeof id);
      if (shape.form == Form::Object) {
        auto length = static_cast<std::uint32_t>(shape.keys[i].size());
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(shape.keys[i]);
      }
    }
    // A new shape takes the next index as its id, so ids stay dense and index shapes_ directly.
    auto [it, inserted] = ids_.try_emplace(std::move(key), static_cast<std::uint32_t>(shapes_.size()));
    if (inserted) shapes_.push_back(std::move(shape));
    return it->second;
  }
  const Shape& shape(std::uint32_t id) const { return shapes_[id]; }

 private:
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<Shape> shapes_;
};

// Post-order walk over the data: each container collects its children's ids.
std::uint32_t shape_of(const Document& data, NodeId root, Interner& interner) {
  struct Frame {
    NodeId node;
    std::uint32_t next = 0;
    std::vector<std::uint32_t> ids;
    std::vector<std::string_view> keys;
  };
  auto leaf = [&](NodeId n) -> std::optional<std::uint32_t> {
    switch (data.kind(n)) {
      case Kind::Null: return interner.intern({Form::Null, {}, {}});
      case Kind::String: return interner.intern({Form::String, {}, {}});
      case Kind::False:
      case Kind::True: return interner.intern({Form::Boolean, {}, {}});
      case Kind::Number:
        return interner.intern(
            {number_is_integer(data.number(n), data.number_source(n)) ? Form::Integer : Form::Number, {}, {}});
      // Arrays and objects are not leaves; the walk gives them a frame.
      default: return std::nullopt;
    }
  };
  // A scalar root needs no stack at all.
  if (auto id = leaf(root)) return *id;
  std::vector<Frame> stack;
  stack.push_back(Frame{root, 0, {}, {}});
  std::uint32_t result = 0;
  while (!stack.empty()) {
    Frame& f = stack.back();
    const bool object = data.kind(f.node) == Kind::Object;
    if (f.next < data.size(f.node)) {
      const std::uint32_t i = f.next++;
      NodeId child = data.child(f.node, i);
      // The key is pushed only after the null test, so ids and keys stay parallel:
      // {"a":null,"b":1} gives an object whose only property, and only required name, is b.
      if (object && data.kind(child) == Kind::Null) continue;  // null members appear nowhere
      if (object) f.keys.push_back(data.key(f.node, i));
      if (auto id = leaf(child)) {
        f.ids.push_back(*id);
      } else {
        // Nothing touches f after this push, because the loop continues and re-reads stack.back().
        stack.push_back(Frame{child, 0, {}, {}});  // invalidates f
      }
      continue;
    }
    std::uint32_t id;
    if (object) {
      id = interner.intern({Form::Object, std::move(f.ids), std::move(f.keys)});
    } else if (f.ids.empty()) {
      id = interner.intern({Form::EmptyArray, {}, {}});
    } else {
      // Ids are equal exactly when schemas are, so [1, 2] gives Items of integer, while [1, 2.5]
      // gives AnyOf with both ids in element order, duplicates kept.
      bool same = true;
      for (std::uint32_t other : f.ids) same = same && other == f.ids.front();
      id = same ? interner.intern({Form::Items, {f.ids.front()}, {}})
                : interner.intern({Form::AnyOf, std::move(f.ids), {}});
    }
    stack.pop_back();
    // The finished id goes to the parent frame, or becomes the result at the root.
    if (stack.empty()) result = id;
    else stack.back().ids.push_back(id);
  }
  return result;
}

// Writes an interned schema through the builder, top-down, without recursion.
void build(const Interner& interner, std::uint32_t root, DocumentBuilder& b) {
  struct Frame {
    std::uint32_t id;
    std::uint32_t next = 0;
  };
  // open writes {"type":...}; scalars and the empty array close their object at once, while Items,
  // AnyOf and Object leave it open and push a frame that the loop closes after the children.
  auto open = [&](std::uint32_t id, std::vector<Frame>& stack) {
    const Shape& s = interner.shape(id);
    b.begin_object();
    b.key("type");
    switch (s.form) {
      case Form::Null: b.string("null"); break;
      case Form::String: b.string("string"); break;
      case Form::Boolean: b.string("boolean"); break;
      case Form::Integer: b.string("integer"); break;
      case Form::Number: b.string("number"); break;
      case Form::EmptyArray:
        b.string("array");
        b.key("items");
        b.begin_object();
        b.end_object();
        break;
      case Form::Items:
      case Form::AnyOf:
        b.string("array");
        b.key("items");
        if (s.form == Form::AnyOf) {
          b.begin_object();
          // anyOf, not oneOf: an element often fits several of the schemas
          // ([1, 2.5] gives integer and number), and the schema must accept
          // the sample it came from.
          b.key("anyOf");
          b.begin_array();
        }
        stack.push_back(Frame{id});
        return;
      case Form::Object:
        b.string("object");
        b.key("properties");
        b.begin_object();
        stack.push_back(Frame{id});
        return;
    }
    b.end_object();
  };
  std::vector<Frame> stack;
  open(root, stack);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const Shape& s = interner.shape(f.id);
    if (f.next < s.children.size()) {
      const std::uint32_t i = f.next++;
      if (s.form == Form::Object) b.key(s.keys[i]);
      open(s.children[i], stack);  // may invalidate f
      continue;
    }
    stack.pop_back();
    // s refers into the interner, not the stack, so it stays valid after pop_back. Closing mirrors
    // open: Items shuts the outer object; AnyOf shuts the anyOf array, its wrapper and the outer
    // object; Object adds required with every non-null key.
    switch (s.form) {
      case Form::Items:
        b.end_object();
        break;
      case Form::AnyOf:
        b.end_array();
        b.end_object();
        b.end_object();
        break;
      case Form::Object:
        b.end_object();  // properties
        if (!s.keys.empty()) {
          b.key("required");
          b.begin_array();
          for (std::string_view key : s.keys) b.string(key);
          b.end_array();
        }
        b.end_object();
        break;
      default:
        break;
    }
  }
}

}  // namespace

Document generate_schema(const Document& data, NodeId node) {
  Interner interner;
  std::uint32_t root = shape_of(data, node, interner);
  DocumentBuilder builder;
  build(interner, root, builder);
  return builder.finish();
}

Document generate_schema(const Document& data) { return generate_schema(data, data.root()); }

Result<std::string> generate_schema_text(std::string_view data_text) {
  auto data = parse_data_text(data_text);
  // The parse error itself is dropped; the screen shows one fixed message.
  if (!data.ok()) return Result<std::string>::failure(std::string(kGenerateInvalidDataMessage));
  Document schema = generate_schema(data.value());
  return Result<std::string>::success(write_json(schema, schema.root(), Layout::Indented));
}

}  // namespace quillon
