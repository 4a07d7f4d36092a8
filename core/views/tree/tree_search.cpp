/*
 * Marks matching values with one flag byte per node id, in one pass from the highest id down, so
 * each child's flags are final before its container reads them. A container takes its bits from
 * its children. The root is nobody's child, so it is settled last, by its value or by the name
 * "root".
 */
#include "core/views/tree/tree_search.h"

#include "core/document/write.h"

namespace quillon {

namespace {

// Containers never match by value. A number is written into the caller's scratch buffer only when
// the query could match number text at all.
bool value_matches(const Document& doc, NodeId node, const TextMatcher& query, std::string& scratch) {
  switch (doc.kind(node)) {
    case Kind::Null: return query.contains("null");
    case Kind::True: return query.contains("true");
    case Kind::False: return query.contains("false");
    case Kind::Number:
      if (!query.may_match_number()) return false;
      scratch.clear();
      append_number(scratch, doc, node);
      return query.contains(scratch);
    case Kind::String: return query.contains(doc.string(node));
    case Kind::Array:
    case Kind::Object: return false;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> search_flags(const Document& doc, const TextMatcher& query,
                                       std::vector<std::uint8_t>* expanded) {
  std::vector<std::uint8_t> flags(doc.node_count(), 0);
  if (!doc.has_value() || query.empty()) return flags;
  // Literals and index keys repeat endlessly; settle them once.
  const bool null_hit = query.contains("null"), true_hit = query.contains("true"), false_hit = query.contains("false");
  std::string scratch;
  // Member names are stored once each, so the same name comes back at the
  // same address: remember the answer per address (direct-mapped).
  struct KeyMemo {
    const char* data = nullptr;
    std::size_t size = 0;
    bool hit = false;
  };
  // There are 1024 slots, picked by address bits 2 to 11. A collision just replaces the slot and
  // asks the query again, so the memo saves work but never changes an answer.
  std::vector<KeyMemo> memo(1024);
  auto key_matches = [&](std::string_view key) {
    KeyMemo& slot = memo[(reinterpret_cast<std::uintptr_t>(key.data()) >> 2) & 1023];
    if (slot.data != key.data() || slot.size != key.size()) slot = {key.data(), key.size(), query.contains(key)};
    return slot.hit;
  };
  for (NodeId node = static_cast<NodeId>(doc.node_count()); node-- > 0;) {
    const Kind kind = doc.kind(node);
    if (kind != Kind::Array && kind != Kind::Object) continue;
    const bool array = kind == Kind::Array;
    std::uint8_t own = flags[node];
    for (std::uint32_t i = 0, n = doc.size(node); i < n; ++i) {
      NodeId child = doc.child(node, i);
      bool self;
      switch (doc.kind(child)) {
        case Kind::Null: self = null_hit; break;
        case Kind::True: self = true_hit; break;
        case Kind::False: self = false_hit; break;
        default: self = value_matches(doc, child, query, scratch); break;
      }
      // A value that does not match by itself may still match by its name: an element by its
      // index, a member by its key.
      if (!self) self = array ? query.index_contains(i) : key_matches(doc.key(node, i));
      if (self) {
        flags[child] |= kSearchSelf;
        own |= kSearchDirect | kSearchBelow;
      }
      // Passes a deeper match up one level. Because each container runs after its children, the
      // bit climbs all the way to the root.
      if (flags[child] & kSearchBelow) own |= kSearchBelow;
    }
    flags[node] = own;
    if (expanded && (own & kSearchBelow)) (*expanded)[node] = 1;
  }
  NodeId root = doc.root();
  // The loop only flags children, so the root is checked here. When `expanded` is given, the root
  // is opened whether or not anything matched.
  if (value_matches(doc, root, query, scratch) || query.contains("root")) flags[root] |= kSearchSelf;
  if (expanded) (*expanded)[root] = 1;
  return flags;
}

}  // namespace quillon
