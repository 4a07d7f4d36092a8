/*
 * Keeps the tree's rows as a flat preorder list in which each row records its parent's row number.
 * The list is built from the expanded set, the depth and child limits and, while a query is set,
 * the per-node search flags. rebuild regenerates the whole list from the root. toggle instead
 * splices one container's shown descendants in or out and renumbers the parent links of the rows
 * after it. Changes to the query, the mode or the whole expanded set end in rebuild, with the
 * search flags computed first because append_children reads them.
 */
#include "core/views/tree/tree_model.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/views/tree/text_match.h"
#include "core/views/tree/tree_search.h"

namespace quillon {

// expanded_ is sized from document_, which is declared earlier and is therefore already set. The
// root starts open.
TreeModel::TreeModel(std::shared_ptr<const Document> document, bool performance_mode)
    : document_(std::move(document)), performance_(performance_mode), expanded_(document_->node_count(), 0) {
  if (document_->has_value()) expanded_[document_->root()] = 1;
  rebuild();
}

bool TreeModel::shows_document() const {
  return document_->has_value() && document_->kind(document_->root()) != Kind::Null;
}

void TreeModel::set_performance_mode(bool on) {
  if (on == performance_) return;
  performance_ = on;
  rebuild();
}

void TreeModel::set_query(std::string_view query) {
  std::string trimmed(trim(query));
  // A query that is unchanged after trimming keeps the flags and rows as they are.
  if (trimmed == query_) return;
  query_ = std::move(trimmed);
  // Emptying flags_ is what turns filtering off, since filtering() tests only its size.
  // shrink_to_fit gives back the per-node buffer.
  if (query_.empty()) {
    flags_.clear();
    flags_.shrink_to_fit();
  } else {
    TextMatcher matcher(query_);
    // search_flags receives the expanded set so that it can open containers on the way to matches
    // before the rows are rebuilt.
    flags_ = search_flags(*document_, matcher, &expanded_);
  }
  rebuild();
}

bool TreeModel::has_results() const { return query_.empty() || !rows_.empty(); }

bool TreeModel::is_capped(const TreeRow& row) const {
  return document_->is_container(row.node) && row.level >= limits().depth_cap;
}

bool TreeModel::is_open(const TreeRow& row) const {
  // A container at the depth cap never counts as open, even if its byte is set. For example, with
  // the performance cap of 8, a row at level 8 is capped.
  return document_->is_container(row.node) && expanded_[row.node] && row.level < limits().depth_cap;
}

// filtering() is checked first because flags_ is empty when no query is set.
bool TreeModel::matches_search(NodeId node) const { return filtering() && (flags_[node] & kSearchSelf); }

std::optional<std::size_t> TreeModel::row_of(NodeId node) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].node == node) return i;
  return std::nullopt;
}

void TreeModel::append_key_name(std::string& out, std::size_t row) const {
  const TreeRow& r = rows_[row];
  if (r.parent == TreeRow::kNoParent) out += "root";
  else quillon::append_key_name(out, *document_, {rows_[r.parent].node, r.index});
}

void TreeModel::append_path(std::string& out, std::size_t row) const {
  // Rows never go deeper than the depth cap, so the walk up is short.
  PathStep steps[64];
  std::size_t count = 0;
  for (std::size_t at = row; rows_[at].parent != TreeRow::kNoParent && count < std::size(steps);
       at = rows_[at].parent)
    steps[count++] = {rows_[rows_[at].parent].node, rows_[at].index};
  out += '$';
  while (count > 0) append_path_step(out, *document_, steps[--count]);
}

void TreeModel::append_children(std::vector<TreeRow>& out, std::size_t base, std::uint32_t parent_row,
                                const TreeRow& parent) const {
  const Document& doc = *document_;
  const TreeLimits& lim = limits();
  const bool filter = filtering();
  // Each frame walks one open container's children from next up to end, and end stops at the
  // children limit.
  struct Frame {
    std::uint32_t row;
    NodeId node;
    std::uint32_t next;
    std::uint32_t end;
    std::uint16_t level;  // of the children
    bool forced;          // of the children
  };
  // Children of a forced row, or of a direct match, are forced too, so everything below a direct
  // match shows whatever the query.
  auto frame_for = [&](std::uint32_t row, const TreeRow& r) {
    return Frame{row, r.node, 0, std::min(doc.size(r.node), lim.children_limit),
                 static_cast<std::uint16_t>(r.level + 1),
                 r.forced || (filter && (flags_[r.node] & kSearchDirect))};
  };
  std::vector<Frame> stack{frame_for(parent_row, parent)};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const std::uint32_t i = top.next++;
    const NodeId child = doc.child(top.node, i);
    // Under a filter, an unforced child shows only if it or something below it matches.
    if (filter && !top.forced && !(flags_[child] & (kSearchSelf | kSearchBelow))) continue;
    TreeRow row{child, top.row, i, top.level, top.forced};
    // Because out[k] sits at base + k, the child's row number is base plus the size before the
    // push.
    const auto at = static_cast<std::uint32_t>(base + out.size());
    out.push_back(row);
    // Pushing the open row's frame makes its descendants follow it directly, which gives preorder.
    // top is not used after this push, which may move the stack's storage.
    if (is_open(row)) stack.push_back(frame_for(at, row));
  }
}

void TreeModel::rebuild() {
  rows_.clear();
  if (!shows_document()) return;
  const NodeId root = document_->root();
  // Under a filter, a root with no match in or below it leaves no rows, and has_results then
  // reports false.
  if (filtering() && !(flags_[root] & (kSearchSelf | kSearchBelow))) return;
  TreeRow top{root, TreeRow::kNoParent, 0, 0, false};
  rows_.push_back(top);
  if (is_open(top)) append_children(rows_, 0, 0, top);  // rows_ already holds the root
}

TreeModel::ToggleResult TreeModel::toggle(NodeId node, std::optional<bool> expand) {
  ToggleResult result;
  // An id past the document is unknown, so known stays false.
  if (node >= document_->node_count()) return result;
  result.row = row_of(node);
  if (!result.row) {
    // Not shown: the set changes, the rows do not.
    auto trail = trail_to(*document_, node);
    if (!trail) return result;
    result.known = true;
    // A trail's length is the node's level, so this applies the same depth cap as is_capped.
    if (document_->is_container(node) && trail->size() < limits().depth_cap)
      expanded_[node] = expand.value_or(!expanded_[node]) ? 1 : 0;
    return result;
  }
  result.known = true;
  const std::size_t r = *result.row;
  const TreeRow row = rows_[r];
  if (!document_->is_container(node) || is_capped(row)) return result;
  // Without an explicit state the node flips. Asking for its current state changes nothing.
  const bool open = expand.value_or(!expanded_[node]);
  if (open == (expanded_[node] != 0)) return result;
  expanded_[node] = open ? 1 : 0;
  if (open) {
    std::vector<TreeRow> added;
    // The new rows are numbered as if already inserted after row r. Later rows whose parent lies
    // past r then move down by the number added. The shift runs before the insert so that the new,
    // already numbered rows are not moved a second time.
    append_children(added, r + 1, static_cast<std::uint32_t>(r), row);
    if (added.empty()) return result;
    const auto shift = static_cast<std::uint32_t>(added.size());
    for (std::size_t i = r + 1; i < rows_.size(); ++i)
      if (rows_[i].parent != TreeRow::kNoParent && rows_[i].parent > r) rows_[i].parent += shift;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(r + 1), added.begin(), added.end());
  } else {
    // The closed container's shown descendants are the run of following rows deeper than it.
    // Example: row 3 at level 2 followed by rows 4–6 at level 3 gives end 7 and shift 3, so a
    // later row whose parent was 8 now points at 5.
    std::size_t end = r + 1;
    while (end < rows_.size() && rows_[end].level > row.level) ++end;
    const auto shift = static_cast<std::uint32_t>(end - r - 1);
    if (shift == 0) return result;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(r + 1), rows_.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t i = r + 1; i < rows_.size(); ++i)
      if (rows_[i].parent != TreeRow::kNoParent && rows_[i].parent > r) rows_[i].parent -= shift;
  }
  return result;
}

void TreeModel::expand_all() {
  const Document& doc = *document_;
  std::fill(expanded_.begin(), expanded_.end(), 0);
  if (!doc.has_value()) return rebuild();
  const std::uint32_t cap = limits().depth_cap;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  // The stack's height is the level of the children being visited.
  std::vector<Frame> stack;
  expanded_[doc.root()] = 1;
  // If the root is not a container, or the cap is 0, only the root's byte is set.
  if (doc.is_container(doc.root()) && cap > 0) stack.push_back({doc.root(), 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == doc.size(top.node)) {
      stack.pop_back();
      continue;
    }
    NodeId child = doc.child(top.node, top.next++);
    if (!doc.is_container(child)) continue;
    expanded_[child] = 1;
    // Each container child is marked. It is descended only while the stack is below the cap and
    // only if it is non-empty, so no more than cap levels below the root are walked.
    if (stack.size() < cap && doc.size(child) > 0) stack.push_back({child, 0});
  }
  rebuild();
}

void TreeModel::collapse_all() {
  std::fill(expanded_.begin(), expanded_.end(), 0);
  // The root keeps its open byte so that the first level of children stays visible.
  if (document_->has_value()) expanded_[document_->root()] = 1;
  rebuild();
}

void TreeModel::open_trail(const std::vector<PathStep>& trail) {
  if (!document_->has_value()) return;
  expanded_[document_->root()] = 1;
  for (const PathStep& step : trail) {
    // Each step's target is the child it names. A non-container target, such as a leaf at the end
    // of the trail, is left unchanged.
    NodeId target = step_target(*document_, step);
    if (document_->is_container(target)) expanded_[target] = 1;
  }
  rebuild();
}

}  // namespace quillon
