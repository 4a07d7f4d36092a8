// Calls of the table view. The page never holds the value tree: it opens a
// table model over a stored document, then asks each drawn table for its form
// and for the window of rows (and, for wide grids, columns) in view.
//
// table_open {documentId, carryFrom?} → {tableId, grid: null | {columns, rows},
//   root: shape}. grid is set when the root is an array of objects; carryFrom
//   (a live table) hands over its open-state markers and is closed.
// table_shape {tableId, node, path, depth} → shape: {form: "grid" | "collapsed"
//   | "list" | "object" | "value", total, rows, limited, columns, columnNames}
//   for the value `node` shown at table path `path`, nesting depth `depth`;
//   columnNames are a grid's first 50.
// table_rows {tableId, node, path, depth, from, count, columnFrom?, columnCount?}
//   → {rows: [{index, key?, cells: [cell]}]}; at most 2,000 rows and 200
//   columns an answer. cell: {node, kind, missing?, count, open, path} for
//   containers, {node, kind, text, length?, clamped?, cut?} for primitives
//   (text: the value text; strings carry at most 20,000 UTF-16 units).
// table_load {tableId, tables: [{node, path, depth, shape?, from, count,
//   columnFrom?, columnCount?}]} → {tables: [{shape?, rows}]}: several tables'
//   rows (and, with shape true, their forms) in one answer, so that the nested
//   tables of every drawn row fill in one round trip instead of two each; rows
//   as table_rows gives them, at most 4,000 in the whole answer.
// table_columns {tableId, node, from, count} → {names}
// table_toggle {tableId, path, depth} → {open}: flips the nested value at
//   `path` in a table of nesting depth `depth`.
// table_show_all {tableId, path} → null: the array at `path` shows whole.
// table_close {tableId} → null
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/api/view_models.h"
#include "core/document/json_builder.h"
#include "core/document/kind_name.h"
#include "core/views/table/table_model.h"

namespace quillon {

namespace {

constexpr std::uint32_t kMaxRowsPerAnswer = 2'000;
constexpr std::uint32_t kMaxColumnsPerAnswer = 200;
constexpr std::uint32_t kFirstColumns = 50;
constexpr std::uint32_t kMaxRowsPerLoad = 4'000;

using Tables = ViewModels<TableModel>;

Tables& tables() {
  static Tables store;
  return store;
}

template <class Body>
CallOutput with_table(const CallInput& in, Body body) {
  auto entry = tables().get(*in.args.count("tableId"));
  if (!entry) return CallOutput::failure("Unknown table");
  std::lock_guard lock(entry->mutex);
  return body(entry->model);
}

std::uint32_t clamp32(std::optional<std::uint64_t> v, std::uint32_t fallback) {
  return v ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*v, 0xFFFFFFFFu)) : fallback;
}

const char* form_name(TableForm form) {
  switch (form) {
    case TableForm::Grid: return "grid";
    case TableForm::Collapsed: return "collapsed";
    case TableForm::List: return "list";
    case TableForm::Object: return "object";
    case TableForm::Value: return "value";
  }
  return "value";
}

void write_shape(JsonBuilder& b, TableModel& m, NodeId node, std::string_view path, std::uint32_t depth) {
  const TableShape s = m.shape(node, path, depth);
  b.begin_object()
      .field("form", form_name(s.form))
      .field("total", s.total)
      .field("rows", s.rows)
      .field("limited", s.limited)
      .field("columns", s.columns)
      .key("columnNames")
      .begin_array();
  if (s.columns > 0)
    for (std::string_view name : m.column_names(node, 0, kFirstColumns)) b.string(name);
  b.end().end();
}

void write_cell(JsonBuilder& b, const TableCell& c) {
  b.begin_object().field("node", c.node).field("kind", kind_name(c.kind));
  if (c.missing) {
    b.field("missing", true);
  } else if (c.kind == Kind::Array || c.kind == Kind::Object) {
    b.field("count", c.count).field("open", c.open).field("path", c.path);
  } else {
    b.field("text", c.text);
    if (c.kind == Kind::String) b.field("length", c.length).field("clamped", c.clamped).field("cut", c.cut);
  }
  b.end();
}

// The value a call names by `node`, checked against the model's document.
std::optional<NodeId> node_arg(const CallInput& in, const TableModel& m) {
  auto node = in.args.count("node");
  if (!node || *node >= m.document().node_count()) return std::nullopt;
  return static_cast<NodeId>(*node);
}

CallOutput table_open(const CallInput& in) {
  const auto document_id = *in.args.count("documentId");
  StoredDocument stored = in.documents.get(document_id);
  if (!stored.document) return CallOutput::failure("Unknown document");
  auto entry = std::make_shared<Tables::Entry>(in.documents, document_id, *stored.document, stored.document);
  TableModel& model = entry->model;
  if (auto carry = in.args.count("carryFrom")) {
    if (auto previous = tables().take(*carry)) {
      std::lock_guard lock(previous->mutex);
      model.carry_markers_from(previous->model);
    }
  }
  tables().drop_released(in.documents);
  JsonBuilder b;
  b.begin_object().field("tableId", tables().add(entry)).key("grid");
  std::uint32_t columns = 0, rows = 0;
  if (model.root_is_grid(columns, rows)) b.begin_object().field("columns", columns).field("rows", rows).end();
  else b.null();
  b.key("root");
  if (model.has_document()) write_shape(b, model, model.document().root(), "$", 0);
  else b.null();
  return CallOutput::result(b.end().take());
}

CallOutput table_shape(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    auto node = node_arg(in, m);
    if (!node) return CallOutput::failure("Unknown node");
    JsonBuilder b;
    write_shape(b, m, *node, in.args.string_or("path", "$"), clamp32(in.args.count("depth"), 0));
    return CallOutput::result(b.take());
  });
}

// The rows [from, from + count) of the table `node` at `path`, as an array.
void write_rows(JsonBuilder& b, TableModel& m, const Args& a, NodeId node, std::uint32_t limit) {
  const auto rows = m.rows(node, a.string_or("path", "$"), clamp32(a.count("depth"), 0), clamp32(a.count("from"), 0),
                           std::min(clamp32(a.count("count"), 0), limit), clamp32(a.count("columnFrom"), 0),
                           std::min(clamp32(a.count("columnCount"), kFirstColumns), kMaxColumnsPerAnswer));
  b.begin_array();
  const bool keyed = m.document().kind(node) == Kind::Object;
  for (const TableRow& row : rows) {
    b.begin_object().field("index", row.index);
    if (keyed) b.field("key", row.key);
    b.key("cells").begin_array();
    for (const TableCell& c : row.cells) write_cell(b, c);
    b.end().end();
  }
  b.end();
}

CallOutput table_rows(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    auto node = node_arg(in, m);
    if (!node) return CallOutput::failure("Unknown node");
    JsonBuilder b;
    b.begin_object().key("rows");
    write_rows(b, m, in.args, *node, kMaxRowsPerAnswer);
    return CallOutput::result(b.end().take());
  });
}

CallOutput table_load(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    const Document& a = in.args.doc();
    const NodeId list = *in.args.node("tables");
    // Checked whole first: a bad entry fails the call before any work.
    for (std::uint32_t i = 0; i < a.size(list); ++i) {
      const NodeId item = a.child(list, i);
      if (a.kind(item) != Kind::Object) return CallOutput::failure("Each table is an object");
      Args t(a, item);
      auto node = t.count("node");
      if (!node || *node >= m.document().node_count()) return CallOutput::failure("Unknown node");
      if (!t.string("path") || !t.count("depth")) return CallOutput::failure("Each table names its path and depth");
    }
    JsonBuilder b;
    b.begin_object().key("tables").begin_array();
    std::uint32_t budget = kMaxRowsPerLoad;
    for (std::uint32_t i = 0; i < a.size(list); ++i) {
      Args t(a, a.child(list, i));
      const auto node = static_cast<NodeId>(*t.count("node"));
      b.begin_object();
      if (t.boolean("shape").value_or(false)) {
        b.key("shape");
        write_shape(b, m, node, *t.string("path"), clamp32(t.count("depth"), 0));
      }
      const std::uint32_t wanted = std::min(clamp32(t.count("count"), 0), kMaxRowsPerAnswer);
      // Past the budget a table still gets one row, so that every table moves on.
      const std::uint32_t given = std::max<std::uint32_t>(std::min(wanted, budget), wanted > 0 ? 1 : 0);
      budget -= std::min(budget, given);
      b.key("rows");
      write_rows(b, m, t, node, given);
      b.end();
    }
    return CallOutput::result(b.end().end().take());
  });
}

CallOutput table_columns(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    auto node = node_arg(in, m);
    if (!node) return CallOutput::failure("Unknown node");
    JsonBuilder b;
    b.begin_object().key("names").begin_array();
    for (std::string_view name : m.column_names(*node, clamp32(in.args.count("from"), 0),
                                                std::min(clamp32(in.args.count("count"), 0), kMaxColumnsPerAnswer)))
      b.string(name);
    return CallOutput::result(b.end().end().take());
  });
}

CallOutput table_toggle(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    const bool open = m.toggle(*in.args.string("path"), clamp32(in.args.count("depth"), 0));
    return CallOutput::result(json_object_with("open", open));
  });
}

CallOutput table_show_all(const CallInput& in) {
  return with_table(in, [&](TableModel& m) {
    m.show_all(*in.args.string("path"));
    return CallOutput::result("null");
  });
}

CallOutput table_close(const CallInput& in) {
  if (!tables().take(*in.args.count("tableId"))) return CallOutput::failure("Unknown table");
  return CallOutput::result("null");
}

constexpr ArgSpec kTable{"tableId", ArgType::Count};

}  // namespace

void register_table_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  const auto C = ArgType::Count;
  table.insert(table.end(), {
      {"table_open", Lane::Pool, {{"documentId", C}, {"carryFrom", C, kOptional}}, table_open, "Opens a table view model over a stored document"},
      {"table_shape", Lane::Pool, {kTable, {"node", C}, {"path", S}, {"depth", C}}, table_shape, "The form of the table showing a value"},
      {"table_rows", Lane::Pool, {kTable, {"node", C}, {"path", S}, {"depth", C}, {"from", C}, {"count", C}, {"columnFrom", C, kOptional}, {"columnCount", C, kOptional}}, table_rows, "A window of a table's rows"},
      {"table_load", Lane::Pool, {kTable, {"tables", ArgType::Array}}, table_load, "The forms and rows of several tables at once"},
      {"table_columns", Lane::Pool, {kTable, {"node", C}, {"from", C}, {"count", C}}, table_columns, "A window of a grid's column names"},
      {"table_toggle", Lane::Pool, {kTable, {"path", S}, {"depth", C}}, table_toggle, "Opens or closes a nested value of a table"},
      {"table_show_all", Lane::Pool, {kTable, {"path", S}}, table_show_all, "Shows a collapsed big array whole"},
      {"table_close", Lane::Pool, {kTable}, table_close, "Closes a table view model"},
  });
}

}  // namespace quillon
