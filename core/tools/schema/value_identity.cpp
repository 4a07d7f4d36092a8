/*
 * Decides whether two JSON values are the same, and hashes them so that the hash can go with that
 * test. same_value walks both trees together on an explicit stack of node pairs and stops at the
 * first difference in kind, number, text, size or member name. value_hash folds a post-order walk
 * into one 64-bit number. Array elements are mixed in sequence, while object members are summed so
 * that their order drops out.
 */
#include "core/tools/schema/value_identity.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"

namespace quillon {

namespace {

// Folds v into h; the shifts of h make the result depend on the order of the calls, which the
// array hashes rely on.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t text_hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

std::uint64_t number_hash(const Document& doc, NodeId n) {
  const std::string source = doc.number_source(n);
  if (source.empty()) {
    double d = doc.number(n);
    if (d == 0) d = 0;  // -0 and 0 are one value
    return std::hash<double>{}(d);
  }
  // A kept source never equals a double's exact value, so any hash that is
  // the same for equal decimals will do.
  Decimal dec = decimal_of_number(doc.number(n), source);
  return mix(mix(text_hash(dec.digits), static_cast<std::uint64_t>(dec.exponent)), dec.negative);
}

}  // namespace

bool same_value(const Document& a, NodeId a_node, const Document& b, NodeId b_node) {
  std::vector<std::pair<NodeId, NodeId>> pending{{a_node, b_node}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    // Different kinds are always different values; for kinds with no payload (the default case)
    // the matching kind alone decides.
    Kind kind = a.kind(x);
    if (kind != b.kind(y)) return false;
    switch (kind) {
      case Kind::Number:
        if (!numbers_equal(a.number(x), a.number_source(x), b.number(y), b.number_source(y))) return false;
        break;
      case Kind::String:
        if (a.string(x) != b.string(y)) return false;
        break;
      case Kind::Array: {
        std::uint32_t size = a.size(x);
        if (size != b.size(y)) return false;
        // Children go on in reverse so that the first pair is popped and compared first.
        for (std::uint32_t i = size; i-- > 0;) pending.emplace_back(a.child(x, i), b.child(y, i));
        break;
      }
      case Kind::Object: {
        std::uint32_t size = a.size(x);
        if (size != b.size(y)) return false;
        // Names are unique within an object, so the same count and every name
        // of one found in the other make the same set of names.
        for (std::uint32_t i = size; i-- > 0;) {
          std::string_view key = a.key(x, i);
          // Fast path: members in the same order match by position without a lookup; otherwise the
          // name is searched for in b.
          if (b.key(y, i) == key) {
            pending.emplace_back(a.child(x, i), b.child(y, i));
            continue;
          }
          auto other = b.find(y, key);
          if (!other) return false;
          pending.emplace_back(a.child(x, i), *other);
        }
        break;
      }
      default:
        break;
    }
  }
  return true;
}

std::uint64_t value_hash(const Document& doc, NodeId node) {
  // Post-order: a container's hash is built from its children's. Object
  // members are summed so that their order does not count.
  struct Frame {
    NodeId node;
    std::uint32_t next;
    std::uint64_t hash;
  };
  std::vector<Frame> stack;
  auto leaf = [&](NodeId n) -> std::uint64_t {
    Kind kind = doc.kind(n);
    std::uint64_t h = mix(0, static_cast<std::uint64_t>(kind));
    if (kind == Kind::Number) h = mix(h, number_hash(doc, n));
    else if (kind == Kind::String) h = mix(h, text_hash(doc.string(n)));
    return h;
  };
  if (!doc.is_container(node)) return leaf(node);
  // A container's hash starts from its kind and size, so an empty array and an empty object hash
  // apart.
  stack.push_back({node, 0, mix(mix(0, static_cast<std::uint64_t>(doc.kind(node))), doc.size(node))});
  std::uint64_t finished = 0;
  while (true) {
    Frame& f = stack.back();
    // All children are folded in. The finished hash goes into the parent the same way a leaf's
    // would, and the parent's cursor moves past this child.
    if (f.next == doc.size(f.node)) {
      finished = f.hash;
      stack.pop_back();
      if (stack.empty()) return finished;
      Frame& parent = stack.back();
      const std::uint32_t i = parent.next++;
      // Each member mixes its key with its value before the sum, so swapping the values of two
      // keys changes the hash.
      if (doc.kind(parent.node) == Kind::Object) parent.hash += mix(text_hash(doc.key(parent.node, i)), finished);
      else parent.hash = mix(parent.hash, finished);
      continue;
    }
    NodeId child = doc.child(f.node, f.next);
    // Only containers get their own frame; f is not used after this push, which may move the
    // stack.
    if (doc.is_container(child)) {
      stack.push_back({child, 0, mix(mix(0, static_cast<std::uint64_t>(doc.kind(child))), doc.size(child))});
      continue;
    }
    std::uint64_t h = leaf(child);
    const std::uint32_t i = f.next++;
    if (doc.kind(f.node) == Kind::Object) f.hash += mix(text_hash(doc.key(f.node, i)), h);
    else f.hash = mix(f.hash, h);
  }
}

}  // namespace quillon
