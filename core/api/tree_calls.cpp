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
// Trees live in one process-wide store: calls of one tree are serialised by
// its own lock, different trees run side by side on the pool. Opening a tree
// drops the trees whose documents have since been released.
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/document/write.h"
#include "core/views/tree/tree_model.h"
#include "core/views/tree/tree_paths.h"
#include "core/views/tree/tree_stats.h"
#include "core/views/tree/tree_text.h"

namespace quillon {

namespace {

constexpr std::size_t kMaxRowsPerAnswer = 10'000;
// Copies whose indentation alone would pass this fail instead of exhausting memory.
constexpr std::uint64_t kMaxCopyIndentation = 512ull << 20;

struct TreeEntry {
  std::mutex mutex;
  const DocumentStore* store;  // only compared, never followed
  DocumentStore::Id document_id;
  TreeModel model;

  TreeEntry(const DocumentStore* s, DocumentStore::Id id, std::shared_ptr<const Document> doc, bool performance)
      : store(s), document_id(id), model(std::move(doc), performance) {}
};

class TreeStore {
 public:
  std::uint64_t add(std::shared_ptr<TreeEntry> entry) {
    std::lock_guard lock(mutex_);
    std::uint64_t id = next_id_++;
    trees_.emplace(id, std::move(entry));
    return id;
  }
  std::shared_ptr<TreeEntry> get(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = trees_.find(id);
    return it == trees_.end() ? nullptr : it->second;
  }
  std::shared_ptr<TreeEntry> take(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = trees_.find(id);
    if (it == trees_.end()) return nullptr;
    auto entry = std::move(it->second);
    trees_.erase(it);
    return entry;
  }
  // Drops the trees of `documents` whose document is no longer stored there.
  void drop_released(const DocumentStore& documents) {
    std::lock_guard lock(mutex_);
    for (auto it = trees_.begin(); it != trees_.end();) {
      const TreeEntry& e = *it->second;
      bool released = e.store == &documents &&
                      documents.get(e.document_id).document.get() != &e.model.document();
      it = released ? trees_.erase(it) : std::next(it);
    }
  }

 private:
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::shared_ptr<TreeEntry>> trees_;
};

TreeStore& trees() {
  static TreeStore store;
  return store;
}

std::optional<std::uint64_t> arg_count(const CallInput& in, std::string_view name) {
  auto v = arg_number(in, name);
  if (!v || *v < 0 || *v != std::floor(*v) || *v > 9.0e15) return std::nullopt;
  return static_cast<std::uint64_t>(*v);
}

const char* flag(bool b) { return b ? "true" : "false"; }

std::string row_count_json(const TreeModel& m) { return "{\"rowCount\":" + std::to_string(m.row_count()) + "}"; }

// Runs `body` on the named tree under its lock.
template <class Body>
CallOutput with_tree(const CallInput& in, Body body) {
  auto id = arg_count(in, "treeId");
  auto entry = id ? trees().get(*id) : nullptr;
  if (!entry) return CallOutput::failure("Unknown tree");
  std::lock_guard lock(entry->mutex);
  return body(entry->model);
}

CallOutput tree_open(const CallInput& in) {
  auto document_id = arg_count(in, "documentId");
  StoredDocument stored = document_id ? in.documents.get(*document_id) : StoredDocument{};
  if (!stored.document) return CallOutput::failure("Unknown document");
  const bool performance = arg_bool(in, "performanceMode").value_or(false);
  auto entry = std::make_shared<TreeEntry>(&in.documents, *document_id, stored.document, performance);
  TreeModel& model = entry->model;
  if (auto carry = arg_count(in, "carryFrom")) {
    if (auto previous = trees().take(*carry)) {
      std::lock_guard lock(previous->mutex);
      model.carry_expanded_from(previous->model);
    }
  }
  // After the carry: the page releases the previous document as soon as the next one is parsed.
  trees().drop_released(in.documents);
  if (auto query = arg_string(in, "query")) model.set_query(*query);
  const Document& doc = model.document();
  std::string out = "{\"treeId\":";
  std::string tail = ",\"rowCount\":" + std::to_string(model.row_count());
  tail += ",\"hasResults\":";
  tail += flag(model.has_results());
  tail += ",\"nodeCount\":" + std::to_string(capped_node_count(doc));
  tail += ",\"depth\":" + std::to_string(document_depth(doc));
  tail += ",\"rootKind\":\"";
  tail += kind_name(doc.kind(doc.root()));
  tail += "\"}";
  out += std::to_string(trees().add(std::move(entry)));
  return CallOutput::result(out + tail);
}

void append_row(std::string& out, const TreeModel& m, std::size_t i) {
  const TreeRow& row = m.row(i);
  const Document& doc = m.document();
  const bool complex = doc.is_container(row.node);
  out += "{\"node\":" + std::to_string(row.node);
  out += ",\"index\":" + std::to_string(i);
  out += ",\"keyName\":";
  std::string text;
  m.append_key_name(text, i);
  append_json_string(out, text);
  out += ",\"path\":";
  text.clear();
  m.append_path(text, i);
  append_json_string(out, text);
  out += ",\"level\":" + std::to_string(row.level);
  out += ",\"kind\":\"";
  out += kind_name(doc.kind(row.node));
  out += "\",\"isComplex\":";
  out += flag(complex);
  out += ",\"isExpanded\":";
  out += flag(m.is_open(row));
  out += ",\"childCount\":" + std::to_string(doc.size(row.node));
  out += ",\"truncated\":";
  out += flag(m.is_capped(row));
  out += ",\"matchesSearch\":";
  out += flag(m.matches_search(row.node));
  out += ",\"valueText\":";
  text.clear();
  append_value_text(text, doc, row.node);
  append_json_string(out, text);
  out += '}';
}

CallOutput tree_rows(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    const std::size_t total = m.row_count();
    const std::size_t from = std::min<std::uint64_t>(arg_count(in, "from").value_or(0), total);
    const std::size_t count = std::min<std::uint64_t>(arg_count(in, "count").value_or(0), kMaxRowsPerAnswer);
    const std::size_t end = std::min(total, from + count);
    std::string out = "{\"rowCount\":" + std::to_string(total) + ",\"rows\":[";
    for (std::size_t i = from; i < end; ++i) {
      if (i > from) out += ',';
      append_row(out, m, i);
    }
    out += "]}";
    return CallOutput::result(std::move(out));
  });
}

CallOutput tree_toggle(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    auto node = arg_count(in, "node");
    if (!node || *node >= m.document().node_count()) return CallOutput::failure("Unknown node");
    auto result = m.toggle(static_cast<NodeId>(*node), arg_bool(in, "expand"));
    if (!result.known) return CallOutput::failure("Unknown node");
    std::string row = result.row ? std::to_string(*result.row) : "-1";
    return CallOutput::result("{\"rowCount\":" + std::to_string(m.row_count()) + ",\"row\":" + row + "}");
  });
}

CallOutput tree_set_query(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.set_query(arg_string(in, "query").value_or(""));
    return CallOutput::result("{\"rowCount\":" + std::to_string(m.row_count()) +
                              ",\"hasResults\":" + flag(m.has_results()) + "}");
  });
}

CallOutput tree_set_mode(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    auto performance = arg_bool(in, "performanceMode");
    if (!performance) return CallOutput::failure("tree_set_mode needs performanceMode");
    m.set_performance_mode(*performance);
    return CallOutput::result(row_count_json(m));
  });
}

CallOutput tree_expand_all(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.expand_all();
    return CallOutput::result(row_count_json(m));
  });
}

CallOutput tree_collapse_all(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    m.collapse_all();
    return CallOutput::result(row_count_json(m));
  });
}

CallOutput tree_locate(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    auto path = arg_string(in, "path");
    if (!path) return CallOutput::failure("tree_locate needs a path");
    const Document& doc = m.document();
    auto trail = m.shows_document() ? resolve_path(doc, *path) : std::nullopt;
    std::string out = "{\"found\":";
    out += flag(trail.has_value());
    if (trail) {
      if (arg_bool(in, "expand").value_or(false)) m.open_trail(*trail);
      NodeId node = trail->empty() ? doc.root() : step_target(doc, trail->back());
      auto row = m.row_of(node);
      out += ",\"node\":" + std::to_string(node);
      out += ",\"row\":" + (row ? std::to_string(*row) : std::string("-1"));
      out += ",\"kind\":\"";
      out += kind_name(doc.kind(node));
      out += '"';
    } else {
      out += ",\"node\":-1,\"row\":-1,\"kind\":\"undefined\"";
    }
    out += ",\"firstRowKind\":\"";
    out += m.row_count() ? kind_name(doc.kind(m.row(0).node)) : std::string_view("undefined");
    out += "\",\"rowCount\":" + std::to_string(m.row_count()) + "}";
    return CallOutput::result(std::move(out));
  });
}

CallOutput tree_copy(const CallInput& in) {
  return with_tree(in, [&](TreeModel& m) {
    const Document& doc = m.document();
    auto node = arg_count(in, "node");
    auto trail = node && *node < doc.node_count() ? trail_to(doc, static_cast<NodeId>(*node)) : std::nullopt;
    if (!trail) return CallOutput::failure("Unknown node");
    auto what = arg_string(in, "what").value_or("value");
    const NodeId target = static_cast<NodeId>(*node);
    const std::uint32_t level = what == "snippet" ? 1 : 0;
    if (doc.kind(target) != Kind::String || what == "snippet") {
      if (indentation_bytes(doc, target, level, kMaxCopyIndentation) > kMaxCopyIndentation)
        return CallOutput::failure("The value is too large to copy");
    }
    std::string text;
    if (what == "value") {
      text = copy_value_text(doc, target);
    } else if (what == "snippet") {
      std::string key = "root";
      if (!trail->empty()) {
        key.clear();
        append_key_name(key, doc, trail->back());
      }
      text = copy_snippet_text(doc, target, key);
    } else {
      return CallOutput::failure("tree_copy copies \"value\" or \"snippet\"");
    }
    std::string out = "{\"text\":";
    append_json_string(out, text);
    return CallOutput::result(out + "}");
  });
}

CallOutput tree_breadcrumb(const CallInput& in) {
  std::string out = "{\"steps\":[";
  bool first = true;
  for (const BreadcrumbStep& step : breadcrumb_steps(arg_string(in, "path").value_or(""))) {
    if (!first) out += ',';
    first = false;
    out += "{\"label\":";
    append_json_string(out, step.label);
    out += ",\"path\":";
    append_json_string(out, step.path);
    out += '}';
  }
  return CallOutput::result(out + "]}");
}

CallOutput tree_close(const CallInput& in) {
  auto id = arg_count(in, "treeId");
  if (!id || !trees().take(*id)) return CallOutput::failure("Unknown tree");
  return CallOutput::result("null");
}

}  // namespace

void register_tree_calls(std::vector<CallEntry>& table) {
  table.push_back({"tree_open", "Opens a tree view model over a stored document", Lane::Pool, tree_open});
  table.push_back({"tree_rows", "A window of a tree's shown rows", Lane::Pool, tree_rows});
  table.push_back({"tree_toggle", "Opens or closes a container of a tree", Lane::Pool, tree_toggle});
  table.push_back({"tree_set_query", "Sets a tree's search query", Lane::Pool, tree_set_query});
  table.push_back({"tree_set_mode", "Switches a tree between normal and performance limits", Lane::Pool,
                   tree_set_mode});
  table.push_back({"tree_expand_all", "Opens every container of a tree down to the depth cap", Lane::Pool,
                   tree_expand_all});
  table.push_back({"tree_collapse_all", "Closes every container of a tree but the root", Lane::Pool,
                   tree_collapse_all});
  table.push_back({"tree_locate", "Finds the node and row of a path, optionally opening it", Lane::Pool,
                   tree_locate});
  table.push_back({"tree_copy", "The copy value or JSON snippet text of a node", Lane::Pool, tree_copy});
  table.push_back({"tree_breadcrumb", "Splits a path into breadcrumb steps", Lane::Pool, tree_breadcrumb});
  table.push_back({"tree_close", "Closes a tree view model", Lane::Pool, tree_close});
}

}  // namespace quillon
