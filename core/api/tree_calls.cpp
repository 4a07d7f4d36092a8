// Calls of the tree view. The page never holds the value tree: it opens a
// tree model over a stored document and asks for windows of rows.
//
// tree_open {documentId, performanceMode, query?, carryFrom?}
//   → {treeId, rowCount, hasResults, nodeCount, depth, rootKind}
//   The root starts open; carryFrom (a live tree) hands over the containers
//   open at paths the new document still has, and is closed. A null root
//   shows no rows.
// tree_rows {treeId, from, count} → {rowCount, rows: [{node, index, keyName,
//   path, level, kind, isComplex, isExpanded, childCount, truncated,
//   matchesSearch, valueText}]}; at most 10,000 rows an answer. valueText is
//   the value as a row shows it (a string between double quotes, white-space
//   runs as one space, clamped to 200 UTF-16 units with "…"); empty for
//   containers.
// tree_toggle {treeId, node, expand?} → {rowCount, row}  (row -1: not shown)
// tree_set_query {treeId, query} → {rowCount, hasResults}
// tree_set_mode {treeId, performanceMode} → {rowCount}
// tree_expand_all, tree_collapse_all {treeId} → {rowCount}
// tree_locate {treeId, path, expand?} → {found, node, row, kind, firstRowKind,
//   rowCount}; node and row -1, kind "undefined" when not found; expand opens
//   the path and its ancestors.
// tree_copy {treeId, node, what: "value"|"snippet"} → {text}; fails when the
//   indented text would be absurdly large (very deep values).
// tree_breadcrumb {path} → {steps: [{label, path}]}
// tree_close {treeId} → null
//
// Trees live in one process-wide store (view_models.h). Opening a tree drops
// the trees whose documents have since been released.
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/api/view_models.h"
#include "core/document/json_builder.h"
#include "core/document/kind_name.h"
#include "core/views/tree/tree_model.h"
#include "core/views/tree/tree_paths.h"
#include "core/views/tree/tree_stats.h"
#include "core/views/tree/tree_text.h"

namespace quillon {

namespace {

constexpr std::size_t kMaxRowsPerAnswer = 10'000;
// Copies whose indentation alone would pass this fail instead of exhausting memory.
constexpr std::uint64_t kMaxCopyIndentation = 512ull << 20;

using Trees = ViewModels<TreeModel>;

Trees& trees() {
  static Trees store;
  return store;
}

std::string_view kind_text(const Document& doc, NodeId node) { return kind_name(doc.kind(node)); }

CallOutput row_count_answer(const TreeModel& m) { return CallOutput::result(json_object_with("rowCount", m.row_count())); }

// Runs `body` on the named tree under its lock.
template <class Body>
CallOutput with_tree(const CallInput& in, Body body) {
  auto entry = trees().get(*in.args.count("treeId"));
  if (!entry) return CallOutput::failure("Unknown tree");
  std::lock_guard lock(entry->mutex);
  return body(entry->model);
}

CallOutput tree_open(const CallInput& in) {
  const auto document_id = *in.args.count("documentId");
  StoredDocument stored = in.documents.get(document_id);
  if (!stored.document) return CallOutput::failure("Unknown document");
  const bool performance = in.args.boolean("performanceMode").value_or(false);
  auto entry = std::make_shared<Trees::Entry>(in.documents, document_id, *stored.document, stored.document, performance);
  TreeModel& model = entry->model;
  if (auto carry = in.args.count("carryFrom")) {
    if (auto previous = trees().take(*carry)) {
      std::lock_guard lock(previous->mutex);
      model.carry_expanded_from(previous->model);
    }
  }
  // After the carry: the page releases the previous document as soon as the next one is parsed.
  trees().drop_released(in.documents);
  if (auto query = in.args.string("query")) model.set_query(*query);
  const Document& doc = model.document();
  JsonBuilder b;
  b.begin_object()
      .field("treeId", trees().add(std::move(entry)))
      .field("rowCount", model.row_count())
      .field("hasResults", model.has_results())
      .field("nodeCount", capped_node_count(doc))
      .field("depth", document_depth(doc))
      .field("rootKind", kind_text(doc, doc.root()))
      .end();
  return CallOutput::result(b.take());
}

void append_row(JsonBuilder& b, std::string& text, const TreeModel& m, std::size_t i) {
  const TreeRow& row = m.row(i);
  const Document& doc = m.document();
  b.begin_object().field("node", row.node).field("index", i);
  text.clear();
  m.append_key_name(text, i);
  b.field("keyName", text);
  text.clear();
  m.append_path(text, i);
  b.field("path", text)
      .field("level", row.level)
      .field("kind", kind_text(doc, row.node))
      .field("isComplex", doc.is_container(row.node))
      .field("isExpanded", m.is_open(row))
      .field("childCount", doc.size(row.node))
      .field("truncated", m.is_capped(row))
      .field("matchesSearch", m.matches_search(row.node));
  text.clear();
  append_value_text(text, doc, row.node);
  b.field("valueText", text).end();
}

CallOutput tree_rows(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    const std::size_t total = m.row_count();
    const std::size_t from = std::min<std::uint64_t>(in.args.count("from").value_or(0), total);
    const std::size_t count = std::min<std::uint64_t>(in.args.count("count").value_or(0), kMaxRowsPerAnswer);
    const std::size_t end = std::min(total, from + count);
    JsonBuilder b;
    b.begin_object().field("rowCount", total).key("rows").begin_array();
    std::string text;
    for (std::size_t i = from; i < end; ++i) append_row(b, text, m, i);
    b.end().end();
    return CallOutput::result(b.take());
  });
}

CallOutput tree_toggle(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    auto node = *in.args.count("node");
    if (node >= m.document().node_count()) return CallOutput::failure("Unknown node");
    auto result = m.toggle(static_cast<NodeId>(node), in.args.boolean("expand"));
    if (!result.known) return CallOutput::failure("Unknown node");
    JsonBuilder b;
    b.begin_object().field("rowCount", m.row_count()).key("row");
    if (result.row) b.number(*result.row);
    else b.number(-1);
    b.end();
    return CallOutput::result(b.take());
  });
}

CallOutput tree_set_query(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.set_query(in.args.string_or("query", ""));
    JsonBuilder b;
    b.begin_object().field("rowCount", m.row_count()).field("hasResults", m.has_results()).end();
    return CallOutput::result(b.take());
  });
}

CallOutput tree_set_mode(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.set_performance_mode(*in.args.boolean("performanceMode"));
    return row_count_answer(m);
  });
}

CallOutput tree_expand_all(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.expand_all();
    return row_count_answer(m);
  });
}

CallOutput tree_collapse_all(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.collapse_all();
    return row_count_answer(m);
  });
}

CallOutput tree_locate(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    const Document& doc = m.document();
    auto trail = m.shows_document() ? resolve_path(doc, *in.args.string("path")) : std::nullopt;
    JsonBuilder b;
    b.begin_object().field("found", trail.has_value());
    if (trail) {
      if (in.args.boolean("expand").value_or(false)) m.open_trail(*trail);
      NodeId node = trail->empty() ? doc.root() : step_target(doc, trail->back());
      auto row = m.row_of(node);
      b.field("node", node).key("row");
      if (row) b.number(*row);
      else b.number(-1);
      b.field("kind", kind_text(doc, node));
    } else {
      b.field("node", -1).field("row", -1).field("kind", "undefined");
    }
    b.field("firstRowKind", m.row_count() ? kind_text(doc, m.row(0).node) : "undefined")
        .field("rowCount", m.row_count())
        .end();
    return CallOutput::result(b.take());
  });
}

CallOutput tree_copy(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    const Document& doc = m.document();
    auto node = *in.args.count("node");
    auto trail = node < doc.node_count() ? trail_to(doc, static_cast<NodeId>(node)) : std::nullopt;
    if (!trail) return CallOutput::failure("Unknown node");
    auto what = in.args.string_or("what", "value");
    if (what != "value" && what != "snippet") return CallOutput::failure("tree_copy copies \"value\" or \"snippet\"");
    const NodeId target = static_cast<NodeId>(node);
    const std::uint32_t level = what == "snippet" ? 1 : 0;
    if (doc.kind(target) != Kind::String || what == "snippet") {
      if (indentation_bytes(doc, target, level, kMaxCopyIndentation) > kMaxCopyIndentation)
        return CallOutput::failure("The value is too large to copy");
    }
    std::string text;
    if (what == "value") {
      text = copy_value_text(doc, target);
    } else {
      std::string key = "root";
      if (!trail->empty()) {
        key.clear();
        append_key_name(key, doc, trail->back());
      }
      text = copy_snippet_text(doc, target, key);
    }
    return CallOutput::result(json_object_with("text", text));
  });
}

CallOutput tree_breadcrumb(const CallInput& in) {
  JsonBuilder b;
  b.begin_object().key("steps").begin_array();
  for (const BreadcrumbStep& step : breadcrumb_steps(in.args.string_or("path", "")))
    b.begin_object().field("label", step.label).field("path", step.path).end();
  b.end().end();
  return CallOutput::result(b.take());
}

CallOutput tree_close(const CallInput& in) {
  if (!trees().take(*in.args.count("treeId"))) return CallOutput::failure("Unknown tree");
  return CallOutput::result("null");
}

constexpr ArgSpec kTree{"treeId", ArgType::Count};

}  // namespace

void register_tree_calls(std::vector<CallEntry>& table) {
  const auto S = ArgType::String;
  const auto C = ArgType::Count;
  const auto B = ArgType::Bool;
  table.insert(table.end(), {
      {"tree_open", Lane::Pool, {{"documentId", C}, {"performanceMode", B, kOptional}, {"query", S, kOptional}, {"carryFrom", C, kOptional}}, tree_open, "Opens a tree view model over a stored document"},
      {"tree_rows", Lane::Pool, {kTree, {"from", C, kOptional}, {"count", C, kOptional}}, tree_rows, "A window of a tree's shown rows"},
      {"tree_toggle", Lane::Pool, {kTree, {"node", C}, {"expand", B, kOptional}}, tree_toggle, "Opens or closes a container of a tree"},
      {"tree_set_query", Lane::Pool, {kTree, {"query", S, kOptional}}, tree_set_query, "Sets a tree's search query"},
      {"tree_set_mode", Lane::Pool, {kTree, {"performanceMode", B}}, tree_set_mode, "Switches a tree between normal and performance limits"},
      {"tree_expand_all", Lane::Pool, {kTree}, tree_expand_all, "Opens every container of a tree down to the depth cap"},
      {"tree_collapse_all", Lane::Pool, {kTree}, tree_collapse_all, "Closes every container of a tree but the root"},
      {"tree_locate", Lane::Pool, {kTree, {"path", S}, {"expand", B, kOptional}}, tree_locate, "Finds the node and row of a path, optionally opening it"},
      {"tree_copy", Lane::Pool, {kTree, {"node", C}, {"what", S, kOptional}}, tree_copy, "The copy value or JSON snippet text of a node"},
      {"tree_breadcrumb", Lane::Pool, {{"path", S, kOptional}}, tree_breadcrumb, "Splits a path into breadcrumb steps"},
      {"tree_close", Lane::Pool, {kTree}, tree_close, "Closes a tree view model"},
  });
}

}  // namespace quillon
