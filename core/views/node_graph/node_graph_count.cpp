#include <vector>

#include "core/views/node_graph/node_graph_model.h"

namespace quillon {

bool is_record_like(const Document& doc, NodeId node, bool is_root) {
  const Kind kind = doc.kind(node);
  const std::uint32_t size = doc.size(node);
  if (kind == Kind::Array) {
    if (size == 0) return false;
  } else if (kind == Kind::Object) {
    if (is_root || size < 2) return false;
  } else {
    return false;
  }
  for (std::uint32_t i = 0; i < size; ++i)
    if (doc.kind(doc.child(node, i)) != Kind::Object) return false;
  return true;
}

// A table card holds the nested values of every row under every column of its
// key union; a row lacks a column or holds it once, so visiting each row's own
// members counts the same cards as looking every union column up in every row,
// in time linear in the rows' members instead of rows × union.
std::uint64_t count_graph_cards(const Document& doc) {
  if (!doc.has_value()) return 0;
  if (!doc.is_container(doc.root())) return 1;
  std::uint64_t total = 0;
  std::vector<NodeId> pending{doc.root()};
  while (!pending.empty()) {
    const NodeId value = pending.back();
    pending.pop_back();
    ++total;
    const std::uint32_t size = doc.size(value);
    if (is_record_like(doc, value, value == doc.root())) {
      for (std::uint32_t r = 0; r < size; ++r) {
        const NodeId row = doc.child(value, r);
        const std::uint32_t members = doc.size(row);
        for (std::uint32_t m = 0; m < members; ++m) {
          const NodeId member = doc.child(row, m);
          if (doc.is_container(member)) pending.push_back(member);
        }
      }
    } else {
      for (std::uint32_t i = 0; i < size; ++i) {
        const NodeId child = doc.child(value, i);
        if (doc.is_container(child)) pending.push_back(child);
      }
    }
  }
  return total;
}

}  // namespace quillon
