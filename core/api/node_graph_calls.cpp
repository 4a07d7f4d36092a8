// Calls of the node graph view. The core builds the capped diagram of a stored
// document once and keeps it, so that each search names the diagram and the
// query instead of carrying the cards back and forth.
//
// node_graph_open {documentId} → {graphId, totalCards, partial, cards, edges}
//   cards: [{id, kind: "object"|"table", path, width, height, extraRows,
//     object: rows: [{key, keyShown, kind: "primitive"|"nested", …cell}],
//     table: columns: [{name, shown}], extraColumns,
//            tableRows: [{rowKey, rowKeyShown, cells: [{kind: "empty"|"primitive"|"nested", …}]}]}]
//   a primitive cell: valueText (as the card shows it: a string between
//   double quotes, clamped to 64 units inside them), valueType, truncated;
//   a nested one: childCount, handleId. key, name and rowKey are the whole
//   texts (up to 1,024 units) for tooltips; the *Shown ones are clamped.
//   edges: [{id, source, sourceHandle, target}]
// node_graph_search {graphId, query} → {matches: [card ids in card order]}
// node_graph_close {graphId} → null
//
// Opening a diagram drops those whose documents have since been released.
#include <memory>
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/api/view_models.h"
#include "core/document/json_builder.h"
#include "core/views/node_graph/node_graph_model.h"
#include "core/views/node_graph/node_graph_search.h"

namespace quillon {

namespace {

// A built diagram never changes, so calls read it without taking its lock.
using Graphs = ViewModels<NodeGraph>;

Graphs& graphs() {
  static Graphs store;
  return store;
}

void write_cell(JsonBuilder& b, const GraphCell& cell) {
  switch (cell.kind) {
    case CellKind::Empty: b.field("kind", "empty"); break;
    case CellKind::Primitive:
      b.field("kind", "primitive")
          .field("valueText", cell.value_text)
          .field("valueType", cell.value_type)
          .field("truncated", cell.truncated);
      break;
    case CellKind::Nested:
      b.field("kind", "nested").field("childCount", cell.child_count).field("handleId", cell.handle_id);
      break;
  }
}

void write_card(JsonBuilder& b, const GraphCard& card) {
  b.begin_object()
      .field("id", card.id)
      .field("kind", card.kind == CardKind::Table ? "table" : "object")
      .field("path", card.path)
      .field("width", card.width)
      .field("height", card.height)
      .field("extraRows", card.extra_rows);
  if (card.kind == CardKind::Object) {
    b.key("rows").begin_array();
    for (const GraphRow& row : card.rows) {
      b.begin_object().field("key", row.key.full).field("keyShown", row.key.shown);
      write_cell(b, row.value);
      b.end();
    }
    b.end();
  } else {
    b.key("columns").begin_array();
    for (const GraphLabel& column : card.columns)
      b.begin_object().field("name", column.full).field("shown", column.shown).end();
    b.end().field("extraColumns", card.extra_columns).key("tableRows").begin_array();
    for (const GraphTableRow& row : card.table_rows) {
      b.begin_object().field("rowKey", row.row_key.full).field("rowKeyShown", row.row_key.shown).key("cells");
      b.begin_array();
      for (const GraphCell& cell : row.cells) {
        b.begin_object();
        write_cell(b, cell);
        b.end();
      }
      b.end().end();
    }
    b.end();
  }
  b.end();
}

CallOutput node_graph_open(const CallInput& in) {
  const auto document_id = *in.args.count("documentId");
  StoredDocument stored = in.documents.get(document_id);
  if (!stored.document) return CallOutput::failure("Unknown document");
  graphs().drop_released(in.documents);
  auto entry = std::make_shared<Graphs::Entry>(in.documents, document_id, *stored.document,
                                               build_node_graph(*stored.document));
  const NodeGraph& graph = entry->model;
  JsonBuilder b;
  b.begin_object()
      .field("graphId", graphs().add(entry))
      .field("totalCards", graph.total_cards)
      .field("partial", graph.partial)
      .key("cards")
      .begin_array();
  for (const GraphCard& card : graph.cards) write_card(b, card);
  b.end().key("edges").begin_array();
  for (const GraphEdge& edge : graph.edges) {
    b.begin_object()
        .field("id", edge.id)
        .field("source", edge.source)
        .field("sourceHandle", edge.source_handle)
        .field("target", edge.target)
        .end();
  }
  b.end().end();
  return CallOutput::result(b.take());
}

CallOutput node_graph_search(const CallInput& in) {
  auto entry = graphs().get(*in.args.count("graphId"));
  if (!entry) return CallOutput::failure("Unknown graph");
  JsonBuilder b;
  b.begin_object().key("matches").begin_array();
  for (std::size_t i : search_cards(entry->model, in.args.string_or("query", ""))) b.string(entry->model.cards[i].id);
  b.end().end();
  return CallOutput::result(b.take());
}

CallOutput node_graph_close(const CallInput& in) {
  if (!graphs().take(*in.args.count("graphId"))) return CallOutput::failure("Unknown graph");
  return CallOutput::result("null");
}

constexpr ArgSpec kGraph{"graphId", ArgType::Count};

}  // namespace

void register_node_graph_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"node_graph_open", Lane::Pool, {{"documentId", ArgType::Count}}, node_graph_open, "Builds the capped card diagram of a stored document"},
      {"node_graph_search", Lane::Pool, {kGraph, {"query", ArgType::String, kOptional}}, node_graph_search, "The cards of a diagram that a search query marks"},
      {"node_graph_close", Lane::Pool, {kGraph}, node_graph_close, "Closes a card diagram"},
  });
}

}  // namespace quillon
