// SQL export: a CREATE TABLE statement typed from the first record and one
// INSERT per record. Every name the document supplies is a quoted identifier
// and every value a quoted literal, so no content can change what the script
// does (standard SQL quoting: quotes doubled, backslashes literal).
#include <cmath>
#include <string>

#include "core/convert/export.h"
#include "core/convert/export_parts.h"
#include "core/document/write.h"

namespace quillon {

namespace {

// Doubles the delimiter wherever it appears inside the text, so it's becomes 'it''s' as a literal,
// and a"b becomes "a""b" as an identifier.
void append_delimited(std::string& out, std::string_view text, char quote) {
  out += quote;
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
}

// ASCII letters or underscore, with digits allowed after the first character; t1 stays bare, while
// 1t, my-table or any non-ASCII name is quoted.
bool is_plain_identifier(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// The table name as written: plain names bare (the default export_table stays
// as it always was), anything else as a quoted identifier.
std::string table_identifier(std::string_view table) {
  // An empty table name falls back to the default instead of writing an empty identifier.
  if (table.empty()) table = kDefaultSqlTable;
  if (is_plain_identifier(table)) return std::string(table);
  std::string out;
  append_delimited(out, table, '"');
  return out;
}

void append_literal(std::string& out, const Document& doc, NodeId node, std::string& scratch) {
  // A missing column (kNoNode) and JSON null both become an unquoted NULL.
  if (node == kNoNode || doc.kind(node) == Kind::Null) {
    out += "NULL";
    return;
  }
  scratch.clear();
  switch (doc.kind(node)) {
    case Kind::True: scratch = "true"; break;
    case Kind::False: scratch = "false"; break;
    case Kind::Number: append_number(scratch, doc, node); break;
    case Kind::String: scratch.assign(doc.string(node)); break;
    // Numbers and booleans are quoted too, as '42' and 'true'; arrays and objects become their
    // compact JSON inside a text literal.
    default: append_json(scratch, doc, node, Layout::Compact); break;
  }
  append_delimited(out, scratch, '\'');
}

// A column's type is chosen from a single value: 3.0 gives INTEGER, while 3.5 and any non-finite
// number give REAL; a missing value or null gives TEXT.
std::string_view column_type(const Document& doc, NodeId node) {
  if (node == kNoNode) return "TEXT";
  switch (doc.kind(node)) {
    case Kind::Number: {
      double v = doc.number(node);
      return std::isfinite(v) && std::trunc(v) == v ? "INTEGER" : "REAL";
    }
    case Kind::True:
    case Kind::False: return "BOOLEAN";
    default: return "TEXT";
  }
}

// Each column line is followed by a comma except the last, then ");" closes the statement.
void append_table_statement(std::string& out, const std::string& table, const std::vector<std::string>& lines) {
  out += "CREATE TABLE IF NOT EXISTS ";
  out += table;
  out += " (\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size()) out += ',';
    out += '\n';
  }
  out += ");";
}

// Used whenever there are no records: the table has one TEXT column named value.
void append_value_table(std::string& out, const std::string& table) {
  append_table_statement(out, table, {"  value TEXT"});
  out += "\n\n";
}

// Leaves the VALUES list open; the caller appends the literal and ");".
void append_value_insert(std::string& out, const std::string& table) {
  out += "INSERT INTO ";
  out += table;
  out += " (value) VALUES (";
}

// Table statement typed from `typed_from`, then a blank line and one insert per record.
std::string write_records(const Document& doc, const std::string& table, const RecordColumns& columns,
                          NodeId typed_from, const std::vector<NodeId>& records) {
  std::string out, scratch;
  std::vector<NodeId> cells;
  // Types come only from typed_from's values, so a column that is missing or null there is TEXT
  // even if later records hold numbers.
  columns.cells(doc, typed_from, cells);
  std::vector<std::string> lines;
  lines.reserve(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::string line = "  ";
    append_delimited(line, columns.names()[c], '"');
    line += ' ';
    line += column_type(doc, cells[c]);
    lines.push_back(std::move(line));
  }
  append_table_statement(out, table, lines);
  out += "\n\n";

  // The column list is the same for every insert, so it is built once; each insert names every
  // column and writes NULL for the ones the record lacks.
  std::string prefix = "INSERT INTO " + table + " (";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c) prefix += ", ";
    append_delimited(prefix, columns.names()[c], '"');
  }
  prefix += ") VALUES (";
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (r) out += '\n';
    out += prefix;
    columns.cells(doc, records[r], cells);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c) out += ", ";
      append_literal(out, doc, cells[c], scratch);
    }
    out += ");";
  }
  return out;
}

}  // namespace

std::string sql_for_unparsed(std::string_view text, std::string_view table) {
  const std::string name = table_identifier(table);
  std::string out;
  append_value_table(out, name);
  append_value_insert(out, name);
  append_delimited(out, text, '\'');
  out += ");";
  return out;
}

Result<std::string> write_sql_export(const Document& doc, std::string_view table) {
  const std::string name = table_identifier(table);
  const NodeId root = doc.root();
  std::string scratch;
  // A root object is one record and gives a single insert.
  if (doc.kind(root) == Kind::Object) {
    RecordColumns columns;
    columns.add(doc, root);
    return Result<std::string>::success(write_records(doc, name, columns, root, {root}));
  }
  if (doc.kind(root) == Kind::Array) {
    std::vector<NodeId> records;
    RecordColumns columns;
    const std::uint32_t n = doc.size(root);
    for (std::uint32_t i = 0; i < n; ++i) {
      NodeId element = doc.child(root, i);
      // Scalars in the array are dropped whenever it also holds a container, so [{"a":1}, 5] gives
      // one row.
      if (!is_record(doc, element)) continue;
      records.push_back(element);
      columns.add(doc, element);
    }
    if (!records.empty()) {
      // Dividing rather than multiplying keeps records times columns from overflowing; 10 records
      // allow up to 5,000,000 columns.
      if (columns.size() > kMaxExportCells / records.size())
        return Result<std::string>::failure(std::string(kSqlFailure));
      return Result<std::string>::success(write_records(doc, name, columns, records.front(), records));
    }
    // An array without containers gets the value table and one insert per element; an empty array
    // gives only the CREATE TABLE statement.
    std::string out;
    append_value_table(out, name);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (i) out += '\n';
      append_value_insert(out, name);
      append_literal(out, doc, doc.child(root, i), scratch);
      out += ");";
    }
    return Result<std::string>::success(std::move(out));
  }
  // A scalar root becomes a single insert into the value table.
  std::string out;
  append_value_table(out, name);
  append_value_insert(out, name);
  append_literal(out, doc, root, scratch);
  out += ");";
  return Result<std::string>::success(std::move(out));
}

}  // namespace quillon
