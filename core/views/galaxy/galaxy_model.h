#pragma once
// The galaxy view's model: every value down to a chosen depth as a node with
// a link from its container, for the force-directed graph to draw.
//
// Nodes are numbered node_0, node_1, … in depth-first pre-order (node_0 is the
// root). A wide document is capped: the nodes kept are the first ones breadth
// first (whole levels from the root down, then the first values of the next
// level in document order), so the drawing shows the shape near the root
// rather than one deep corner; the numbering stays depth-first among them.
// Texts are clamped so that a megabyte key or string costs no more than a
// short one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

inline constexpr int kGalaxyMinDepth = 1;
inline constexpr int kGalaxyMaxDepth = 10;
inline constexpr std::size_t kGalaxyNodeCap = 5000;

// Longest name, path and value text kept, in UTF-16 code units.
inline constexpr std::size_t kGalaxyNameUnits = 256;
inline constexpr std::size_t kGalaxyPathUnits = 1024;
inline constexpr std::size_t kGalaxyValueUnits = 512;

// The value label drawn under a selected node: the value text whole up to 30
// units, else its first 27 units and "...".
inline constexpr std::size_t kGalaxyLabelWhole = 30;
inline constexpr std::size_t kGalaxyLabelKept = 27;

struct GalaxyNode {
  std::uint32_t parent = 0;    // index of the container's node (the root: itself)
  std::string name;            // "root", the key, or "[index]"
  std::string_view type;       // "root", "object", "array", "string", "number", "boolean", "null"
  std::string path;            // "$", P.key, P[index]; keys never quoted
  std::optional<std::string> value_text;  // primitives only: null, "text", true, 12.5
  std::string value_label;     // value_text cut for the drawing (empty when none)
  std::uint32_t depth = 0;
  std::uint32_t child_count = 0;
};

struct GalaxyTypeCount {
  std::string_view type;
  std::uint64_t count = 0;
};

struct GalaxyGraph {
  std::vector<GalaxyNode> nodes;  // links: one from each node's parent, node 1 onwards
  std::uint64_t total_nodes = 0;  // nodes down to the depth without the cap
  bool capped = false;
  // Statistics of the nodes drawn.
  std::vector<GalaxyTypeCount> type_counts;  // in order of first appearance
  std::uint32_t max_depth = 0;
};

// The graph of the document down to `depth` (clamped to 1..10), at most `cap`
// nodes (at least the root). Empty when the document has no value. Time
// bounded by the values above the depth and by the cap, never by the depth of
// the document.
GalaxyGraph build_galaxy_graph(const Document& doc, int depth, std::size_t cap = kGalaxyNodeCap);

// The label of a value text: whole up to 30 UTF-16 units, else the first 27
// and "..." (a surrogate pair that would be cut is left out whole).
std::string galaxy_value_label(std::string_view value_text);

}  // namespace quillon
