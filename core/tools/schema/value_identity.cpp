#include "core/tools/schema/value_identity.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"

namespace quillon {

namespace {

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
    Kind kind = a.kind(x);
    if (kind != b.kind(y)) return false;
    switch (kind) {
      case Kind::Number:
        if (!numbers_equal(a.number(x), a.number_source(x), b.number(y), b.number_source(y))) return false;
        break;
      case Kind::String:
        if (a.string(x) != b.string(y)) return false;
        break;
      case Kind::Array:
      case Kind::Object: {
        std::uint32_t size = a.size(x);
        if (size != b.size(y)) return false;
        for (std::uint32_t i = size; i-- > 0;) {
          if (kind == Kind::Object && a.key(x, i) != b.key(y, i)) return false;
          pending.emplace_back(a.child(x, i), b.child(y, i));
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
  std::uint64_t h = 0;
  std::vector<NodeId> pending{node};
  while (!pending.empty()) {
    NodeId n = pending.back();
    pending.pop_back();
    Kind kind = doc.kind(n);
    h = mix(h, static_cast<std::uint64_t>(kind));
    switch (kind) {
      case Kind::Number: h = mix(h, number_hash(doc, n)); break;
      case Kind::String: h = mix(h, text_hash(doc.string(n))); break;
      case Kind::Array:
      case Kind::Object: {
        std::uint32_t size = doc.size(n);
        h = mix(h, size);
        for (std::uint32_t i = size; i-- > 0;) {
          if (kind == Kind::Object) h = mix(h, text_hash(doc.key(n, i)));
          pending.push_back(doc.child(n, i));
        }
        break;
      }
      default: break;
    }
  }
  return h;
}

}  // namespace quillon
