/*
 * Lays out the document as cards joined by edges. Builder starts with the root card and keeps a
 * stack of nested values still waiting for a card. Each card lists primitive members inline and
 * records a Pending entry for each nested one. When popped, that entry becomes an edge from the
 * holding card's handle plus a new card, numbered depth first because the first nested value is
 * popped first. A card is a key/value list or, when is_record_like says so, a table over the union
 * of its rows' member names.
 */
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/write.h"
#include "core/views/node_graph/node_graph_model.h"

namespace quillon {

namespace {

GraphLabel label_of(std::string_view text, std::size_t units) {
  GraphLabel label;
  label.shown = clamp_units(text, units, &label.clamped);
  // full holds a longer clamp of the text only when shown was cut; otherwise both hold the same
  // text.
  label.full = label.clamped ? clamp_units(text, kNodeGraphFullTextUnits) : label.shown;
  return label;
}

GraphCell primitive_cell(const Document& doc, NodeId node, const NodeGraphCaps& caps) {
  GraphCell cell;
  cell.kind = CellKind::Primitive;
  cell.value_type = kind_name(doc.kind(node));
  switch (doc.kind(node)) {
    case Kind::Null: cell.value_text = "null"; break;
    case Kind::True: cell.value_text = "true"; break;
    case Kind::False: cell.value_text = "false"; break;
    case Kind::Number: append_number(cell.value_text, doc, node); break;
    case Kind::String:
      cell.value_text = '"';
      // The quotes go outside the clamp, so value_units counts only the string's own text.
      cell.value_text += clamp_units(doc.string(node), caps.value_units, &cell.truncated);
      cell.value_text += '"';
      break;
    case Kind::Array:
    case Kind::Object: break;
  }
  return cell;
}

GraphCell nested_cell(const Document& doc, NodeId node, std::string handle_id) {
  GraphCell cell;
  cell.kind = CellKind::Nested;
  cell.child_count = doc.size(node);
  cell.handle_id = std::move(handle_id);
  cell.node = node;
  return cell;
}

// Appends to a card path, keeping it within kNodeGraphPathUnits.
class PathText {
 public:
  explicit PathText(std::string base) : text_(std::move(base)), units_(utf16_length(text_)) {}
  PathText& add(std::string_view part) {
    // Once the cap is reached every later part is dropped, so a cut path is always a prefix of the
    // full one.
    if (units_ >= kNodeGraphPathUnits) return *this;
    std::string_view kept = utf16_prefix(part, kNodeGraphPathUnits - units_);
    text_ += kept;
    units_ += kept.size() == part.size() ? utf16_length(part) : utf16_length(kept);
    return *this;
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  std::size_t units_;
};

// A nested value waiting for its card: where it hangs and what its card's path is.
struct Pending {
  NodeId node;
  std::size_t source;  // index of the card holding it
  std::string handle_id;
  std::string path;
};

// The key union of a table's rows in order of first appearance. Rows of one
// shape repeat the same names, which the Document stores once: a name at the
// same position as in the union is known without hashing it.
struct KeyUnion {
  std::vector<std::string_view> names;
  std::unordered_map<std::string_view, std::uint32_t> index;

  void add_row(const Document& doc, NodeId row) {
    const std::uint32_t members = doc.size(row);
    for (std::uint32_t m = 0; m < members; ++m) {
      std::string_view name = doc.key(row, m);
      // Same pointer and length as the union's name at this position means the name is already in
      // the union, so the map is skipped.
      if (m < names.size() && names[m].data() == name.data() && names[m].size() == name.size()) continue;
      // emplace fails for a name already seen, so each name keeps the column of its first
      // appearance: rows {a,b} and {b,c} give columns a, b, c.
      if (index.emplace(name, static_cast<std::uint32_t>(names.size())).second) names.push_back(name);
    }
  }
  // Column of a member name, or size() when it is not in the union.
  std::uint32_t column_of(std::string_view name, std::uint32_t position) const {
    if (position < names.size() && names[position].data() == name.data() && names[position].size() == name.size())
      return position;
    auto it = index.find(name);
    // A name past the column cap still has a column here; the caller drops any column at or beyond
    // its own limit.
    return it == index.end() ? static_cast<std::uint32_t>(names.size()) : it->second;
  }
};

class Builder {
 public:
  Builder(const Document& doc, const NodeGraphCaps& caps, NodeGraph& graph) : doc_(doc), caps_(caps), graph_(graph) {}

  void run() {
    std::vector<Pending> stack;
    add_card(doc_.root(), "$", true, stack);
    while (!stack.empty()) {
      // The cap is checked before each new card; a non-empty stack at that point means some nested
      // values get no card.
      if (graph_.cards.size() >= caps_.cards) {
        dropped_ = true;
        break;
      }
      Pending next = std::move(stack.back());
      stack.pop_back();
      // add_card gives the next card index cards.size(), so this target id matches the card
      // created below, e.g. edge e-n0-n1.
      const std::string target = "n" + std::to_string(graph_.cards.size());
      // The source id is copied because add_card grows cards, which can move the card it comes
      // from.
      const std::string source = graph_.cards[next.source].id;
      graph_.edges.push_back({"e-" + source + "-" + target, source, std::move(next.handle_id), target});
      add_card(next.node, std::move(next.path), false, stack);
    }
    // Partial when the cap stopped the walk, or when fewer cards were made than count_graph_cards
    // reported.
    graph_.partial = dropped_ || graph_.total_cards > graph_.cards.size();
  }

 private:
  // Creates the card of `node` and puts its nested values on `stack`, the
  // first to be created on top.
  void add_card(NodeId node, std::string path, bool is_root, std::vector<Pending>& stack) {
    const std::size_t index = graph_.cards.size();
    graph_.cards.emplace_back();
    // This reference stays valid while the card is filled, since filling adds only to nested, not
    // to cards.
    GraphCard& card = graph_.cards.back();
    card.id = "n" + std::to_string(index);
    card.path = std::move(path);
    std::vector<Pending> nested;
    if (is_record_like(doc_, node, is_root))
      fill_table(card, index, node, nested);
    else
      fill_object(card, index, node, nested);
    // Pushed in reverse so that the first nested value is on top and takes the next card number.
    for (auto it = nested.rbegin(); it != nested.rend(); ++it) stack.push_back(std::move(*it));
  }

  void fill_object(GraphCard& card, std::size_t index, NodeId node, std::vector<Pending>& nested) {
    card.kind = CardKind::Object;
    if (!doc_.is_container(node)) {
      // A primitive root gets one row with an empty label.
      card.rows.push_back({GraphLabel{}, primitive_cell(doc_, node, caps_)});
    } else {
      const bool object = doc_.kind(node) == Kind::Object;
      const std::uint32_t size = doc_.size(node);
      const std::uint32_t listed = static_cast<std::uint32_t>(std::min<std::size_t>(size, caps_.object_rows));
      // Members past object_rows are counted in extra_rows but get no row and no card.
      card.extra_rows = size - listed;
      card.rows.reserve(listed);
      for (std::uint32_t i = 0; i < listed; ++i) {
        const NodeId child = doc_.child(node, i);
        std::string index_text = std::to_string(i);
        std::string_view key = object ? doc_.key(node, i) : std::string_view(index_text);
        GraphRow row{label_of(key, caps_.row_key_units), {}};
        if (doc_.is_container(child)) {
          // The handle id names the row's connection point, e.g. h-n3-2 for row 2 of card n3; the
          // edge made later carries the same id.
          row.value = nested_cell(doc_, child, "h-" + card.id + "-" + index_text);
          PathText child_path(card.path);
          if (object)
            child_path.add(".").add(key);
          else
            child_path.add("[").add(index_text).add("]");
          nested.push_back({child, index, row.value.handle_id, child_path.take()});
        } else {
          row.value = primitive_cell(doc_, child, caps_);
        }
        card.rows.push_back(std::move(row));
      }
    }
    card.width = kObjectCardWidth;
    // Height counts at least one row, so an empty container still gets a drawable card.
    card.height = kObjectRowHeight * static_cast<double>(std::max<std::size_t>(card.rows.size(), 1));
  }

  void fill_table(GraphCard& card, std::size_t index, NodeId node, std::vector<Pending>& nested) {
    card.kind = CardKind::Table;
    const bool object = doc_.kind(node) == Kind::Object;
    const std::uint32_t size = doc_.size(node);
    KeyUnion keys;
    // The union covers every row, including those past table_rows, so the columns do not depend on
    // the row cap.
    for (std::uint32_t r = 0; r < size; ++r) keys.add_row(doc_, doc_.child(node, r));
    const std::size_t columns = std::min(keys.names.size(), caps_.table_columns);
    const std::uint32_t listed = static_cast<std::uint32_t>(std::min<std::size_t>(size, caps_.table_rows));
    card.extra_rows = size - listed;
    card.extra_columns = keys.names.size() - columns;
    for (std::size_t c = 0; c < columns; ++c) card.columns.push_back(label_of(keys.names[c], caps_.column_units));

    // found and present are reused across rows; present is reset for each row, so a stale entry in
    // found from an earlier row is never read.
    std::vector<NodeId> found(columns);
    std::vector<bool> present(columns);
    for (std::uint32_t r = 0; r < listed; ++r) {
      const NodeId row = doc_.child(node, r);
      std::string index_text = object ? std::string() : std::to_string(r);
      std::string_view row_key = object ? doc_.key(node, r) : std::string_view(index_text);
      std::fill(present.begin(), present.end(), false);
      const std::uint32_t members = doc_.size(row);
      for (std::uint32_t m = 0; m < members; ++m) {
        const std::uint32_t column = keys.column_of(doc_.key(row, m), m);
        // Members whose column is past the column cap are skipped.
        if (column < columns) {
          found[column] = doc_.child(row, m);
          present[column] = true;
        }
      }
      GraphTableRow table_row{label_of(row_key, caps_.table_key_units), {}};
      table_row.cells.reserve(columns);
      for (std::size_t c = 0; c < columns; ++c) {
        if (!present[c]) {
          // A row that lacks a column's member gets an empty default cell.
          table_row.cells.emplace_back();
          continue;
        }
        const NodeId value = found[c];
        if (!doc_.is_container(value)) {
          table_row.cells.push_back(primitive_cell(doc_, value, caps_));
          continue;
        }
        table_row.cells.push_back(
            nested_cell(doc_, value, "h-" + card.id + "-r" + std::to_string(r) + "-c" + std::to_string(c)));
        PathText child_path(card.path);
        // Table paths go through the row: P.rowkey.column for an object of records, P[r].column
        // for an array.
        if (object)
          child_path.add(".").add(row_key).add(".");
        else
          child_path.add("[").add(row_key).add("].");
        child_path.add(keys.names[c]);
        nested.push_back({value, index, table_row.cells.back().handle_id, child_path.take()});
      }
      card.table_rows.push_back(std::move(table_row));
    }
    const double shown_columns = static_cast<double>(std::max<std::size_t>(columns, 1));
    const double shown_rows = static_cast<double>(std::max<std::size_t>(listed, 1));
    // Size counts at least one column and one row, so an empty table still has a drawable box.
    card.width = kTableCornerWidth + kTableColumnWidth * shown_columns + kTablePadding;
    card.height = kTableHeaderHeight + kTableRowHeight * shown_rows;
  }

  const Document& doc_;
  const NodeGraphCaps& caps_;
  NodeGraph& graph_;
  bool dropped_ = false;
};

}  // namespace

NodeGraph build_node_graph(const Document& doc, const NodeGraphCaps& caps) {
  NodeGraph graph;
  if (!doc.has_value()) return graph;
  // total_cards is counted before building so that run can compare it with the cards made.
  graph.total_cards = count_graph_cards(doc);
  Builder(doc, caps, graph).run();
  return graph;
}

}  // namespace quillon
