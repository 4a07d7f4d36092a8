#pragma once
// The table view's model over one Document: which form each table takes, the
// open state of nested values (a set of markers, by table path), the grids'
// column unions, and windows of rows. The page asks for one table at a time
// and only for the rows it draws, so a 250,000-row grid costs its window.
// Not thread-safe: the caller serialises access to one model.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/document/document.h"

namespace quillon {

// A string longer than this (in UTF-16 units) is shown clamped, with a badge.
inline constexpr std::size_t kTableClampUnits = 48;
// At nesting depth 2 or more, arrays longer than this start collapsed.
inline constexpr std::uint32_t kTableCollapseAbove = 40;
// Longest string text a cell carries; a longer one ends in "…" (Text view has it whole).
inline constexpr std::size_t kTableCellTextUnits = 20'000;

enum class TableForm : std::uint8_t {
  Grid,       // an array of objects: one row per element, one column per key of the union
  Collapsed,  // a big array of objects deep down: a button "[n rows]"
  List,       // any other array: index and value
  Object,     // key and value; an empty object shows one row "{ }"
  Value,      // a primitive root
};

struct TableShape {
  TableForm form = TableForm::Value;
  std::uint32_t total = 0;    // elements or members
  std::uint32_t rows = 0;     // rows listed (fewer than total when limited)
  bool limited = false;       // a deep list showing its first rows, with a note and "+n more"
  std::uint32_t columns = 0;  // grids: the size of the key union
};

// One cell's value as a row shows it.
struct TableCell {
  NodeId node = 0;
  Kind kind = Kind::Null;
  bool missing = false;      // a grid row without this key: "—"
  std::uint32_t count = 0;   // members or elements of a container
  bool open = false;         // a container whose nested table is shown
  std::string path;          // containers only: the table path (the open state's key)
  std::string text;          // primitives: the value text (strings between double quotes)
  std::uint64_t length = 0;  // strings: length in UTF-16 units
  bool clamped = false;      // strings longer than kTableClampUnits
  bool cut = false;          // `text` stops short of the whole string
};

struct TableRow {
  std::uint32_t index = 0;  // element index, or member position
  std::string key;          // objects: the member's name
  std::vector<TableCell> cells;  // one for lists and objects; the column window for grids
};

class TableModel {
 public:
  explicit TableModel(std::shared_ptr<const Document> document);

  const Document& document() const { return *document_; }
  bool has_document() const { return document_->has_value(); }

  // The banner: true with the counts when the root is an array of objects.
  bool root_is_grid(std::uint32_t& columns, std::uint32_t& rows);

  // The form of the table showing `node` at `path`, nesting depth `depth`.
  TableShape shape(NodeId node, std::string_view path, std::uint32_t depth);

  // Rows [from, from + count) of that table (clamped to what it lists); grids
  // give the cells of columns [column_from, column_from + column_count).
  std::vector<TableRow> rows(NodeId node, std::string_view path, std::uint32_t depth, std::uint32_t from,
                             std::uint32_t count, std::uint32_t column_from, std::uint32_t column_count);

  // The names of a grid's columns [from, from + count).
  std::vector<std::string_view> column_names(NodeId array, std::uint32_t from, std::uint32_t count);

  // Whether the nested value at `path`, in a table of nesting depth
  // `holder_depth`, is open; toggling flips what the user sees.
  bool is_open(std::string_view path, std::uint32_t holder_depth) const;
  bool toggle(std::string_view path, std::uint32_t holder_depth);
  // "+n more" and the collapsed grid's button: the array at `path` shows whole.
  void show_all(std::string_view path);

  // Keeps the markers of `previous` (paths that still exist keep their effect).
  void carry_markers_from(const TableModel& previous) { markers_ = previous.markers_; }

  static bool is_array_of_objects(const Document& doc, NodeId node);

 private:
  bool is_grid(NodeId node);  // is_array_of_objects, remembered

  const std::vector<std::string_view>& columns_of(NodeId array);
  TableCell cell(NodeId node, std::string path_if_container, std::uint32_t depth) const;

  std::shared_ptr<const Document> document_;
  std::unordered_set<std::string> markers_;  // path, "!" + path, "show:" + path
  std::unordered_map<NodeId, std::vector<std::string_view>> columns_;  // key unions, by array
  std::unordered_map<NodeId, bool> grids_;  // arrays asked about: all elements objects?
};

}  // namespace quillon
