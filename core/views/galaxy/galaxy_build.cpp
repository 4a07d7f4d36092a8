/*
 * Builds the galaxy graph in two passes over the document. count_levels first counts the values on
 * each level down to the depth. build_galaxy_graph uses those counts to choose the last level
 * drawn and how many of its values fit under the cap. Walker then adds nodes depth first on an
 * explicit stack, each value before its children, so indices are pre-order and each parent index
 * is already set. It takes last-level values in document order until the quota runs out, and
 * count_statistics then tallies depth and types over the nodes kept.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/document/kind_name.h"
#include "core/document/write.h"
#include "core/views/galaxy/galaxy_model.h"

namespace quillon {

namespace {

// The text whole when it fits in `units`, else its first units − 1 and "…".
std::string clamped(std::string_view text, std::size_t units) {
  std::string_view whole = utf16_prefix(text, units);
  if (whole.size() == text.size()) return std::string(text);
  // The ellipsis is one UTF-16 unit, so the result stays within `units`: a 300-unit key with units
  // 256 becomes 255 units plus the ellipsis.
  std::string out(utf16_prefix(whole, units - 1));
  out += "\xE2\x80\xA6";  // …
  return out;
}

std::string value_text_of(const Document& doc, NodeId node) {
  switch (doc.kind(node)) {
    case Kind::Null: return "null";
    case Kind::True: return "true";
    case Kind::False: return "false";
    case Kind::Number: {
      std::string out;
      append_number(out, doc, node);
      return out;
    }
    // Two units go to the quotes, so the quoted text stays within kGalaxyValueUnits.
    case Kind::String: return '"' + clamped(doc.string(node), kGalaxyValueUnits - 2) + '"';
    case Kind::Array:
    case Kind::Object: break;
  }
  return {};
}

using LevelCounts = std::array<std::uint64_t, kGalaxyMaxDepth + 1>;

// Values per level down to the depth. Only containers above the last level are
// visited; the last level is counted from its containers' sizes. The walk's
// stack is at most depth + 1 frames deep.
LevelCounts count_levels(const Document& doc, int depth) {
  LevelCounts counts{};
  counts[0] = 1;
  struct Frame {
    NodeId node;
    std::uint32_t next;
  };
  std::vector<Frame> stack{{doc.root(), 0}};
  // The root's members are level 1; each deeper level is added when its containers are met.
  counts[1] += depth >= 1 ? doc.size(doc.root()) : 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    const int level = static_cast<int>(stack.size()) - 1;  // level of top.node
    // A node at `level` has children at level + 1 and grandchildren at level + 2, so it is
    // descended only while level + 2 <= depth. With depth 2, the root's container children add
    // their sizes to counts[2] and are then popped at once.
    if (level + 1 >= depth || top.next >= doc.size(top.node)) {
      stack.pop_back();
      continue;
    }
    const NodeId child = doc.child(top.node, top.next++);
    // Empty containers add nothing and need no frame.
    if (doc.is_container(child) && doc.size(child) > 0) {
      counts[level + 2] += doc.size(child);
      stack.push_back({child, 0});
    }
  }
  return counts;
}

class Walker {
 public:
  Walker(const Document& doc, GalaxyGraph& graph, int last_level, std::uint64_t quota)
      : doc_(doc), graph_(graph), last_level_(last_level), quota_(quota) {}

  void run() {
    add_root();
    struct Frame {
      NodeId node;
      std::uint32_t index;  // its node in graph_.nodes
      std::uint32_t next;
    };
    std::vector<Frame> stack;
    if (last_level_ > 0) stack.push_back({doc_.root(), 0, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      const std::uint32_t level = graph_.nodes[top.index].depth + 1;
      // Once the quota is spent, each remaining frame whose children lie on the last level is
      // popped without adding them.
      if (top.next >= doc_.size(top.node) || (static_cast<int>(level) == last_level_ && quota_ == 0)) {
        stack.pop_back();
        continue;
      }
      const std::uint32_t position = top.next++;
      const std::uint32_t parent = top.index;
      const NodeId child = doc_.child(top.node, position);
      if (static_cast<int>(level) == last_level_) --quota_;
      const std::uint32_t index = add_child(parent, top.node, position, child, level);
      // Only containers above the last level get a frame; top is not used after this push, which
      // may move the stack.
      if (static_cast<int>(level) < last_level_ && doc_.is_container(child)) stack.push_back({child, index, 0});
    }
  }

 private:
  void add_root() {
    const NodeId root = doc_.root();
    GalaxyNode node;
    // The root is its own parent and keeps depth 0.
    node.parent = 0;
    node.name = "root";
    node.type = "root";
    node.path = "$";
    fill_value(node, root);
    graph_.nodes.push_back(std::move(node));
  }

  std::uint32_t add_child(std::uint32_t parent, NodeId container, std::uint32_t position, NodeId child,
                          std::uint32_t level) {
    GalaxyNode node;
    node.parent = parent;
    const std::string& parent_path = graph_.nodes[parent].path;
    std::string path = parent_path;
    if (doc_.kind(container) == Kind::Object) {
      // The clamped key also goes into the path, so one long key cannot use up the whole path.
      node.name = clamped(doc_.key(container, position), kGalaxyNameUnits);
      path += '.';
      path += node.name;
    } else {
      node.name = "[" + std::to_string(position) + "]";
      path += node.name;
    }
    node.path = utf16_length(path) > kGalaxyPathUnits ? clamped(path, kGalaxyPathUnits) : std::move(path);
    node.type = kind_name(doc_.kind(child));
    node.depth = level;
    fill_value(node, child);
    graph_.nodes.push_back(std::move(node));
    return static_cast<std::uint32_t>(graph_.nodes.size() - 1);
  }

  void fill_value(GalaxyNode& node, NodeId value) {
    if (doc_.is_container(value)) {
      node.child_count = doc_.size(value);
    } else {
      node.value_text = value_text_of(doc_, value);
      node.value_label = galaxy_value_label(*node.value_text);
    }
  }

  const Document& doc_;
  GalaxyGraph& graph_;
  int last_level_;
  std::uint64_t quota_;  // nodes still allowed on the last level
};

void count_statistics(GalaxyGraph& graph) {
  for (const GalaxyNode& node : graph.nodes) {
    graph.max_depth = std::max(graph.max_depth, node.depth);
    auto it = std::find_if(graph.type_counts.begin(), graph.type_counts.end(),
                           [&](const GalaxyTypeCount& c) { return c.type == node.type; });
    if (it == graph.type_counts.end())
      graph.type_counts.push_back({node.type, 1});
    else
      ++it->count;
  }
}

}  // namespace

std::string galaxy_value_label(std::string_view value_text) {
  std::string_view whole = utf16_prefix(value_text, kGalaxyLabelWhole);
  if (whole.size() == value_text.size()) return std::string(value_text);
  std::string out(utf16_prefix(whole, kGalaxyLabelKept));
  out += "...";
  return out;
}

GalaxyGraph build_galaxy_graph(const Document& doc, int depth, std::size_t cap) {
  GalaxyGraph graph;
  if (!doc.has_value()) return graph;
  depth = std::clamp(depth, kGalaxyMinDepth, kGalaxyMaxDepth);
  // Since counts[0] is 1, a cap of at least 1 always keeps the root.
  cap = std::max<std::size_t>(cap, 1);
  const LevelCounts counts = count_levels(doc, depth);

  // Whole levels while they fit under the cap, then part of the next one.
  int last_level = depth;
  std::uint64_t quota = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t room = cap;
  for (int level = 0; level <= depth; ++level) {
    graph.total_nodes += counts[level];
    // Once capped, levels still add to total_nodes but no longer change which nodes are drawn.
    if (graph.capped) continue;
    // Example with cap 5000 and counts 1, 10, 200, 8000: room falls to 4789, and level 3 is last
    // with quota 4789. When room is exactly 0 at an overfull level, the previous level is the last
    // one, drawn whole with no quota.
    if (counts[level] <= room) {
      room -= counts[level];
    } else {
      graph.capped = true;
      last_level = room == 0 ? level - 1 : level;
      quota = room == 0 ? quota : room;
    }
  }
  graph.nodes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(graph.total_nodes, cap)));
  Walker(doc, graph, last_level, quota).run();
  count_statistics(graph);
  return graph;
}

}  // namespace quillon
