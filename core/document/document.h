#pragma once
// The Document: a JSON value tree held in flat arrays (nodes, child lists, one
// string arena) so that a 100 MB text becomes a compact structure without a
// heap allocation per value. Built once by DocumentBuilder (the parser and the
// importers use it), then read-only and safe to share between threads.
//
// Member order of an object: names that are array indices ("0".."4294967294",
// canonical decimal) first in ascending numeric order, then the other names in
// order of first appearance; a repeated name keeps its first position and its
// last value. DocumentBuilder applies this rule, so every producer gets it.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/pod_array.h"

namespace quillon {

struct CompactDecimal;  // core/document/number.h

enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

using NodeId = std::uint32_t;

class Document {
 public:
  Document() = default;

  bool has_value() const { return !nodes_.empty(); }
  NodeId root() const { return 0; }

  Kind kind(NodeId n) const { return nodes_[n].kind; }
  bool is_container(NodeId n) const { return kind(n) == Kind::Array || kind(n) == Kind::Object; }

  // A number beyond the double range reads as the largest finite double of its
  // sign (its exact text is in number_source); a Document never holds NaN or
  // infinities.
  double number(NodeId n) const {
    const Node& node = nodes_[n];
    if (node.kind != Kind::Number) return 0;
    if (node.flags) return kept_number(node);
    std::uint64_t bits = (static_cast<std::uint64_t>(node.b) << 32) | node.a;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The number's source text when the double does not hold its exact value
  // (more digits than a double carries, as in 64-bit ids, or beyond the double
  // range, as in 1e400); empty when the double is exact.
  std::string number_source(NodeId n) const;
  bool has_number_source(NodeId n) const {
    const Node& node = nodes_[n];
    return node.kind == Kind::Number && node.flags != 0 && ((node.flags & kHasSource) || decimal_is_kept(node));
  }
  // For writers: the number as a JSON text has it (its kept source text, or
  // its number text) written at `out`, which has number_room(n) bytes of
  // room; answers the end.
  std::size_t number_room(NodeId n) const;
  char* write_number(char* out, NodeId n) const;

  std::string_view string(NodeId n) const {  // WTF-8
    const Node& node = nodes_[n];
    if (node.kind != Kind::String) return {};
    return std::string_view(arena_.data() + node.a, node.b);
  }

  // Elements of an array, members of an object; 0 for scalars.
  std::uint32_t size(NodeId n) const { return is_container(n) ? nodes_[n].b : 0; }
  // The i-th element of an array or the value of the i-th member of an object.
  NodeId child(NodeId n, std::uint32_t i) const {
    const Node& node = nodes_[n];
    return node.kind == Kind::Array ? children_[node.a + i] : members_[node.a + i].value;
  }
  // The name of the i-th member of an object.
  std::string_view key(NodeId object, std::uint32_t i) const {
    const KeyRef& k = keys_[members_[nodes_[object].a + i].key];
    return std::string_view(arena_.data() + k.offset, k.length);
  }
  // The value of the member with this name, if any (linear in the members).
  std::optional<NodeId> find(NodeId object, std::string_view name) const;

  std::size_t node_count() const { return nodes_.size(); }
  // Bytes held by the structure, for benchmarks and memory checks.
  std::size_t memory_bytes() const;

 private:
  friend class DocumentBuilder;

  // 12 bytes a node. A number keeps its double in a/b (bit copy); or, with
  // kHasSource, its double and then its source text in the arena at a (b:
  // the text's length); or, with kDecimal, its text in compact form (see
  // CompactDecimal): digits in a/b, exponent in `exponent`, kNegative. A
  // compact text is written back as it stands whether or not the double holds
  // it exactly (when it does, it is the double's own number text), so the
  // parser stores long numbers this way without working out either; the
  // double and that question are answered when asked. A string points into
  // the arena; an array into children_, an object into members_.
  struct Node {
    Kind kind;
    std::uint8_t flags;
    std::int16_t exponent;
    std::uint32_t a;  // string: arena offset; container: offset in children_ / members_
    std::uint32_t b;  // string: byte length; container: count
  };
  static constexpr std::uint8_t kHasSource = 1;
  static constexpr std::uint8_t kDecimal = 2;
  static constexpr std::uint8_t kNegative = 4;
  double kept_number(const Node& node) const;
  bool decimal_is_kept(const Node& node) const;
  static CompactDecimal decimal_of(const Node& node);
  // Member names are stored once each in keys_ (most documents repeat a few
  // names many times).
  struct KeyRef {
    std::uint32_t offset;  // in arena_
    std::uint32_t length;
  };
  struct Member {
    std::uint32_t key;  // index in keys_
    NodeId value;
  };

  PodArray<Node> nodes_;
  PodArray<NodeId> children_;  // array elements, contiguous per array
  PodArray<Member> members_;   // object members in held order, contiguous per object
  PodArray<KeyRef> keys_;
  PodArray<char> arena_;       // string contents, member names, kept number texts
};

// Builds a Document from a stream of events, in document order:
//   b.begin_object(); b.key("a"); b.number(1, "1"); b.end_object();
// Exactly one root value. Iterative: nesting depth costs heap, never stack.
class DocumentBuilder {
 public:
  DocumentBuilder();
  ~DocumentBuilder();
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  void null_value();
  void boolean(bool value);
  // `source` is the number's text as written, when known; it is kept only when
  // the double does not hold its exact value.
  void number(double value, std::string_view source = {});
  // For producers that have already decided: `kept_source`, when not empty, is
  // kept as the number's source text without further checks (a finite value).
  void number_kept(double value, std::string_view kept_source);
  // A number whose text the caller knows to be exactly the compact text of
  // `decimal` (see CompactDecimal), kept or not: whether its double holds it
  // is left to be asked.
  void number_compact(const CompactDecimal& decimal);
  void string(std::string_view wtf8);
  void begin_array();
  void end_array();
  void begin_object();
  void key(std::string_view wtf8);  // before each member value
  // For a parser, before a member name whose text starts at `text` (after the
  // opening quote, `available` bytes to the end): when that text is the name
  // most likely here (rows of one shape repeat their names) followed by its
  // closing quote, and the name needs no escapes, takes it as key() would and
  // sets `length` to its length. Else false, and nothing changes.
  bool likely_key(const char* text, std::size_t available, std::size_t& length);
  void end_object();

  // Hint for large inputs: room for the values of a JSON text of this size.
  void reserve_for_text(std::size_t text_bytes);

  Document finish();

 private:
  struct State;
  State* state_;
};

}  // namespace quillon
