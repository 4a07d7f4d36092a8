/*
 * Turns a Document's values into table rows and cells, caching per array whether it is a grid (a
 * non-empty array of objects) and its column names in first-seen order. shape picks how a node
 * shows, and rows builds only the requested window of rows and, for grids, of columns, making each
 * cell through cell. Open and show state lives in markers_ as path strings: a bare path opens a
 * container, a "!" prefix closes one, and a "show:" prefix lifts the collapse or row limit of a
 * big array.
 */
#include "core/views/table/table_model.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Elements with more members than this are matched to a column window by one
// pass over their members instead of a search per column.
constexpr std::uint32_t kLinearLookupMembers = 16;

void append_index(std::string& out, std::uint32_t i) {
  out += '[';
  out += std::to_string(i);
  out += ']';
}

}  // namespace

TableModel::TableModel(std::shared_ptr<const Document> document) : document_(std::move(document)) {}

bool TableModel::is_array_of_objects(const Document& doc, NodeId node) {
  if (doc.kind(node) != Kind::Array || doc.size(node) == 0) return false;
  for (std::uint32_t i = 0; i < doc.size(node); ++i)
    if (doc.kind(doc.child(node, i)) != Kind::Object) return false;
  return true;
}

// Non-arrays skip the cache, so each array is scanned once for its elements' kinds.
bool TableModel::is_grid(NodeId node) {
  if (document_->kind(node) != Kind::Array) return false;
  auto found = grids_.find(node);
  if (found != grids_.end()) return found->second;
  return grids_.emplace(node, is_array_of_objects(*document_, node)).first->second;
}

// columns and rows are written only when true is returned.
bool TableModel::root_is_grid(std::uint32_t& columns, std::uint32_t& rows) {
  if (!has_document()) return false;
  const NodeId root = document_->root();
  if (!is_grid(root)) return false;
  columns = static_cast<std::uint32_t>(columns_of(root).size());
  rows = document_->size(root);
  return true;
}

const std::vector<std::string_view>& TableModel::columns_of(NodeId array) {
  auto found = columns_.find(array);
  if (found != columns_.end()) return found->second;
  const Document& doc = *document_;
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> seen;
  // Rows of one shape repeat the first row's names in the same order: those
  // are checked by position before the set is asked.
  for (std::uint32_t i = 0; i < doc.size(array); ++i) {
    const NodeId element = doc.child(array, i);
    for (std::uint32_t m = 0; m < doc.size(element); ++m) {
      std::string_view name = doc.key(element, m);
      // With rows {a,b}, {a,b}, {b,c}: the first adds a and b, the second passes by position, and
      // the third finds b in the set and adds c, giving a, b, c.
      if (m < names.size() && names[m] == name) continue;
      if (seen.insert(name).second) names.push_back(name);
    }
  }
  // The position check skips the set only for names already in it.
  return columns_.emplace(array, std::move(names)).first->second;
}

TableShape TableModel::shape(NodeId node, std::string_view path, std::uint32_t depth) {
  const Document& doc = *document_;
  TableShape s;
  s.total = doc.size(node);
  switch (doc.kind(node)) {
    case Kind::Array: {
      // Only arrays of more than kTableCollapseAbove elements at depth 2 or deeper are cut down.
      const bool big_and_deep = s.total > kTableCollapseAbove && depth >= 2;
      const std::string show = "show:" + std::string(path);
      if (is_grid(node)) {
        s.columns = static_cast<std::uint32_t>(columns_of(node).size());
        // Such a grid collapses unless toggle opened its path or show_all marked it; columns is
        // set first, so a collapsed shape still reports its width.
        if (big_and_deep && !markers_.count(std::string(path)) && !markers_.count(show)) {
          s.form = TableForm::Collapsed;
          return s;
        }
        s.form = TableForm::Grid;
        s.rows = s.total;
        return s;
      }
      s.form = TableForm::List;
      // A list is never collapsed, only held to its first kTableCollapseAbove rows, and only a
      // show marker lifts that.
      s.limited = big_and_deep && !markers_.count(show);
      s.rows = s.limited ? kTableCollapseAbove : s.total;
      return s;
    }
    case Kind::Object:
      s.form = TableForm::Object;
      s.rows = s.total;
      return s;
    default:
      s.form = TableForm::Value;
      s.rows = 1;
      return s;
  }
}

TableCell TableModel::cell(NodeId node, std::string path_if_container, std::uint32_t depth) const {
  const Document& doc = *document_;
  TableCell c;
  c.node = node;
  c.kind = doc.kind(node);
  switch (c.kind) {
    case Kind::Array:
    case Kind::Object:
      c.count = doc.size(node);
      c.open = is_open(path_if_container, depth);
      c.path = std::move(path_if_container);
      break;
    case Kind::String: {
      const std::string_view s = doc.string(node);
      c.length = utf16_length(s);
      // clamped and cut are tested against separate limits, kTableClampUnits and
      // kTableCellTextUnits.
      c.clamped = c.length > kTableClampUnits;
      std::string_view shown = s;
      if (c.length > kTableCellTextUnits) {
        shown = utf16_prefix(s, kTableCellTextUnits);
        c.cut = true;
      }
      // Five extra bytes: two quotes and the three-byte ellipsis.
      c.text.reserve(shown.size() + 5);
      c.text += '"';
      c.text += shown;
      if (c.cut) c.text += "\xE2\x80\xA6";  // …
      c.text += '"';
      break;
    }
    case Kind::Number: append_number(c.text, doc, node); break;
    case Kind::True: c.text = "true"; break;
    case Kind::False: c.text = "false"; break;
    case Kind::Null: c.text = "null"; break;
  }
  return c;
}

std::vector<TableRow> TableModel::rows(NodeId node, std::string_view path, std::uint32_t depth, std::uint32_t from,
                                       std::uint32_t count, std::uint32_t column_from, std::uint32_t column_count) {
  const Document& doc = *document_;
  const TableShape s = shape(node, path, depth);
  std::vector<TableRow> out;
  if (s.form == TableForm::Collapsed) return out;
  if (s.form == TableForm::Value) {
    // A scalar is one row, index 0, holding one cell; a window must start at 0 to include it.
    if (from == 0 && count > 0) out.push_back({0, {}, {cell(node, std::string(path), depth)}});
    return out;
  }
  // from + count is summed in 64 bits so it cannot wrap: with 10 rows, from 8 and count 5, end is
  // 10 and two rows come back.
  const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(s.rows, std::uint64_t{from} + count));
  if (from >= end) return out;
  out.reserve(end - from);
  // Scalars get an empty path; containers get the holder's path plus .key for object members or
  // [i] for elements.
  auto child_path = [&](std::uint32_t i, bool container) {
    std::string p;
    if (!container) return p;
    p.assign(path);
    if (s.form == TableForm::Object) {
      p += '.';
      p += doc.key(node, i);
    } else {
      append_index(p, i);
    }
    return p;
  };
  if (s.form != TableForm::Grid) {
    for (std::uint32_t i = from; i < end; ++i) {
      const NodeId child = doc.child(node, i);
      TableRow row;
      row.index = i;
      if (s.form == TableForm::Object) row.key = doc.key(node, i);
      row.cells.push_back(cell(child, child_path(i, doc.is_container(child)), depth));
      out.push_back(std::move(row));
    }
    return out;
  }
  const auto& all = columns_of(node);
  // Columns are windowed like rows; a column_from past the end leaves an empty window.
  const std::uint32_t first_column = std::min<std::uint32_t>(column_from, static_cast<std::uint32_t>(all.size()));
  const std::uint32_t last_column = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(all.size(), std::uint64_t{first_column} + column_count));
  // Built once per call on the first wide element and reused, as every row shares the column
  // window.
  std::unordered_map<std::string_view, std::uint32_t> window;  // name → column, for wide elements
  for (std::uint32_t i = from; i < end; ++i) {
    const NodeId element = doc.child(node, i);
    TableRow row;
    row.index = i;
    row.cells.resize(last_column - first_column);
    // found tells a column the element lacks, marked missing below, from one it holds.
    std::vector<bool> found(row.cells.size(), false);
    auto fill = [&](std::uint32_t column, std::uint32_t member) {
      const NodeId value = doc.child(element, member);
      std::string p;
      if (doc.is_container(value)) {
        p.assign(path);
        append_index(p, i);
        p += '.';
        p += all[column];
      }
      row.cells[column - first_column] = cell(value, std::move(p), depth);
      found[column - first_column] = true;
    };
    const std::uint32_t members = doc.size(element);
    // Up to kLinearLookupMembers members, each column is tried at its own position and then by a
    // scan; wider elements take one pass over their members with window lookups.
    if (members <= kLinearLookupMembers) {
      for (std::uint32_t c = first_column; c < last_column; ++c) {
        // Rows of one shape hold column c at member c.
        if (c < members && doc.key(element, c) == all[c]) {
          fill(c, c);
          continue;
        }
        for (std::uint32_t m = 0; m < members; ++m) {
          if (doc.key(element, m) == all[c]) {
            fill(c, m);
            break;
          }
        }
      }
    } else {
      if (window.empty())
        for (std::uint32_t c = first_column; c < last_column; ++c) window.emplace(all[c], c);
      for (std::uint32_t m = 0; m < members; ++m) {
        auto hit = window.find(doc.key(element, m));
        if (hit != window.end()) fill(hit->second, m);
      }
    }
    for (std::size_t k = 0; k < found.size(); ++k) row.cells[k].missing = !found[k];
    out.push_back(std::move(row));
  }
  return out;
}

// Non-grids have no columns; the window is clipped like the one in rows.
std::vector<std::string_view> TableModel::column_names(NodeId array, std::uint32_t from, std::uint32_t count) {
  if (!is_grid(array)) return {};
  const auto& all = columns_of(array);
  const std::size_t first = std::min<std::size_t>(from, all.size());
  const std::size_t last = std::min<std::size_t>(all.size(), first + count);
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Containers held at depth 0 or 1 start open and close by a "!" marker; deeper ones start closed
// and open by their bare path.
bool TableModel::is_open(std::string_view path, std::uint32_t holder_depth) const {
  std::string key(path);
  if (markers_.count(key)) return true;
  return holder_depth <= 1 && !markers_.count("!" + key);
}

// Returns the new state. Opening a shallow container only drops its "!" marker, since unmarked
// already means open there.
bool TableModel::toggle(std::string_view path, std::uint32_t holder_depth) {
  std::string key(path);
  if (is_open(path, holder_depth)) {
    markers_.erase(key);
    markers_.insert("!" + key);
    return false;
  }
  markers_.erase("!" + key);
  if (holder_depth > 1) markers_.insert(key);
  return true;
}

// Nothing here removes a show marker, so the array at path stays fully shown.
void TableModel::show_all(std::string_view path) { markers_.insert("show:" + std::string(path)); }

}  // namespace quillon
