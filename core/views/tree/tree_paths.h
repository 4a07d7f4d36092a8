#pragma once
// Paths of the tree view in JsonPath notation: "$", then "[i]" for an array
// element, ".key" for a member whose name is an identifier
// (^[A-Za-z_][A-Za-z0-9_]*$) and "['key']" for any other name, with each
// apostrophe written as \'. Also the way back: a path to its node, a node to
// its chain of containers, and the breadcrumb's steps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"

namespace quillon {

// One step down: the index-th member or element of `container`.
struct PathStep {
  NodeId container;
  std::uint32_t index;
};

NodeId step_target(const Document& doc, const PathStep& step);

void append_path_step(std::string& out, const Document& doc, const PathStep& step);
std::string path_text(const Document& doc, const std::vector<PathStep>& trail);

// "root" is the root's; a member's key, or an element's index in decimal.
void append_key_name(std::string& out, const Document& doc, const PathStep& step);

// The steps from the root down to `node` (empty for the root); nullopt when
// the node is not part of the value tree. Walks down by node ids, which follow
// document order, so the cost is the sizes of the containers on the way.
std::optional<std::vector<PathStep>> trail_to(const Document& doc, NodeId node);

// The steps a path made by this notation names; nullopt when the path is
// malformed or names nothing in the document. A quoted key that ends in a
// backslash reads ambiguously ("['a\']"); the document decides between the
// readings, the first one that names an existing member winning.
std::optional<std::vector<PathStep>> resolve_path(const Document& doc, std::string_view path);

struct BreadcrumbStep {
  std::string label;
  std::string path;  // the path up to and including this step
};

// "$" first, then one step per member, index or quoted step. Stops at the
// first piece that is not in the notation. Without a document to ask, a quoted
// key that ends in a backslash is read as ending there only when no later
// closing "']" is left unescaped.
std::vector<BreadcrumbStep> breadcrumb_steps(std::string_view path);

}  // namespace quillon
