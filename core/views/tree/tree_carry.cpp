// A new document keeps the containers that were open at paths it still has.
// Both documents are walked side by side, and only along branches of the old
// one that hold an open container.
#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/views/tree/tree_model.h"

namespace quillon {

namespace {

// Ids of a branch lie in [first, end): ids follow document order.
struct Pair {
  NodeId before;
  NodeId after;
  NodeId end;  // end of the old branch
};

}  // namespace

void TreeModel::carry_expanded_from(const TreeModel& previous) {
  const Document& old_doc = previous.document();
  const Document& doc = *document_;
  if (!old_doc.has_value() || !doc.has_value()) return;
  if (&old_doc == &doc) {
    for (std::size_t i = 0; i < expanded_.size(); ++i) expanded_[i] |= previous.expanded_[i];
    rebuild();
    return;
  }
  std::vector<NodeId> open;  // ascending
  for (std::size_t i = 0; i < previous.expanded_.size(); ++i)
    if (previous.expanded_[i] && old_doc.is_container(static_cast<NodeId>(i))) open.push_back(static_cast<NodeId>(i));
  auto any_open = [&](NodeId first, NodeId end) {
    auto it = std::lower_bound(open.begin(), open.end(), first);
    return it != open.end() && *it < end;
  };

  std::vector<Pair> pending{{old_doc.root(), doc.root(), static_cast<NodeId>(old_doc.node_count())}};
  std::vector<std::pair<NodeId, std::uint32_t>> order;  // child id, position
  std::unordered_map<std::string_view, std::uint32_t> members;
  while (!pending.empty()) {
    Pair pair = pending.back();
    pending.pop_back();
    if (!doc.is_container(pair.after)) continue;
    if (previous.expanded_[pair.before]) expanded_[pair.after] = 1;
    const Kind kind = old_doc.kind(pair.before);
    // Children of an array are $[i], of an object $.k / $['k']: only the same
    // kind of container has the same child paths.
    if (kind != doc.kind(pair.after)) continue;
    const std::uint32_t n = old_doc.size(pair.before);
    // A child's branch ends where the next child (in id order) starts.
    order.clear();
    for (std::uint32_t i = 0; i < n; ++i) order.push_back({old_doc.child(pair.before, i), i});
    if (kind == Kind::Object) std::sort(order.begin(), order.end());
    members.clear();
    const bool indexed = kind == Kind::Object && doc.size(pair.after) > 16;
    bool indexed_ready = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const NodeId first = order[k].first;
      const NodeId end = k + 1 < order.size() ? order[k + 1].first : pair.end;
      if (!old_doc.is_container(first) || !any_open(first, end)) continue;
      const std::uint32_t i = order[k].second;
      if (kind == Kind::Array) {
        if (i < doc.size(pair.after)) pending.push_back({first, doc.child(pair.after, i), end});
        continue;
      }
      std::string_view key = old_doc.key(pair.before, i);
      if (indexed) {
        if (!indexed_ready) {
          for (std::uint32_t j = 0, m = doc.size(pair.after); j < m; ++j) members.emplace(doc.key(pair.after, j), j);
          indexed_ready = true;
        }
        auto it = members.find(key);
        if (it != members.end()) pending.push_back({first, doc.child(pair.after, it->second), end});
      } else if (auto found = doc.find(pair.after, key)) {
        pending.push_back({first, *found, end});
      }
    }
  }
  rebuild();
}

}  // namespace quillon
