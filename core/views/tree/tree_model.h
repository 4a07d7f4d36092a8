#pragma once
// The tree view's model over one Document: the expanded set (one byte per
// node id), the limits, the search query and the flattened list of shown rows.
// Rows are built once and then patched in place when one container opens or
// closes, so a window of rows costs only its own size. Not thread-safe: the
// caller serialises access to one model.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"
#include "core/views/tree/tree_paths.h"

namespace quillon {

struct TreeLimits {
  std::uint32_t depth_cap;       // a container at this level or deeper never opens
  std::uint32_t children_limit;  // children listed under one open container
};

inline constexpr TreeLimits kNormalLimits{40, 1000};
inline constexpr TreeLimits kPerformanceLimits{8, 100};

// One shown value.
struct TreeRow {
  static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;
  NodeId node;
  std::uint32_t parent;  // row of the containing value; kNoParent for the root
  std::uint32_t index;   // member or element position in the parent
  std::uint16_t level;
  bool forced;  // shown whatever the query, because an ancestor holds a direct match
};

class TreeModel {
 public:
  TreeModel(std::shared_ptr<const Document> document, bool performance_mode);

  const Document& document() const { return *document_; }
  const std::shared_ptr<const Document>& document_ptr() const { return document_; }
  // A null root counts as no document: no rows.
  bool shows_document() const;

  bool performance_mode() const { return performance_; }
  const TreeLimits& limits() const { return performance_ ? kPerformanceLimits : kNormalLimits; }
  void set_performance_mode(bool on);

  // The query is trimmed; blank means no filter. A new non-blank query opens
  // every container on the way to a direct match (adding only).
  void set_query(std::string_view query);
  const std::string& query() const { return query_; }
  // True for a blank query, else when the query leaves at least one row.
  bool has_results() const;

  std::size_t row_count() const { return rows_.size(); }
  const TreeRow& row(std::size_t i) const { return rows_[i]; }
  std::optional<std::size_t> row_of(NodeId node) const;

  bool is_capped(const TreeRow& row) const;
  bool is_open(const TreeRow& row) const;
  bool matches_search(NodeId node) const;
  void append_key_name(std::string& out, std::size_t row) const;
  void append_path(std::string& out, std::size_t row) const;

  bool is_expanded(NodeId node) const { return expanded_[node] != 0; }

  struct ToggleResult {
    bool known = false;  // the node is part of the document
    std::optional<std::size_t> row;
  };
  // Opens, closes (`expand` given) or flips a container. Capped containers and
  // other values never change. A node that is not shown changes in the set only.
  ToggleResult toggle(NodeId node, std::optional<bool> expand);

  // The set becomes every container at levels 0 to the depth cap / only the root.
  void expand_all();
  void collapse_all();

  // Adds `node` and its ancestors to the expanded set (a breadcrumb click).
  void open_trail(const std::vector<PathStep>& trail);

  // Keeps the containers open in `previous` whose paths still name containers
  // in this document.
  void carry_expanded_from(const TreeModel& previous);

 private:
  void rebuild();
  // Appends the shown descendants of `parent` (row `parent_row`) to `out`,
  // where out[k] will sit at row base + k.
  void append_children(std::vector<TreeRow>& out, std::size_t base, std::uint32_t parent_row,
                       const TreeRow& parent) const;
  bool filtering() const { return !flags_.empty(); }

  std::shared_ptr<const Document> document_;
  bool performance_;
  std::string query_;
  std::vector<std::uint8_t> expanded_;  // per node id
  std::vector<std::uint8_t> flags_;     // per node id while a query is set (SearchFlag)
  std::vector<TreeRow> rows_;
};

}  // namespace quillon
