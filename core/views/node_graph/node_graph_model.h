#pragma once
// The node graph view's model: the cards, their rows or table cells, the
// connection points and the edges between cards, built from a Document within
// fixed caps so that a diagram of any document stays small enough to lay out
// and draw. Texts are clamped in UTF-16 code units, never inside a character.
//
// Cards are numbered n0, n1, … in depth-first pre-order (a card's nested cards
// in full before its next sibling's). A nested row's connection point is
// h-<card>-<row>, a nested table cell's h-<card>-r<row>-c<column>, an edge's id
// e-<source card>-<target card>.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

struct NodeGraphCaps {
  std::size_t cards = 250;
  std::size_t object_rows = 40;
  std::size_t table_rows = 24;
  std::size_t table_columns = 8;
  std::size_t value_units = 64;       // string values
  std::size_t row_key_units = 28;     // object card row keys
  std::size_t column_units = 16;      // table column names
  std::size_t table_key_units = 14;   // table row keys
};
inline constexpr NodeGraphCaps kNodeGraphCaps{};

// Longest whole key or column name kept for a tooltip and for the search, and
// longest card path: a 100,000-character key must not be copied into every
// row and path that names it.
inline constexpr std::size_t kNodeGraphFullTextUnits = 1024;
inline constexpr std::size_t kNodeGraphPathUnits = 4096;

// Card sizes in pixels, as the layout and the drawing use them.
inline constexpr double kObjectCardWidth = 280;
inline constexpr double kObjectRowHeight = 28;
inline constexpr double kTableCornerWidth = 96;
inline constexpr double kTableColumnWidth = 108;
inline constexpr double kTablePadding = 16;
inline constexpr double kTableHeaderHeight = 32;
inline constexpr double kTableRowHeight = 30;

enum class CardKind : std::uint8_t { Object, Table };
enum class CellKind : std::uint8_t { Empty, Primitive, Nested };

// A key, column name or row key: the text the card shows (clamped), and the
// whole text (bounded by kNodeGraphFullTextUnits) for its tooltip.
struct GraphLabel {
  std::string shown;
  std::string full;
  bool clamped = false;  // shown is shorter than the key
};

// A primitive value, or a nested value with its connection point, or (in a
// table) no value at all.
struct GraphCell {
  CellKind kind = CellKind::Empty;
  // Primitive: the value text as shown (a string between double quotes with
  // nothing escaped, clamped to 64 units inside the quotes), its type and
  // whether the string was cut.
  std::string value_text;
  std::string_view value_type;  // "null", "string", "number", "boolean"
  bool truncated = false;
  // Nested: members or elements of the value, and the connection point.
  std::uint32_t child_count = 0;
  std::string handle_id;
  NodeId node = 0;  // the value itself (nested values only)
};

struct GraphRow {
  GraphLabel key;  // empty for the single row of a primitive root
  GraphCell value;
};

struct GraphTableRow {
  GraphLabel row_key;
  std::vector<GraphCell> cells;  // one per listed column
};

struct GraphCard {
  std::string id;
  CardKind kind = CardKind::Object;
  std::string path;  // plain notation ($.a[0].b), clamped to kNodeGraphPathUnits
  double width = 0;
  double height = 0;
  // Object cards.
  std::vector<GraphRow> rows;
  // Both: members, elements or table rows not listed.
  std::uint64_t extra_rows = 0;
  // Table cards.
  std::vector<GraphLabel> columns;
  std::uint64_t extra_columns = 0;
  std::vector<GraphTableRow> table_rows;
};

struct GraphEdge {
  std::string id;
  std::string source;
  std::string source_handle;
  std::string target;
};

struct NodeGraph {
  std::vector<GraphCard> cards;
  std::vector<GraphEdge> edges;
  std::uint64_t total_cards = 0;  // cards the whole document would need, without caps
  bool partial = false;           // a card was dropped, or total_cards exceeds the cards made
};

// Whether `node` is drawn as a table card: a non-empty array of objects
// anywhere, or an object of at least two members, all objects, below the root.
bool is_record_like(const Document& doc, NodeId node, bool is_root);

// The cards the whole document needs with no caps: one per object or array,
// except the rows of a table card, whose nested values count instead. Linear
// in the document's size.
std::uint64_t count_graph_cards(const Document& doc);

// The capped diagram of the document (empty when the document has no value).
NodeGraph build_node_graph(const Document& doc, const NodeGraphCaps& caps = kNodeGraphCaps);

// A text of at most `units` UTF-16 code units stays whole; a longer one becomes
// its first units − 1 code units and "…" (a surrogate pair that would be cut
// is left out whole). Reads no further into the text than it keeps.
std::string clamp_units(std::string_view text, std::size_t units, bool* clamped = nullptr);

}  // namespace quillon
