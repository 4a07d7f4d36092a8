// CSV export: one column per member name of the records, every non-empty cell
// quoted. Cells hold the value's text; nested values their compact JSON.
#include <string>

#include "core/convert/export.h"
#include "core/convert/export_parts.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Doubles each quote inside the text, so a"b becomes "a""b"; commas and line breaks need no escape
// once the cell is quoted.
void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A cell: empty for null or a missing member, else the value's text in quotes.
void append_cell(std::string& out, const Document& doc, NodeId node, std::string& scratch) {
  // kNoNode is what RecordColumns::cells puts in a column the record lacks; nothing is written,
  // the same as for null.
  if (node == kNoNode) return;
  switch (doc.kind(node)) {
    case Kind::Null: return;
    case Kind::True: out += "\"true\""; return;
    case Kind::False: out += "\"false\""; return;
    case Kind::String: append_quoted(out, doc.string(node)); return;
    case Kind::Number:
      // One scratch buffer serves every cell to reuse its memory, so it must be cleared before
      // each use to keep an earlier cell's text out.
      scratch.clear();
      append_number(scratch, doc, node);
      append_quoted(out, scratch);
      return;
    case Kind::Array:
    case Kind::Object:
      scratch.clear();
      append_json(scratch, doc, node, Layout::Compact);
      append_quoted(out, scratch);
      return;
  }
}

void append_header(std::string& out, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ',';
    append_quoted(out, names[i]);
  }
}

}  // namespace

Result<std::string> write_csv_export(const Document& doc) {
  const NodeId root = doc.root();
  std::string out, scratch;
  // The table shape is judged from the first element only: [{"a":1}, 5] is a table, while [5,
  // {"a":1}] falls through to the single Value column.
  const bool table = doc.kind(root) == Kind::Array && doc.size(root) > 0 && is_record(doc, doc.child(root, 0));
  if (table) {
    const std::uint32_t rows = doc.size(root);
    RecordColumns columns;
    for (std::uint32_t r = 0; r < rows; ++r) {
      NodeId element = doc.child(root, r);
      if (is_record(doc, element)) columns.add(doc, element);
      // Checked after each add, dividing rather than multiplying so rows times columns cannot
      // overflow; with 1000 rows, up to 50,000 columns are allowed.
      if (columns.size() > kMaxExportCells / rows) return Result<std::string>::failure(std::string(kCsvFailure));
    }
    append_header(out, columns.names());
    std::vector<NodeId> cells;
    for (std::uint32_t r = 0; r < rows; ++r) {
      out += '\n';
      NodeId element = doc.child(root, r);
      if (is_record(doc, element)) {
        columns.cells(doc, element, cells);
        for (std::size_t c = 0; c < cells.size(); ++c) {
          if (c) out += ',';
          append_cell(out, doc, cells[c], scratch);
        }
      } else if (columns.size() > 1) {
        out.append(columns.size() - 1, ',');
      }
    }
    return Result<std::string>::success(std::move(out));
  }
  // A root object gives one header of its member names and one data row of its values.
  if (doc.kind(root) == Kind::Object) {
    const std::uint32_t n = doc.size(root);
    std::vector<std::string> names;
    names.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) names.emplace_back(doc.key(root, i));
    append_header(out, names);
    out += '\n';
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i) out += ',';
      append_cell(out, doc, doc.child(root, i), scratch);
    }
    return Result<std::string>::success(std::move(out));
  }
  // Any other root (a scalar, an empty array, or an array whose first element is not a container)
  // becomes a single Value column holding its compact JSON.
  out = "\"Value\"\n";
  append_json(scratch, doc, root, Layout::Compact);
  append_quoted(out, scratch);
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon
