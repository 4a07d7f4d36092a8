// Calls of the galaxy view. The graph is small (capped) and built afresh for
// each document and depth, so nothing is kept between calls.
//
// galaxy_graph {documentId, depth: 1..10} →
//   {totalNodes, shownNodes, capped,
//    nodes: [{id, name, type, path, depth, childCount, valueText?, valueLabel?}],
//    links: [{source, target, key}],
//    stats: {totalNodes, totalLinks, maxDepth, typeCounts: [{type, count}]}}
//   ids are "node_" and the node's number; valueText (the value as the panel
//   shows it) and valueLabel (as drawn under the node) only for primitives.
//   totalNodes counts every value down to the depth, shownNodes the nodes
//   answered; stats describe the nodes answered.
#include <string>

#include "core/api/document_store.h"
#include "core/api/registry.h"
#include "core/document/json_builder.h"
#include "core/views/galaxy/galaxy_model.h"

namespace quillon {

namespace {

std::string node_id(std::size_t index) { return "node_" + std::to_string(index); }

CallOutput galaxy_graph(const CallInput& in) {
  const auto depth = *in.args.count("depth");
  if (depth < static_cast<std::uint64_t>(kGalaxyMinDepth) || depth > static_cast<std::uint64_t>(kGalaxyMaxDepth))
    return CallOutput::failure("depth must be a whole number from 1 to 10");
  StoredDocument stored = in.documents.get(*in.args.count("documentId"));
  if (!stored.document) return CallOutput::failure("Unknown document");
  const GalaxyGraph graph = build_galaxy_graph(*stored.document, static_cast<int>(depth));
  const std::size_t links = graph.nodes.empty() ? 0 : graph.nodes.size() - 1;

  JsonBuilder b;
  b.begin_object()
      .field("totalNodes", graph.total_nodes)
      .field("shownNodes", graph.nodes.size())
      .field("capped", graph.capped)
      .key("nodes")
      .begin_array();
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    const GalaxyNode& n = graph.nodes[i];
    b.begin_object()
        .field("id", node_id(i))
        .field("name", n.name)
        .field("type", n.type)
        .field("path", n.path)
        .field("depth", n.depth)
        .field("childCount", n.child_count);
    if (n.value_text) b.field("valueText", *n.value_text).field("valueLabel", n.value_label);
    b.end();
  }
  b.end().key("links").begin_array();
  for (std::size_t i = 1; i < graph.nodes.size(); ++i) {
    const GalaxyNode& n = graph.nodes[i];
    b.begin_object().field("source", node_id(n.parent)).field("target", node_id(i)).field("key", n.name).end();
  }
  b.end().key("stats").begin_object()
      .field("totalNodes", graph.nodes.size())
      .field("totalLinks", links)
      .field("maxDepth", graph.max_depth)
      .key("typeCounts")
      .begin_array();
  for (const GalaxyTypeCount& c : graph.type_counts) b.begin_object().field("type", c.type).field("count", c.count).end();
  b.end().end().end();
  return CallOutput::result(b.take());
}

}  // namespace

void register_galaxy_calls(std::vector<CallEntry>& table) {
  table.insert(table.end(), {
      {"galaxy_graph", Lane::Pool, {{"documentId", ArgType::Count}, {"depth", ArgType::Count}}, galaxy_graph, "The capped force-graph nodes and links of a stored document down to a depth"},
  });
}

}  // namespace quillon
