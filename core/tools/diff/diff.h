#pragma once
// Structural comparison of two JSON values for the diff screen: every
// difference with the plain path where it occurs (a, a.b, users[0].name, [2]),
// in depth-first walk order. Arrays are matched by position, objects by key;
// white space, member order and the spelling of a number (1, 1.0, 1e0) do not
// count. Walks are iterative: nesting depth costs heap, never stack.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/document/document.h"

namespace quillon {

enum class DiffType { Added, Removed, Modified };

// `left` and `right` are nodes of the two compared documents. An added entry
// only has `right` (its value), a removed one only `left`.
struct DiffEntry {
  std::string path;  // empty for the root
  DiffType type;
  NodeId left = 0;
  NodeId right = 0;
};

std::string_view diff_type_name(DiffType type);  // "added", "removed", "modified"

// Differences between left[left_node] and right[right_node], in walk order.
// Stops after `limit` entries.
std::vector<DiffEntry> diff_values(const Document& left, NodeId left_node, const Document& right,
                                   NodeId right_node,
                                   std::size_t limit = std::numeric_limits<std::size_t>::max());
std::vector<DiffEntry> diff_values(const Document& left, const Document& right);

// Equality as the diff sees it: same kind, numbers by exact decimal value,
// arrays element by element, objects by key regardless of member order.
bool values_equal(const Document& left, NodeId left_node, const Document& right, NodeId right_node);

struct DiffCounts {
  std::size_t added = 0;
  std::size_t removed = 0;
  std::size_t modified = 0;
};
DiffCounts count_diff_types(const std::vector<DiffEntry>& entries);

// "No differences", "1 difference found", "12 differences found".
std::string diff_summary_text(std::size_t entries);

}  // namespace quillon
